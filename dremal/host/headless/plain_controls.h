// The host's own plain controls that a form can hold beside the library's: Label and
// CommandButton. They have none of the value members, so SettingHandle passes them over.
#pragma once

#include <memory>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/control.h"
#include "dremal/host/headless/headless_widgets.h"

namespace dremal::headless {

class PlainLabel : public Control {
 public:
  explicit PlainLabel(ControlSite& site) : Control(site) {}
  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }
  std::u16string Caption() const { return caption_; }
  void SetCaption(std::u16string v) { caption_ = std::move(v); }
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;

 private:
  std::u16string caption_;
};

class PlainCommandButton : public Control {
 public:
  explicit PlainCommandButton(ControlSite& site);
  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }
  std::u16string Caption() const { return button_->Caption(); }
  void SetCaption(std::u16string v) { button_->SetCaption(std::move(v)); }
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  void Resize() override;
  Widget* FirstWidget() override { return button_.get(); }

  NumberedEvent<1> Click{*this};

 private:
  std::unique_ptr<HeadlessCommandButton> button_;
};

// The plain class of that name, or nullptr.
const ControlClass* FindPlainClass(std::u16string_view name);

}  // namespace dremal::headless
