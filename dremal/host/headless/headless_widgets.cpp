/*
 * Links the in-memory widgets to their surroundings through the owning site: focus moves, finished
 * keys and the dialog query go to its form, while services come from the site itself.
 */
#include "dremal/host/headless/headless_widgets.h"

#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_form.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/trace_format.h"

namespace dremal::headless {

// The form may still point to this widget as the focused one, so it must forget it here; site and
// form must outlive the widget.
HeadlessWidgetBase::~HeadlessWidgetBase() { owner_.form().ForgetWidget(this); }

std::string HeadlessWidgetBase::TraceName() {
  const Widget& w = AsWidget();
  return WidgetTraceName(owner_.name(), w.Name(), w.Index());
}

void HeadlessWidgetBase::UserFocus() {
  // Unlike MoveFocusHere, this does nothing when the model takes no focus.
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

template <class M>
void HeadlessWidget<M>::KeyDone(int16_t key_code, int16_t shift) {
  owner_.form().DialogKey(this->AsWidget(), key_code, shift);
}

template <class M>
bool HeadlessWidget<M>::FormInDialog() const {
  return owner_.form().InDialog();
}

// The template bodies above are visible only here, so a further model needs its own line to link.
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
