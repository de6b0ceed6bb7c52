// InvisibleControl: the base of the controls that are invisible at run time (FileDialogBox,
// MessageBox, SettingHandle ...). At design time such a control shows only its toolbox picture
// in its image widget `imgIcon`, and it always has exactly the size of that image.
//
//   class MessageBox : public InvisibleControl {
//    public:
//     explicit MessageBox(ControlSite& site) : InvisibleControl(site, kToolboxPicture) {}
//   };
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "dremal/framework/control.h"

namespace dremal {

class InvisibleControl : public Control {
 public:
  // The icon's size in twips: 16 by 15 pixels at 15 twips per pixel.
  static constexpr float kIconWidth = 240;
  static constexpr float kIconHeight = 225;

  // Creates `imgIcon` at (0, 0) showing the toolbox picture `picture`.
  InvisibleControl(ControlSite& site, int32_t picture);
  ~InvisibleControl() override;

  // Gives the control the size of its icon.
  void Resize() override;
  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override;

 private:
  std::unique_ptr<Image> icon_;
};

}  // namespace dremal
