/*
 * Keeps a control at the size of its single image widget, which the constructor creates and
 * places.
 */
#include "dremal/framework/icon_control.h"

namespace dremal {

IconControl::IconControl(ControlSite& site, int32_t toolbox_picture)
    : Control(site), icon_(site.widgets().CreateImage(std::u16string(kIconName))) {
  icon_->SetPicture(toolbox_picture);
  icon_->Move(0, 0, kIconWidth, kIconHeight);
}

IconControl::~IconControl() = default;

// SetSize reruns Resize only on a change, so the repeated call ends there.
void IconControl::Resize() { site().SetSize(icon_->Width(), icon_->Height()); }

Widget* IconControl::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  return MatchWidget(name, index, {icon_.get()});
}

}  // namespace dremal
