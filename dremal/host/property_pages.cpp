/*
 * Opens a property page on a temporary form, hands it the selection, and ties the form's life to
 * the OpenPage object while the host's current form is preserved.
 */
#include "dremal/host/property_pages.h"

#include "dremal/framework/error.h"

namespace dremal {

OpenPage::OpenPage(HostBase& host, const ControlClass& page_class, std::vector<Object*> selection)
    : host_(host) {
  FormBase* previous = host.current_form_base();
  form_ =
      &host.AddForm(page_class.name, Rect{0, 0, page_class.design_width, page_class.design_height});
  host.SetCurrentForm(previous);
  form_->SetCaption(page_class.name);
  // A constructor that throws gets no destructor call, so the form has to be discarded here.
  try {
    site_ = &form_->Place(page_class, std::u16string(kPageSiteName));
    page_ = dynamic_cast<PropertyPage*>(&site_->control());
    if (page_ == nullptr) {
      throw Error(kErrInvalidCall, u"",
                  u"The class " + page_class.name + u" is not a property page");
    }
    form_->SetCaption(page_->Caption());
    page_->SelectionChanged(std::move(selection));
  } catch (...) {
    host.DiscardForm(*form_, previous);
    throw;
  }
}

OpenPage::~OpenPage() {
  FormBase* current = host_.current_form_base();
  // If the page's own form has become current, null is passed, since that form is about to go.
  host_.DiscardForm(*form_, current == form_ ? nullptr : current);
}

std::vector<const ControlClass*> PageClassesOf(const ControlClass& control_class) {
  std::vector<const ControlClass*> out;
  for (const auto& page_class : control_class.property_pages) out.push_back(&page_class());
  return out;
}

}  // namespace dremal
