// The text forms of the headless host's trace: quoted texts with their escapes, values as
// event arguments show them, and results of `get` / `call` with their declared type.
//
//   QuoteText(u"a\r\"b\"")                           // "\"a\\r\\\"b\\\"\""
//   FormatResult(Variant::Int32(-2147483643), ValueType::kColor, namer)   // "color 0x80000005"
//   FormatResult(Variant::Double(0.1), ValueType::kDouble, namer)         // "double 0.1"
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "dremal/framework/member_table.h"

namespace dremal {

// Names an object for a trace line ("n1", "f1"); empty when the object has no name there.
using ObjectNamer = std::function<std::string(const Object*)>;

std::string QuoteText(std::u16string_view text);
// Escapes backslashes and control characters as texts do, without quotes (a `cat` line).
std::string EscapeLine(std::u16string_view text);
// A name as trace lines print it (of a control, a form, a font): escaped as EscapeLine does,
// so that no name can end a line or forge another.
std::string TraceName(std::u16string_view name);
// A value as an event argument: 49, -0.5, "text", true, empty.
std::string FormatPlain(const Variant& v, const ObjectNamer& namer);
// "int32 5", "text \"a\"", "bool true", "color 0x8000000F", "font f1", "object n1", "empty".
std::string FormatResult(const Variant& v, ValueType declared, const ObjectNamer& namer);

// "event n1.KeyPress(KeyAscii=49)": an event as the handler received it.
std::string EventLine(std::u16string_view control, const EventInfo& event,
                      std::span<const Variant> args, const ObjectNamer& namer);
// "notify n1 Mode".
std::string NotifyLine(std::u16string_view control, std::u16string_view property);

}  // namespace dremal
