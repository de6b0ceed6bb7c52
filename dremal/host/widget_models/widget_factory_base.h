// What both backends' widget factories share: the spec of each new widget (its name, the
// ambient font's copy, its container and that container's option group), widget arrays, and
// the copy a created array element is of its lowest element. A backend makes only the widget
// of each kind (New...), given its spec.
//
//   class HeadlessWidgetFactory : public WidgetFactoryBase {
//     std::unique_ptr<CheckBox> NewCheckBox(const WidgetSpec& s) override { ... }
//   };
//   site.widgets().CreateOptionButtonArray(u"optChildOption", 1, frame)->Load(1);
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "dremal/framework/host.h"
#include "dremal/framework/widgets.h"
#include "dremal/host/widget_models/widget_model.h"

namespace dremal {

// A created element takes its lowest element's colours, font, enabled state, place and size,
// and what each kind adds (caption; a text box's limits and alignment); it starts hidden.
void CopyElement(TextBox& to, const TextBox& from);
void CopyElement(OptionButton& to, const OptionButton& from);
void CopyElement(CommandButton& to, const CommandButton& from);

// A widget array over elements made by `make(index)`.
template <class W>
class ElementArray : public WidgetArray<W> {
 public:
  using Make = std::function<std::unique_ptr<W>(int16_t index, const W* lowest)>;
  ElementArray(int16_t count, Make make) : make_(std::move(make)) {
    for (int16_t i = 0; i < count; ++i) elements_.emplace(i, Element{make_(i, nullptr), true});
  }
  int16_t Count() const override { return static_cast<int16_t>(elements_.size()); }
  int16_t LBound() const override { return Lowest().first; }
  int16_t UBound() const override {
    if (elements_.empty()) throw Error::Standard(kErrArrayElementMissing);
    return elements_.rbegin()->first;
  }
  bool Has(int16_t index) const override { return elements_.count(index) != 0; }
  W& Item(int16_t index) override {
    const auto it = elements_.find(index);
    if (it == elements_.end()) throw Error::Standard(kErrArrayElementMissing);
    return *it->second.widget;
  }
  W& Load(int16_t index) override {
    if (Has(index)) throw Error::Standard(kErrObjectAlreadyLoaded);
    if (index < 0 || elements_.empty()) throw Error::Standard(kErrArrayElementMissing);
    const W& lowest = *Lowest().second;
    std::unique_ptr<W> w = make_(index, &lowest);
    CopyElement(*w, lowest);
    w->SetVisible(false);
    W& out = *w;
    elements_.emplace(index, Element{std::move(w), false});
    return out;
  }
  void Unload(int16_t index) override {
    const auto it = elements_.find(index);
    if (it == elements_.end()) throw Error::Standard(kErrArrayElementMissing);
    if (it->second.designed) throw Error::Standard(kErrInvalidCall);
    elements_.erase(it);
  }

 private:
  struct Element {
    std::unique_ptr<W> widget;
    bool designed;
  };
  std::pair<int16_t, const W*> Lowest() const {
    if (elements_.empty()) throw Error::Standard(kErrArrayElementMissing);
    return {elements_.begin()->first, elements_.begin()->second.widget.get()};
  }

  Make make_;
  std::map<int16_t, Element> elements_;
};

class WidgetFactoryBase : public WidgetFactory {
 public:
  explicit WidgetFactoryBase(ControlSite& site)
      : site_(site), surface_group_(std::make_shared<OptionGroup>()) {}

  std::unique_ptr<TextBox> CreateTextBox(std::u16string name) override;
  std::unique_ptr<TextBox> CreateTextBox(std::u16string name, TextBoxStyle style,
                                         Frame* container) override;
  std::unique_ptr<Image> CreateImage(std::u16string name) override;
  std::unique_ptr<Label> CreateLabel(std::u16string name, Frame* container) override;
  std::unique_ptr<CheckBox> CreateCheckBox(std::u16string name, Frame* container) override;
  std::unique_ptr<OptionButton> CreateOptionButton(std::u16string name, Frame* container) override;
  std::unique_ptr<OptionButton> CreateGroupedOptionButton(std::u16string name,
                                                          const OptionButton& peer) override;
  std::unique_ptr<ComboBox> CreateComboBox(std::u16string name, int16_t style,
                                           Frame* container) override;
  std::unique_ptr<ListBox> CreateListBox(std::u16string name, bool sorted,
                                         Frame* container) override;
  std::unique_ptr<Frame> CreateFrame(std::u16string name) override;
  std::unique_ptr<Line> CreateLine(std::u16string name) override;
  std::unique_ptr<CommandButton> CreateCommandButton(std::u16string name,
                                                     Frame* container) override;
  std::unique_ptr<WidgetArray<OptionButton>> CreateOptionButtonArray(std::u16string name,
                                                                     int16_t count,
                                                                     Frame* container) override;
  std::unique_ptr<WidgetArray<CommandButton>> CreateCommandButtonArray(std::u16string name,
                                                                       int16_t count,
                                                                       Frame* container) override;
  std::unique_ptr<WidgetArray<TextBox>> CreateTextBoxArray(std::u16string name,
                                                           const std::vector<TextBoxStyle>& styles,
                                                           Frame* container) override;

 protected:
  // --- what the backend makes
  virtual std::unique_ptr<TextBox> NewTextBox(const WidgetSpec& spec) = 0;
  virtual std::unique_ptr<Image> NewImage(const WidgetSpec& spec) = 0;
  virtual std::unique_ptr<Label> NewLabel(const WidgetSpec& spec) = 0;
  virtual std::unique_ptr<CheckBox> NewCheckBox(const WidgetSpec& spec) = 0;
  virtual std::unique_ptr<OptionButton> NewOptionButton(const WidgetSpec& spec) = 0;
  virtual std::unique_ptr<ComboBox> NewComboBox(const WidgetSpec& spec) = 0;
  virtual std::unique_ptr<ListBox> NewListBox(const WidgetSpec& spec) = 0;
  virtual std::unique_ptr<Frame> NewFrame(const WidgetSpec& spec) = 0;
  virtual std::unique_ptr<Line> NewLine(const WidgetSpec& spec) = 0;
  virtual std::unique_ptr<CommandButton> NewCommandButton(const WidgetSpec& spec) = 0;

  ControlSite& site_;

 private:
  WidgetSpec Spec(std::u16string name, Frame* container,
                  std::optional<int16_t> index = std::nullopt) const;

  std::shared_ptr<OptionGroup> surface_group_;
};

}  // namespace dremal
