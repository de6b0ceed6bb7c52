#include "tools/dremal/runner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"
#include "dremal/host/headless/headless_widgets.h"
#include "dremal/host/intrinsic_controls.h"
#include "dremal/module/classes.h"
#include "dremal/platform/config_folder.h"

namespace dremal::cli {

namespace {

using headless::HeadlessForm;
using headless::HeadlessHost;
using headless::HeadlessSite;
using headless::HeadlessWidgetBase;
using Out = std::function<void(const std::string&)>;

// The runner could not do a command.
struct Fail {
  std::string message;
};

[[noreturn]] void Refuse(std::string message) { throw Fail{std::move(message)}; }

platform::PathMapping MakePaths(const std::filesystem::path& working,
                                const std::filesystem::path& config) {
  platform::PathMapping paths = platform::PathMapping::FromEnvironment();
  paths.SetWorkingFolder(working);
  paths.SetConfigFolder(config);
  return paths;
}

ObjectPtr NonOwning(Object* o) { return ObjectPtr(std::shared_ptr<void>(), o); }

std::optional<double> ParseDouble(std::string_view s) {
  double d = 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (b != e && *b == '+') ++b;
  auto r = std::from_chars(b, e, d);
  if (r.ec != std::errc() || r.ptr != e) return std::nullopt;
  return d;
}

std::optional<int64_t> ParseInteger(std::string_view s) {
  int64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// A segment of an object path: a name with optional arguments, as in List(3).
struct Segment {
  std::string name;
  std::vector<std::string> args;  // raw argument texts
  bool has_args = false;
};

std::vector<Segment> SplitPath(const std::string& path) {
  std::vector<Segment> out;
  Segment cur;
  std::string arg;
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (depth > 0) {
      if (quoted) {
        arg.push_back(c);
        if (c == '\\' && i + 1 < path.size()) {
          arg.push_back(path[++i]);
        } else if (c == '"') {
          quoted = false;
        }
        continue;
      }
      if (c == '"') {
        quoted = true;
        arg.push_back(c);
      } else if (c == '(') {
        ++depth;
        arg.push_back(c);
      } else if (c == ')') {
        if (--depth == 0) {
          if (!arg.empty() || !cur.args.empty()) cur.args.push_back(arg);
          arg.clear();
        } else {
          arg.push_back(c);
        }
      } else if (c == ',' && depth == 1) {
        cur.args.push_back(arg);
        arg.clear();
      } else {
        arg.push_back(c);
      }
      continue;
    }
    if (c == '(') {
      depth = 1;
      cur.has_args = true;
    } else if (c == '.') {
      out.push_back(std::move(cur));
      cur = Segment{};
    } else {
      cur.name.push_back(c);
    }
  }
  if (depth != 0) Refuse("unbalanced parentheses in " + path);
  out.push_back(std::move(cur));
  for (auto& s : out) {
    for (auto& a : s.args) {
      const size_t b = a.find_first_not_of(' ');
      const size_t e = a.find_last_not_of(' ');
      a = b == std::string::npos ? std::string() : a.substr(b, e - b + 1);
    }
    if (s.name.empty()) Refuse("a name is missing in " + path);
  }
  return out;
}

// Keyboard codes of a typed character: (KeyCode, Shift); characters a US keyboard has no key
// for come from an input method.
std::pair<int16_t, int16_t> KeyOf(char16_t c) {
  switch (c) {
    case u'\b':
      return {kKeyBackspace, 0};
    case u'\r':
      return {kKeyEnter, 0};
    case u'\t':
      return {kKeyTab, 0};
    default:
      break;
  }
  const auto key = UsKeyOf(c);
  return key.first != 0 ? key : std::pair<int16_t, int16_t>{kKeyIme, 0};
}

char16_t Shifted(char16_t c) {
  static const std::u16string plain = u"1234567890-=[]\\;',./`";
  static const std::u16string shifted = u"!@#$%^&*()_+{}|:\"<>?~";
  const size_t i = plain.find(c);
  return i == std::u16string::npos ? c : shifted[i];
}

struct KeySpec {
  int16_t code = 0;
  int16_t shift = 0;
  std::optional<char16_t> ch;
};

KeySpec ParseKeySpec(const std::string& key_text) {
  KeySpec k;
  std::string rest = key_text;
  while (true) {
    const size_t plus = rest.find('+');
    if (plus == std::string::npos || plus + 1 >= rest.size()) break;
    const std::u16string mod = FromUtf8(rest.substr(0, plus));
    if (EqualsIgnoreCase(mod, u"ctrl")) {
      k.shift |= 2;
    } else if (EqualsIgnoreCase(mod, u"shift")) {
      k.shift |= 1;
    } else if (EqualsIgnoreCase(mod, u"alt")) {
      k.shift |= 4;
    } else {
      Refuse("unknown modifier \"" + rest.substr(0, plus) + "\" in key " + key_text);
    }
    rest = rest.substr(plus + 1);
  }
  const bool ctrl = (k.shift & 2) != 0, shift = (k.shift & 1) != 0, alt = (k.shift & 4) != 0;
  const std::u16string name = FromUtf8(rest);
  struct Named {
    const char16_t* name;
    int16_t code;
    char16_t ch;
  };
  static const Named kNamed[] = {{u"Backspace", 8, 8}, {u"Enter", 13, 13}, {u"Escape", 27, 27},
                                 {u"Delete", 46, 0},   {u"Left", 37, 0},   {u"Right", 39, 0},
                                 {u"Home", 36, 0},     {u"End", 35, 0},    {u"Space", 32, u' '},
                                 {u"Tab", 9, 9},       {u"Up", 38, 0},     {u"Down", 40, 0}};
  for (const auto& n : kNamed) {
    if (EqualsIgnoreCase(name, n.name)) {
      k.code = n.code;
      if (n.ch != 0 && !alt) k.ch = n.ch;
      return k;
    }
  }
  if (name.size() != 1) Refuse("unknown key \"" + rest + "\"");
  const char16_t c = name[0];
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
    const char16_t upper = c >= u'a' ? static_cast<char16_t>(c - 32) : c;
    k.code = static_cast<int16_t>(upper);
    if (alt) return k;
    if (ctrl) {
      k.ch = static_cast<char16_t>(upper - 64);
    } else {
      k.ch = shift ? upper : static_cast<char16_t>(upper + 32);
    }
    return k;
  }
  const auto [code, implied_shift] = KeyOf(c);
  k.code = code;
  k.shift |= implied_shift;
  if (!alt && !ctrl) k.ch = (k.shift & 1) != 0 && implied_shift == 0 ? Shifted(c) : c;
  return k;
}

}  // namespace

class Runner::Impl {
 public:
  Impl(std::filesystem::path working, std::filesystem::path config)
      : working_(std::move(working)),
        config_(std::move(config)),
        host_(MakePaths(working_, config_)) {
    host_.SetTraceSink([this](const std::string& line) { Print(line); });
    host_.SetObjectNamer([this](const Object* o) { return NameOf(o); });
    host_.NewForm(u"Form1");
  }

  void Run(const Command& c, const Out& out) {
    out_ = &out;
    kept_.clear();  // fonts reached through a path live for one command
    try {
      Dispatch(c);
    } catch (const Error& e) {
      std::string line =
          "error " + std::to_string(e.number()) + " " + QuoteText(e.description());
      if (!e.source().empty()) line += " source " + QuoteText(e.source());
      Print(line);
    } catch (const Fail& f) {
      Print("fail " + QuoteText(FromUtf8(f.message)));
    } catch (const std::exception& e) {
      Print("fail " + QuoteText(FromUtf8(e.what())));
    }
    out_ = nullptr;
  }

  void Open(const std::string& file, const Out& out) {
    out_ = &out;
    try {
      OpenForm(file);
    } catch (const Error& e) {
      Print("fail " + QuoteText(e.description()));
    } catch (const Fail& f) {
      Print("fail " + QuoteText(FromUtf8(f.message)));
    }
    out_ = nullptr;
  }

 private:
  void Print(const std::string& line) {
    if (buffer_ != nullptr) {
      buffer_->push_back(line);
    } else if (out_ != nullptr) {
      (*out_)(line);
    }
  }

  std::string NameOf(const Object* o) const {
    for (const auto& [name, font] : fonts_) {
      if (font.get() == o) return name;
    }
    if (HeadlessForm* f = host_form()) {
      if (o == f) return ToUtf8(f->name());
      for (const auto& s : f->sites()) {
        if (s.get() == o || (s->Delegate() == o)) return ToUtf8(s->name());
      }
    }
    return {};
  }

  HeadlessForm* host_form() const { return const_cast<HeadlessHost&>(host_).current_form(); }

  HeadlessForm& form() {
    HeadlessForm* f = host_.current_form();
    if (f == nullptr) Refuse("there is no form");
    return *f;
  }

  std::filesystem::path ResolvePath(const std::string& path) const {
    if (path.starts_with("~config/")) return config_ / path.substr(8);
    if (path == "~config") return config_;
    std::filesystem::path p(path);
    if (p.is_absolute()) return p;
    return working_ / p;
  }

  // --- values

  Variant ParseValue(const Token& t) {
    if (t.quoted) return Variant::Text(FromUtf8(t.text));
    return ParseValueText(t.text);
  }

  Variant ParseValueText(const std::string& s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
      try {
        return Variant::Text(DecodeEscapes(std::string_view(s).substr(1, s.size() - 2)));
      } catch (const std::invalid_argument& e) {
        Refuse(e.what());
      }
    }
    if (s == "true") return Variant::Bool(true);
    if (s == "false") return Variant::Bool(false);
    if (s == "empty") return Variant();
    if (s == "missing") return Variant::Missing();
    const size_t colon = s.find(':');
    if (colon != std::string::npos) {
      const std::string kind = s.substr(0, colon);
      const std::string rest = s.substr(colon + 1);
      const auto num = ParseDouble(rest);
      if (!num) Refuse("bad number in " + s);
      const double d = *num;
      if (kind == "int16") {
        if (d != std::trunc(d) || d < -32768 || d > 32767) Refuse("not an int16: " + s);
        return Variant::Int16(static_cast<int16_t>(d));
      }
      if (kind == "int32") {
        if (d != std::trunc(d) || d < -2147483648.0 || d > 2147483647.0)
          Refuse("not an int32: " + s);
        return Variant::Int32(static_cast<int32_t>(d));
      }
      if (kind == "single") return Variant::Single(static_cast<float>(d));
      if (kind == "double") return Variant::Double(d);
      if (kind == "bool") {
        if (d != std::trunc(d) || d < -32768 || d > 32767) Refuse("not a bool: " + s);
        return Variant::BoolRaw(static_cast<int16_t>(d));
      }
      Refuse("unknown value type " + kind);
    }
    if (s.starts_with("0x") || s.starts_with("0X")) {
      uint32_t v = 0;
      auto r = std::from_chars(s.data() + 2, s.data() + s.size(), v, 16);
      if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.size() == 2)
        Refuse("bad hexadecimal number " + s);
      return Variant::Int32(static_cast<int32_t>(v));
    }
    if (!s.empty() && (std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' ||
                       s[0] == '.' || s[0] == '+')) {
      if (auto i = ParseInteger(s)) {
        if (*i >= INT32_MIN && *i <= INT32_MAX) return Variant::Int32(static_cast<int32_t>(*i));
        return Variant::Double(static_cast<double>(*i));
      }
      std::string t = s;
      if (t.starts_with("-.")) t.insert(1, "0");
      if (t.starts_with(".")) t.insert(0, "0");
      if (auto d = ParseDouble(t)) return Variant::Double(*d);
      Refuse("bad number " + s);
    }
    // A bare name: an object.
    return ObjectValue(s);
  }

  Variant ObjectValue(const std::string& name) {
    if (auto it = fonts_.find(name); it != fonts_.end()) return Variant::FromFont(it->second);
    const std::u16string n = FromUtf8(name);
    if (HeadlessSite* s = form().Find(n)) return Variant::FromObject(NonOwning(s));
    if (HeadlessForm* f = host_.FindForm(n)) return Variant::FromObject(NonOwning(f));
    Refuse("unknown object \"" + name + "\"");
  }

  // Values of tokens from `first` on, arrays included.
  std::vector<Variant> ParseValues(const std::vector<Token>& tokens, size_t first) {
    std::vector<Variant> out;
    size_t i = first;
    while (i < tokens.size()) out.push_back(ParseOne(tokens, i));
    return out;
  }

  Variant ParseOne(const std::vector<Token>& tokens, size_t& i) {
    const Token& t = tokens[i++];
    if (!t.quoted && t.text.starts_with("[")) {
      VariantArray a;
      std::string head = t.text.substr(1);
      if (head.starts_with("@")) {
        auto lb = ParseInteger(head.substr(1));
        if (!lb) Refuse("bad lower bound in " + t.text);
        a.lower_bound = static_cast<int32_t>(*lb);
      } else if (!head.empty()) {
        Refuse("a blank must follow [");
      }
      while (true) {
        if (i >= tokens.size()) Refuse("an array is not closed");
        if (!tokens[i].quoted && tokens[i].text == "]") {
          ++i;
          break;
        }
        a.items.push_back(ParseOne(tokens, i));
      }
      return Variant::Array(std::move(a));
    }
    return ParseValue(t);
  }

  std::vector<Variant> SegmentArgs(const Segment& s) {
    std::vector<Variant> out;
    for (const auto& a : s.args) out.push_back(a.empty() ? Variant::Missing() : ParseValueText(a));
    return out;
  }

  // --- objects

  Object* FirstObject(const Segment& s) {
    if (s.has_args) Refuse("\"" + s.name + "\" takes no index");
    if (auto it = fonts_.find(s.name); it != fonts_.end()) return it->second.get();
    const std::u16string n = FromUtf8(s.name);
    if (HeadlessSite* site = form().Find(n)) return site;
    if (HeadlessForm* f = host_.FindForm(n)) return f;
    Refuse("unknown object \"" + s.name + "\"");
  }

  // Steps from an object to a child widget or to the object a member holds.
  Object* Step(Object* obj, const Segment& s) {
    if (auto* site = dynamic_cast<HeadlessSite*>(obj)) {
      std::optional<int16_t> index;
      if (s.has_args) {
        auto args = SegmentArgs(s);
        if (args.size() != 1) Refuse("a widget index must be one number");
        index = args[0].ToInt16();
      }
      if (Widget* w = site->control().FindWidget(FromUtf8(s.name), index)) return w;
    }
    auto args = SegmentArgs(s);
    Variant v = GetMember(*obj, FromUtf8(s.name), args);
    if (v.type() == Variant::Type::kFont) return KeepFont(v.font());
    if (v.type() == Variant::Type::kObject && v.object()) return v.object().get();
    Refuse("\"" + s.name + "\" is not an object");
  }

  Object* KeepFont(const FontPtr& f) {
    kept_.push_back(f);
    return f.get();
  }

  struct Target {
    Object* object;
    Segment member;
  };

  Target ResolveTarget(const std::string& path) {
    std::vector<Segment> segs = SplitPath(path);
    if (segs.size() < 2) Refuse("\"" + path + "\" names no member");
    Object* obj = FirstObject(segs[0]);
    for (size_t i = 1; i + 1 < segs.size(); ++i) obj = Step(obj, segs[i]);
    return Target{obj, segs.back()};
  }

  // The widget a user action goes to: the named widget, or the control's first widget.
  HeadlessWidgetBase* ResolveWidget(const std::string& path) {
    std::vector<Segment> segs = SplitPath(path);
    Object* obj = FirstObject(segs[0]);
    for (size_t i = 1; i < segs.size(); ++i) obj = Step(obj, segs[i]);
    if (auto* site = dynamic_cast<HeadlessSite*>(obj)) {
      Widget* w = site->control().FirstWidget();
      if (w == nullptr) Refuse("\"" + path + "\" has no widget");
      obj = w;
    }
    auto* hw = dynamic_cast<HeadlessWidgetBase*>(obj);
    if (hw == nullptr) Refuse("\"" + path + "\" is not a widget");
    return hw;
  }

  // The widget a user action reaches, or nullptr when the user cannot reach it: input to a
  // disabled or hidden widget goes nowhere, as on a real screen.
  HeadlessWidgetBase* UserWidget(const std::string& path) {
    HeadlessWidgetBase* w = ResolveWidget(path);
    Widget& widget = w->AsWidget();
    if (!widget.Enabled() || !widget.Visible() || !w->owner().Visible()) return nullptr;
    return w;
  }

  void PrintResult(const Variant& v, ValueType declared) {
    Print("= " + FormatResult(v, declared, host_.namer()));
  }

  // --- commands

  float Number(const Token& t) {
    const auto d = ParseDouble(t.text);
    if (!d || t.quoted) Refuse("\"" + t.text + "\" is not a number");
    return static_cast<float>(*d);
  }

  int32_t Integer(const Token& t) {
    const auto i = ParseInteger(t.text);
    if (!i || t.quoted || *i < INT32_MIN || *i > INT32_MAX)
      Refuse("\"" + t.text + "\" is not an integer");
    return static_cast<int32_t>(*i);
  }

  void Dispatch(const Command& c) {
    const std::string& v = c.verb;
    const auto& a = c.args;
    if (v == "locale") {
      host_.SetLocaleID(Integer(a[0]));
    } else if (v == "mode") {
      if (a[0].text == "design") {
        host_.SetUserMode(false);
      } else if (a[0].text == "run") {
        host_.SetUserMode(true);
      } else {
        Refuse("mode is design or run");
      }
    } else if (v == "screen") {
      if (a.size() == 3) Refuse("screen takes W H or W H TPPX TPPY");
      host_.SetScreen(Number(a[0]), Number(a[1]),
                      a.size() > 2 ? Number(a[2]) : host_.TwipsPerPixelX(),
                      a.size() > 3 ? Number(a[3]) : host_.TwipsPerPixelY());
    } else if (v == "clipboard") {
      if (a.empty()) {
        PrintResult(Variant::Text(host_.ClipboardText()), ValueType::kText);
      } else {
        host_.SetClipboardText(FromUtf8(a[0].text));
      }
    } else if (v == "measure") {
      host_.SetMeasure(Integer(a[0]));
    } else if (v == "drive") {
      const std::u16string letter = FromUtf8(a[0].text);
      if (letter.size() != 1) Refuse("a drive is one letter");
      host_.mutable_paths().SetDrive(letter[0], ResolvePath(a[1].text));
    } else if (v == "font") {
      NewFont(a);
    } else if (v == "write") {
      WriteFile(a[0].text, a[1].text);
    } else if (v == "cat") {
      CatFile(a[0].text);
    } else if (v == "remove") {
      std::error_code ec;
      std::filesystem::remove(ResolvePath(a[0].text), ec);
    } else if (v == "form") {
      if (a.size() != 1 && a.size() != 5) Refuse("form takes NAME or NAME LEFT TOP WIDTH HEIGHT");
      if (a.size() == 5) {
        host_.NewForm(FromUtf8(a[0].text), Number(a[1]), Number(a[2]), Number(a[3]), Number(a[4]));
      } else {
        host_.NewForm(FromUtf8(a[0].text));
      }
    } else if (v == "place") {
      Place(a);
    } else if (v == "open") {
      OpenForm(a[0].text);
    } else if (v == "save") {
      WriteFormFile(ResolvePath(a[0].text), Record(form()));
    } else if (v == "reload") {
      Reload();
    } else if (v == "resize") {
      Site(a[0].text).SetSize(Number(a[1]), Number(a[2]));
    } else if (v == "show") {
      Site(a[0].text).control().Show();
    } else if (v == "close") {
      form().Close();
    } else if (v == "get") {
      Target t = ResolveTarget(a[0].text);
      auto args = SegmentArgs(t.member);
      const std::u16string name = FromUtf8(t.member.name);
      auto [holder, info] = ResolveMember(*t.object, name);
      if (info == nullptr) throw Error::Standard(kErrNoSuchMember);
      PrintResult(GetMember(*t.object, name, args), info->type);
    } else if (v == "set") {
      Target t = ResolveTarget(a[0].text);
      auto args = SegmentArgs(t.member);
      std::vector<Variant> values = ParseValues(a, 1);
      if (values.size() != 1) Refuse("set takes one value");
      const Variant& value = values[0];
      if (value.type() == Variant::Type::kObject || value.type() == Variant::Type::kFont) {
        SetMember(*t.object, FromUtf8(t.member.name), args, value);
      } else {
        LetMember(*t.object, FromUtf8(t.member.name), args, value);
      }
    } else if (v == "call") {
      Target t = ResolveTarget(a[0].text);
      std::vector<Variant> args = SegmentArgs(t.member);
      for (auto& x : ParseValues(a, 1)) args.push_back(std::move(x));
      const std::u16string name = FromUtf8(t.member.name);
      auto [holder, info] = ResolveMember(*t.object, name);
      if (info == nullptr) throw Error::Standard(kErrNoSuchMember);
      Variant r = CallMember(*t.object, name, args);
      if (info->type != ValueType::kVoid) PrintResult(r, info->type);
    } else if (v == "focus") {
      if (HeadlessWidgetBase* w = UserWidget(a[0].text)) w->owner().form().MoveFocus(w);
    } else if (v == "leave") {
      form().Leave();
    } else if (v == "type") {
      HeadlessWidgetBase* w = UserWidget(a[0].text);
      if (w == nullptr) return;
      for (char16_t ch : FromUtf8(a[1].text)) {
        const auto [code, shift] = KeyOf(ch);
        w->UserKey(code, shift, ch);
      }
    } else if (v == "key") {
      const KeySpec k = ParseKeySpec(a[1].text);
      HeadlessWidgetBase* w = UserWidget(a[0].text);
      if (w == nullptr) return;
      w->UserKey(k.code, k.shift, k.ch);
    } else if (v == "select") {
      HeadlessWidgetBase* w = UserWidget(a[0].text);
      if (w == nullptr) return;
      w->UserSelect(Integer(a[1]),
                    a.size() > 2 ? std::optional<int32_t>(Integer(a[2])) : std::nullopt);
    } else if (v == "click") {
      if (HeadlessWidgetBase* w = UserWidget(a[0].text)) w->UserClick();
    } else if (v == "dblclick") {
      if (HeadlessWidgetBase* w = UserWidget(a[0].text)) w->UserDblClick();
    } else if (v == "drop") {
      HeadlessWidgetBase* w = UserWidget(a[0].text);
      if (w == nullptr) return;
      std::vector<std::u16string> files;
      for (size_t i = 1; i < a.size(); ++i) {
        files.push_back(
            host_.paths().ToWindowsName(std::filesystem::absolute(ResolvePath(a[i].text))));
      }
      w->UserDrop(files);
    } else if (v == "mouse") {
      Mouse(a);
    } else if (v == "handler") {
      Handler(a);
    } else if (v == "answer") {
      std::vector<int32_t> answers;
      for (const auto& t : a) answers.push_back(Integer(t));
      host_.QueueAnswers(answers);
    } else {
      Refuse("\"" + v + "\" needs a control this library does not have yet");
    }
  }

  HeadlessSite& Site(const std::string& name) {
    HeadlessSite* s = form().Find(FromUtf8(name));
    if (s == nullptr) Refuse("unknown control \"" + name + "\"");
    return *s;
  }

  static const ControlClass* LookupClass(std::u16string_view name) {
    if (const ControlClass* c = FindControlClass(name)) return c;
    return FindIntrinsicClass(name);
  }

  void Place(const std::vector<Token>& a) {
    if (a.size() != 2 && a.size() != 6)
      Refuse("place takes CLASS NAME or CLASS NAME LEFT TOP WIDTH HEIGHT");
    const ControlClass* cls = LookupClass(FromUtf8(a[0].text));
    if (cls == nullptr) Refuse("unknown class \"" + a[0].text + "\"");
    if (form().Find(FromUtf8(a[1].text)) != nullptr)
      Refuse("a control named " + a[1].text + " is already on the form");
    std::optional<headless::Rect> rect;
    if (a.size() == 6)
      rect = headless::Rect{Number(a[2]), Number(a[3]), Number(a[4]), Number(a[5])};
    form().Place(*cls, FromUtf8(a[1].text), rect);
  }

  void NewFont(const std::vector<Token>& a) {
    const auto size = ParseDouble(a[2].text);
    if (!size || !(*size > 0 && *size <= 2160)) Refuse("bad font size " + a[2].text);
    bool flags[4] = {false, false, false, false};
    static const char* kNames[] = {"bold", "italic", "underline", "strikethrough"};
    for (size_t i = 3; i < a.size(); ++i) {
      bool found = false;
      for (int k = 0; k < 4; ++k) {
        if (a[i].text == kNames[k]) flags[k] = found = true;
      }
      if (!found) Refuse("unknown font style \"" + a[i].text + "\"");
    }
    fonts_[a[0].text] = Font::Make(FromUtf8(a[1].text), static_cast<float>(*size), flags[0],
                                   flags[1], flags[2], flags[3]);
  }

  void WriteFile(const std::string& path, const std::string& text) {
    const std::filesystem::path p = ResolvePath(path);
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) Refuse("cannot write " + path);
  }

  void CatFile(const std::string& path) {
    std::ifstream in(ResolvePath(path), std::ios::binary);
    if (!in) Refuse("cannot read " + path);
    std::ostringstream buf;
    buf << in.rdbuf();
    const std::string data = buf.str();
    size_t start = 0;
    while (start < data.size()) {
      size_t end = data.find('\n', start);
      if (end == std::string::npos) end = data.size();
      Print("| " +
            EscapeLine(FromUtf8(std::string_view(data).substr(start, end - start))));
      start = end + 1;
    }
  }

  void Mouse(const std::vector<Token>& a) {
    HeadlessWidgetBase::MouseAction action;
    if (a[1].text == "down") {
      action = HeadlessWidgetBase::MouseAction::kDown;
    } else if (a[1].text == "move") {
      action = HeadlessWidgetBase::MouseAction::kMove;
    } else if (a[1].text == "up") {
      action = HeadlessWidgetBase::MouseAction::kUp;
    } else {
      Refuse("mouse takes down, move or up");
    }
    const auto button = static_cast<int16_t>(Integer(a[2]));
    const auto shift = static_cast<int16_t>(Integer(a[3]));
    std::vector<Segment> segs = SplitPath(a[0].text);
    if (segs.size() == 1) {
      // The control's own surface: the controls of this library raise nothing from it.
      (void)Site(segs[0].name);
      return;
    }
    if (HeadlessWidgetBase* w = UserWidget(a[0].text))
      w->UserMouse(action, button, shift, Number(a[4]), Number(a[5]));
  }

  void Handler(const std::vector<Token>& a) {
    const std::vector<Segment> segs = SplitPath(a[0].text);
    if (segs.size() != 2) Refuse("handler takes OBJ.EVENT");
    HeadlessSite& s = Site(segs[0].name);
    const std::u16string event = FromUtf8(segs[1].name);
    const EventInfo* info = s.control().Members().FindEvent(event);
    if (info == nullptr) Refuse("\"" + segs[0].name + "\" has no event \"" + segs[1].name + "\"");
    if (a.size() == 2) {
      if (a[1].text != "clear") Refuse("handler takes ARG VALUE or clear");
      host_.ClearEventHandler(s.name(), info->name);
      return;
    }
    const std::u16string arg = FromUtf8(a[1].text);
    bool known = false;
    for (const auto& p : info->params) known = known || EqualsIgnoreCase(p.name, arg);
    if (!known) Refuse("the event \"" + segs[1].name + "\" has no argument \"" + a[1].text + "\"");
    host_.SetEventHandler(s.name(), info->name, arg, ParseValue(a[2]));
  }

  FormRecord Record(HeadlessForm& f) {
    FormRecord r;
    r.name = f.name();
    r.caption = f.Caption();
    r.left = f.Left();
    r.top = f.Top();
    r.width = f.Width();
    r.height = f.Height();
    for (const auto& s : f.sites()) {
      ControlRecord c;
      c.class_name = s->control_class().name;
      c.name = s->name();
      c.left = s->Left();
      c.top = s->Top();
      c.width = s->Width();
      c.height = s->Height();
      s->control().WriteProperties(c.properties);
      r.controls.push_back(std::move(c));
    }
    return r;
  }

  void LoadControls(HeadlessForm& f, const FormRecord& r) {
    for (const auto& c : r.controls) {
      const ControlClass* cls = LookupClass(c.class_name);
      f.Load(*cls, c.name, headless::Rect{c.left, c.top, c.width, c.height}, c.properties);
    }
  }

  void OpenForm(const std::string& file) {
    std::ifstream in(ResolvePath(file), std::ios::binary);
    if (!in) Refuse(file + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    FormRecord r;
    try {
      r = ParseFormFile(text.str(), file, &Impl::LookupClass);
    } catch (const Error& e) {
      Refuse(ToUtf8(e.description()));
    }
    HeadlessForm* previous = host_.current_form();
    HeadlessForm& f = host_.NewForm(r.name, r.left, r.top, r.width, r.height);
    f.SetCaption(r.caption);
    std::vector<std::string> lines;
    buffer_ = &lines;
    try {
      LoadControls(f, r);
    } catch (const Error& e) {
      buffer_ = nullptr;
      host_.DiscardForm(&f, previous);
      Refuse(file + ": " + ToUtf8(e.description()));
    }
    buffer_ = nullptr;
    for (const auto& l : lines) Print(l);
  }

  void Reload() {
    HeadlessForm& f = form();
    const FormRecord r = Record(f);
    f.Close();
    LoadControls(f, r);
  }

  std::filesystem::path working_;
  std::filesystem::path config_;
  HeadlessHost host_;
  std::map<std::string, FontPtr> fonts_;
  std::vector<FontPtr> kept_;  // fonts a path of the current command went through
  const Out* out_ = nullptr;
  std::vector<std::string>* buffer_ = nullptr;
};

Runner::Runner(std::filesystem::path working_folder, std::filesystem::path config_folder)
    : impl_(std::make_unique<Impl>(std::move(working_folder), std::move(config_folder))) {}

Runner::~Runner() = default;

void Runner::Run(const Command& command, const Out& out) { impl_->Run(command, out); }

void Runner::OpenForm(const std::string& file, const Out& out) { impl_->Open(file, out); }

}  // namespace dremal::cli
