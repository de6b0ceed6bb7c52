// The design-time properties of a control class: the properties a control saves with its form
// (the keys its WriteProperties writes, in that order) that its member table can read and
// assign, with the member's type and the value a newly placed control has. A form designer
// lists exactly these, so that what it shows and what a form holds come from the control itself
// and from its member table, never from a second list.
//
//   for (const DesignProperty& p : DesignProperties(*FindControlClass(u"NumInputBox")))
//     ... p.name (u"Mode"), p.member->type (ValueType::kEnum), p.first_value (Int32 0) ...
#pragma once

#include <span>
#include <string>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/enumerations.h"
#include "dremal/framework/member_table.h"
#include "dremal/framework/variant.h"

namespace dremal::designer {

struct DesignProperty {
  // As the member table spells it.
  std::u16string name;
  // The member that reads and assigns it (a property without index, with get and let).
  const MemberInfo* member = nullptr;
  // What InitProperties gives a control placed at design time.
  Variant first_value;
};

// In save order. Worked out once per class, on a scratch control placed on a headless form at
// design time; a saved key whose member is missing, read-only or indexed is not listed.
std::span<const DesignProperty> DesignProperties(const ControlClass& cls);

// The design property of that name (without regard to case); nullptr when the class has none.
const DesignProperty* FindDesignProperty(const ControlClass& cls, std::u16string_view name);

// The library enumeration that a property typed with one has; the widget classes declare such
// a property as a real Qt property of that enumeration (Q_ENUM), which Designer shows as named
// choices. nullptr for any other property, which is a dynamic property of the widget.
const Enumeration* QtEnumerationOf(const DesignProperty& p);

// A colour property (BackColor) is a dynamic property holding the library's number (0x00BBGGRR,
// or 0x800000NN for a system colour), which a .ui file keeps. Its two companions are real
// properties of the widget class that read and assign the same number and are never written
// into a .ui file (STORED false): NAME + "System", the system colour by name or "a colour of
// your own" (BackColorSystem), and NAME + "Rgb", a QColor for Designer's colour picker
// (BackColorRgb).
inline constexpr std::u16string_view kSystemColorSuffix = u"System";
inline constexpr std::u16string_view kRgbColorSuffix = u"Rgb";
// The choice of a System companion for a colour that is no system colour (OwnColor); the other
// choices are the indexes of SystemColorNames().
inline constexpr int kOwnColorChoice = -1;
bool IsColorProperty(const DesignProperty& p);
// The colour property that `name` is a companion of (BackColor for "BackColorRgb", without
// regard to case); nullptr for any other name.
const DesignProperty* ColorOfCompanion(const ControlClass& cls, std::u16string_view name);

}  // namespace dremal::designer
