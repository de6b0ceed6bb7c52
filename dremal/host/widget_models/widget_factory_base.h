// What both backends' widget factories share: the spec of each new widget (its name, the
// ambient font's copy, its container and that container's option group), widget arrays, and
// the copy a created array element is of its lowest element. A backend makes only the widget
// of each kind (New), given its spec.
//
//   struct HeadlessMaker {
//     template <class M>
//     static std::unique_ptr<Widget> Make(HeadlessSite& site, const WidgetSpec& spec);
//   };
//   using HeadlessWidgetFactory = WidgetFactoryOf<HeadlessSite, HeadlessMaker>;
//   site.widgets().CreateOptionButtonArray(u"optChildOption", 1, frame)->Load(1);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <type_traits>

#include "dremal/framework/host.h"
#include "dremal/framework/widgets.h"
#include "dremal/host/widget_models/check_box_model.h"
#include "dremal/host/widget_models/combo_box_model.h"
#include "dremal/host/widget_models/list_box_model.h"
#include "dremal/host/widget_models/option_button_model.h"
#include "dremal/host/widget_models/simple_models.h"
#include "dremal/host/widget_models/text_box_model.h"
#include "dremal/host/widget_models/widget_model.h"

namespace dremal {

// The kinds of widget a factory makes.
enum class WidgetKind {
  kTextBox,
  kImage,
  kLabel,
  kCheckBox,
  kOptionButton,
  kComboBox,
  kListBox,
  kFrame,
  kLine,
  kCommandButton
};

// Calls `make(std::type_identity<Model>{})` with the model of `kind`: what a backend's New does
// for each kind, written once.
template <class F>
std::unique_ptr<Widget> ForKind(WidgetKind kind, F&& make) {
  switch (kind) {
    case WidgetKind::kTextBox:
      return make(std::type_identity<TextBoxModel>{});
    case WidgetKind::kImage:
      return make(std::type_identity<ImageModel>{});
    case WidgetKind::kLabel:
      return make(std::type_identity<LabelModel>{});
    case WidgetKind::kCheckBox:
      return make(std::type_identity<CheckBoxModel>{});
    case WidgetKind::kOptionButton:
      return make(std::type_identity<OptionButtonModel>{});
    case WidgetKind::kComboBox:
      return make(std::type_identity<ComboBoxModel>{});
    case WidgetKind::kListBox:
      return make(std::type_identity<ListBoxModel>{});
    case WidgetKind::kFrame:
      return make(std::type_identity<FrameModel>{});
    case WidgetKind::kLine:
      return make(std::type_identity<LineModel>{});
    case WidgetKind::kCommandButton:
      return make(std::type_identity<CommandButtonModel>{});
  }
  throw Error::Standard(kErrInvalidCall);
}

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
  // --- what the backend makes: the widget of that kind, given its spec (see ForKind)
  virtual std::unique_ptr<Widget> New(WidgetKind kind, const WidgetSpec& spec) = 0;

  ControlSite& site_;

 private:
  template <class I>
  std::unique_ptr<I> Make(WidgetKind kind, const WidgetSpec& spec) {
    std::unique_ptr<Widget> made = New(kind, spec);
    auto* typed = dynamic_cast<I*>(made.get());
    if (typed == nullptr) throw Error::Standard(kErrInvalidCall);
    made.release();
    return std::unique_ptr<I>(typed);
  }
  WidgetSpec Spec(std::u16string name, Frame* container,
                  std::optional<int16_t> index = std::nullopt) const;

  std::shared_ptr<OptionGroup> surface_group_;
};

// A backend's factory: Maker::Make<Model>(site, spec) makes the widget of each model.
template <class Site, class Maker>
class WidgetFactoryOf final : public WidgetFactoryBase {
 public:
  explicit WidgetFactoryOf(Site& site) : WidgetFactoryBase(site), site_(site) {}

 protected:
  std::unique_ptr<Widget> New(WidgetKind kind, const WidgetSpec& spec) override {
    return ForKind(kind, [&](auto model) -> std::unique_ptr<Widget> {
      return Maker::template Make<typename decltype(model)::type>(site_, spec);
    });
  }

 private:
  Site& site_;
};

}  // namespace dremal
