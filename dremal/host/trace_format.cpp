/*
 * Builds trace lines as UTF-8 strings, without a line end and without keeping state between calls.
 * Names and texts pass through AppendEscaped, which QuoteText and EscapeLine wrap with and without
 * quotes. A value takes one of two ways: FormatPlain leaves out the type word for simple types,
 * and FormatResult first converts to the declared type. Both fall back on TypedByRuntime, which
 * goes by the type the value really holds.
 */
#include "dremal/host/trace_format.h"

#include <cstdio>

#include "dremal/framework/font.h"
#include "dremal/framework/number_text.h"
#include "dremal/framework/text.h"

namespace dremal {

namespace {

// Gathers ordinary units in a run and converts them to UTF-8 together, writing the run out before
// each escape so that the order is kept. With `quote` set, a double quote is escaped as well.
void AppendEscaped(std::string& out, std::u16string_view text, bool quote) {
  std::u16string run;
  const auto flush = [&] {
    out += ToUtf8(run);
    run.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // This test comes before the escapes because the range check further down would take each half
    // of a pair for a lone surrogate. In D83D D83D DE00 the first unit has no low half after it
    // and is written in hex; the other two form a pair.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // A surrogate pair: one character, written as it is.
      run.push_back(c);
      // Steps over the low half too, or the next round would see it alone.
      run.push_back(text[++i]);
      continue;
    }
    const char* esc = nullptr;
    switch (c) {
      case u'\\':
        esc = "\\\\";
        break;
      case u'\r':
        esc = "\\r";
        break;
      case u'\n':
        esc = "\\n";
        break;
      case u'\t':
        esc = "\\t";
        break;
      case u'\b':
        esc = "\\b";
        break;
      case u'\0':
        esc = "\\0";
        break;
      case u'"':
        // Without quotes around the text, the null sends this unit on to the run like any other.
        esc = quote ? "\\\"" : nullptr;
        break;
      default:
        break;
    }
    if (esc != nullptr) {
      flush();
      out += esc;
    } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) {
      // A control character, or a lone surrogate, which UTF-8 cannot hold: its unit in hex.
      flush();
      // Holds the backslash, the "u", four hex digits and the ending NUL: seven chars, as a unit
      // is at most FFFF.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    } else {
      run.push_back(c);
    }
  }
  // Writes what follows the last escape; a text without escapes is written here as a whole.
  flush();
}

// Prints a raw value other than -1 and 0 as its number, so that a 1 can be told from a regular
// true.
std::string Bool(const Variant& v) {
  const int16_t raw = v.ToBoolRaw();
  if (raw == -1) return "true";
  if (raw == 0) return "false";
  return std::to_string(raw);
}

// The namer may be an empty function, and calling one would throw, hence the test. A font without
// a name is described by its face and size, as in `font "Arial" 9`.
std::string FontText(const Variant& v, const ObjectNamer& namer) {
  const FontPtr f = v.ToFont();
  if (!f) return "font nothing";
  const std::string name = namer ? namer(f.get()) : std::string();
  if (!name.empty()) return "font " + name;
  return "font " + QuoteText(f->Name()) + " " + FormatShortest(f->Size());
}

// An object without a name prints as "?", which keeps null and unnamed objects apart.
std::string ObjectText(const Variant& v, const ObjectNamer& namer) {
  const ObjectPtr o = v.ToObject();
  if (!o) return "object nothing";
  const std::string name = namer ? namer(o.get()) : std::string();
  return "object " + (name.empty() ? std::string("?") : name);
}

// Puts the type word before the value and calls itself for array items, so each item shows its own
// type.
std::string TypedByRuntime(const Variant& v, const ObjectNamer& namer) {
  using T = Variant::Type;
  switch (v.type()) {
    case T::kEmpty:
      return "empty";
    case T::kMissing:
      return "missing";
    case T::kInt16:
      return "int16 " + std::to_string(v.int16());
    case T::kInt32:
      return "int32 " + std::to_string(v.int32());
    case T::kSingle:
      return "single " + FormatShortest(v.single());
    case T::kDouble:
      return "double " + FormatShortest(v.dbl());
    case T::kBool:
      return "bool " + Bool(v);
    case T::kText:
      return "text " + QuoteText(v.text());
    case T::kFont:
      return FontText(v, namer);
    case T::kObject:
      return ObjectText(v, namer);
    case T::kArray: {
      std::string out = "array [";
      const auto& a = v.array();
      // A lower bound other than 0 takes the first place in the brackets, and `first` then starts
      // as false so that a space follows it: items 5 and 6 from bound 1 give "array [@1 int16 5
      // int16 6]".
      if (a.lower_bound != 0) out += "@" + std::to_string(a.lower_bound);
      bool first = a.lower_bound == 0;
      for (const auto& item : a.items) {
        if (!first) out += ' ';
        first = false;
        out += TypedByRuntime(item, namer);
      }
      return out + "]";
    }
  }
  return "empty";
}

}  // namespace

std::string QuoteText(std::u16string_view text) {
  std::string out = "\"";
  AppendEscaped(out, text, true);
  out += '"';
  return out;
}

std::string EscapeLine(std::u16string_view text) {
  std::string out;
  AppendEscaped(out, text, false);
  return out;
}

std::string TraceName(std::u16string_view name) { return EscapeLine(name); }

// An int16 5 and an int32 5 both print as "5" here; types outside the list keep their type word.
std::string FormatPlain(const Variant& v, const ObjectNamer& namer) {
  using T = Variant::Type;
  switch (v.type()) {
    case T::kInt16:
      return std::to_string(v.int16());
    case T::kInt32:
      return std::to_string(v.int32());
    case T::kSingle:
      return FormatShortest(v.single());
    case T::kDouble:
      return FormatShortest(v.dbl());
    case T::kBool:
      return Bool(v);
    case T::kText:
      return QuoteText(v.text());
    default:
      return TypedByRuntime(v, namer);
  }
}

std::string FormatResult(const Variant& v, ValueType declared, const ObjectNamer& namer) {
  // Tested before any conversion, so that these two print as themselves whatever type is declared.
  if (v.IsEmpty() || v.IsMissing()) return TypedByRuntime(v, namer);
  try {
    switch (declared) {
      case ValueType::kInt16:
        return "int16 " + std::to_string(v.ToInt16());
      case ValueType::kInt32:
      case ValueType::kEnum:
        return "int32 " + std::to_string(v.ToInt32());
      case ValueType::kSingle:
        return "single " + FormatShortest(v.ToSingle());
      case ValueType::kDouble:
        return "double " + FormatShortest(v.ToDouble());
      case ValueType::kBool:
        return "bool " + Bool(v);
      case ValueType::kText:
        return "text " + QuoteText(v.ToText());
      case ValueType::kColor: {
        // Room for "0x", eight hex digits and the NUL, 11 chars in all.
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%08X",
                      static_cast<unsigned>(ValueTraits<Color>::From(v)));
        return std::string("color ") + buf;
      }
      case ValueType::kFont:
        return FontText(v, namer);
      case ValueType::kObject:
        return ObjectText(v, namer);
      case ValueType::kVoid:
      case ValueType::kVariant:
        break;
    }
  } catch (const Error&) {
    // A value that does not fit its declared type prints as it is.
  }
  // Void and variant results come here too, as they declare no type to convert to.
  return TypedByRuntime(v, namer);
}

// An event without arguments has no parentheses at all.
std::string EventLine(std::u16string_view control, const EventInfo& event,
                      std::span<const Variant> args, const ObjectNamer& namer) {
  std::string line = "event " + TraceName(control) + "." + ToUtf8(event.name);
  if (args.empty()) return line;
  line += '(';
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += ", ";
    // An argument beyond the declared parameters is named by its place counted from 1: a third one
    // becomes "Arg3".
    line +=
        (i < event.params.size() ? ToUtf8(event.params[i].name) : "Arg" + std::to_string(i + 1)) +
        "=" + FormatPlain(args[i], namer);
  }
  return line + ')';
}

std::string NotifyLine(std::u16string_view control, std::u16string_view property) {
  return "notify " + TraceName(control) + " " + TraceName(property);
}

std::string MsgBoxLine(int32_t style, std::u16string_view title, std::u16string_view prompt,
                       std::u16string_view help_file, int32_t context, int32_t answer) {
  std::string line =
      "msgbox " + std::to_string(style) + " " + QuoteText(title) + " " + QuoteText(prompt);
  // The context is printed only along with a help file; without one it is dropped, even if it is
  // not 0.
  if (!help_file.empty()) line += " help " + QuoteText(help_file) + " " + std::to_string(context);
  return line + " -> " + std::to_string(answer);
}

std::string ErrorLine(const Error& e) {
  std::string line = "error " + std::to_string(e.number()) + " " + QuoteText(e.description());
  if (!e.source().empty()) line += " source " + QuoteText(e.source());
  return line;
}

std::string LoadErrorLine(const Error& e, std::u16string_view control) {
  return ErrorLine(e) + " loading " + TraceName(control);
}

// The test is for the presence of an index, not its value, so index 0 prints as "(0)". A widget
// without a name drops its index too.
std::string WidgetTraceName(std::u16string_view control, std::u16string_view widget,
                            std::optional<int16_t> index) {
  if (widget.empty()) return TraceName(control);
  std::string out = TraceName(control) + "." + TraceName(widget);
  if (index) out += "(" + std::to_string(*index) + ")";
  return out;
}

// Takes a name that WidgetTraceName has already escaped; escaping it again would double its
// backslashes.
std::string FocusLine(std::string_view widget) { return "focus " + std::string(widget); }

std::string WindowTopMostLine(std::u16string_view form, bool topmost) {
  return "window " + TraceName(form) + (topmost ? " topmost" : " notopmost");
}

std::string WindowMoveLine(std::u16string_view form, float left, float top) {
  return "window " + TraceName(form) + " move " + FormatShortest(left) + " " + FormatShortest(top);
}

}  // namespace dremal
