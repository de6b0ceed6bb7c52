/*
 * Captures the saved states of named controls, puts them back, and wraps a before-and-after pair
 * as an undo command. Controls are kept by name rather than by pointer, because a pointer to a
 * site does not outlive its unloading. A step runs RestoreStates under the host's Guard and then
 * its callback, so the designer refreshes once the form has changed.
 */
#include "tools/dremal/design_steps.h"

#include <algorithm>

#include "dremal/host/form_file.h"
#include "dremal/host/qt/qt_host.h"

namespace dremal::cli {

ControlStates CaptureStates(qt::QtForm& form, const std::vector<std::u16string>& names) {
  ControlStates states;
  for (const std::u16string& name : names) {
    ControlState s;
    s.name = name;
    // A name with no control still yields an entry, with cls left null; RestoreStates takes that
    // as the order to unload the control.
    if (qt::QtSite* site = form.Find(name)) {
      const auto& sites = form.sites();
      s.index = static_cast<size_t>(
          std::find_if(sites.begin(), sites.end(), [&](const auto& p) { return p.get() == site; }) -
          sites.begin());
      s.cls = &site->control_class();
      s.rect = Rect{site->Left(), site->Top(), site->Width(), site->Height()};
      site->control().WriteProperties(s.bag);
    }
    states.push_back(std::move(s));
  }
  return states;
}

void RestoreStates(qt::QtForm& form, const ControlStates& states) {
  for (const ControlState& s : states) {
    qt::QtSite* site = form.Find(s.name);
    if (s.cls == nullptr) {
      if (site != nullptr) form.Unload(*site);
    } else if (site == nullptr) {
      form.SetOrderIndex(form.Load(*s.cls, s.name, s.rect, s.bag), s.index);
    } else {
      // The site is placed after the bag is read, so the saved rectangle is what gets applied
      // last.
      site->control().ReadProperties(s.bag);
      site->MoveTo(s.rect.left, s.rect.top);
      site->SetSize(s.rect.width, s.rect.height);
    }
  }
}

// Compares by writing both captures out as form files, so two bags count as equal when they
// serialize alike. An absent control has no class name in its record, which tells it apart from a
// present one.
bool SameStates(const ControlStates& a, const ControlStates& b) {
  const auto record = [](const ControlStates& states) {
    FormRecord r;
    for (const ControlState& s : states) {
      ControlRecord c;
      c.name = s.name;
      if (s.cls != nullptr) c.class_name = s.cls->name;
      c.left = s.rect.left;
      c.top = s.rect.top;
      c.width = s.rect.width;
      c.height = s.rect.height;
      c.properties = s.bag;
      r.controls.push_back(std::move(c));
    }
    return SerializeFormFile(r);
  };
  return record(a) == record(b);
}

DesignStep::DesignStep(const QString& text, qt::QtForm& form, ControlStates before,
                       ControlStates after, std::function<void()> on_applied)
    : QUndoCommand(text),
      form_(form),
      before_(std::move(before)),
      after_(std::move(after)),
      on_applied_(std::move(on_applied)) {}

void DesignStep::undo() {
  // A control that refuses its state back is reported by the host, as any control error.
  form_.host().Guard([this] { RestoreStates(form_, before_); });
  done_ = false;
  if (on_applied_) on_applied_();
}

void DesignStep::redo() {
  if (done_) return;
  form_.host().Guard([this] { RestoreStates(form_, after_); });
  done_ = true;
  if (on_applied_) on_applied_();
}

}  // namespace dremal::cli
