#include "dremal/host/headless/headless_widgets.h"

#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_form.h"
#include "dremal/host/headless/headless_host.h"

namespace dremal::headless {

HeadlessWidgetBase::~HeadlessWidgetBase() { owner_.form().ForgetWidget(this); }

std::string HeadlessWidgetBase::TraceName() {
  const Widget& w = AsWidget();
  return WidgetTraceName(owner_.name(), w.Name(), w.Index());
}

void HeadlessWidgetBase::UserFocus() {
  if (model().TakesFocus()) owner_.form().MoveFocus(this);
}

template <class M>
HostServices& HeadlessWidget<M>::services() {
  return owner_.services();
}

template <class M>
void HeadlessWidget<M>::MoveFocusHere() {
  owner_.form().MoveFocus(this);
}

HeadlessWidgetFactory::HeadlessWidgetFactory(HeadlessSite& site)
    : WidgetFactoryBase(site), site_(site) {}

namespace {

template <class M>
std::unique_ptr<HeadlessWidget<M>> Make(HeadlessSite& site, const WidgetSpec& spec) {
  return std::make_unique<HeadlessWidget<M>>(site, spec);
}

}  // namespace

std::unique_ptr<TextBox> HeadlessWidgetFactory::NewTextBox(const WidgetSpec& spec) {
  return Make<TextBoxModel>(site_, spec);
}
std::unique_ptr<Image> HeadlessWidgetFactory::NewImage(const WidgetSpec& spec) {
  return Make<ImageModel>(site_, spec);
}
std::unique_ptr<Label> HeadlessWidgetFactory::NewLabel(const WidgetSpec& spec) {
  return Make<LabelModel>(site_, spec);
}
std::unique_ptr<CheckBox> HeadlessWidgetFactory::NewCheckBox(const WidgetSpec& spec) {
  return Make<CheckBoxModel>(site_, spec);
}
std::unique_ptr<OptionButton> HeadlessWidgetFactory::NewOptionButton(const WidgetSpec& spec) {
  return Make<OptionButtonModel>(site_, spec);
}
std::unique_ptr<ComboBox> HeadlessWidgetFactory::NewComboBox(const WidgetSpec& spec) {
  return Make<ComboBoxModel>(site_, spec);
}
std::unique_ptr<ListBox> HeadlessWidgetFactory::NewListBox(const WidgetSpec& spec) {
  return Make<ListBoxModel>(site_, spec);
}
std::unique_ptr<Frame> HeadlessWidgetFactory::NewFrame(const WidgetSpec& spec) {
  return Make<FrameModel>(site_, spec);
}
std::unique_ptr<Line> HeadlessWidgetFactory::NewLine(const WidgetSpec& spec) {
  return Make<LineModel>(site_, spec);
}
std::unique_ptr<CommandButton> HeadlessWidgetFactory::NewCommandButton(const WidgetSpec& spec) {
  return Make<CommandButtonModel>(site_, spec);
}

template class HeadlessWidget<TextBoxModel>;
template class HeadlessWidget<ImageModel>;
template class HeadlessWidget<LabelModel>;
template class HeadlessWidget<CheckBoxModel>;
template class HeadlessWidget<OptionButtonModel>;
template class HeadlessWidget<ComboBoxModel>;
template class HeadlessWidget<ListBoxModel>;
template class HeadlessWidget<FrameModel>;
template class HeadlessWidget<LineModel>;
template class HeadlessWidget<CommandButtonModel>;

}  // namespace dremal::headless
