/*
 * Turns each create call into a WidgetSpec and hands it to Make, which has the backend build the
 * widget and checks that it has the wanted interface. Spec fills in what all kinds share, and the
 * create methods add what is particular to one kind before Make, since the models read the spec in
 * their constructors. The array methods store a lambda that repeats these steps for every element,
 * at once for the designed ones and later on Load. Those lambdas hold the factory and the
 * container by plain pointer, so both must outlive any Load on the array.
 */
#include "dremal/host/widget_models/widget_factory_base.h"

#include "dremal/host/widget_models/option_button_model.h"
#include "dremal/host/widget_models/simple_models.h"

namespace dremal {

namespace {

// The font is cloned so that a later change to one widget's font object does not reach the other;
// a widget without a font passes on null.
template <class W>
void CopyLook(W& to, const W& from) {
  to.SetBackColor(from.BackColor());
  to.SetForeColor(from.ForeColor());
  to.SetFont(from.Font() ? from.Font()->Clone() : nullptr);
  to.SetEnabled(from.Enabled());
  to.Move(from.Left(), from.Top(), from.Width(), from.Height());
}

}  // namespace

// Multi-line and scroll bars have no setters, so they are missing here; CreateTextBoxArray puts
// them into the spec instead. The text itself is not copied either.
void CopyElement(TextBox& to, const TextBox& from) {
  CopyLook(to, from);
  to.SetMaxLength(from.MaxLength());
  to.SetAlignment(from.Alignment());
  to.SetIMEMode(from.IMEMode());
  to.SetLocked(from.Locked());
}

// The value is left out: copying a selected button would select the new one and so clear the
// button it was copied from.
void CopyElement(OptionButton& to, const OptionButton& from) {
  CopyLook(to, from);
  to.SetCaption(from.Caption());
  to.SetAlignment(from.Alignment());
}

void CopyElement(CommandButton& to, const CommandButton& from) {
  CopyLook(to, from);
  to.SetCaption(from.Caption());
}

// Without a container the widget gets the surface group, which all such option buttons of this
// factory share. The ambient font is cloned for every spec, so no two widgets start with the same
// font object.
WidgetSpec WidgetFactoryBase::Spec(std::u16string name, Frame* container,
                                   std::optional<int16_t> index) const {
  WidgetSpec spec;
  spec.name = std::move(name);
  spec.index = index;
  spec.font = site_.ambient().Font()->Clone();
  spec.group = surface_group_;
  if (container != nullptr) {
    auto* frame = dynamic_cast<FrameModel*>(container);
    // A frame of another backend cannot hold this backend's widgets.
    if (frame == nullptr) throw Error::Standard(kErrInvalidCall);
    spec.container = frame;
    // Replaces the surface group, so buttons in a frame exclude one another but not those outside
    // it.
    spec.group = frame->group();
  }
  return spec;
}

std::unique_ptr<TextBox> WidgetFactoryBase::CreateTextBox(std::u16string name) {
  return CreateTextBox(std::move(name), TextBoxStyle{}, nullptr);
}

std::unique_ptr<TextBox> WidgetFactoryBase::CreateTextBox(std::u16string name, TextBoxStyle style,
                                                          Frame* container) {
  WidgetSpec spec = Spec(std::move(name), container);
  spec.text_box = style;
  return Make<TextBox>(WidgetKind::kTextBox, spec);
}

std::unique_ptr<Image> WidgetFactoryBase::CreateImage(std::u16string name) {
  return Make<Image>(WidgetKind::kImage, Spec(std::move(name), nullptr));
}

std::unique_ptr<Label> WidgetFactoryBase::CreateLabel(std::u16string name, Frame* container) {
  return Make<Label>(WidgetKind::kLabel, Spec(std::move(name), container));
}

std::unique_ptr<CheckBox> WidgetFactoryBase::CreateCheckBox(std::u16string name, Frame* container) {
  return Make<CheckBox>(WidgetKind::kCheckBox, Spec(std::move(name), container));
}

std::unique_ptr<OptionButton> WidgetFactoryBase::CreateOptionButton(std::u16string name,
                                                                    Frame* container) {
  return Make<OptionButton>(WidgetKind::kOptionButton, Spec(std::move(name), container));
}

// Only the group comes from the peer. The spec has no container, even if the peer sits in a frame,
// and the group must be set after Spec, which has filled in the surface group.
std::unique_ptr<OptionButton> WidgetFactoryBase::CreateGroupedOptionButton(
    std::u16string name, const OptionButton& peer) {
  auto* model = dynamic_cast<const OptionButtonModel*>(&peer);
  // A button of another backend has no group this one can join.
  if (model == nullptr) throw Error::Standard(kErrInvalidCall);
  WidgetSpec spec = Spec(std::move(name), nullptr);
  spec.group = model->group();
  return Make<OptionButton>(WidgetKind::kOptionButton, spec);
}

std::unique_ptr<ComboBox> WidgetFactoryBase::CreateComboBox(std::u16string name, int16_t style,
                                                            Frame* container) {
  WidgetSpec spec = Spec(std::move(name), container);
  spec.combo_style = style;
  return Make<ComboBox>(WidgetKind::kComboBox, spec);
}

std::unique_ptr<ListBox> WidgetFactoryBase::CreateListBox(std::u16string name, bool sorted,
                                                          Frame* container) {
  WidgetSpec spec = Spec(std::move(name), container);
  spec.sorted = sorted;
  return Make<ListBox>(WidgetKind::kListBox, spec);
}

// Takes no container, so a frame is never made inside another through this call; FrameModel
// creates its own group for the buttons placed in it.
std::unique_ptr<Frame> WidgetFactoryBase::CreateFrame(std::u16string name) {
  return Make<Frame>(WidgetKind::kFrame, Spec(std::move(name), nullptr));
}

std::unique_ptr<Line> WidgetFactoryBase::CreateLine(std::u16string name) {
  return Make<Line>(WidgetKind::kLine, Spec(std::move(name), nullptr));
}

std::unique_ptr<CommandButton> WidgetFactoryBase::CreateCommandButton(std::u16string name,
                                                                      Frame* container) {
  return Make<CommandButton>(WidgetKind::kCommandButton, Spec(std::move(name), container));
}

std::unique_ptr<WidgetArray<OptionButton>> WidgetFactoryBase::CreateOptionButtonArray(
    std::u16string name, int16_t count, Frame* container) {
  // A count of 3 makes elements 0, 1 and 2 straight away. The name is captured by value and copied
  // on each call, because a later Load needs it again.
  return std::make_unique<ElementArray<OptionButton>>(
      count, [this, name, container](int16_t i, const OptionButton*) {
        return Make<OptionButton>(WidgetKind::kOptionButton, Spec(name, container, i));
      });
}

std::unique_ptr<WidgetArray<CommandButton>> WidgetFactoryBase::CreateCommandButtonArray(
    std::u16string name, int16_t count, Frame* container) {
  return std::make_unique<ElementArray<CommandButton>>(
      count, [this, name, container](int16_t i, const CommandButton*) {
        return Make<CommandButton>(WidgetKind::kCommandButton, Spec(name, container, i));
      });
}

std::unique_ptr<WidgetArray<TextBox>> WidgetFactoryBase::CreateTextBoxArray(
    std::u16string name, const std::vector<TextBoxStyle>& styles, Frame* container) {
  return std::make_unique<ElementArray<TextBox>>(
      static_cast<int16_t>(styles.size()),
      [this, name, styles, container](int16_t i, const TextBox* lowest) {
        WidgetSpec spec = Spec(name, container, i);
        // Designed elements come with a null lowest and an index within styles. A loaded index may
        // lie beyond it: with two styles, Load(5) has no styles[5], so the style is read from the
        // lowest element.
        spec.text_box = lowest != nullptr ? TextBoxStyle{lowest->MultiLine(), lowest->ScrollBars()}
                                          : styles[static_cast<size_t>(i)];
        return Make<TextBox>(WidgetKind::kTextBox, spec);
      });
}

}  // namespace dremal
