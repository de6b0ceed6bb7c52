/*
 * Derives a control class's design properties by running the class itself: a scratch control
 * writes its saved properties into a bag, and each key is matched against the control's member
 * table. The list is built at the first request for a class and cached for the rest of the
 * program. Lookups by name and by colour companion go through that cache, so the pointers they
 * return stay valid.
 */
#include "tools/designer/design_properties.h"

#include <map>
#include <memory>
#include <mutex>

#include "dremal/framework/property_bag.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"

namespace dremal::designer {

namespace {

// A member that a designer can show and assign as one value.
bool Assignable(const MemberInfo* m) {
  return m != nullptr && m->kind == MemberKind::kProperty && m->get && (m->let || m->set) &&
         m->params.empty();
}

std::vector<DesignProperty> WorkOut(const ControlClass& cls) {
  // A scratch form at design time; placing a control and writing its properties touch no file.
  headless::HeadlessHost host;
  headless::HeadlessForm& form = host.NewForm(u"Form1");
  SiteBase& site = form.Place(cls, cls.name);
  PropertyBag saved;
  saved.KeepDefaults();
  site.control().WriteProperties(saved);
  std::vector<DesignProperty> out;
  // The result keeps pointers into this table after the scratch control is gone, so the table must
  // outlive the control.
  const MemberTable& table = site.control().Members();
  for (const PropertyBag::Entry& e : saved.entries()) {
    const MemberInfo* m = table.Find(e.key);
    if (Assignable(m)) out.push_back(DesignProperty{m->name, m, e.value});
  }
  form.Close();
  return out;
}

}  // namespace

std::span<const DesignProperty> DesignProperties(const ControlClass& cls) {
  // Per class, once: the classes are the library's own and live as long as the program.
  static std::mutex mutex;
  // Map nodes don't move on insertion and no entry is changed later, so a returned span stays
  // valid after the lock is released.
  static std::map<const ControlClass*, std::vector<DesignProperty>> known;
  // Held while WorkOut runs, so nothing called from there may come back to DesignProperties: the
  // mutex is not recursive.
  const std::lock_guard lock(mutex);
  auto it = known.find(&cls);
  if (it == known.end()) it = known.emplace(&cls, WorkOut(cls)).first;
  return it->second;
}

const DesignProperty* FindDesignProperty(const ControlClass& cls, std::u16string_view name) {
  for (const DesignProperty& p : DesignProperties(cls)) {
    if (EqualsIgnoreCase(p.name, name)) return &p;
  }
  return nullptr;
}

const Enumeration* QtEnumerationOf(const DesignProperty& p) {
  if (p.member == nullptr || p.member->type != ValueType::kEnum) return nullptr;
  return FindEnumeration(p.member->enumeration);
}

bool IsColorProperty(const DesignProperty& p) {
  return p.member != nullptr && p.member->type == ValueType::kColor;
}

const DesignProperty* ColorOfCompanion(const ControlClass& cls, std::u16string_view name) {
  for (const std::u16string_view suffix : {kSystemColorSuffix, kRgbColorSuffix}) {
    // A bare suffix names no property, and the size test also keeps the subtraction from wrapping.
    // "BackColorRgb" has 12 characters; less 3 for the suffix, the first 9 give "BackColor".
    if (name.size() <= suffix.size() ||
        !EqualsIgnoreCase(name.substr(name.size() - suffix.size()), suffix))
      continue;
    const DesignProperty* p = FindDesignProperty(cls, name.substr(0, name.size() - suffix.size()));
    if (p != nullptr && IsColorProperty(*p)) return p;
  }
  return nullptr;
}

}  // namespace dremal::designer
