#include "dremal/controls/text/memo_box.h"

#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/text.h"

namespace dremal {

namespace {

constexpr int32_t kToolboxPicture = 30006;
// The control's design surface, and the place of the four boxes on it.
constexpr float kDesignWidth = 2880, kDesignHeight = 990;
constexpr float kBoxDesignWidth = 2535, kBoxDesignHeight = 735;
constexpr std::u16string_view kBoxName = u"txtMemo";

// The first values and saved defaults, and the boxes' saved defaults (their design).
const MemoBoxFields kFirst;
struct BoxDefaults {
  Color back_color = kColorWindowBackground;
  Color fore_color = kColorWindowText;
  bool enabled = true;
  int16_t ime_mode = 0;  // no input-method control
};
constexpr BoxDefaults kBox;

bool IsScrollBarsMode(int32_t v) { return v >= kScrollNone && v <= kScrollBoth; }

std::vector<TextBoxStyle> BoxStyles() {
  std::vector<TextBoxStyle> styles;
  for (int32_t bars = kScrollNone; bars <= kScrollBoth; ++bars) {
    styles.push_back(TextBoxStyle{.multi_line = true, .scroll_bars = bars});
  }
  return styles;
}

}  // namespace

using M = MemoBox;
using F = MemoBoxFields;
const Prop<M, Color> M::kBackColor{u"BackColor", &M::Boxes, &TextBox::BackColor,
                                   &TextBox::SetBackColor, kBox.back_color};
const Prop<M, Color> M::kForeColor{u"ForeColor", &M::Boxes, &TextBox::ForeColor,
                                   &TextBox::SetForeColor, kBox.fore_color};
const Prop<M, FontPtr> M::kFont{u"Font", &M::Boxes, &TextBox::Font, &TextBox::SetFont, nullptr};
const Prop<M, bool> M::kEnabled{u"Enabled", &M::Boxes, &TextBox::Enabled, &TextBox::SetEnabled,
                                kBox.enabled};
const Prop<M, int16_t> M::kIMEMode{u"IMEMode",        &M::Boxes,
                                   &TextBox::IMEMode, &TextBox::SetIMEMode,
                                   kBox.ime_mode,     {.enumeration = u"DremalIMEMode"}};
// Saved as "ScrollBars" (the bag matches keys without regard to case, so "Scrollbars" loads).
const Prop<M, int32_t> M::kScrollBars{u"ScrollBars",
                                      &M::fields_,
                                      &F::scroll_bars,
                                      kFirst.scroll_bars,
                                      {.enumeration = u"ScrollBarsMode"}};
// The selection members are listed in the property list (Text and Value are not).
const TextEntryProps<M> M::kEntry{&M::Boxes, &M::Active, /*selection_listed=*/true};
const Prop<M, std::u16string> M::kValue{u"Value",          &M::Boxes, &TextBox::Text,
                                        &TextBox::SetText, u"",       TextEntryProps<M>::kOptions};
const Prop<M, std::u16string> M::kDefaultValue{u"DefaultValue",
                                               &M::fields_,
                                               &F::default_value,
                                               kFirst.default_value,
                                               {.flags = kPropDesignTimeOnly}};

namespace {

// The saved properties, in the order ReadProperties reads them ...
const SavedProps<MemoBox>& ReadOrder() {
  static const SavedProps<MemoBox> order{M::kBackColor,    M::kEnabled, M::kForeColor,
                                         M::kIMEMode,      M::kFont,    M::kScrollBars,
                                         M::kDefaultValue, M::kKeyName, M::kSectionName};
  return order;
}

// ... and in the order WriteProperties writes them.
const SavedProps<MemoBox>& WriteOrder() {
  static const SavedProps<MemoBox> order{M::kBackColor,    M::kEnabled, M::kFont,
                                         M::kForeColor,    M::kIMEMode, M::kScrollBars,
                                         M::kDefaultValue, M::kKeyName, M::kSectionName};
  return order;
}

}  // namespace

MemoBox::MemoBox(ControlSite& host_site)
    : ValueControl(host_site),
      StandardEvents(static_cast<EventSink&>(*this)),
      boxes_(host_site.widgets().CreateTextBoxArray(std::u16string(kBoxName), BoxStyles())) {
  for (int16_t k = 0; k < kBoxCount; ++k) ConnectBox(k);
}

void MemoBox::ConnectBox(int16_t k) {
  TextBox& b = Box(k);
  b.Move(0, 0, kBoxDesignWidth, kBoxDesignHeight);
  b.on_change = [this, k] { Mirror(k); };
  b.on_click = [this] { Click(); };
  b.on_dbl_click = [this] { DblClick(); };
  b.on_key_down = [this](int16_t& key_code, int16_t& shift) { KeyDown(key_code, shift); };
  b.on_key_press = [this](int16_t& key_ascii) { KeyPress(key_ascii); };
  b.on_key_up = [this](int16_t& key_code, int16_t& shift) { KeyUp(key_code, shift); };
  b.on_mouse_down = RaiseMouse(MouseDown);
  b.on_mouse_move = RaiseMouse(MouseMove);
  b.on_mouse_up = RaiseMouse(MouseUp);
}

// Copies box k's text into the others in ascending order. A box that takes a new text
// reports its own change, whose handler runs nested here; a box given the text it holds
// reports nothing, so the copying ends once all four agree, and every handler then raises
// Change with all four holding the new text: four times for one change.
void MemoBox::Mirror(int16_t k) {
  for (int16_t i = 0; i < kBoxCount; ++i) {
    if (i != k) Box(i).SetText(Box(k).Text());
  }
  Change();
}

const ControlClass& MemoBox::Class() {
  static const ControlClass c =
      ClassOf<MemoBox>(u"MemoBox", kDesignWidth, kDesignHeight, kToolboxPicture);
  return c;
}

const MemberTable& MemoBox::Table() {
  using T = MemoBox;
  static const MemberTable table = [] {
    MemberTableBuilder<T> b(u"MemoBox");
    AddTextLookRowsOf<T>(b);
    AddProperty(b, T::kScrollBars, &T::ScrollBars, &T::SetScrollBars);
    AddTextValueRowsOf<T>(b, &T::Value, &T::SetValue);
    AddStoredValueRows(b, &T::DefaultValue, &T::SetDefaultValue)
        .Method(u"CanPropertyChange", &T::CanPropertyChange, {u"PropertyName"})
        .Method(u"Cls", &T::Cls)
        .Method(u"Refresh", &T::Refresh)
        .Method(u"Store", &T::Store)
        .Method(u"Restore", &T::Restore)
        .Method(u"RestoreDefault", &T::RestoreDefault)
        .Events<StandardEvents>()
        .PersistenceEvents(10);
    return b.Build();
  }();
  return table;
}

// --- properties -----------------------------------------------------------------------

void MemoBox::SetBackColor(Color c) { kBackColor.Set(*this, c); }
void MemoBox::SetForeColor(Color c) { kForeColor.Set(*this, c); }

void MemoBox::SetFont(FontPtr f) {
  kFont.Named(*this, [&] { RequireFont(f); });
  kFont.Set(*this, std::move(f));
}

void MemoBox::SetIMEMode(int32_t v) {
  kIMEMode.Named(*this, [&] { RequireInt16(v); });
  kIMEMode.Set(*this, static_cast<int16_t>(v));
}

void MemoBox::SetEnabled(bool v) { kEnabled.Set(*this, v); }

void MemoBox::SetScrollBars(int32_t v) {
  // Only the four boxes exist: any other value would leave none of them visible.
  if (!IsScrollBarsMode(v)) throw Error::Standard(kErrInvalidPropertyValue);
  kScrollBars.Store(*this, v);
  ShowActiveBox();
  kScrollBars.Notify(*this);
}

void MemoBox::ShowActiveBox() {
  for (int16_t i = 0; i < kBoxCount; ++i) Box(i).SetVisible(i == fields_.scroll_bars);
}

void MemoBox::SetAllTexts(const std::u16string& text) {
  // The first box that takes the text hands it on to the others through the mirroring; the
  // remaining assignments find the text already there.
  ForEachBox([&text](TextBox& b) { b.SetText(text); });
}

// Text and Value give the boxes the text one after the other, as SetAllTexts does.
void MemoBox::SetText(TextArg v) { kEntry.text.Set(*this, std::move(v)); }

void MemoBox::SetValue(TextArg v) {
  kValue.Set(*this, std::move(v));
  kEntry.text.Notify(*this);
}

void MemoBox::SetDefaultValue(TextArg v) {
  kDefaultValue.Set(*this, v);
  SetValue(std::move(v));
}

void MemoBox::SetSelStart(int32_t v) { kEntry.sel_start.Set(*this, v); }
void MemoBox::SetSelLength(int32_t v) { kEntry.sel_length.Set(*this, v); }
void MemoBox::SetSelText(TextArg v) { kEntry.sel_text.Set(*this, std::move(v)); }

// --- methods --------------------------------------------------------------------------

bool MemoBox::CanPropertyChange(std::u16string& property_name) {
  (void)property_name;
  return false;
}

void MemoBox::Cls() { SetAllTexts(u""); }
void MemoBox::Refresh() { site().Refresh(); }
void MemoBox::Store() { stored_value_ = Variant::Text(Active().Text()); }
void MemoBox::Restore() { SetAllTexts(stored_value_.ToText()); }
void MemoBox::RestoreDefault() { SetAllTexts(fields_.default_value); }

// --- lifecycle ------------------------------------------------------------------------

void MemoBox::InitProperties() {
  // The boxes stay as designed, all four stacked, until ScrollBars is set or the control
  // is loaded.
  fields_ = kFirst;
  key_name_.clear();
  section_name_.clear();
}

void MemoBox::ReadProperties(const PropertyBag& bag) {
  // The boxes' values go to all four (one font object for all, as setting Font gives them).
  ReadOrder().Read(*this, bag);
  // A saved value no box stands for would leave every box hidden: it loads as no scroll bars.
  if (!IsScrollBarsMode(fields_.scroll_bars)) kScrollBars.Init(*this);
  SetAllTexts(fields_.default_value);
  ShowActiveBox();
}

void MemoBox::WriteProperties(PropertyBag& bag) { WriteOrder().Write(*this, bag); }

void MemoBox::Resize() {
  const float w = site().Width(), h = site().Height();
  ForEachBox([w, h](TextBox& b) {
    b.SetWidth(w);
    b.SetHeight(h);
  });
}

Widget* MemoBox::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  if (!EqualsIgnoreCase(name, kBoxName) || !index || !boxes_->Has(*index)) return nullptr;
  return &boxes_->Item(*index);
}

}  // namespace dremal
