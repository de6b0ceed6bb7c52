// The member tables of the reference pages under docs/controls/: for every control of the
// library and every intrinsic control of the host, one row per member and one per event, with
// the columns made from the class's member table (name and parameters, kind, type, access) and
// the property's declaration (the first value of its Prop), and a last column written by hand
// (purpose and errors) that is kept as it stands.
//
//   control_reference --write ROOT   rewrites the tables between the markers of the pages
//   control_reference --check ROOT   exit 1 when a page is not as --write would write it, a row
//                                    has no purpose, or a Prop declared in ROOT/dremal is not
//                                    known here (the test docs/control-reference)
//
// A table sits between
//   <!-- generated members: CLASS -->   and   <!-- end generated members -->
//   <!-- generated events: CLASS -->    and   <!-- end generated events -->
// Everything outside the markers is the page's own. A purpose cell holds no `|`.
#include <dremal/dremal.h>
#include <dremal/module/type_library.h>

#include <algorithm>
#include <filesystem>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;
using namespace dremal;

namespace {

// The default column of a property: its Prop's first value, "none" where it has no Prop; keyed
// by the name in lower case (a Prop may spell it otherwise than the member table: "hWnd").
using Defaults = std::map<std::string, std::string>;

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string Code(std::string_view s) { return "`" + std::string(s) + "`"; }

// A markdown cell holds no bar.
std::string Cell(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

std::string EnumName(std::u16string_view enumeration, int32_t value) {
  const Enumeration* e = FindEnumeration(enumeration);
  if (e == nullptr) return {};
  for (const EnumConstant& c : e->values) {
    if (c.value == value) return ToUtf8(c.name);
  }
  return {};
}

template <class T>
std::string FirstText(const T& v, std::u16string_view enumeration) {
  if constexpr (std::is_same_v<T, bool>) {
    return Code(v ? "true" : "false");
  } else if constexpr (std::is_same_v<T, Bool16>) {
    if (v == kTrue16) return Code("true");
    if (v == kFalse16) return Code("false");
    return Code(std::to_string(v.raw));
  } else if constexpr (std::is_same_v<T, FontPtr>) {
    return "the ambient font";
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    return Code("\"" + ToUtf8(v) + "\"");
  } else if constexpr (std::is_same_v<T, Color>) {
    // Color is uint32_t: a property of colour type is declared with it.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(v));
    return Code(hex);
  } else if constexpr (std::is_floating_point_v<T>) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, v);
    return Code(std::string(text, result.ptr));
  } else {
    static_assert(std::is_integral_v<T>, "a first value of a type the pages know");
    std::string text = Code(std::to_string(v));
    const std::string name = EnumName(enumeration, static_cast<int32_t>(v));
    if (!name.empty()) text += " (" + Code(name) + ")";
    return text;
  }
}

template <class P>
struct IsProp : std::false_type {};
template <class C, class T>
struct IsProp<Prop<C, T>> : std::true_type {};

template <class P>
void AddDefault(Defaults& out, const P& p) {
  if constexpr (IsProp<P>::value) {
    out.emplace(Lower(ToUtf8(p.name())), FirstText(p.first(), p.enumeration()));
  }
  // An IndexedProp keeps no first value a page can show: its items have none.
}

// Every Prop identifier a control may have; `D::kX` names the most derived one, so a control
// lists what it declares and what it inherits. A Prop that a header declares and this list
// lacks fails the check (KnownPropIdentifiers).
#define DREMAL_PROP_NAMES(X)                                                                   \
  X(kAllowMultiselect) X(kAlwaysFalseWhenNotEnabled) X(kAnswer) X(kAppName)                    \
  X(kAutoRefreshScrollBar) X(kBackColor) X(kBackStyle) X(kBorderStyle) X(kButtonFont)          \
  X(kButtonType) X(kCancelError) X(kCancelSelected) X(kCaption) X(kCaptionColor)               \
  X(kCaptionFont) X(kColumns) X(kCreatePrompt) X(kDefaultButtonType) X(kDefaultExt)            \
  X(kDefaultValue) X(kDialogTitle) X(kEnabled) X(kErrBase) X(kErrFlag) X(kExplorer)            \
  X(kFileMustExist) X(kFileName) X(kFileTitle) X(kFilter) X(kFilterIndex) X(kFlags) X(kFont)   \
  X(kForeColor) X(kHelpButton) X(kHelpContext) X(kHelpFile) X(kHideReadOnly) X(kHoriSpace)     \
  X(kHwnd) X(kIMEMode) X(kIconType) X(kIniFileName) X(kInitDir) X(kItemData) X(kItemDataNums)  \
  X(kKeyName) X(kLItemData) X(kLList) X(kLListIndex) X(kLSelected) X(kLSorted) X(kLimitCheck)  \
  X(kList) X(kListFont) X(kListIndex) X(kListTexts) X(kLocked) X(kLongNames) X(kLowerLimit)    \
  X(kMaxFileSize) X(kMaxLength) X(kMessageShow) X(kModalType) X(kMode) X(kMustEnter)           \
  X(kMustEnterColor) X(kNoChangeDir) X(kNoDereferenceLinks) X(kNoLongNames)                    \
  X(kNoReadOnlyReturn) X(kNoValidate) X(kOptionBackColor) X(kOptionCaptions) X(kOptionFont)    \
  X(kOptionForeColor) X(kOptionHeight) X(kOptionLeft) X(kOptionNum) X(kOptionNumPerLine)       \
  X(kOptionTop) X(kOptionWidth) X(kOverwritePrompt) X(kPathMustExist) X(kPrompt) X(kRItemData) \
  X(kRList) X(kRListIndex) X(kRSelected) X(kRSorted) X(kReadOnly) X(kScrollBars)               \
  X(kSectionName) X(kSelLength) X(kSelStart) X(kSelText) X(kSelected) X(kSetForeGround)        \
  X(kShareAware) X(kText) X(kTextRight) X(kTitle) X(kTopIndex) X(kUpperLimit)                  \
  X(kValidateAtLostFocus) X(kValue) X(kVartSpace) X(kX1) X(kX2) X(kY1) X(kY2)

const std::set<std::string>& KnownPropIdentifiers() {
#define DREMAL_NAME(k) #k,
  static const std::set<std::string> names{DREMAL_PROP_NAMES(DREMAL_NAME)};
#undef DREMAL_NAME
  return names;
}

template <class D>
Defaults DefaultsOf() {
  Defaults out;
#define DREMAL_ADD(k) \
  if constexpr (requires { D::k; }) AddDefault(out, D::k);
  DREMAL_PROP_NAMES(DREMAL_ADD)
#undef DREMAL_ADD
  // The text members a text control takes as one block (TextEntryProps).
  if constexpr (requires { D::kEntry; }) {
    AddDefault(out, D::kEntry.text);
    AddDefault(out, D::kEntry.sel_start);
    AddDefault(out, D::kEntry.sel_length);
    AddDefault(out, D::kEntry.sel_text);
  }
  return out;
}

// --- the pages -----------------------------------------------------------------------------

struct ClassDoc {
  std::string name;
  std::vector<const MemberInfo*> members;
  std::vector<const EventInfo*> events;
  Defaults defaults;
};

struct Page {
  std::string file;  // under docs/controls/
  std::vector<std::string> classes;
};

const std::vector<Page>& Pages() {
  static const std::vector<Page> pages{
      {"NumInputBox.md", {"NumInputBox"}},
      {"NumInputBoxR.md", {"NumInputBoxR"}},
      {"FileNameBox.md", {"FileNameBox"}},
      {"DropDownCombo.md", {"DropDownCombo"}},
      {"DropDownList.md", {"DropDownList"}},
      {"ListBoxEx.md", {"ListBoxEx"}},
      {"MoveList.md", {"MoveList"}},
      {"BooleanBox.md", {"BooleanBox"}},
      {"SingleOption.md", {"SingleOption"}},
      {"MultiOption.md", {"MultiOption"}},
      {"MemoBox.md", {"MemoBox"}},
      {"ShadowedLine.md", {"ShadowedLine"}},
      {"FileDialogBox.md", {"FileDialogBox"}},
      {"MessageBox.md", {"MessageBox"}},
      {"SettingHandle.md", {"SettingHandle"}},
      {"FormHandle.md", {"FormHandle"}},
      {"intrinsic-controls.md",
       {"Label", "CommandButton", "TextBox", "CheckBox", "OptionButton", "ComboBox", "ListBox",
        "Frame", "Line"}},
  };
  return pages;
}

std::map<std::string, Defaults> LibraryDefaults() {
  return {
      {"NumInputBox", DefaultsOf<NumInputBox>()},
      {"NumInputBoxR", DefaultsOf<NumInputBoxR>()},
      {"FileNameBox", DefaultsOf<FileNameBox>()},
      {"DropDownCombo", DefaultsOf<DropDownCombo>()},
      {"DropDownList", DefaultsOf<DropDownList>()},
      {"ListBoxEx", DefaultsOf<ListBoxEx>()},
      {"MoveList", DefaultsOf<MoveList>()},
      {"BooleanBox", DefaultsOf<BooleanBox>()},
      {"SingleOption", DefaultsOf<SingleOption>()},
      {"MultiOption", DefaultsOf<MultiOption>()},
      {"MemoBox", DefaultsOf<MemoBox>()},
      {"ShadowedLine", DefaultsOf<ShadowedLine>()},
      {"FileDialogBox", DefaultsOf<FileDialogBox>()},
      {"MessageBox", DefaultsOf<MessageBox>()},
      {"SettingHandle", DefaultsOf<SettingHandle>()},
      {"FormHandle", DefaultsOf<FormHandle>()},
  };
}

// The classes documented: the library's controls from the class list, the intrinsic controls
// with their widget's members after the control's own (a placed control gives the widget).
class Classes {
 public:
  Classes() {
    const auto defaults = LibraryDefaults();
    for (const ControlClass& c : ControlClasses()) {
      const std::string name = ToUtf8(c.name);
      ClassDoc& doc = docs_[name];
      doc.name = name;
      Add(doc, c.members());
      auto it = defaults.find(name);
      if (it == defaults.end()) {
        missing_defaults_.push_back(name);
      } else {
        doc.defaults = it->second;
      }
    }
    auto& form = host_.NewForm("Reference");
    for (const ControlClass& c : IntrinsicClasses()) {
      const std::string name = ToUtf8(c.name);
      ClassDoc& doc = docs_[name];
      doc.name = name;
      Add(doc, c.members());
      auto& site = form.Place(c, std::u16string(u"x") + c.name);
      auto* control = dynamic_cast<IntrinsicControl*>(&site.control());
      if (control != nullptr) Add(doc, control->base_widget().Members());
    }
  }

  const ClassDoc* Find(const std::string& name) const {
    auto it = docs_.find(name);
    return it == docs_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, ClassDoc>& all() const { return docs_; }
  // Controls of the class list that this program gives no defaults for.
  const std::vector<std::string>& missing_defaults() const { return missing_defaults_; }

 private:
  static void Add(ClassDoc& doc, const MemberTable& table) {
    for (const MemberInfo& m : table.members()) {
      const bool seen = std::any_of(doc.members.begin(), doc.members.end(),
                                    [&](const MemberInfo* x) { return x->name == m.name; });
      if (!seen) doc.members.push_back(&m);
    }
    for (const EventInfo& e : table.events()) {
      const bool seen = std::any_of(doc.events.begin(), doc.events.end(),
                                    [&](const EventInfo* x) { return x->name == e.name; });
      if (!seen) doc.events.push_back(&e);
    }
  }

  headless::HeadlessHost host_;
  std::map<std::string, ClassDoc> docs_;
  std::vector<std::string> missing_defaults_;
};


// `Name(Index: int16, [Flags: variant])`: a parameter in brackets is optional, ByRef marked.
std::string Signature(std::u16string_view name, const std::vector<ParamInfo>& params,
                      bool always_parens) {
  std::string s = ToUtf8(name);
  if (params.empty() && !always_parens) return Code(s);
  s += "(";
  for (size_t i = 0; i < params.size(); ++i) {
    const ParamInfo& p = params[i];
    if (i > 0) s += ", ";
    std::string one = (p.by_ref ? "ByRef " : "") + ToUtf8(p.name) + ": " + TypeName(p.type);
    s += p.optional ? "[" + one + "]" : one;
  }
  return Code(s + ")");
}

std::string Access(const MemberInfo& m) {
  std::vector<std::string> parts;
  if (m.kind == MemberKind::kMethod) {
    parts.emplace_back("call");
  } else {
    if (m.get) parts.emplace_back("get");
    if (m.let) parts.emplace_back("let");
    if (m.set) parts.emplace_back("set");
  }
  if (m.hidden) parts.emplace_back("hidden");
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// The generated cells of a member's row, without the purpose.
std::string MemberCells(const ClassDoc& doc, const MemberInfo& m) {
  const bool method = m.kind == MemberKind::kMethod;
  std::string type = m.enumeration.empty() ? TypeName(m.type) : ToUtf8(m.enumeration);
  std::string def = "—";
  if (!method) {
    auto it = doc.defaults.find(Lower(ToUtf8(m.name)));
    def = it == doc.defaults.end() ? "none" : it->second;
  }
  return "| " + Signature(m.name, m.params, false) + " | " + (method ? "method" : "property") +
         " | " + type + " | " + Access(m) + " | " + Cell(def) + " |";
}

std::string EventCells(const EventInfo& e) {
  return "| " + Signature(e.name, e.params, false) + " |";
}

// The key of a row: the name in the first cell, without its parameters.
std::string RowKey(const std::string& line) {
  const size_t tick = line.find('`');
  if (tick == std::string::npos) return {};
  const size_t end = line.find_first_of("(`", tick + 1);
  return end == std::string::npos ? std::string() : line.substr(tick + 1, end - tick - 1);
}

// The hand-written last cell of a row of `cells` generated cells ("" when there is none).
std::string LastCell(const std::string& line, int generated_cells) {
  size_t pos = 0;
  int bars = 0;
  for (; pos < line.size(); ++pos) {
    if (line[pos] == '\\') {
      ++pos;
      continue;
    }
    if (line[pos] == '|' && ++bars == generated_cells + 1) break;
  }
  if (pos >= line.size()) return {};
  std::string rest = line.substr(pos + 1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '|')) rest.pop_back();
  while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
  return rest;
}

struct Block {
  std::string kind;  // "members" or "events"
  std::string cls;
};

struct Problems {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
};

// The table of a block, its purposes taken from `old` (the lines between the markers).
std::string Table(const ClassDoc& doc, const Block& block, const std::vector<std::string>& old,
                  const std::string& where, Problems& problems) {
  std::map<std::string, std::string> purposes;
  const int cells = block.kind == "members" ? 5 : 1;
  for (const std::string& line : old) {
    const std::string key = RowKey(line);
    if (!key.empty()) purposes[key] = LastCell(line, cells);
  }
  std::ostringstream out;
  if (block.kind == "members") {
    out << "| Member | Kind | Type | Access | Default | Purpose and errors |\n"
        << "|---|---|---|---|---|---|\n";
    for (const MemberInfo* m : doc.members) {
      const std::string key = ToUtf8(m->name);
      const std::string purpose = purposes.contains(key) ? purposes[key] : "";
      if (purpose.empty()) problems.Add(where + ": " + doc.name + "." + key + " has no purpose");
      out << MemberCells(doc, *m) << " " << purpose << " |\n";
      purposes.erase(key);
    }
  } else {
    out << "| Event | Purpose |\n|---|---|\n";
    for (const EventInfo* e : doc.events) {
      const std::string key = ToUtf8(e->name);
      const std::string purpose = purposes.contains(key) ? purposes[key] : "";
      if (purpose.empty()) problems.Add(where + ": event " + doc.name + "." + key + " has no purpose");
      out << EventCells(*e) << " " << purpose << " |\n";
      purposes.erase(key);
    }
    if (doc.events.empty()) out << "| (none) | The class raises no events. |\n";
  }
  for (const auto& [key, purpose] : purposes) {
    if (key != "none") problems.Add(where + ": " + doc.name + " has no member or event " + key);
  }
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::optional<Block> BlockStart(const std::string& line) {
  static const std::regex start(R"(^<!-- generated (members|events): (\w+) -->$)");
  std::smatch m;
  if (!std::regex_match(line, m, start)) return std::nullopt;
  return Block{m[1], m[2]};
}

// The page as --write makes it; problems get what the page lacks.
std::string Regenerate(const std::string& text, const Page& page, const Classes& classes,
                       Problems& problems) {
  const std::vector<std::string> lines = Lines(text);
  std::ostringstream out;
  std::set<std::string> seen;
  for (size_t i = 0; i < lines.size(); ++i) {
    out << lines[i] << "\n";
    const std::optional<Block> block = BlockStart(lines[i]);
    if (!block) continue;
    const std::string end = "<!-- end generated " + block->kind + " -->";
    std::vector<std::string> old;
    size_t j = i + 1;
    while (j < lines.size() && lines[j] != end) old.push_back(lines[j++]);
    if (j == lines.size()) {
      problems.Add(page.file + ": no \"" + end + "\" after line " + std::to_string(i + 1));
      return text;
    }
    const ClassDoc* doc = classes.Find(block->cls);
    if (doc == nullptr) {
      problems.Add(page.file + ": no class " + block->cls);
      return text;
    }
    seen.insert(block->kind + " " + block->cls);
    out << Table(*doc, *block, old, page.file, problems) << end << "\n";
    i = j;
  }
  for (const std::string& cls : page.classes) {
    for (const char* kind : {"members", "events"}) {
      if (!seen.contains(std::string(kind) + " " + cls)) {
        problems.Add(page.file + ": no block \"<!-- generated " + kind + ": " + cls + " -->\"");
      }
    }
  }
  return out.str();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Prop identifiers declared in the library's headers that KnownPropIdentifiers lacks.
std::vector<std::string> UnknownProps(const fs::path& root) {
  static const std::regex decl(R"(static const (?:Indexed)?Prop<[^;]*>\s+(k\w+);)");
  std::vector<std::string> unknown;
  for (const auto& entry : fs::recursive_directory_iterator(root / "dremal")) {
    const fs::path& p = entry.path();
    if (p.extension() != ".h" || p.filename() == "property.h") continue;
    const std::string text = ReadFile(p);
    for (std::sregex_iterator it(text.begin(), text.end(), decl), end; it != end; ++it) {
      const std::string id = (*it)[1];
      if (!KnownPropIdentifiers().contains(id)) unknown.push_back(p.string() + ": " + id);
    }
  }
  return unknown;
}

// The rows a page has and --write would not write, and those --write would add (a few of each).
void ShowDifference(const std::string& page, const std::string& made) {
  constexpr int kShown = 8;
  const std::vector<std::string> have = Lines(page);
  const std::vector<std::string> want = Lines(made);
  const std::multiset<std::string> have_set(have.begin(), have.end());
  const std::multiset<std::string> want_set(want.begin(), want.end());
  int shown = 0;
  for (const std::string& line : have) {
    if (!want_set.contains(line) && shown++ < kShown) std::cerr << "  - " << line << "\n";
  }
  shown = 0;
  for (const std::string& line : want) {
    if (!have_set.contains(line) && shown++ < kShown) std::cerr << "  + " << line << "\n";
  }
}

int Run(bool write, const fs::path& root) {
  const Classes classes;
  Problems problems;
  for (const std::string& name : classes.missing_defaults()) {
    problems.Add("control_reference.cpp: no defaults for the control " + name +
                 " (add it to LibraryDefaults and to a page of Pages)");
  }
  for (const std::string& id : UnknownProps(root)) {
    problems.Add(id + " is not in DREMAL_PROP_NAMES of tests/docs/control_reference.cpp");
  }
  std::set<std::string> paged;
  for (const Page& page : Pages()) paged.insert(page.classes.begin(), page.classes.end());
  for (const auto& [name, doc] : classes.all()) {
    if (!paged.contains(name)) problems.Add("no page documents the class " + name);
  }
  int stale = 0;
  for (const Page& page : Pages()) {
    const fs::path path = root / "docs" / "controls" / page.file;
    if (!fs::exists(path)) {
      problems.Add(path.string() + ": missing");
      continue;
    }
    const std::string text = ReadFile(path);
    const std::string made = Regenerate(text, page, classes, problems);
    if (made == text) continue;
    if (write) {
      std::ofstream(path, std::ios::binary) << made;
      std::cout << "wrote " << path.string() << "\n";
    } else {
      ++stale;
      std::cerr << path.string() << ": its tables differ from the member tables\n";
      ShowDifference(text, made);
    }
  }
  for (const std::string& p : problems.lines) std::cerr << p << "\n";
  if (stale > 0) {
    std::cerr << "rewrite the tables with: BUILD/tests/control_reference --write "
              << root.string() << "\n";
  }
  return (stale > 0 || !problems.lines.empty()) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() != 2 || (args[0] != "--write" && args[0] != "--check")) {
    std::cerr << "usage: control_reference --write|--check ROOT\n";
    return 2;
  }
  try {
    return Run(args[0] == "--write", fs::path(args[1]));
  } catch (const std::exception& e) {
    std::cerr << "control_reference: " << e.what() << "\n";
    return 1;
  }
}
