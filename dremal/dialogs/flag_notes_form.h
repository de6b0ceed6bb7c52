// frmFILEDLG: the notes on FileDialogBox's flags that its About entry shows (ShowAbout). It is
// the content of a library form (HostServices::ShowLibraryForm): one multi-line text box with a
// vertical scroll bar, txtDescription, filled with ten notes and kept at 2 % / 2 % of the
// form's inside, 96 % of its width and 90 % of its height.
//
//   site.services().ShowLibraryForm(frmFILEDLG::Class(), frmFILEDLG::kCaption);
#pragma once

#include <memory>
#include <string_view>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/control.h"

namespace dremal {

class frmFILEDLG final : public Control {
 public:
  static constexpr std::u16string_view kCaption = u"Common Dialog Control フラグ指定について";
  // The form's first size, in twips.
  static constexpr float kWidth = 7200;
  static constexpr float kHeight = 5400;

  explicit frmFILEDLG(ControlSite& site);
  ~frmFILEDLG() override;
  static const ControlClass& Class();
  const MemberTable& Members() const override;

  // The ten notes, each starting with "●", separated by two line breaks ("\r\n\r\n").
  static std::u16string Notes();

  void Resize() override;
  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override;
  Widget* FirstWidget() override { return description_.get(); }

 private:
  std::unique_ptr<TextBox> description_;
};

}  // namespace dremal
