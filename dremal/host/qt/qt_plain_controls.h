// The Qt host's own plain controls that a form can hold beside the library's: Label (a QLabel)
// and CommandButton (a QPushButton). They have none of the value members, so SettingHandle
// passes them over. Their names, members and saved keys are those of the headless host's.
#pragma once

#include <memory>
#include <string>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/control.h"

class QLabel;

namespace dremal::qt {

class QtCommandButton;

class QtPlainLabel : public Control {
 public:
  explicit QtPlainLabel(ControlSite& site);
  ~QtPlainLabel() override;
  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }
  std::u16string Caption() const { return caption_; }
  void SetCaption(std::u16string v);
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  void Resize() override;

 private:
  std::u16string caption_;
  std::unique_ptr<QLabel> label_;
};

class QtPlainCommandButton : public Control {
 public:
  explicit QtPlainCommandButton(ControlSite& site);
  ~QtPlainCommandButton() override;
  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }
  std::u16string Caption() const;
  void SetCaption(std::u16string v);
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  void Resize() override;
  Widget* FirstWidget() override;

  NumberedEvent<1> Click{*this};

 private:
  std::unique_ptr<QtCommandButton> button_;
};

// The plain class of that name (without regard to case), or nullptr.
const ControlClass* FindQtPlainClass(std::u16string_view name);

}  // namespace dremal::qt
