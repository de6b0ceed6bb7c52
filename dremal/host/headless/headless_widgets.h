// The headless host's widgets: the widget models themselves (dremal/host/widget_models), bound
// to a headless site for the focus and the host's services, and the user actions the runner
// drives them with (typing, keys, selection, clicks, picks, mouse events, dropped files).
//
//   HeadlessWidgetFactory factory(site);          // what site.widgets() returns
//   auto box = factory.CreateCheckBox(u"chkX");
//   dynamic_cast<HeadlessWidgetBase&>(*box).UserClick();   // checks it, on_click
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dremal/framework/control.h"
#include "dremal/framework/widgets.h"
#include "dremal/host/widget_models/check_box_model.h"
#include "dremal/host/widget_models/combo_box_model.h"
#include "dremal/host/widget_models/list_box_model.h"
#include "dremal/host/widget_models/option_button_model.h"
#include "dremal/host/widget_models/simple_models.h"
#include "dremal/host/widget_models/text_box_model.h"
#include "dremal/host/widget_models/widget_factory_base.h"

namespace dremal::headless {

class HeadlessSite;

// What the form and the runner see of every headless widget: its site, its trace name, and the
// user's actions on its model.
class HeadlessWidgetBase {
 public:
  using MouseAction = WidgetModelBase::MouseAction;

  explicit HeadlessWidgetBase(HeadlessSite& owner) : owner_(owner) {}
  virtual ~HeadlessWidgetBase();

  virtual WidgetModelBase& model() = 0;
  Widget& AsWidget() { return model().AsWidget(); }
  HeadlessSite& owner() const { return owner_; }
  // "n1.txtInput", "mo.optChildOption(2)"; a plain host control's own widget is named as the
  // control ("b1").
  std::string TraceName();

  // The user moves the focus here (not to a widget that takes none: a frame, a label, a line).
  void UserFocus();
  void UserClick() { model().UserClick(); }
  void UserDblClick() { model().UserDblClick(); }
  void UserMouse(MouseAction action, int16_t button, int16_t shift, float x, float y) {
    model().UserMouse(action, button, shift, x, y);
  }
  // A key pressed while the widget has the focus; `ch` is the character it makes, if any.
  void UserKey(int16_t key_code, int16_t shift, std::optional<char16_t> ch) {
    model().UserKey(key_code, shift, ch);
  }
  void UserSelect(int32_t start, std::optional<int32_t> length) {
    model().UserSelect(start, length);
  }
  void UserDrop(const std::vector<std::u16string>& files) { model().UserDrop(files); }
  void UserPick(int16_t index) { model().UserPick(index); }
  // Raised when the focus leaves the widget.
  void ReceiveLostFocus() { model().ReceiveLostFocus(); }

 protected:
  HeadlessSite& owner_;
};

// A model M as a headless widget.
template <class M>
class HeadlessWidget final : public M, public HeadlessWidgetBase {
 public:
  HeadlessWidget(HeadlessSite& owner, const WidgetSpec& spec)
      : M(spec), HeadlessWidgetBase(owner) {}
  // A widget made outside a factory (tests): a spec of only its name.
  HeadlessWidget(HeadlessSite& owner, std::u16string name)
      : HeadlessWidget(owner, WidgetSpec{.name = std::move(name)}) {}
  WidgetModelBase& model() override { return *this; }
  using M::AsWidget;
  using M::ReceiveLostFocus;
  using M::UserClick;
  using M::UserDblClick;
  using M::UserDrop;
  using M::UserKey;
  using M::UserMouse;
  using M::UserPick;
  using M::UserSelect;

 protected:
  HostServices& services() override;
  void MoveFocusHere() override;
  void KeyDone(int16_t key_code, int16_t shift) override;
  bool FormInDialog() const override;
};

using HeadlessTextBox = HeadlessWidget<TextBoxModel>;
using HeadlessImage = HeadlessWidget<ImageModel>;
using HeadlessCommandButton = HeadlessWidget<CommandButtonModel>;

// The headless widgets of one site: the models themselves.
struct HeadlessMaker {
  template <class M>
  static std::unique_ptr<Widget> Make(HeadlessSite& site, const WidgetSpec& spec) {
    return std::make_unique<HeadlessWidget<M>>(site, spec);
  }
};
using HeadlessWidgetFactory = WidgetFactoryOf<HeadlessSite, HeadlessMaker>;

}  // namespace dremal::headless
