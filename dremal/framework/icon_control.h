// IconControl: the shape of the controls that are invisible at run time (SettingHandle,
// FormHandle ...). Such a control has one child widget, the image `imgIcon` showing its
// toolbox picture, and its Resize gives the control the icon's size, so that at design time
// it always shows as a fixed-size icon. The host hides it while the application runs (the
// class's invisible_at_run_time mark, which IconControlClass sets).
//
//   class FormHandle : public IconControl {
//    public:
//     static constexpr int32_t kToolboxPicture = 30002;
//     explicit FormHandle(ControlSite& site) : IconControl(site, kToolboxPicture) {}
//     static const ControlClass& Class() {
//       static const ControlClass c = IconControlClass<FormHandle>(u"FormHandle");
//       return c;
//     }
//   };
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/control.h"
#include "dremal/framework/widgets.h"

namespace dremal {

class IconControl : public Control {
 public:
  // The icon's size in twips: 16 by 15 pixels at 15 twips per pixel.
  static constexpr float kIconWidth = 240;
  static constexpr float kIconHeight = 225;
  static constexpr std::u16string_view kIconName = u"imgIcon";

  // Creates imgIcon at 0, 0 with the icon's size, showing `toolbox_picture`.
  IconControl(ControlSite& site, int32_t toolbox_picture);
  ~IconControl() override;

  // The control takes the icon's size, whatever size the host gave it.
  void Resize() override;
  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override;

 protected:
  Image& icon() const { return *icon_; }

 private:
  std::unique_ptr<Image> icon_;
};

// The class record of an icon control C: design size of the icon, C::kToolboxPicture,
// invisible at run time, created on a site, members from C::Table.
template <class C>
ControlClass IconControlClass(std::u16string name) {
  ControlClass c = ClassOf<C>(std::move(name), IconControl::kIconWidth, IconControl::kIconHeight,
                              C::kToolboxPicture);
  c.invisible_at_run_time = true;
  return c;
}

}  // namespace dremal
