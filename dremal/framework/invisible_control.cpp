/*
 * Builds a control around a single fixed-size image and answers resizing and name lookups from
 * that image alone.
 */
#include "dremal/framework/invisible_control.h"

#include "dremal/framework/text.h"

namespace dremal {

InvisibleControl::InvisibleControl(ControlSite& site, int32_t picture)
    : Control(site), icon_(site.widgets().CreateImage(u"imgIcon")) {
  icon_->SetPicture(picture);
  icon_->Move(0, 0, kIconWidth, kIconHeight);
}

InvisibleControl::~InvisibleControl() = default;

void InvisibleControl::Resize() { site().SetSize(icon_->Width(), icon_->Height()); }

Widget* InvisibleControl::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  // Any index, even 0, rules out a match, because the icon is a single widget.
  if (!index && EqualsIgnoreCase(name, icon_->Name())) return icon_.get();
  return nullptr;
}

}  // namespace dremal
