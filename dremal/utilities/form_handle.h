// FormHandle: manages the form it sits on. It keeps the form above all other windows or
// releases it (through the host's window placement service), centres it on the screen, and
// brings it back on screen when its top left corner has been left outside. Invisible at run
// time; it saves no properties.
//
//   fh.SetFormTop();        // above all ordinary windows; non-zero on success
//   fh.SetFormTop(0);       // an ordinary window again
//   fh.SetFormCenter();     // (screen - form) / 2 in both directions, size unchanged
//   fh.MoveInScreen(1);     // centred if the corner is off the screen
//
// The control takes its form when its properties are read (ReadProperties, as every load of a
// saved form does) and lets go of it at Terminate. Before that, after it, and on a site that is
// not a form, every operation does nothing and SetFormTop returns 0. Positions and sizes are the
// host's twips, computed in single precision.
#pragma once

#include <cstdint>
#include <optional>

#include "dremal/framework/icon_control.h"

namespace dremal {

// Values of SetFormTop's Mode.
inline constexpr int32_t kFormNotTopMost = 0;
inline constexpr int32_t kFormTopMost = 1;
// Values of MoveInScreen's lngMode.
inline constexpr int32_t kMoveToOrigin = 0;
inline constexpr int32_t kMoveToCenter = 1;

class FormHandle : public IconControl {
 public:
  static constexpr int32_t kToolboxPicture = 30002;

  explicit FormHandle(ControlSite& site);
  ~FormHandle() override;

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }

  // Mode 1 (the default) makes the form topmost, 0 an ordinary window again; returns the
  // placement service's result (non-zero on success). Any other Mode, or no form, changes
  // nothing and returns 0. By name, Mode is an optional argument by reference, left as it was.
  int32_t SetFormTop(int32_t Mode = kFormTopMost);
  // Moves the form to left (screen width - form width) / 2, top (screen height - form
  // height) / 2; a form larger than the screen goes to negative coordinates.
  void SetFormCenter();
  // When the form's top left corner is off the screen (left or top below 0, or beyond the
  // screen's width or height), lngMode 0 (the default) moves it to 0, 0 and lngMode 1 centres
  // it; any other lngMode, or a corner on the screen, leaves it where it is.
  void MoveInScreen(std::optional<int32_t> lngMode = std::nullopt);

  // The parent form becomes the form; nothing is read from the bag.
  void ReadProperties(const PropertyBag& bag) override;
  // Lets go of the form.
  void Terminate() override;

  // The form the operations work on; nullptr when there is none.
  ParentForm* form() const { return form_; }

 private:
  // SetFormTop by name: Mode by reference; an omitted one is 1.
  int32_t SetFormTopByName(std::optional<int32_t>& Mode);

  ParentForm* form_ = nullptr;
};

}  // namespace dremal
