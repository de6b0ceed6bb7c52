// A design property's value as Qt holds it (the dynamic property of a ControlWidget, the value
// Designer edits and writes into a .ui file) and back, by the member's declared type:
//
//   int16, int32, enumeration -> int       single, double -> double     bool -> bool
//   text, variant -> QString               colour -> uint (0x00BBGGRR, high bit: system colour)
//   font -> QFont
//
//   ToQVariant(Variant::Int32(3), ValueType::kEnum);         // QVariant(3)
//   FromQVariant(QVariant(QStringLiteral("x")), ValueType::kInt32);   // throws Error 13
#pragma once

#include <QVariant>

#include "dremal/framework/member_table.h"
#include "dremal/framework/variant.h"

namespace dremal::designer {

QVariant ToQVariant(const Variant& v, ValueType type);
// Error 13 when the value has no form of the type, 6 when it is out of range.
Variant FromQVariant(const QVariant& q, ValueType type);

}  // namespace dremal::designer
