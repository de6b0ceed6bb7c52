/*
 * Runs nine kinds of form control from one table. A row of Kinds() gives a kind's design size,
 * saved members, creation settings, declared events and widget factory, and IntrinsicControl does
 * its work by reading that row. ClassOf ties a row to a typed control and its member table, and
 * IntrinsicClasses lists the results for lookup by name or widget type. Creation settings cannot
 * be altered on a live widget, so a change to them goes through Remake, which builds a replacement
 * and reloads the saved members. KindIndex, KindWidgets, Kinds() and IntrinsicClasses share one
 * order and must be extended together.
 */
#include "dremal/host/intrinsic_controls.h"

#include <array>
#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/property.h"
#include "dremal/framework/property_bag.h"
#include "dremal/framework/text.h"
#include "dremal/framework/widgets.h"
#include "dremal/host/form_base.h"

namespace dremal {

namespace intrinsic {

// A property of the control for what its widget fixes at creation.
struct CreationProperty {
  std::u16string_view name;
  // Plain function pointers keep the constants below constexpr; their lambdas convert because they
  // capture nothing.
  Variant (*get)(const Creation&);
  void (*set)(Creation&, const Variant&);
};

// KindTable recognises these constants by address, so a row must point at the constant itself, not
// at a copy.
constexpr CreationProperty kStyle{u"Style",
                                  [](const Creation& c) { return Variant::Int16(c.style); },
                                  [](Creation& c, const Variant& v) { c.style = v.ToInt16(); }};
constexpr CreationProperty kSorted{u"Sorted",
                                   [](const Creation& c) { return Variant::Bool(c.sorted); },
                                   [](Creation& c, const Variant& v) { c.sorted = v.ToBool(); }};
constexpr CreationProperty kMultiLine{
    u"MultiLine", [](const Creation& c) { return Variant::Bool(c.multi_line); },
    [](Creation& c, const Variant& v) { c.multi_line = v.ToBool(); }};
constexpr CreationProperty kScrollBars{
    u"ScrollBars", [](const Creation& c) { return Variant::Int32(c.scroll_bars); },
    [](Creation& c, const Variant& v) { c.scroll_bars = v.ToInt32(); }};

// One kind of intrinsic control.
struct Kind {
  const char16_t* name;
  float design_width, design_height;
  // Widget members saved by name, with a new widget's value as their default.
  std::vector<std::u16string_view> saved;
  // The control's properties of what the widget fixes at creation, saved first.
  std::vector<const CreationProperty*> creation;
  // Decides only what the member table declares; ConnectEvents hooks the widget without looking at
  // it.
  Events events;
  // Runs for the first widget and again in Remake, while the old widget still exists. It receives
  // no size, so placing the widget is left to Resize.
  std::function<std::unique_ptr<Widget>(ControlSite&, const Creation&)> make;
  // Whether Resize stretches the widget over the control (a line keeps its points).
  bool fills = true;
  // Whether the control has a command button's Default and Cancel.
  bool roles = false;
};

// The names of a command button's roles, also their keys, saved after its widget's members.
constexpr std::u16string_view kDefaultKey = u"Default";
constexpr std::u16string_view kCancelKey = u"Cancel";

// The values index Kinds(), KindWidgets and IntrinsicClasses, and kKindCount sizes the arrays, so
// it has to stay last.
enum KindIndex : size_t {
  kLabel,
  kCommandButton,
  kTextBox,
  kCheckBox,
  kOptionButton,
  kComboBox,
  kListBox,
  kFrame,
  kLine,
  kKindCount
};

// The widget kind of each KindIndex, in the same order.
using KindWidgets = std::tuple<Label, CommandButton, TextBox, CheckBox, OptionButton, ComboBox,
                               ListBox, Frame, Line>;
template <size_t K>
using KindWidget = std::tuple_element_t<K, KindWidgets>;
// Searches KindWidgets at compile time. KindOf<TextBox> fails to match Label at 0 and
// CommandButton at 1, then matches at 2, which is kTextBox. A type outside the tuple runs past its
// end and does not compile.
template <class W, size_t K = 0>
constexpr size_t KindOf() {
  if constexpr (std::is_same_v<W, KindWidget<K>>) {
    return K;
  } else {
    return KindOf<W, K + 1>();
  }
}

// The host's option buttons on one form are one group: the form is their container.
std::unique_ptr<Widget> MakeFormOptionButton(ControlSite& site, const Creation&) {
  // Without a form there is no group to join, and the button is made on its own.
  if (ParentForm* form = site.Form()) {
    for (Object* c : form->Controls()) {
      auto* peer = dynamic_cast<Intrinsic<OptionButton>*>(c->Delegate());
      // The first peer found stands for the whole group, so the search stops there.
      if (peer != nullptr) return site.widgets().CreateGroupedOptionButton(u"", peer->widget());
    }
  }
  return site.widgets().CreateOptionButton(u"");
}

const std::array<Kind, kKindCount>& Kinds() {
  // Built on first use and kept at one address, which matters because a control holds a reference
  // to its row for life.
  static const std::array<Kind, kKindCount> kinds = {{
      {u"Label",
       1215,
       255,
       {u"Caption", u"Alignment", u"BackColor", u"ForeColor", u"Enabled"},
       {},
       Events{.keys = false},
       [](ControlSite& s, const Creation&) { return s.widgets().CreateLabel(u""); }},
      {u"CommandButton",
       1215,
       495,
       {u"Caption", u"BackColor", u"ForeColor", u"Enabled"},
       {},
       Events{.dbl_click = false},
       [](ControlSite& s, const Creation&) { return s.widgets().CreateCommandButton(u""); },
       true,
       true},
      {u"TextBox",
       1215,
       375,
       {u"Text", u"MaxLength", u"Alignment", u"Locked", u"BackColor", u"ForeColor", u"Enabled"},
       {&kMultiLine, &kScrollBars},
       Events{.change = true},
       [](ControlSite& s, const Creation& c) {
         return s.widgets().CreateTextBox(u"", TextBoxStyle{c.multi_line, c.scroll_bars}, nullptr);
       }},
      {u"CheckBox",
       1215,
       375,
       {u"Caption", u"Value", u"Alignment", u"BackColor", u"ForeColor", u"Enabled"},
       {},
       Events{},
       [](ControlSite& s, const Creation&) { return s.widgets().CreateCheckBox(u""); }},
      {u"OptionButton",
       1215,
       375,
       {u"Caption", u"Value", u"Alignment", u"BackColor", u"ForeColor", u"Enabled"},
       {},
       Events{},
       &MakeFormOptionButton},
      {u"ComboBox",
       1215,
       315,
       {u"Locked", u"BackColor", u"ForeColor", u"Enabled"},
       {&kStyle},
       Events{.change = true, .mouse = false},
       [](ControlSite& s, const Creation& c) { return s.widgets().CreateComboBox(u"", c.style); }},
      {u"ListBox",
       1215,
       1035,
       {u"Columns", u"BackColor", u"ForeColor", u"Enabled"},
       {&kSorted},
       Events{},
       [](ControlSite& s, const Creation& c) { return s.widgets().CreateListBox(u"", c.sorted); }},
      {u"Frame",
       1815,
       1215,
       {u"Caption", u"BorderStyle", u"BackColor", u"ForeColor", u"Enabled"},
       {},
       Events{.keys = false},
       [](ControlSite& s, const Creation&) { return s.widgets().CreateFrame(u""); }},
      {u"Line",
       1215,
       15,
       {u"X1", u"Y1", u"X2", u"Y2", u"BorderColor", u"BorderWidth", u"BorderStyle"},
       {},
       Events{.click = false, .dbl_click = false, .keys = false, .mouse = false},
       [](ControlSite& s, const Creation&) { return s.widgets().CreateLine(u""); },
       false},
  }};
  return kinds;
}

}  // namespace intrinsic

// This file is the intrinsic controls' own.
using namespace intrinsic;  // NOLINT(google-build-using-namespace)

// Keeps references to `kind` and `table`, so both must outlive the control; ClassOf passes
// function statics.
IntrinsicControl::IntrinsicControl(ControlSite& site, const Kind& kind, const MemberTable& table)
    : Control(site),
      ClickEvents(static_cast<EventSink&>(*this)),
      ChangeEvent(static_cast<EventSink&>(*this)),
      KeyMouseEvents(static_cast<EventSink&>(*this)),
      kind_(kind),
      table_(table) {
  MakeWidget();
  // Taken while the widget is untouched, in the order of kind_.saved, because ReadWidget and
  // WriteWidget pair the two lists by index. Remake does not take them again.
  for (auto name : kind_.saved) defaults_.push_back(GetMember(*widget_, name));
}

// Comes after defaults_ was captured, so a saved line is compared with a bare widget's points and
// not with the ones set here.
void IntrinsicControl::InitProperties() {
  // A new line runs along the top of its control.
  if (auto* line = dynamic_cast<Line*>(widget_.get())) line->SetPoints(0, 0, site().Width(), 0);
}

void IntrinsicControl::Resize() {
  if (kind_.fills) widget_->Move(0, 0, site().Width(), site().Height());
}

// This setter and the next three only describe a change. Writing to creation_ directly would leave
// it out of step with the widget that was built from it.
void IntrinsicControl::SetStyle(int16_t v) {
  ChangeCreation([&](Creation& c) { c.style = v; });
}
void IntrinsicControl::SetSorted(bool v) {
  ChangeCreation([&](Creation& c) { c.sorted = v; });
}
void IntrinsicControl::SetMultiLine(bool v) {
  ChangeCreation([&](Creation& c) { c.multi_line = v; });
}
void IntrinsicControl::SetScrollBars(int32_t v) {
  ChangeCreation([&](Creation& c) { c.scroll_bars = v; });
}

CommandButton& IntrinsicControl::Button() const {
  auto* button = dynamic_cast<CommandButton*>(widget_.get());
  if (button == nullptr) throw Error::Standard(kErrInvalidCall);
  return *button;
}

// Testing roles first keeps Button() from throwing for the other kinds; the setters have no such
// test and do throw.
bool IntrinsicControl::Default() const { return kind_.roles && Button().Default(); }
bool IntrinsicControl::Cancel() const { return kind_.roles && Button().Cancel(); }
void IntrinsicControl::SetDefault(bool v) { SetRole(true, v); }
void IntrinsicControl::SetCancel(bool v) { SetRole(false, v); }

void IntrinsicControl::SetRole(bool is_default, bool v) {
  // Fetched first so that a control of another kind fails before the form's buttons are touched.
  CommandButton& button = Button();
  if (v) {
    // Only taking a role concerns the other buttons; giving it up changes this one alone. With no
    // form, or one that is not a FormBase, the cast is null and just this button's flag is set.
    if (auto* form = dynamic_cast<FormBase*>(site().Form())) {
      form->ClearRole(is_default ? FormBase::ButtonRole::kDefault : FormBase::ButtonRole::kCancel,
                      &button);
    }
  }
  if (is_default) {
    button.SetDefault(v);
  } else {
    button.SetCancel(v);
  }
}

// A missing key reads as False, so loading also takes away a role the button had. Going through
// the setters keeps a role with one button: if two saved buttons claim Default, the one loaded
// last has it.
void IntrinsicControl::ReadRoles(const PropertyBag& bag) {
  if (!kind_.roles) return;
  NamedKey(*this, bag, kDefaultKey,
           [&] { SetDefault(bag.ReadProperty(kDefaultKey, Variant::Bool(false)).ToBool()); });
  NamedKey(*this, bag, kCancelKey,
           [&] { SetCancel(bag.ReadProperty(kCancelKey, Variant::Bool(false)).ToBool()); });
}

void IntrinsicControl::MakeWidget() {
  widget_ = kind_.make(site(), creation_);
  ConnectEvents();
}

void IntrinsicControl::Remake(const Creation& next, const PropertyBag* held) {
  // The new widget is made first: settings it refuses leave the control as it was.
  std::unique_ptr<Widget> made = kind_.make(site(), next);
  creation_ = next;
  // Destroys the old widget: a pointer or reference obtained earlier from Delegate(),
  // FirstWidget() or widget() has to be fetched again.
  widget_ = std::move(made);
  // What the widget held before comes back without events: nothing changed for the user.
  if (held != nullptr) ReadWidget(*held);
  ConnectEvents();
}

void IntrinsicControl::DisconnectEvents() {
  Widget& w = *widget_;
  w.on_click = nullptr;
  if (auto* box = dynamic_cast<TextBox*>(&w)) box->on_change = nullptr;
  if (auto* combo = dynamic_cast<ComboBox*>(&w)) combo->on_change = nullptr;
}

// Handlers are assigned, not added, so calling this again after DisconnectEvents restores them
// without doubling an event. They capture `this`, which ties them to the control's address.
void IntrinsicControl::ConnectEvents() {
  Widget& w = *widget_;
  w.on_click = [this] { Click(); };
  w.on_dbl_click = [this] { DblClick(); };
  w.on_mouse_down = [this](int16_t& b, int16_t& s, float& x, float& y) { MouseDown(b, s, x, y); };
  w.on_mouse_move = [this](int16_t& b, int16_t& s, float& x, float& y) { MouseMove(b, s, x, y); };
  w.on_mouse_up = [this](int16_t& b, int16_t& s, float& x, float& y) { MouseUp(b, s, x, y); };
  // Key notifications belong to TextWidget; for a widget that is not one the cast is null and they
  // are skipped.
  if (auto* t = dynamic_cast<TextWidget*>(&w)) {
    t->on_key_down = [this](int16_t& code, int16_t& shift) { KeyDown(code, shift); };
    t->on_key_press = [this](int16_t& ascii) { KeyPress(ascii); };
    t->on_key_up = [this](int16_t& code, int16_t& shift) { KeyUp(code, shift); };
  }
  if (auto* box = dynamic_cast<TextBox*>(&w)) box->on_change = [this] { Change(); };
  if (auto* combo = dynamic_cast<ComboBox*>(&w)) combo->on_change = [this] { Change(); };
}

void IntrinsicControl::ReadWidget(const PropertyBag& bag) {
  for (size_t i = 0; i < kind_.saved.size(); ++i) {
    const std::u16string_view key = kind_.saved[i];
    try {
      // A key missing from the bag falls back to the new widget's value, so a load resets members
      // the bag does not mention instead of leaving them as they were.
      LetMember(*widget_, key, {}, bag.ReadProperty(key, defaults_[i]));
    } catch (Error& e) {
      // The widget's member is the control's saved key: named after the control, not the widget.
      e.SetWhere(MemberPlace(*this, bag.SpelledKey(key)));
      throw;
    }
  }
}

std::u16string_view IntrinsicControl::ChangedCreationKey(const Creation& next) const {
  std::u16string_view changed;
  for (const CreationProperty* p : kind_.creation) {
    if (p->get(next) == p->get(creation_)) continue;
    // A second difference makes the answer ambiguous. For a TextBox, a change of MultiLine alone
    // returns "MultiLine", while MultiLine and ScrollBars together return an empty name.
    if (!changed.empty()) return {};
    changed = p->name;
  }
  return changed;
}

// Serves both saving and the bag ChangeCreation holds during a rebuild. Values equal to the
// default may be left out, because ReadWidget supplies the same defaults_ entry.
void IntrinsicControl::WriteWidget(PropertyBag& bag) const {
  for (size_t i = 0; i < kind_.saved.size(); ++i) {
    bag.WriteProperty(kind_.saved[i], GetMember(*widget_, kind_.saved[i]), defaults_[i]);
  }
}

// Calls Remake itself and not the property setters, since those throw at run time and a saved form
// must load there too.
void IntrinsicControl::ReadProperties(const PropertyBag& bag) {
  if (!kind_.creation.empty()) {
    // Missing keys take the struct's defaults, not the control's current settings. A ComboBox
    // saved without Style therefore goes back to kComboDropDown even if it had another style
    // before.
    const Creation fresh;
    Creation read;
    for (const CreationProperty* p : kind_.creation) {
      NamedKey(*this, bag, p->name,
               [&] { p->set(read, bag.ReadProperty(p->name, p->get(fresh))); });
    }
    if (read != creation_) {
      // A widget that cannot be made so names the key that changed, when one alone did.
      NamedKey(*this, bag, ChangedCreationKey(read), [&] { Remake(read, &bag); });
      // Remake has already read the saved members. Roles are not read on this path: the one kind
      // that has them, CommandButton, has no creation settings. A kind with both would need
      // ReadRoles here.
      return;
    }
  }
  // Saved values come in without events, as when the widget is made again.
  DisconnectEvents();
  // Reached when the settings match those of the existing widget, which is then kept and updated
  // in place.
  ReadWidget(bag);
  ConnectEvents();
  ReadRoles(bag);
}

void IntrinsicControl::WriteProperties(PropertyBag& bag) {
  // The defaults written against must be the ones ReadProperties falls back on, or an omitted
  // setting would load as a different value.
  const Creation fresh;
  for (const CreationProperty* p : kind_.creation) {
    bag.WriteProperty(p->name, p->get(creation_), p->get(fresh));
  }
  WriteWidget(bag);
  if (kind_.roles) {
    bag.WriteProperty(kDefaultKey, Variant::Bool(Default()), Variant::Bool(false));
    bag.WriteProperty(kCancelKey, Variant::Bool(Cancel()), Variant::Bool(false));
  }
}

void IntrinsicControl::ChangeCreation(const std::function<void(Creation&)>& change) {
  // Checked before the comparison below, so at run time even assigning the present value fails.
  if (site().ambient().UserMode()) throw Error::Standard(kErrNotAtRunTime);
  Creation next = creation_;
  change(next);
  // An unchanged setting keeps the widget, and with it any state that a rebuild would lose.
  if (next == creation_) return;
  PropertyBag held;
  // Only members in kind_.saved are carried across. Setting Sorted on a ListBox keeps its Columns
  // and colours, but not items already added.
  WriteWidget(held);
  Remake(next, &held);
  Resize();
}

namespace {

// Declares the events of a kind, Click first.
void AddEvents(MemberTableBuilder<IntrinsicControl>& b, const Events& events) {
  using C = IntrinsicControl;
  // A row with all flags off, as for Line, adds no events to the table.
  if (events.click) b.Event(u"Click", &C::Click);
  if (events.dbl_click) b.Event(u"DblClick", &C::DblClick);
  if (events.change) b.Event(u"Change", &C::Change);
  if (events.keys) b.KeyEvents(&C::KeyDown, &C::KeyPress, &C::KeyUp);
  if (events.mouse) b.MouseEvents(&C::MouseDown, &C::MouseMove, &C::MouseUp);
}

// The control's own members: what its widget fixes at creation, and its events.
template <size_t K>
const MemberTable& KindTable() {
  // One table per kind, built on the first call and then shared by reference among that kind's
  // controls.
  static const MemberTable table = [] {
    const Kind& kind = Kinds()[K];
    MemberTableBuilder<IntrinsicControl> b(kind.name);
    using I = IntrinsicControl;
    for (const CreationProperty* p : kind.creation) {
      std::u16string name(p->name);
      // Matched by address. A new CreationProperty needs its own branch here; without one it would
      // be saved and loaded but not be reachable as a member.
      if (p == &kStyle) b.Property(std::move(name), &I::Style, &I::SetStyle);
      if (p == &kSorted) b.Property(std::move(name), &I::Sorted, &I::SetSorted);
      if (p == &kMultiLine) b.Property(std::move(name), &I::MultiLine, &I::SetMultiLine);
      if (p == &kScrollBars) b.Property(std::move(name), &I::ScrollBars, &I::SetScrollBars);
    }
    if (kind.roles) {
      b.Property(std::u16string(kDefaultKey), &I::Default, &I::SetDefault);
      b.Property(std::u16string(kCancelKey), &I::Cancel, &I::SetCancel);
    }
    AddEvents(b, kind.events);
    return b.Build();
  }();
  return table;
}

template <size_t K>
ControlClass ClassOf() {
  const Kind& kind = Kinds()[K];
  // `members` holds the function, not its result, so the table is not built until someone asks for
  // it. `create` captures nothing and finds its row again through K.
  return ControlClass{
      .name = kind.name,
      .design_width = kind.design_width,
      .design_height = kind.design_height,
      .create =
          [](ControlSite& s) {
            return std::make_unique<Intrinsic<KindWidget<K>>>(s, Kinds()[K], KindTable<K>());
          },
      .members = &KindTable<K>,
  };
}

}  // namespace

template <class W>
const ControlClass& Intrinsic<W>::Class() {
  return IntrinsicClasses()[KindOf<W>()];
}

// Class() is defined in this source file, so other translation units can link to it only through
// these instantiations; a new kind needs one too.
template class Intrinsic<Label>;
template class Intrinsic<CommandButton>;
template class Intrinsic<TextBox>;
template class Intrinsic<CheckBox>;
template class Intrinsic<OptionButton>;
template class Intrinsic<ComboBox>;
template class Intrinsic<ListBox>;
template class Intrinsic<Frame>;
template class Intrinsic<Line>;

std::span<const ControlClass> IntrinsicClasses() {
  // Must follow KindIndex, because Class() indexes it with KindOf. Being static, it keeps spans
  // and pointers into it valid after the call.
  static const std::array<ControlClass, kKindCount> classes = {
      ClassOf<kLabel>(),    ClassOf<kCommandButton>(), ClassOf<kTextBox>(),
      ClassOf<kCheckBox>(), ClassOf<kOptionButton>(),  ClassOf<kComboBox>(),
      ClassOf<kListBox>(),  ClassOf<kFrame>(),         ClassOf<kLine>()};
  return classes;
}

const ControlClass* FindIntrinsicClass(std::u16string_view name) {
  // Bound by reference because the element's address is returned; "checkbox" yields the entry at
  // kCheckBox.
  for (const auto& c : IntrinsicClasses()) {
    if (EqualsIgnoreCase(c.name, name)) return &c;
  }
  return nullptr;
}

}  // namespace dremal
