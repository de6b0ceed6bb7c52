#include "dremal/module/public_classes.h"

#include "dremal/framework/error.h"
#include "dremal/module/classes.h"

namespace dremal {
namespace {

bool Carried(const ClassIdentity& id, const ControlClass*& control) {
  switch (id.kind) {
    case ClassKind::kClass:
      return true;
    case ClassKind::kControl:
      control = FindControlClass(id.name);
      return control != nullptr;
    case ClassKind::kPropertyPage:
      return FindPropertyPageClass(id.name) != nullptr;
  }
  return false;
}

void RequireIdentities() {
  // Catches a control class without a row, which PublicClasses would otherwise drop silently
  // because it walks the rows.
  for (const ControlClass& c : ControlClasses()) {
    const ClassIdentity* id = FindClassIdentity(c.name);
    if (id == nullptr || id->kind != ClassKind::kControl) {
      throw Error(kErrInvalidCall, u"Dremal",
                  u"The control class " + c.name + u" has no row in the class identity table");
    }
  }
}

}  // namespace

std::vector<PublicClass> PublicClasses() {
  RequireIdentities();
  std::vector<PublicClass> out;
  for (const ClassIdentity& id : ClassIdentities()) {
    // Set to null afresh for each row, because Carried writes it only for controls.
    const ControlClass* control = nullptr;
    if (Carried(id, control)) out.push_back(PublicClass{&id, control});
  }
  return out;
}

std::optional<PublicClass> FindPublicClassById(std::string_view class_id) {
  const ClassIdentity* id = FindClassIdentityById(class_id);
  if (id == nullptr) return std::nullopt;
  const ControlClass* control = nullptr;
  if (!Carried(*id, control)) return std::nullopt;
  return PublicClass{id, control};
}

}  // namespace dremal
