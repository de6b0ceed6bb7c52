#include "dremal/host/form_base.h"

#include "dremal/framework/control.h"
#include "dremal/framework/error.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/host/host_base.h"
#include "dremal/host/intrinsic_controls.h"
#include "dremal/host/trace_format.h"

namespace dremal {

// caption_ copies the member name_, not the moved-from parameter; this relies on name_ being
// declared before caption_.
FormBase::FormBase(HostBase& host, std::u16string name, int32_t hwnd, Rect rect)
    : rect_(CheckedRect(rect)), host_(host), name_(std::move(name)), caption_(name_), hwnd_(hwnd) {}

FormBase::~FormBase() = default;

const MemberTable& FormBase::Members() const {
  using F = FormBase;
  static const MemberTable table = MemberTableBuilder<F>(u"Form")
                                       .Property(u"Caption", &F::Caption, &F::SetCaption)
                                       .Property(u"Left", &F::Left, &F::SetLeft)
                                       .Property(u"Top", &F::Top, &F::SetTop)
                                       .Property(u"Width", &F::Width, &F::SetWidth)
                                       .Property(u"Height", &F::Height, &F::SetHeight)
                                       .Property(u"hWnd", &F::hWnd)
                                       .Property(u"TopMost", &F::TopMost, &F::SetTopMost)
                                       .Build();
  return table;
}

void FormBase::SetCaption(TextArg v) {
  caption_ = std::move(v).text();
  CaptionChanged();
}

void FormBase::SetRect(Rect r) {
  const Rect before = CurrentRect();
  rect_ = CheckedRect(r);
  RectChanged();
  if (on_resize && (before.width != rect_.width || before.height != rect_.height)) on_resize();
}

void FormBase::SetTopMost(bool v) { host_.SetTopMost(*this, v); }

void FormBase::SetTopMostState(bool v) {
  topmost_ = v;
  TopMostChanged();
}

void FormBase::Move(float left, float top) {
  SetRect({left, top, Width(), Height()});
  // Traced after the change, so a move that throws leaves no line.
  if (host_.tracing()) host_.Trace(WindowMoveLine(name_, left, top));
}

template <class Step>
SiteBase& FormBase::AddAndRun(const ControlClass& cls, std::u16string name,
                              const std::optional<Rect>& rect, Step step) {
  if (rect) {
    try {
      (void)CheckedRect(*rect);
    } catch (Error& e) {
      e.NameWhere(name);
      throw;
    }
  }
  SiteBase& site = AddSite(cls, std::move(name));
  try {
    step(site);
  } catch (...) {
    RemoveSite(site);
    throw;
  }
  return site;
}

SiteBase& FormBase::Place(const ControlClass& cls, std::u16string name, std::optional<Rect> rect) {
  return AddAndRun(cls, std::move(name), rect, [&](SiteBase& s) { s.RunPlacement(rect); });
}

SiteBase& FormBase::Load(const ControlClass& cls, std::u16string name, Rect rect,
                         const PropertyBag& bag, LoadErrors errors) {
  return AddAndRun(cls, std::move(name), rect, [&](SiteBase& s) { s.RunLoad(rect, bag, errors); });
}

namespace {

// Error 438, naming the control and the key, for a key of `saved` that the control does not
// save: its WriteProperties, keeping the defaults, writes every key it has.
void RequireSavedKeys(SiteBase& site, const PropertyBag& saved) {
  PropertyBag keys;
  keys.KeepDefaults();
  site.control().WriteProperties(keys);
  for (const PropertyBag::Entry& e : saved.entries()) {
    if (keys.Contains(e.key)) continue;
    Error unknown = Error::Standard(kErrNoSuchMember);
    unknown.SetWhere(site.name() + u"." + e.key);
    throw unknown;
  }
}

}  // namespace

SiteBase& FormBase::PlaceWith(const ControlClass& cls, std::u16string name,
                              std::optional<Rect> rect, const PropertyBag& saved) {
  const Rect at = rect.value_or(Rect{0, 0, cls.design_width, cls.design_height});
  return AddAndRun(cls, std::move(name), at, [&](SiteBase& s) {
    s.RunLoad(at, saved, LoadErrors::kRaise);
    RequireSavedKeys(s, saved);
  });
}

void FormBase::LoadControls(const FormRecord& record, const ClassLookup& lookup) {
  for (const auto& c : record.controls) {
    // An empty lookup makes every class unknown. Controls loaded before a failure stay: if the
    // third is unknown, the first two remain.
    const ControlClass* cls = lookup ? lookup(c.class_name) : nullptr;
    if (cls == nullptr) {
      throw Error(kErrFormFile, u"",
                  u"control \"" + c.name + u"\": unknown class \"" + c.class_name + u"\"");
    }
    Load(*cls, c.name, Rect{c.left, c.top, c.width, c.height}, c.properties);
  }
}

void FormBase::Unload(SiteBase& site) {
  site.control().Terminate();
  RemoveSite(site);
}

FormRecord FormBase::Record() { return MakeRecord(false); }

FormRecord FormBase::RecordEveryKey() { return MakeRecord(true); }

FormRecord FormBase::MakeRecord(bool every_key) {
  FormRecord r;
  r.name = name_;
  r.caption = caption_;
  r.left = Left();
  r.top = Top();
  r.width = Width();
  r.height = Height();
  for (SiteBase* s : Sites()) {
    ControlRecord c;
    c.class_name = s->control_class().name;
    c.name = s->name();
    c.left = s->Left();
    c.top = s->Top();
    c.width = s->Width();
    c.height = s->Height();
    if (every_key) c.properties.KeepDefaults();
    s->control().WriteProperties(c.properties);
    r.controls.push_back(std::move(c));
  }
  return r;
}

namespace {

bool HasRole(const CommandButton& b, FormBase::ButtonRole role) {
  return role == FormBase::ButtonRole::kDefault ? b.Default() : b.Cancel();
}

// The button of a host CommandButton control; nullptr for any other control.
CommandButton* ButtonOf(SiteBase& site) {
  auto* control = dynamic_cast<IntrinsicCommandButton*>(&site.control());
  return control == nullptr ? nullptr : &control->widget();
}

// Whether the focused widget does something with Enter itself (a multi-line box in a dialog's
// form leaves a plain Enter to the dialog).
bool TakesEnter(const Widget& w, bool in_dialog) {
  if (dynamic_cast<const CommandButton*>(&w) != nullptr) return true;
  const auto* box = dynamic_cast<const TextBox*>(&w);
  return box != nullptr && box->MultiLine() && !in_dialog;
}

}  // namespace

void FormBase::ClearRole(ButtonRole role, const CommandButton* keep) {
  for (SiteBase* s : Sites()) {
    CommandButton* b = ButtonOf(*s);
    if (b == nullptr || b == keep || !HasRole(*b, role)) continue;
    if (role == ButtonRole::kDefault) {
      b->SetDefault(false);
    } else {
      b->SetCancel(false);
    }
  }
}

bool FormBase::DialogKey(const Widget& focused, int16_t key_code, int16_t shift) {
  if ((shift & (kShiftCtrl | kShiftAlt)) != 0) return false;
  ButtonRole role;
  if (key_code == kKeyEnter && !TakesEnter(focused, InDialog())) {
    role = ButtonRole::kDefault;
  } else if (key_code == kKeyEscape) {
    role = ButtonRole::kCancel;
  } else {
    return false;
  }
  for (SiteBase* s : Sites()) {
    CommandButton* b = ButtonOf(*s);
    if (b == nullptr || !HasRole(*b, role)) continue;
    // The first button of the role decides; a hidden or disabled one is not pressed.
    if (!s->Visible() || !b->Visible() || !b->Enabled() || !b->on_click) return false;
    b->on_click();
    return true;
  }
  if (!dialog_key_) return false;
  dialog_key_(role);
  return true;
}

}  // namespace dremal
