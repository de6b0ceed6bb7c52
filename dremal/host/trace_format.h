// The trace that every host writes: each line it prints is built here, once, so that a form
// gives the same lines in the headless host and in the Qt host. Also the text forms the lines
// use: quoted texts with their escapes, values as event arguments show them, and results of
// `get` / `call` with their declared type.
//
//   QuoteText(u"a\r\"b\"")                           // "\"a\\r\\\"b\\\"\""
//   FormatResult(Variant::Int32(-2147483643), ValueType::kColor, namer)   // "color 0x80000005"
//   FormatResult(Variant::Double(0.1), ValueType::kDouble, namer)         // "double 0.1"
//   ErrorLine(Error(380, u"", u"Invalid property value"))  // "error 380 \"Invalid property
//   value\""
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dremal/framework/error.h"
#include "dremal/framework/member_table.h"

namespace dremal {

// Names an object for a trace line ("n1", "f1"); empty when the object has no name there.
using ObjectNamer = std::function<std::string(const Object*)>;

// A text in double quotes: `"`, backslashes and control characters escaped (`\r`, `\0`,
// `\u001B`), and a lone surrogate, which UTF-8 cannot hold, as its unit (`\uD800`).
std::string QuoteText(std::u16string_view text);
// Escapes backslashes, control characters and lone surrogates as texts do, without quotes (a
// `cat` line).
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
// "msgbox 16 \"Warning!!\" \"Valid value is from 0 to 4.\" -> 1"; ` help "FILE" CONTEXT` comes
// before the arrow when a help file is given.
std::string MsgBoxLine(int32_t style, std::u16string_view title, std::u16string_view prompt,
                       std::u16string_view help_file, int32_t context, int32_t answer);
// "error 3000 \"Valid value is from 0 to 4.\""; ` source "SRC"` follows when it has a source.
std::string ErrorLine(const Error& e);
// The error line of a control's own load error: "error 9 \"Subscript out of range\" loading lb"
// (after ` source "SRC"` when the error has a source).
std::string LoadErrorLine(const Error& e, std::u16string_view control);
// "n1.txtInput", "mv.cmdMove(2)"; a widget without a name of its own (a plain host control's)
// is named as its control: "b1".
std::string WidgetTraceName(std::u16string_view control, std::u16string_view widget,
                            std::optional<int16_t> index = std::nullopt);
// "focus n1.txtInput": the focus moved to that widget (named as WidgetTraceName names it).
std::string FocusLine(std::string_view widget);
// "window Form1 topmost" / "window Form1 notopmost".
std::string WindowTopMostLine(std::u16string_view form, bool topmost);
// "window Form1 move 120 240".
std::string WindowMoveLine(std::u16string_view form, float left, float top);

}  // namespace dremal
