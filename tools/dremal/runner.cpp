/*
 * Executes script commands against a headless host and turns their results and failures into
 * printed lines. Run passes a command to Dispatch, which finds its row in the verb table, checks
 * the number of arguments and calls the handler. Handlers walk object paths with FirstObject and
 * Step, parse values and act on the host; what they throw becomes one line in Run. Host traces and
 * results both leave through Print, which depends on out_ being set for the length of a command.
 * Forms, named fonts and the open property page last from one command to the next.
 */
#include "tools/dremal/runner.h"

#include <fstream>
#include <new>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"
#include "dremal/host/headless/headless_widgets.h"
#include "dremal/host/property_pages.h"
#include "dremal/module/classes.h"
#include "dremal/platform/config_folder.h"
#include "tools/dremal/fail.h"
#include "tools/dremal/key_spec.h"
#include "tools/dremal/object_path.h"
#include "tools/dremal/value_parse.h"
#include "tools/dremal/verbs.h"

namespace dremal::cli {

namespace {

using headless::HeadlessForm;
using headless::HeadlessHost;
using headless::HeadlessSite;
using headless::HeadlessWidgetBase;
using Out = std::function<void(const std::string&)>;
using Args = std::vector<Token>;

// The mapping from the environment comes first, and the two given folders are then set on top of
// it.
platform::PathMapping MakePaths(const std::filesystem::path& working,
                                const std::filesystem::path& config) {
  platform::PathMapping paths = platform::PathMapping::FromEnvironment();
  paths.SetWorkingFolder(working);
  paths.SetConfigFolder(config);
  return paths;
}

// Pairs an empty owner with the pointer, so the result counts no references and never deletes the
// object. It must not be used after the real owner has let the object go.
ObjectPtr NonOwning(Object* o) { return ObjectPtr(std::shared_ptr<void>(), o); }

}  // namespace

class Runner::Impl {
 public:
  // The parameters are moved from, so host_ is built from the members, which works because they
  // are declared before it. A first form exists from the start, so a script can place controls
  // without a `form` command. Any trace line of its creation is dropped, since out_ is still null.
  Impl(std::filesystem::path working, std::filesystem::path config)
      : working_(std::move(working)),
        config_(std::move(config)),
        host_(MakePaths(working_, config_)) {
    host_.SetTraceSink([this](const std::string& line) { Print(line); });
    host_.SetObjectNamer([this](const Object* o) { return NameOf(o); });
    host_.NewForm(u"Form1");
  }

  // A failing command prints its line and returns normally, so the script goes on with the next
  // one. The output function is borrowed from the caller, which is why out_ is reset before
  // returning.
  void Run(const Command& c, const Out& out) {
    out_ = &out;
    kept_.clear();  // fonts reached through a path live for one command
    try {
      Dispatch(c);
    } catch (const Error& e) {
      Print(ErrorLine(e));
    } catch (const Fail& f) {
      // Both texts pass through DecodeText and QuoteText, so a message is printed as one quoted
      // value.
      Print("fail " + QuoteText(DecodeText(f.message)));
    } catch (const std::bad_alloc&) {
      Print("fail \"out of memory\"");
    } catch (const std::exception& e) {
      Print("fail " + QuoteText(DecodeText(e.what())));
    }
    out_ = nullptr;
  }

  // Hands the refusal back instead of printing a fail line, so that the caller can stop before the
  // script; no value means the form is open.
  std::optional<std::string> OpenAtStart(const std::string& file, const Out& out) {
    out_ = &out;
    std::optional<std::string> failure;
    try {
      OpenForm(file);
    } catch (const Fail& f) {
      failure = f.message;
    }
    out_ = nullptr;
    return failure;
  }

 private:
  // A set buffer_ takes precedence over out_, which lets OpenForm hold back the lines of a load.
  // With neither set, the line is dropped.
  void Print(const std::string& line) {
    if (buffer_ != nullptr) {
      buffer_->push_back(line);
    } else if (out_ != nullptr) {
      (*out_)(line);
    }
  }

  // Compares addresses, not contents, so two fonts with the same face keep their own names. Fonts
  // are searched first, then the current form and its sites; a site's delegate goes by the name of
  // the site. An object found nowhere here, such as a control of another form, gets an empty name.
  std::string NameOf(const Object* o) const {
    for (const auto& [name, font] : fonts_) {
      if (font.get() == o) return TraceName(DecodeText(name));
    }
    if (HeadlessForm* f = host_form()) {
      if (o == f) return TraceName(f->name());
      for (const auto& s : f->sites()) {
        if (s.get() == o || (s->Delegate() == o)) return TraceName(s->name());
      }
    }
    return {};
  }

  // The cast lets NameOf, which is const, ask the host for its current form.
  HeadlessForm* host_form() const { return const_cast<HeadlessHost&>(host_).current_form(); }

  HeadlessForm& form() {
    HeadlessForm* f = host_.current_form();
    if (f == nullptr) Refuse("there is no form");
    return *f;
  }

  // A relative path is taken from the runner's working folder, not from that of the process. The
  // prefix "~config/" is 8 characters long, so "~config/a.txt" becomes "a.txt" inside the config
  // folder.
  std::filesystem::path ResolvePath(const std::string& path) const {
    if (path.starts_with("~config/")) return config_ / path.substr(8);
    if (path == "~config") return config_;
    std::filesystem::path p(path);
    if (p.is_absolute()) return p;
    return working_ / p;
  }

  // --- values

  // A bare name in a value: a font, a control of the current form, or a form.
  Variant ObjectValue(const std::string& name) {
    // Fonts come first, so a font hides a control or form of the same name.
    if (auto it = fonts_.find(name); it != fonts_.end()) return Variant::FromFont(it->second);
    const std::u16string n = DecodeText(name);
    if (HeadlessSite* s = form().Find(n)) return Variant::FromObject(NonOwning(s));
    if (HeadlessForm* f = host_.FindForm(n)) return Variant::FromObject(NonOwning(f));
    Refuse("unknown object \"" + EchoInput(name) + "\"");
  }

  // The value parser calls this back for bare names. It captures the runner, so it must not
  // outlive it.
  ObjectLookup Lookup() {
    return [this](const std::string& name) { return ObjectValue(name); };
  }

  // An empty text stands for an omitted argument and becomes Missing. The texts are raw, so an
  // empty string written in quotes still has its two quote characters and is parsed as a value.
  std::vector<Variant> SegmentArgs(const Segment& s) {
    std::vector<Variant> out;
    for (const auto& a : s.args)
      out.push_back(a.empty() ? Variant::Missing() : ParseValueText(a, Lookup()));
    return out;
  }

  // --- objects

  Object* FirstObject(const Segment& s) {
    if (s.has_args) Refuse("\"" + EchoInput(s.name) + "\" takes no index");
    if (auto it = fonts_.find(s.name); it != fonts_.end()) return it->second.get();
    const std::u16string n = DecodeText(s.name);
    // The page's reserved name is tested before the controls, so a control with that name cannot
    // be reached while it is the first segment of a path.
    if (EqualsIgnoreCase(n, kPageSiteName)) return &OpenedPage().site();
    if (HeadlessSite* site = form().Find(n)) return site;
    if (HeadlessForm* f = host_.FindForm(n)) return f;
    Refuse("unknown object \"" + EchoInput(s.name) + "\"");
  }

  // Steps from an object to a child widget or to the object a member holds.
  Object* Step(Object* obj, const Segment& s) {
    // Child widgets are tried before members, so a widget hides a member of the same name. For
    // `mv.cmdMove(2).Caption`, mv is the site, this step looks for widget cmdMove with index 2,
    // and Caption is left to the caller.
    if (auto* site = dynamic_cast<HeadlessSite*>(obj)) {
      std::optional<int16_t> index;
      if (s.has_args) {
        auto args = SegmentArgs(s);
        if (args.size() != 1) Refuse("a widget index must be one number");
        index = args[0].ToInt16();
      }
      if (Widget* w = site->control().FindWidget(DecodeText(s.name), index)) return w;
    }
    // A library form's widgets are named through the form (frmFILEDLG.txtDescription).
    if (auto* f = dynamic_cast<HeadlessForm*>(obj)) {
      if (SiteBase* content = host_.LibraryContent(*f)) {
        if (Widget* w = content->control().FindWidget(DecodeText(s.name), std::nullopt)) return w;
      }
    }
    auto args = SegmentArgs(s);
    Variant v = GetMember(*obj, DecodeText(s.name), args);
    if (v.type() == Variant::Type::kFont) return KeepFont(v.font());
    if (v.type() == Variant::Type::kObject && v.object()) return v.object().get();
    Refuse("\"" + EchoInput(s.name) + "\" is not an object");
  }

  // Step returns a raw pointer while the Variant that held the font ends with it. The reference
  // stored here keeps the font alive until the next command clears the list.
  Object* KeepFont(const FontPtr& f) {
    kept_.push_back(f);
    return f.get();
  }

  // The object that a path leads to, with the last segment still unresolved, since get, set and
  // call each treat it differently.
  struct Target {
    Object* object;
    Segment member;
  };

  Target ResolveTarget(const std::string& path) {
    std::vector<Segment> segs = SplitPath(path);
    if (segs.size() < 2) Refuse("\"" + EchoInput(path) + "\" names no member");
    Object* obj = FirstObject(segs[0]);
    // Stops one short of the end: for `n1.Font.Size` it steps through Font and leaves Size as the
    // member.
    for (size_t i = 1; i + 1 < segs.size(); ++i) obj = Step(obj, segs[i]);
    return Target{obj, segs.back()};
  }

  // The widget a user action goes to: the named widget, or the control's first widget.
  HeadlessWidgetBase* ResolveWidget(const std::string& path) {
    std::vector<Segment> segs = SplitPath(path);
    Object* obj = FirstObject(segs[0]);
    // Unlike ResolveTarget, this walks to the last segment, because the whole path names the
    // widget.
    for (size_t i = 1; i < segs.size(); ++i) obj = Step(obj, segs[i]);
    // A path that ends at a control, such as `n1` alone, means that control's first widget.
    if (auto* site = dynamic_cast<HeadlessSite*>(obj)) {
      Widget* w = site->control().FirstWidget();
      if (w == nullptr) Refuse("\"" + EchoInput(path) + "\" has no widget");
      obj = w;
    }
    auto* hw = dynamic_cast<HeadlessWidgetBase*>(obj);
    if (hw == nullptr) Refuse("\"" + EchoInput(path) + "\" is not a widget");
    return hw;
  }

  // The widget a user action reaches, or nullptr when the user cannot reach it: input to a
  // disabled or hidden widget goes nowhere, as on a real screen.
  HeadlessWidgetBase* UserWidget(const std::string& path) {
    HeadlessWidgetBase* w = ResolveWidget(path);
    Widget& widget = w->AsWidget();
    // The owner's visibility counts too, since a widget may be visible itself on a hidden control.
    // The null result makes the command do nothing and print nothing, while a wrong path has
    // already been refused above.
    if (!widget.Enabled() || !widget.Visible() || !w->owner().Visible()) return nullptr;
    return w;
  }

  void PrintResult(const Variant& v, ValueType declared) {
    Print("= " + FormatResult(v, declared, host_.namer()));
  }

  // --- commands: one handler per verb, found through the verb table (Verbs() below)

 public:
  using VerbHandler = void (Impl::*)(const Args&);

  // A row of the verb table: what the parser checks, and the handler that runs the verb.
  struct Verb {
    VerbSpec spec;
    VerbHandler run;
  };

  static const Verb* FindVerbRow(std::string_view name);

 private:
  static const std::vector<Verb>& Verbs();

  // current_ has to be set before the count is checked, because RefuseUsage takes the usage text
  // from it. The table holds a lowest and a highest count; verbs with gaps between them, such as
  // `place` with 2 or 6 arguments, check again in their handlers.
  void Dispatch(const Command& c) {
    const Verb* verb = FindVerbRow(c.verb);
    if (verb == nullptr) Refuse("unknown command \"" + EchoInput(c.verb) + "\"");
    current_ = verb;
    if (!verb->spec.Accepts(c.args.size())) RefuseUsage();
    (this->*verb->run)(c.args);
  }

  // Environment

  void Locale(const Args& a) { host_.SetLocaleID(IntegerArg(a[0])); }

  void Mode(const Args& a) {
    if (a[0].text == "design") {
      host_.SetUserMode(false);
    } else if (a[0].text == "run") {
      host_.SetUserMode(true);
    } else {
      Refuse("mode is design or run");
    }
  }

  void Screen(const Args& a) {
    // The table lets 2 to 4 arguments through, but one twips value without the other is refused.
    // When both are left out, the host's current values are passed back to it.
    if (a.size() == 3) RefuseUsage();
    host_.SetScreen(NumberArg(a[0]), NumberArg(a[1]),
                    a.size() > 2 ? NumberArg(a[2]) : host_.TwipsPerPixelX(),
                    a.size() > 3 ? NumberArg(a[3]) : host_.TwipsPerPixelY());
  }

  void Clipboard(const Args& a) {
    if (a.empty()) {
      PrintResult(Variant::Text(host_.ClipboardText()), ValueType::kText);
    } else {
      host_.SetClipboardText(DecodeText(a[0].text));
    }
  }

  void Measure(const Args& a) { host_.SetMeasure(IntegerArg(a[0])); }

  void Drive(const Args& a) {
    const std::u16string letter = DecodeText(a[0].text);
    if (letter.size() != 1) Refuse("a drive is one letter");
    host_.mutable_paths().SetDrive(letter[0], ResolvePath(a[1].text));
  }

  // Files

  void Write(const Args& a) { WriteFile(a[0].text, a[1].text); }
  void Cat(const Args& a) { CatFile(a[0].text); }

  void Remove(const Args& a) {
    std::error_code ec;
    // The error code is taken but not looked at, so removing a file that is not there is no
    // failure.
    std::filesystem::remove(ResolvePath(a[0].text), ec);
  }

  // Forms and controls

  void NewForm(const Args& a) {
    // Either the name alone or the name with all four numbers: counts of 2 to 4 pass the table and
    // are refused here.
    if (a.size() != 1 && a.size() != 5) RefuseUsage();
    const std::u16string name = CheckedName(a[0]);
    if (a.size() == 5) {
      // The host refuses a rect a form file cannot hold (error 380).
      host_.NewForm(name, NumberArg(a[1]), NumberArg(a[2]), NumberArg(a[3]), NumberArg(a[4]));
    } else {
      host_.NewForm(name);
    }
  }

  void Open(const Args& a) { OpenForm(a[0].text); }
  void Save(const Args& a) { WriteFormFile(ResolvePath(a[0].text), form().Record()); }
  void Reload(const Args&) { ReloadForm(); }
  void Resize(const Args& a) { Site(a[0].text).SetSize(NumberArg(a[1]), NumberArg(a[2])); }
  void ShowControl(const Args& a) { Site(a[0].text).control().Show(); }
  void Close(const Args&) {
    // Has to come before Close, because the page is recognised by the form's sites and holds plain
    // pointers to them.
    ForgetPageOf(form());
    form().Close();
  }

  // A page goes with the controls it edits.
  void ForgetPageOf(const HeadlessForm& f) {
    if (!page_) return;
    for (const auto& s : f.sites()) {
      for (Object* o : page_->page().SelectedControls()) {
        if (o == s.get()) page_.reset();
        // After a match page_ is null, and both loops reach through it, so the search has to end
        // at once.
        if (!page_) return;
      }
    }
  }

  // Members

  void Get(const Args& a) {
    Target t = ResolveTarget(a[0].text);
    auto args = SegmentArgs(t.member);
    const std::u16string name = DecodeText(t.member.name);
    // Looked up before the read because the declared type, which the Variant alone does not give,
    // decides how the result is formatted.
    auto [holder, info] = ResolveMember(*t.object, name);
    if (info == nullptr) throw Error::Standard(kErrNoSuchMember);
    PrintResult(GetMember(*t.object, name, args), info->type);
  }

  void Set(const Args& a) {
    Target t = ResolveTarget(a[0].text);
    auto args = SegmentArgs(t.member);
    std::vector<Variant> values = ParseValues(a, 1, Lookup());
    // A value may span several tokens, so the table sets no upper limit and the number of parsed
    // values is checked here instead.
    if (values.size() != 1) Refuse("set takes one value");
    const Variant& value = values[0];
    // Objects and fonts are assigned with SetMember, plain values with LetMember. With a font Big
    // made earlier, `set n1.Font Big` takes the first way and `set n1.Caption "a"` the second.
    if (value.type() == Variant::Type::kObject || value.type() == Variant::Type::kFont) {
      SetMember(*t.object, DecodeText(t.member.name), args, value);
    } else {
      LetMember(*t.object, DecodeText(t.member.name), args, value);
    }
  }

  void Call(const Args& a) {
    Target t = ResolveTarget(a[0].text);
    std::vector<Variant> args = SegmentArgs(t.member);
    // Arguments in parentheses come first and those after the path follow: `call n1.Move(1) 2`
    // passes 1, then 2.
    for (auto& x : ParseValues(a, 1, Lookup())) args.push_back(std::move(x));
    const std::u16string name = DecodeText(t.member.name);
    auto [holder, info] = ResolveMember(*t.object, name);
    if (info == nullptr) throw Error::Standard(kErrNoSuchMember);
    Variant r = CallMember(*t.object, name, args);
    // A method declared without a result prints no "= " line.
    if (info->type != ValueType::kVoid) PrintResult(r, info->type);
  }

  // The user

  void Focus(const Args& a) {
    if (HeadlessWidgetBase* w = UserWidget(a[0].text)) w->UserFocus();
  }

  void Leave(const Args&) { form().Leave(); }

  void Type(const Args& a) {
    HeadlessWidgetBase* w = UserWidget(a[0].text);
    if (w == nullptr) return;
    // Sends one key press for each UTF-16 unit, all to the widget found at the start. Typing "a!"
    // makes two presses, the second being the 1 key with Shift and the character '!'.
    for (char16_t ch : DecodeText(a[1].text)) {
      const KeyPress k = KeyOfTyped(ch);
      w->UserKey(k.code, k.shift, k.ch);
    }
  }

  void Key(const Args& a) {
    // Parsed before the widget is looked up, so a wrong key spec is refused even when the widget
    // cannot be reached.
    const KeyPress k = ParseKeySpec(a[1].text);
    HeadlessWidgetBase* w = UserWidget(a[0].text);
    if (w == nullptr) return;
    w->UserKey(k.code, k.shift, k.ch);
  }

  void Select(const Args& a) {
    HeadlessWidgetBase* w = UserWidget(a[0].text);
    if (w == nullptr) return;
    w->UserSelect(IntegerArg(a[1]),
                  a.size() > 2 ? std::optional<int32_t>(IntegerArg(a[2])) : std::nullopt);
  }

  void Click(const Args& a) {
    if (HeadlessWidgetBase* w = UserWidget(a[0].text)) w->UserClick();
  }

  void DblClick(const Args& a) {
    if (HeadlessWidgetBase* w = UserWidget(a[0].text)) w->UserDblClick();
  }

  void Pick(const Args& a) {
    HeadlessWidgetBase* w = UserWidget(a[0].text);
    // Read before the null test, so a malformed number is refused even for a disabled or hidden
    // widget.
    const int32_t index = IntegerArg(a[1]);
    if (w == nullptr) return;
    const auto* list = dynamic_cast<const ListWidget*>(&w->AsWidget());
    if (list == nullptr) Refuse("\"" + a[0].text + "\" is not a list or combo box");
    // Valid indexes run from 0 to ListCount() - 1. The test must precede the cast to 16 bits
    // below, where 65536 would turn into 0.
    if (index < 0 || index >= list->ListCount())
      Refuse("\"" + a[0].text + "\" has no item " + std::to_string(index));
    w->UserPick(static_cast<int16_t>(index));
  }

  void Drop(const Args& a) {
    HeadlessWidgetBase* w = UserWidget(a[0].text);
    if (w == nullptr) return;
    std::vector<std::u16string> files;
    for (size_t i = 1; i < a.size(); ++i) {
      // The widget receives full Windows names, as mapped by the host's paths, so a relative file
      // is first made absolute from the working folder.
      files.push_back(
          host_.paths().ToWindowsName(std::filesystem::absolute(ResolvePath(a[i].text))));
    }
    w->UserDrop(files);
  }

  // Answers of the user to boxes

  void Answer(const Args& a) {
    // All numbers are read before any is queued, so one bad argument leaves the queue as it was.
    std::vector<int32_t> answers;
    for (const auto& t : a) answers.push_back(IntegerArg(t));
    host_.QueueAnswers(answers);
  }

  // The outcome of the next open/save dialog: choose NAME... [filter N], cancel [filter N],
  // fail CODE. Several names are a folder and names in it.
  void Dialog(const Args& a) {
    Args rest(a.begin() + 1, a.end());
    std::optional<int32_t> filter;
    // Takes a trailing `filter N` off before the names are read. Just the unquoted word counts, so
    // a file called "filter" can be named in quotes, and a lone `choose filter` is too short to
    // match and names a file.
    if (rest.size() >= 2 && !rest[rest.size() - 2].quoted &&
        rest[rest.size() - 2].text == "filter") {
      filter = IntegerArg(rest.back());
      rest.resize(rest.size() - 2);
    }
    const std::string& what = a[0].text;
    if (what == "choose" && !rest.empty()) {
      ChosenFiles files;
      for (const Token& t : rest) files.names.push_back(DecodeText(t.text));
      // For `choose "C:\d" "a.txt" "b.txt"`, the folder becomes C:\d and the names a.txt and
      // b.txt. A single name stays whole in names and the folder is left unset.
      if (files.names.size() > 1) {
        files.folder = files.names.front();
        files.names.erase(files.names.begin());
      }
      host_.file_dialog().Queue(headless::HeadlessFileDialog::Choose(std::move(files), filter));
    } else if (what == "cancel" && rest.empty()) {
      host_.file_dialog().Queue(headless::HeadlessFileDialog::Cancel(filter));
    } else if (what == "fail" && rest.size() == 1 && !filter) {
      const int32_t code = IntegerArg(rest[0]);
      if (code == 0) Refuse("dialog fail takes a non-zero code (0 is a cancel)");
      host_.file_dialog().Queue(headless::HeadlessFileDialog::Fail(code));
    } else {
      Refuse("dialog takes choose \"NAME\" ... [filter N], cancel [filter N] or fail CODE");
    }
  }

  // Design time

  // Opens page CLASS for control OBJ of the current form, in place of the page open before.
  void Page(const Args& a) {
    const ControlClass* cls = FindPropertyPageClass(DecodeText(a[0].text));
    if (cls == nullptr) Refuse("unknown property page \"" + EchoInput(a[0].text) + "\"");
    HeadlessSite& s = Site(a[1].text);
    bool its_page = false;
    // A page class may exist and still not belong to this control, so the name is compared with
    // the pages of the control's own class.
    for (const ControlClass* c : PageClassesOf(s.control_class()))
      its_page = its_page || EqualsIgnoreCase(c->name, cls->name);
    if (!its_page) {
      Refuse("\"" + EchoInput(a[1].text) + "\" has no page \"" + EchoInput(a[0].text) + "\"");
    }
    // The old page ends before the new one is built, so the two never exist together. If building
    // the new one throws, no page is open.
    page_.reset();
    page_ = std::make_unique<OpenPage>(host_, *cls, std::vector<Object*>{&s});
  }

  void Apply(const Args&) { OpenedPage().page().ApplyChanges(); }

  // Runs the About entry (the member numbered kDispidAboutBox) of control OBJ.
  void About(const Args& a) {
    HeadlessSite& s = Site(a[0].text);
    for (const MemberInfo& m : s.control().Members().members()) {
      // The entry is found by its number, so it may have whatever name the control gives it.
      if (m.dispid != kDispidAboutBox) continue;
      CallMember(s.control(), m.name);
      return;
    }
    Refuse("\"" + EchoInput(a[0].text) + "\" has no About entry");
  }

  OpenPage& OpenedPage() const {
    if (!page_) Refuse("no property page is open (page CLASS OBJ opens one)");
    return *page_;
  }

  // Relies on current_, which Dispatch sets before a handler runs. Being noreturn, it lets
  // handlers go on as if their argument count were right.
  [[noreturn]] void RefuseUsage() const { Refuse("usage: " + std::string(current_->spec.usage)); }

  // A control or form name as a script gives it: an identifier (letters, digits and _).
  static std::u16string CheckedName(const Token& t) {
    std::u16string name = DecodeText(t.text);
    if (!IsObjectName(name))
      Refuse("\"" + EchoInput(t.text) + "\" is not a name: " + ObjectNameRule());
    return name;
  }

  HeadlessSite& Site(const std::string& name) {
    HeadlessSite* s = form().Find(DecodeText(name));
    if (s == nullptr) Refuse("unknown control \"" + EchoInput(name) + "\"");
    return *s;
  }

  // `place`, LoadControl and the form file reader all look classes up here, so scripts and form
  // files know the same ones.
  static const ControlClass* LookupClass(std::u16string_view name) {
    return headless::FindHeadlessClass(name);
  }

  void Place(const std::vector<Token>& a) {
    if (a.size() != 2 && a.size() != 6) RefuseUsage();
    const ControlClass* cls = LookupClass(DecodeText(a[0].text));
    if (cls == nullptr) Refuse("unknown class \"" + EchoInput(a[0].text) + "\"");
    std::u16string name = CheckedName(a[1]);
    // Names identify controls in paths and handlers, so a second control with the same name is
    // refused before anything is created.
    if (form().Find(name) != nullptr)
      Refuse("a control named " + a[1].text + " is already on the form");
    std::optional<headless::Rect> rect;
    // Checked before the control is created, so a bad rect leaves no control behind.
    if (a.size() == 6)
      rect = CheckedRect({NumberArg(a[2]), NumberArg(a[3]), NumberArg(a[4]), NumberArg(a[5])});
    form().Place(*cls, std::move(name), rect);
  }

  void NewFont(const std::vector<Token>& a) {
    const auto size = ParseDouble(a[2].text);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too; 2160 is still accepted and 0 is not.
    if (!size || !(*size > 0 && *size <= 2160)) Refuse("bad font size " + EchoInput(a[2].text));
    bool flags[4] = {false, false, false, false};
    static const char* kNames[] = {"bold", "italic", "underline", "strikethrough"};
    for (size_t i = 3; i < a.size(); ++i) {
      bool found = false;
      for (int k = 0; k < 4; ++k) {
        // The position in kNames is the position in flags, which Font::Make takes in the same
        // order below. Reordering one needs the same change in the others. Naming a style twice
        // has no further effect.
        if (a[i].text == kNames[k]) flags[k] = found = true;
      }
      if (!found) Refuse("unknown font style \"" + EchoInput(a[i].text) + "\"");
    }
    // An existing name is given the new font, so a script can define the same name again.
    fonts_[a[0].text] = Font::Make(DecodeText(a[1].text), static_cast<float>(*size), flags[0],
                                   flags[1], flags[2], flags[3]);
  }

  void WriteFile(const std::string& path, const std::string& text) {
    const std::filesystem::path p = ResolvePath(path);
    // A failure to create the folder is not reported at this point; the file then cannot be
    // opened, and the stream test at the end refuses the command.
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) Refuse("cannot write " + EchoInput(path));
  }

  void CatFile(const std::string& path) {
    std::ifstream in(ResolvePath(path), std::ios::binary);
    if (!in) Refuse("cannot read " + EchoInput(path));
    std::ostringstream buf;
    buf << in.rdbuf();
    const std::string data = buf.str();
    size_t start = 0;
    // Splits at newlines without adding an empty line for a final one: "a\nb\n" prints "| a" and
    // "| b", while an empty line in the middle prints as "| " alone. Text after the last newline
    // is printed as a line as well, and an empty file prints nothing.
    while (start < data.size()) {
      size_t end = data.find('\n', start);
      if (end == std::string::npos) end = data.size();
      Print("| " + EscapeLine(DecodeText(std::string_view(data).substr(start, end - start))));
      start = end + 1;
    }
  }

  void Mouse(const std::vector<Token>& a) {
    MouseAction action;
    if (a[1].text == "down") {
      action = MouseAction::kDown;
    } else if (a[1].text == "move") {
      action = MouseAction::kMove;
    } else if (a[1].text == "up") {
      action = MouseAction::kUp;
    } else {
      Refuse("mouse takes down, move or up");
    }
    const auto button = static_cast<int16_t>(IntegerArg(a[2]));
    const auto shift = static_cast<int16_t>(IntegerArg(a[3]));
    const float x = NumberArg(a[4]), y = NumberArg(a[5]);
    std::vector<Segment> segs = SplitPath(a[0].text);
    // A name alone means the control itself here, whereas the other user actions would go to its
    // first widget.
    if (segs.size() == 1) {
      // The control's own surface, which the user reaches while the control is shown.
      HeadlessSite& s = Site(segs[0].name);
      if (s.Visible()) s.UserMouse(action, button, shift, x, y);
      return;
    }
    if (HeadlessWidgetBase* w = UserWidget(a[0].text)) w->UserMouse(action, button, shift, x, y);
  }

  void Handler(const std::vector<Token>& a) {
    const std::vector<Segment> segs = SplitPath(a[0].text);
    if (segs.size() != 2) Refuse("handler takes OBJ.EVENT");
    HeadlessSite& s = Site(segs[0].name);
    const std::u16string event = DecodeText(segs[1].name);
    // Checked against the control's own events, so a misspelled name is refused instead of leaving
    // a handler that never runs. The host is then given the spelling of the table, not that of the
    // script.
    const EventInfo* info = s.control().Members().FindEvent(event);
    if (info == nullptr)
      Refuse("\"" + EchoInput(segs[0].name) + "\" has no event \"" + EchoInput(segs[1].name) +
             "\"");
    // Two arguments can only be the form with `clear`; an argument name without a value is
    // refused.
    if (a.size() == 2) {
      if (a[1].text != "clear") Refuse("handler takes ARG VALUE or clear");
      host_.ClearEventHandler(s.name(), info->name);
      return;
    }
    const std::u16string arg = DecodeText(a[1].text);
    bool known = false;
    for (const auto& p : info->params) known = known || EqualsIgnoreCase(p.name, arg);
    if (!known)
      Refuse("the event \"" + EchoInput(segs[1].name) + "\" has no argument \"" +
             EchoInput(a[1].text) + "\"");
    host_.SetEventHandler(s.name(), info->name, arg, ParseValue(a[2], Lookup()));
  }

  // The class is not tested for null, so the record must name one that LookupClass finds.
  void LoadControl(HeadlessForm& f, const ControlRecord& c) {
    const ControlClass* cls = LookupClass(c.class_name);
    f.Load(*cls, c.name, headless::Rect{c.left, c.top, c.width, c.height}, c.properties);
  }

  // Opens a form file as the new current form, its load's trace lines printed once every
  // control has loaded. A file that cannot be read or loaded leaves nothing of it (Fail).
  void OpenForm(const std::string& file) {
    FormRecord r;
    try {
      // Read before the new form is made, so a file that cannot be read leaves the current form in
      // place.
      r = ReadFormFile(ResolvePath(file), &Impl::LookupClass, file);
    } catch (const Error& e) {
      Refuse(EncodeText(e.description()));
    }
    // Remembered before NewForm replaces it, so that a failed load can hand it back to the host.
    HeadlessForm* previous = host_.current_form();
    HeadlessForm& f = host_.NewForm(r.name, r.left, r.top, r.width, r.height);
    f.SetCaption(r.caption);
    std::vector<std::string> lines;
    buffer_ = &lines;
    try {
      for (const auto& c : r.controls) {
        try {
          LoadControl(f, c);
        } catch (const Error& e) {
          // Wraps the control's error with the file and the record it came from, and the outer
          // handler turns that into the refusal.
          throw LoadError(file, c, e);
        }
      }
    } catch (const Error& e) {
      // The lines belong to this call, so buffer_ must let go of them before it ends. Those
      // collected so far are dropped, and the refusal is all that tells of the failed load.
      buffer_ = nullptr;
      host_.DiscardForm(f, previous);
      Refuse(EncodeText(e.description()));
    }
    buffer_ = nullptr;
    for (const auto& l : lines) Print(l);
  }

  // The record is taken before Close, because the controls are rebuilt from it on the same form
  // object. Here the trace lines are printed as they arise, not held back as in OpenForm.
  void ReloadForm() {
    HeadlessForm& f = form();
    ForgetPageOf(f);
    const FormRecord r = f.Record();
    f.Close();
    for (const auto& c : r.controls) LoadControl(f, c);
  }

  std::filesystem::path working_;
  std::filesystem::path config_;
  // Declared after the folders it is built from and before page_, which is built on the host and
  // therefore has to be destroyed first.
  HeadlessHost host_;
  std::unique_ptr<OpenPage> page_;  // the page `page` opened last
  std::map<std::string, FontPtr> fonts_;
  std::vector<FontPtr> kept_;  // fonts a path of the current command went through
  // Borrowed from the caller of Run or OpenAtStart for the length of that call.
  const Out* out_ = nullptr;
  std::vector<std::string>* buffer_ = nullptr;
  const Verb* current_ = nullptr;  // the verb of the command being run
};

// The verbs of the script language. A new verb is one row here and its handler above.
const std::vector<Runner::Impl::Verb>& Runner::Impl::Verbs() {
  constexpr int kAny = VerbSpec::kNoLimit;
  // Static and never changed after it is built, so pointers to its rows, which the index and
  // FindVerb give out, stay valid.
  static const std::vector<Verb> verbs = {
      {{"locale", 1, 1, "locale N"}, &Impl::Locale},
      {{"mode", 1, 1, "mode design|run"}, &Impl::Mode},
      {{"screen", 2, 4, "screen W H [TPPX TPPY]"}, &Impl::Screen},
      {{"clipboard", 0, 1, "clipboard [\"TEXT\"]"}, &Impl::Clipboard},
      {{"measure", 1, 1, "measure N"}, &Impl::Measure},
      {{"drive", 2, 2, "drive LETTER \"FOLDER\""}, &Impl::Drive},
      {{"font", 3, 7, "font NAME \"FACE\" SIZE [bold] [italic] [underline] [strikethrough]"},
       &Impl::NewFont},
      {{"write", 2, 2, "write \"PATH\" \"TEXT\""}, &Impl::Write},
      {{"cat", 1, 1, "cat \"PATH\""}, &Impl::Cat},
      {{"remove", 1, 1, "remove \"PATH\""}, &Impl::Remove},
      {{"form", 1, 5, "form NAME [LEFT TOP WIDTH HEIGHT]"}, &Impl::NewForm},
      {{"place", 2, 6, "place CLASS NAME [LEFT TOP WIDTH HEIGHT]"}, &Impl::Place},
      {{"open", 1, 1, "open FILE"}, &Impl::Open},
      {{"save", 1, 1, "save FILE"}, &Impl::Save},
      {{"reload", 0, 0, "reload"}, &Impl::Reload},
      {{"resize", 3, 3, "resize NAME W H"}, &Impl::Resize},
      {{"show", 1, 1, "show NAME"}, &Impl::ShowControl},
      {{"close", 0, 0, "close"}, &Impl::Close},
      {{"get", 1, 1, "get OBJ.PROP[(ARGS)]"}, &Impl::Get},
      {{"set", 2, kAny, "set OBJ.PROP[(ARGS)] VALUE"}, &Impl::Set},
      {{"call", 1, kAny, "call OBJ.METHOD [ARGS...]"}, &Impl::Call},
      {{"focus", 1, 1, "focus OBJ[.WIDGET]"}, &Impl::Focus},
      {{"leave", 0, 0, "leave"}, &Impl::Leave},
      {{"type", 2, 2, "type OBJ[.WIDGET] \"TEXT\""}, &Impl::Type},
      {{"key", 2, 2, "key OBJ[.WIDGET] SPEC"}, &Impl::Key},
      {{"select", 2, 3, "select OBJ[.WIDGET] START [LENGTH]"}, &Impl::Select},
      {{"click", 1, 1, "click OBJ[.WIDGET]"}, &Impl::Click},
      {{"dblclick", 1, 1, "dblclick OBJ[.WIDGET]"}, &Impl::DblClick},
      {{"pick", 2, 2, "pick OBJ[.WIDGET] INDEX"}, &Impl::Pick},
      {{"drop", 2, kAny, "drop OBJ[.WIDGET] \"FILE\" ..."}, &Impl::Drop},
      {{"mouse", 6, 6, "mouse OBJ[.WIDGET] down|move|up BUTTON SHIFT X Y"}, &Impl::Mouse},
      {{"handler", 2, 3, "handler OBJ.EVENT ARG VALUE | handler OBJ.EVENT clear"}, &Impl::Handler},
      {{"answer", 1, kAny, "answer N ..."}, &Impl::Answer},
      {{"dialog", 1, kAny, "dialog choose \"NAME\" ... [filter N] | cancel [filter N] | fail CODE"},
       &Impl::Dialog},
      {{"page", 2, 2, "page CLASS OBJ"}, &Impl::Page},
      {{"apply", 0, 0, "apply"}, &Impl::Apply},
      {{"about", 1, 1, "about OBJ"}, &Impl::About},
  };
  return verbs;
}

const Runner::Impl::Verb* Runner::Impl::FindVerbRow(std::string_view name) {
  // Built on first use. The keys are views of the names in the table and the values point at its
  // rows, so nothing is copied.
  static const std::unordered_map<std::string_view, const Verb*> index = [] {
    std::unordered_map<std::string_view, const Verb*> m;
    for (const Verb& v : Verbs()) m.emplace(v.spec.name, &v);
    return m;
  }();
  const auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

// Gives the parser the same row that Dispatch uses, without the handler, so both judge a command
// by one set of limits.
const VerbSpec* FindVerb(std::string_view name) {
  const Runner::Impl::Verb* v = Runner::Impl::FindVerbRow(name);
  return v == nullptr ? nullptr : &v->spec;
}

Runner::Runner(std::filesystem::path working_folder, std::filesystem::path config_folder)
    : impl_(std::make_unique<Impl>(std::move(working_folder), std::move(config_folder))) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
Runner::~Runner() = default;

void Runner::Run(const Command& command, const Out& out) { impl_->Run(command, out); }

std::optional<std::string> Runner::OpenForm(const std::string& file, const Out& out) {
  return impl_->OpenAtStart(file, out);
}

}  // namespace dremal::cli
