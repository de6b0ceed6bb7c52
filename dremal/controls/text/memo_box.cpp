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
    AddTextLookRowsOf<T>(b)
        .Property(u"ScrollBars", &T::ScrollBars, &T::SetScrollBars)
        .AsEnum(u"ScrollBarsMode");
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

void MemoBox::SetBackColor(Color c) {
  ForEachBox([c](TextBox& b) { b.SetBackColor(c); });
  Changed(u"BackColor");
}

void MemoBox::SetForeColor(Color c) {
  ForEachBox([c](TextBox& b) { b.SetForeColor(c); });
  Changed(u"ForeColor");
}

void MemoBox::SetFont(FontPtr f) {
  if (!f) throw Error::Standard(kErrInvalidPropertyValue);
  ForEachBox([&f](TextBox& b) { b.SetFont(f); });
  Changed(u"Font");
}

void MemoBox::SetIMEMode(int32_t v) {
  RequireInt16(v);
  ForEachBox([v](TextBox& b) { b.SetIMEMode(v); });
  Changed(u"IMEMode");
}

void MemoBox::SetEnabled(bool v) {
  ForEachBox([v](TextBox& b) { b.SetEnabled(v); });
  Changed(u"Enabled");
}

void MemoBox::SetScrollBars(int32_t v) {
  // Only the four boxes exist: any other value would leave none of them visible.
  if (!IsScrollBarsMode(v)) throw Error::Standard(kErrInvalidPropertyValue);
  fields_.scroll_bars = v;
  ShowActiveBox();
  Changed(u"ScrollBars");
}

void MemoBox::ShowActiveBox() {
  for (int16_t i = 0; i < kBoxCount; ++i) Box(i).SetVisible(i == fields_.scroll_bars);
}

void MemoBox::SetAllTexts(const std::u16string& text) {
  // The first box that takes the text hands it on to the others through the mirroring; the
  // remaining assignments find the text already there.
  ForEachBox([&text](TextBox& b) { b.SetText(text); });
}

void MemoBox::SetText(std::u16string v) {
  SetAllTexts(v);
  Changed(u"Text");
}

void MemoBox::SetValue(std::u16string v) {
  SetAllTexts(v);
  Changed(u"Value");
  Changed(u"Text");
}

void MemoBox::SetDefaultValue(std::u16string v) {
  RequireDesignTime();
  fields_.default_value = v;
  Changed(u"DefaultValue");
  SetValue(std::move(v));
}

void MemoBox::SetSelStart(int32_t v) {
  ForEachBox([v](TextBox& b) { b.SetSelStart(v); });
  Changed(u"SelStart");
}

void MemoBox::SetSelLength(int32_t v) {
  ForEachBox([v](TextBox& b) { b.SetSelLength(v); });
  Changed(u"SelLength");
}

void MemoBox::SetSelText(std::u16string v) {
  Active().SetSelText(std::move(v));
  Changed(u"SelText");
}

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
  const Color back = ReadSaved(bag, u"BackColor", kBox.back_color);
  const bool enabled = ReadSaved(bag, u"Enabled", kBox.enabled);
  const Color fore = ReadSaved(bag, u"ForeColor", kBox.fore_color);
  const int16_t ime = ReadSaved(bag, u"IMEMode", kBox.ime_mode);
  const Variant saved_font = bag.ReadProperty(u"Font", Variant());
  // One font object for all four boxes, as setting Font gives them.
  const FontPtr font =
      saved_font.IsEmpty() ? site().ambient().Font()->Clone() : saved_font.ToFont();
  ForEachBox([&](TextBox& b) {
    b.SetBackColor(back);
    b.SetEnabled(enabled);
    b.SetForeColor(fore);
    b.SetIMEMode(ime);
    b.SetFont(font);
  });
  // The key is written "ScrollBars"; the bag matches keys without regard to case.
  const int32_t bars = ReadSaved(bag, u"Scrollbars", kFirst.scroll_bars);
  // A saved value no box stands for would leave every box hidden: it loads as no scroll bars.
  fields_.scroll_bars = IsScrollBarsMode(bars) ? bars : kFirst.scroll_bars;
  fields_.default_value = ReadSaved(bag, u"DefaultValue", kFirst.default_value);
  key_name_ = ReadSaved(bag, u"KeyName", std::u16string());
  section_name_ = ReadSaved(bag, u"SectionName", std::u16string());
  SetAllTexts(fields_.default_value);
  ShowActiveBox();
}

void MemoBox::WriteProperties(PropertyBag& bag) {
  const TextBox& b = Box(0);
  WriteSaved(bag, u"BackColor", b.BackColor(), kBox.back_color);
  WriteSaved(bag, u"Enabled", b.Enabled(), kBox.enabled);
  bag.WriteProperty(u"Font", Variant::FromFont(Font()), Variant::FromFont(site().ambient().Font()));
  WriteSaved(bag, u"ForeColor", b.ForeColor(), kBox.fore_color);
  WriteSaved(bag, u"IMEMode", static_cast<int16_t>(b.IMEMode()), kBox.ime_mode);
  WriteSaved(bag, u"ScrollBars", fields_.scroll_bars, kFirst.scroll_bars);
  WriteSaved(bag, u"DefaultValue", fields_.default_value, kFirst.default_value);
  WriteSaved(bag, u"KeyName", key_name_, std::u16string());
  WriteSaved(bag, u"SectionName", section_name_, std::u16string());
}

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
