// PropertyPage: a design-time page that edits the properties of the controls selected in a
// designer. The host creates a page on a site of its own (the page's widgets come from that
// site's factory, like a control's), tells it the selection (SelectionChanged), and asks it to
// write its widgets back (ApplyChanges). The page reads and writes only the first selected
// control, by name, so every rule of the control's setters applies to what it writes.
//
// Changed is the host's flag: the page sets it whenever the developer changes a widget (and
// when a load changes one, as a widget's notification cannot tell the two apart); a host
// offers to apply while it is true, and a successful apply clears it.
//
//   page.SelectionChanged({&dialog_site});   // loads the widgets
//   click on a check box ...                  // page.Changed() is true
//   page.ApplyChanges();                      // writes dialog_site's properties; Changed false
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/control.h"
#include "dremal/framework/widgets.h"

namespace dremal {

class PropertyPage : public Control {
 public:
  explicit PropertyPage(ControlSite& site) : Control(site) {}

  // The page's caption (the tab of the property dialog shows it).
  virtual std::u16string Caption() const = 0;

  // --- the host's side of the page contract
  // The selection changed: the page keeps the controls and loads its widgets from the first
  // (none: the widgets stay as they are).
  void SelectionChanged(std::vector<Object*> selected);
  // Writes the widgets back to the first selected control and clears Changed. A page that
  // refuses what its widgets hold (a number that does not convert) shows why in an error box,
  // writes nothing and leaves Changed as it was. Errors of the control's setters pass on.
  void ApplyChanges();
  const std::vector<Object*>& SelectedControls() const { return selected_; }

  bool Changed() const { return changed_; }
  // Runs on_changed when the flag changes.
  void SetChanged(bool v);
  // The host's hook: Changed became true or false.
  std::function<void()> on_changed;

  const MemberTable& Members() const override;
  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override;
  Widget* FirstWidget() override;

  // Where a widget goes on the page, in twips.
  struct Place {
    float left, top, width, height;
  };

  // A check box value for a property: 1 when the value's bit 1 is set (-1, 1, 3 ...), else 0.
  static int16_t CheckFor(const Variant& value);

 protected:
  // Loads the widgets from `control` (the first selected one).
  virtual void Load(Object& control) = 0;
  // Writes the widgets to `control`; false when the page refused what its widgets hold (it has
  // shown why and written nothing).
  virtual bool Apply(Object& control) = 0;

  // The page's widgets, made through the site's factory and kept by the page; text boxes,
  // lists and check boxes mark the page changed on every change (the check box's own rule,
  // when given, runs first).
  Label& AddLabel(std::u16string name, std::u16string caption, Place at);
  TextBox& AddTextBox(std::u16string name, Place at, TextBoxStyle style = {});
  CheckBox& AddCheckBox(std::u16string name, std::u16string caption, Place at,
                        std::function<void()> rule = nullptr);
  // A drop-down list of fixed items, each with its item value.
  ComboBox& AddList(std::u16string name, Place at,
                    std::initializer_list<std::pair<std::u16string_view, int32_t>> items);
  WidgetArray<OptionButton>& AddOptionButtons(std::u16string name,
                                              std::initializer_list<std::u16string_view> captions,
                                              std::initializer_list<Place> places);
  // Keeps every typed key but the digits 0 to 9 and backspace out of `box`.
  static void DigitsOnly(TextBox& box);
  // Shows an error of what the page refuses in an error box titled with the page's caption.
  void ShowRefusal(std::u16string_view field, const Error& e);

 private:
  template <class W>
  W& Keep(std::unique_ptr<W> w);

  std::vector<Object*> selected_;
  bool changed_ = false;
  std::vector<std::unique_ptr<Widget>> widgets_;
  std::vector<std::pair<std::u16string, std::unique_ptr<WidgetArray<OptionButton>>>> arrays_;
};

// The class record of a page class P: its name, the page's size, created on a site.
template <class P>
ControlClass PropertyPageClass(std::u16string name, float width, float height) {
  return ControlClass{
      .name = std::move(name),
      .design_width = width,
      .design_height = height,
      .create = MakeControl<P>,
  };
}

}  // namespace dremal
