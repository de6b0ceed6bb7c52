/*
 * Implements the numeric entry field around one text box whose text is the control's value. The
 * constructor hooks the box's events: typed keys run through FilterKeyPress, clipboard keys
 * through ClipboardKeys, and a change of text updates the must-enter colour before Change is
 * raised. ValidateInput later turns the whole text into a number, checks it and writes the
 * canonical form back, so it also catches what the key filter did not see, such as pasted text.
 * The Val functions convert the current text on request and report failures through
 * RaiseConversionError. Property descriptors, their load and save orders and one member table
 * template serve both classes.
 */
#include "dremal/controls/numeric/num_input_box.h"

#include <cmath>
#include <limits>

#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/number_text.h"

namespace dremal {

namespace {

constexpr char16_t kCR = u'\r';

// Each entry holds an id, the Japanese text and the English text. ValidateInput joins 2001 to 2005
// into the message for a text that is not a number and 2008 to 2010 into the one for a text that
// is too long; 2011 to 2013 go with refused property values, 2014 to 2017 with overflowing
// conversions.
constexpr CatalogEntry kTexts[] = {
    {2001, u"変換エラーが生じました", u"Conversion error."},
    {2002, u"入力を修正してください", u"Correct input value."},
    {2003, u"入力可能な数値：", u"Effective input value："},
    {2004, u"負の値は", u"Negative value"},
    {2005, u"正の値は", u"Positive value"},
    {2006, u"入力制限値の設定が不正です", u"Irregal limitation for input."},
    {2007, u"入力が制限範囲を越えています", u"Input value out of defined range."},
    {2008, u"変換後の文字数が", u"The character number of converted value"},
    {2009, u"入力を許可されている", u"overed the defined maximum limitation."},
    {2010, u"最大値を越えました", u""},
    {2011, u"このプロパティには0から4の整数を入力して下さい", u"Valid value is from 0 to 4."},
    {2012, u"このプロパティにはUpperLimit以下の数値を入力して下さい",
     u"Enter below UpperLimit value."},
    {2013, u"このプロパティにはLowerLimit以上の数値を入力して下さい",
     u"Enter not less than LowerLimit value."},
    {2014, u"単精度への変換エラーが生じました。", u"Conversion to single type error."},
    {2015, u"倍精度への変換エラーが生じました。", u"Conversion to double type error."},
    {2016, u"整数への変換エラーが生じました。", u"Conversion to integer type error."},
    {2017, u"長整数への変換エラーが生じました。", u"Conversion to long integer type error."},
};

constexpr MessageCatalog kCatalog(kTexts);

constexpr int32_t kDesignIMEMode = 3;  // input method disabled
// The control's design surface, and txtInput's place on it.
constexpr float kDesignWidth = 3165, kDesignHeight = 780;
constexpr float kBoxDesignWidth = 2775, kBoxDesignHeight = 615;

// D counts as an exponent letter just as E does; the key filter and the completion of unfinished
// exponents in ValidateInput must agree on this set.
bool IsExponentLetter(char16_t c) { return c == u'E' || c == u'e' || c == u'D' || c == u'd'; }

bool ContainsExponentLetter(std::u16string_view s) {
  for (char16_t c : s) {
    if (IsExponentLetter(c)) return true;
  }
  return false;
}

// The canonical text of a number from its invariant text (FormatNumberTo's): without the
// leading blank, with a zero before the point.
std::u16string CanonicalText(const char* digits, size_t n) {
  size_t first = 0;
  while (first < n && digits[first] == ' ') ++first;
  const bool negative = first < n && digits[first] == '-';
  const size_t point = first + (negative ? 1 : 0);
  const bool zero_before_point = point < n && digits[point] == '.';
  // The text is filled with '0' at its final length, so the zero before the point only has to be
  // stepped over. For "-.5" the length is 3 + 1 = 4: '-' is written, the '0' is skipped and ".5"
  // is copied, giving "-0.5".
  std::u16string t(n - first + (zero_before_point ? 1 : 0), u'0');
  char16_t* out = t.data();
  if (negative) *out++ = u'-';
  if (zero_before_point) ++out;  // the '0' is there already
  for (size_t i = point; i < n; ++i) *out++ = static_cast<char16_t>(digits[i]);
  return t;
}

// Builds the member table shared by both classes; only the class name differs.
template <class C>
MemberTable BuildTable(std::u16string class_name) {
  using T = NumInputBox;
  // The accessors are those of NumInputBox for either C, since NumInputBoxR adds no properties of
  // its own.
  MemberTableBuilder<C> b(std::move(class_name));
  AddTextAppearanceRows(b);
  AddTextValueRows(b, &T::Value, &T::SetValue);
  AddStoredValueRows(b, &T::DefaultValue, &T::SetDefaultValue);
  AddProperty(b, T::kLimitCheck, &T::LimitCheck, &T::SetLimitCheck);
  AddProperty(b, T::kLowerLimit, &T::LowerLimit, &T::SetLowerLimit);
  AddProperty(b, T::kUpperLimit, &T::UpperLimit, &T::SetUpperLimit);
  AddProperty(b, T::kMode, &T::Mode, &T::SetMode);
  AddProperty(b, T::kMustEnter, &T::MustEnter, &T::SetMustEnter);
  AddProperty(b, T::kMustEnterColor, &T::MustEnterColor, &T::SetMustEnterColor);
  AddProperty(b, T::kValidateAtLostFocus, &T::ValidateAtLostFocus, &T::SetValidateAtLostFocus);
  AddProperty(b, T::kErrBase, &T::ErrBase, &T::SetErrBase);
  // The rows from here on have a getter and no setter. Reading one of the Val rows runs a
  // conversion, so it can set err_flag_ and raise an error.
  AddProperty(b, T::kErrFlag, &T::ErrFlag)
      .Hidden()
      .Property(u"ValSng", &T::ValSng)
      .Hidden()
      .Property(u"ValDbl", &T::ValDbl)
      .Hidden()
      .Property(u"ValLng", &T::ValLng)
      .Hidden()
      .Property(u"ValInt", &T::ValInt);
  AddTextValueMethods(b, &T::RestoreDefault);
  AddTextBoxEvents(b).PersistenceEvents(10);
  return b.Build();
}

}  // namespace

using N = NumInputBox;
const Prop<N, bool> N::kLimitCheck{u"LimitCheck", &N::limit_check_, false};
const Prop<N, double> N::kLowerLimit{u"LowerLimit", &N::lower_limit_, 0};
const Prop<N, double> N::kUpperLimit{u"UpperLimit", &N::upper_limit_, 0};
const Prop<N, int32_t> N::kMode{
    u"Mode", &N::mode_, kModePlusMinusDecimal, {.enumeration = u"InputMode"}};
const Prop<N, bool> N::kMustEnter{u"MustEnter", &N::must_enter_, false};
const Prop<N, Color> N::kMustEnterColor{u"MustEnterColor", &N::must_enter_color_,
                                        kFirstMustEnterColor};
const Prop<N, int32_t> N::kErrBase{u"ErrBase", &N::err_base_, kDefaultErrBase};
const Prop<N, bool> N::kErrFlag{
    u"ErrFlag", &N::err_flag_, false, {.flags = kPropReadOnly | kPropHidden | kPropRunTimeOnly}};

namespace {

// The saved properties below the box's appearance, in the order ReadProperties reads them
// (ErrBase is read last, after the loaded text is shown) ...
const SavedProps<NumInputBox>& ReadOrder() {
  static const SavedProps<NumInputBox> order{
      N::kMaxLength,  N::kDefaultValue,       N::kKeyName,
      N::kLimitCheck, N::kLowerLimit,         N::kMode,
      N::kMustEnter,  N::kMustEnterColor,     N::kSectionName,
      N::kUpperLimit, N::kValidateAtLostFocus};
  return order;
}

// ... and in the order WriteProperties writes them.
const SavedProps<NumInputBox>& WriteOrder() {
  // A saved property added here must be added to ReadOrder too, or it would be written and never
  // loaded.
  static const SavedProps<NumInputBox> order{
      N::kMaxLength,  N::kDefaultValue,        N::kKeyName,
      N::kLimitCheck, N::kLowerLimit,          N::kMode,
      N::kMustEnter,  N::kMustEnterColor,      N::kSectionName,
      N::kUpperLimit, N::kValidateAtLostFocus, N::kErrBase};
  return order;
}

// The control's own fields, for InitProperties.
const SavedProps<NumInputBox>& OwnFields() {
  static const SavedProps<NumInputBox> fields{N::kLimitCheck, N::kLowerLimit, N::kUpperLimit,
                                              N::kMode,       N::kMustEnter,  N::kMustEnterColor,
                                              N::kErrBase};
  return fields;
}

}  // namespace

NumInputBox::NumInputBox(ControlSite& host_site, bool right_aligned)
    : TextValueControl(host_site, u"txtInput", /*refresh_on_appearance=*/true),
      right_aligned_(right_aligned) {
  TextBox& b = box();
  b.Move(0, 0, kBoxDesignWidth, kBoxDesignHeight);
  b.SetIMEMode(kDesignIMEMode);
  if (right_aligned_) b.SetAlignment(1);
  // The control copies, cuts and pastes on the key-down of the clipboard keys itself.
  b.SetBuiltInClipboardKeys(false);
  // Kept as the colour to return to once a required field has text, so it must be taken while the
  // box still shows its ordinary background.
  normal_back_color_ = b.BackColor();

  // The colour is updated first, so that handlers of Change already find the background that fits
  // the new text.
  b.on_change = [this] {
    UpdateMustEnterColor();
    Change();
  };
  // The clipboard work is done before KeyDown is raised, so a handler that alters the key cannot
  // prevent it.
  b.on_key_down = [this](int16_t& key_code, int16_t& shift) {
    ClipboardKeys(key_code, shift);
    KeyDown(key_code, shift);
  };
  b.on_key_press = [this](int16_t& key_ascii) { FilterKeyPress(key_ascii); };
}

const ControlClass& NumInputBox::Class() {
  static const ControlClass c =
      ClassOf<NumInputBox>(u"NumInputBox", kDesignWidth, kDesignHeight, 30014);
  return c;
}

const ControlClass& NumInputBoxR::Class() {
  static const ControlClass c =
      ClassOf<NumInputBoxR>(u"NumInputBoxR", kDesignWidth, kDesignHeight, 30013);
  return c;
}

const MemberTable& NumInputBox::Table() {
  static const MemberTable table = BuildTable<NumInputBox>(u"NumInputBox");
  return table;
}

const MemberTable& NumInputBoxR::Table() {
  static const MemberTable table = BuildTable<NumInputBoxR>(u"NumInputBoxR");
  return table;
}

const MessageCatalog& NumInputBox::Catalog() { return kCatalog; }

// --- properties -----------------------------------------------------------------------

void NumInputBox::SetLowerLimit(double v) {
  // Each limit is checked against the other's current value, so the order of calls matters when a
  // range moves. From 0 and 0 to 10 and 20, UpperLimit must be set first, because 10 is refused
  // while the upper limit is still 0; for a range below the current one LowerLimit goes first.
  // Equal limits are allowed, and a NaN fails the comparison and is refused.
  if (v <= upper_limit_) {
    kLowerLimit.Set(*this, v);
  } else {
    RefuseProperty(site(), kCatalog, 3001, 2012);
  }
}

void NumInputBox::SetUpperLimit(double v) {
  if (v >= lower_limit_) {
    kUpperLimit.Set(*this, v);
  } else {
    RefuseProperty(site(), kCatalog, 3001, 2013);
  }
}

void NumInputBox::SetMode(int32_t v) {
  if (v < kModePlusMinusDecimal || v > kModeFree) {
    RefuseProperty(site(), kCatalog, 3000, 2011);
    return;
  }
  kMode.Set(*this, v);
}

// --- methods --------------------------------------------------------------------------

void NumInputBox::RestoreDefault() { SetValue(default_value_); }

void NumInputBox::UpdateMustEnterColor() {
  // Without MustEnter the background is left alone, and only the refresh takes place.
  if (must_enter_) {
    kBackColor.Set(*this, box().Text().empty() ? must_enter_color_ : normal_back_color_);
  }
  site().Refresh();
}

// --- lifecycle ------------------------------------------------------------------------

void NumInputBox::InitProperties() {
  OwnFields().Init(*this);
  InitTextValueFields();
  // A control just placed has not been loaded: required input restores the box's own
  // background of its design.
  normal_back_color_ = box().BackColor();
}

void NumInputBox::ReadProperties(const PropertyBag& bag) {
  ReadBoxAppearance(bag, kDesignIMEMode);
  kFont.NamedKey(*this, bag, [&] { SetFont(ReadSavedFont(bag, kFont.key(), site())); });
  ReadOrder().Read(*this, bag);
  // This must come after the saved background is read and before UpdateMustEnterColor, which may
  // paint the must-enter colour over it; taken later, that colour could be remembered as the
  // normal one.
  normal_back_color_ = box().BackColor();
  if (UserMode()) UpdateMustEnterColor();
  box().SetText(default_value_);
  site().Refresh();
  kErrBase.Read(*this, bag);
}

void NumInputBox::WriteProperties(PropertyBag& bag) {
  WriteBoxAppearance(bag, kDesignIMEMode);
  WriteOrder().Write(*this, bag);
}

void NumInputBox::Resize() { box().Move(0, 0, site().Width(), site().Height()); }

// --- key filter -----------------------------------------------------------------------

void NumInputBox::FilterKeyPress(int16_t& key_ascii) {
  if (mode_ == kModeFree) return;  // no filter and no KeyPress event at all
  const std::u16string& t = box().Text();
  const size_t p = static_cast<size_t>(std::max<int32_t>(0, box().SelStart()));
  // The characters on either side of the caret, or 0 at the ends of the text, which matches none
  // of the characters tested below.
  const char16_t left = p >= 1 && p <= t.size() ? t[p - 1] : 0;
  const char16_t right = p < t.size() ? t[p] : 0;
  const auto c = static_cast<char16_t>(key_ascii);
  const bool decimal = mode_ == kModePlusMinusDecimal || mode_ == kModePlusDecimal;
  const bool signed_mode = mode_ == kModePlusMinusDecimal || mode_ == kModePlusMinusInteger;

  bool accept = false;
  // Nothing may go in front of a leading minus: in "-5" with the caret at 0, a typed 1 would give
  // "1-5".
  if (t.starts_with(u"-") && p == 0) {
    accept = false;
  } else if (c == 8 || (c >= u'0' && c <= u'9')) {
    accept = true;
  } else if (c == u'-') {
    // At the start a minus is the number's sign and needs a signed mode. Further on it can only be
    // the sign of an exponent: it is accepted at the end of "1E", but refused after the E of
    // "1E-5", which has one already.
    accept = p == 0 ? signed_mode : (IsExponentLetter(left) && right != u'-');
  } else if (c == u'.') {
    // One point at most, and none inside an exponent: in "1E5" it is accepted after the 1 and
    // refused after the 5.
    accept = decimal && t.find(u'.') == std::u16string::npos &&
             !ContainsExponentLetter(std::u16string_view(t).substr(0, std::min(p, t.size())));
  } else if (IsExponentLetter(c)) {
    const std::u16string_view rest =
        p < t.size() ? std::u16string_view(t).substr(p) : std::u16string_view();
    // An exponent needs a digit-like character before it and may not take in the point. In "12.5"
    // an E is accepted at the end, but refused after the 2, where it would give "12E.5".
    accept = decimal && !ContainsExponentLetter(t) && p >= 1 && left != u'.' && left != u'-' &&
             rest.find(u'.') == std::u16string_view::npos;
  }
  // A refused key is set to 0 before the event, so KeyPress is raised for it as well, with 0 in
  // place of the character.
  if (!accept) key_ascii = 0;
  KeyPress(key_ascii);
}

void NumInputBox::ClipboardKeys(int16_t key_code, int16_t shift) {
  // Only the Ctrl bit is tested, so Ctrl+Shift+C copies too.
  if ((shift & kShiftCtrl) == 0) return;
  HostServices& services = site().services();
  switch (key_code) {
    case 67:  // C
      services.SetClipboardText(box().SelText());
      break;
    case 88:  // X
      // The selection must be copied before the next line empties it.
      services.SetClipboardText(box().SelText());
      box().SetSelText(u"");
      break;
    case 86:  // V
      // Pasted text does not pass FilterKeyPress, so the box can hold any characters by the time
      // ValidateInput or a Val function reads it.
      box().SetSelText(services.ClipboardText());
      break;
    default:
      break;
  }
}

// --- validation -----------------------------------------------------------------------

bool NumInputBox::ValidateInput() {
  if (mode_ == kModeFree) return true;
  // The typed text is read in place, and copied only where it must be completed first. A
  // message box may run code that changes the box: what is put back is taken before it shows.
  const std::u16string& typed = box().Text();
  // Declared before the view s, which may point into it; it must not be changed once s refers to
  // it.
  std::u16string completed;
  std::u16string_view s = typed;
  const bool present = !typed.empty();
  // An empty box is checked as 0. With limits 1 to 10 it therefore fails, yet it is left empty at
  // the end, not filled with "0".
  if (!present) {
    completed = u"0";
    s = completed;
  } else {
    const size_t n = typed.size();
    // An exponent left unfinished gets a zero: "1E" is read as "1E0" and "1E-" as "1E-0".
    if (IsExponentLetter(typed[n - 1]) ||
        (n >= 2 && typed[n - 1] == u'-' && IsExponentLetter(typed[n - 2]))) {
      completed.reserve(n + 1);
      completed = typed;
      completed.push_back(u'0');
      s = completed;
    }
  }
  // Read and laid out in one pass: the typed digits are the canonical ones for nearly every text.
  char formatted[kNumberTextChars];
  size_t formatted_length = 0;
  const auto parsed =
      ParseNumberAndFormat(s, site().ambient().LocaleID(), formatted, formatted_length);
  if (parsed.status != ParseStatus::kOk) {
    err_flag_ = true;
    // This copies the completed text, so "abcE" comes back into the box as "abcE0".
    std::u16string shown(s);
    const auto text = [&](int32_t id) { return std::u16string(kCatalog.Get(id, site())); };
    const std::u16string message = text(2001) + kCR + text(2002) + kCR + text(2003) + kCR +
                                   text(2004) +
                                   u" -1.79769313486232E308 ～ -4.94065645841247E-324" + kCR +
                                   text(2005) + u"  4.94065645841247E-324 ～  1.79769313486232E308";
    ShowErrorBox(site(), kCatalog, message);
    box().SetText(std::move(shown));
    return false;
  }
  const double d = parsed.value;
  std::u16string t = CanonicalText(formatted, formatted_length);
  bool result = true;
  const auto text = [&](int32_t id) { return std::u16string(kCatalog.Get(id, site())); };
  // Both ends belong to the range: with 0 and 100, 100 passes and 100.5 does not. Equal limits
  // mean no range, so LimitCheck has no effect while both are at their first value of 0. A failed
  // check replaces the canonical text in t with the text that was read, copied before the message
  // box shows because s may point into the box's own text.
  if (limit_check_) {
    if (lower_limit_ > upper_limit_) {
      t.assign(s);
      result = false;
      ShowErrorBox(site(), kCatalog, text(2006));
    } else if (lower_limit_ != upper_limit_ && (d < lower_limit_ || d > upper_limit_)) {
      t.assign(s);
      result = false;
      ShowErrorBox(site(), kCatalog,
                   text(2007) + kCR + FormatNumber(lower_limit_) + u"≦ Input ≦" +
                       FormatNumber(upper_limit_));
    }
  }
  // A MaxLength of 0 sets no bound. The canonical text is measured, not the typed one: with a
  // MaxLength of 2, ".5" fails because it becomes "0.5". Testing result first keeps a second
  // message box from following a failed limit check.
  if (result && box().MaxLength() > 0 && static_cast<int32_t>(t.size()) > box().MaxLength()) {
    t.assign(s);
    result = false;
    ShowErrorBox(site(), kCatalog, text(2008) + kCR + text(2009) + kCR + text(2010));
  }
  if (!present) t.clear();
  box().SetText(std::move(t));
  return result;
}

// --- typed conversions ----------------------------------------------------------------

const std::u16string& NumInputBox::ErrorSource() const {
  static const std::u16string source = u"Dremal.NumInputBox";
  static const std::u16string source_r = u"Dremal.NumInputBoxR";
  return right_aligned_ ? source_r : source;
}

void NumInputBox::RaiseConversionError(int32_t offset, int32_t message_id) {
  err_flag_ = true;
  // Summed in 64 bits so that the range test sees the true value: the default base plus 3010 gives
  // -2147218494, while a base near the top of the 32-bit range leaves it and raises the overflow
  // error instead.
  const int64_t number = static_cast<int64_t>(err_base_) + offset;
  if (number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    throw Error::Standard(kErrOverflow, ErrorSource());
  }
  // Without a message of its own, the error takes the standard description of offset, which is
  // then the number of the original error.
  const std::u16string description = message_id != 0
                                         ? std::u16string(kCatalog.Get(message_id, site()))
                                         : StandardDescription(offset);
  throw Error(static_cast<int32_t>(number), ErrorSource(), description);
}

// Keeps the original number as the offset: error 13 with the default base becomes -2147221491.
void NumInputBox::RaisePlatformError(const Error& e) { RaiseConversionError(e.number(), 0); }

float NumInputBox::ValSng() {
  const std::u16string& t = box().Text();
  if (t.empty()) return val_sng_ = 0;
  try {
    val_sng_ = Variant::Text(t).ToSingle();
  } catch (const Error& e) {
    // RaiseConversionError does not return, so an overflow never reaches the line below. When a
    // conversion throws, val_sng_ keeps its earlier result; the other three conversions work the
    // same way.
    if (e.number() == kErrOverflow) RaiseConversionError(3010, 2014);
    RaisePlatformError(e);
  }
  return val_sng_;
}

double NumInputBox::ValDbl() {
  const std::u16string& t = box().Text();
  if (t.empty()) return val_dbl_ = 0;
  try {
    val_dbl_ = Variant::Text(t).ToDouble();
  } catch (const Error& e) {
    if (e.number() == kErrOverflow) RaiseConversionError(3011, 2015);
    RaisePlatformError(e);
  }
  return val_dbl_;
}

int16_t NumInputBox::ValInt() {
  const std::u16string& t = box().Text();
  if (t.empty()) return val_int_ = 0;
  try {
    // The text passes through single precision first, so either step can overflow, and both end in
    // 3012: 40000 fits a single but not 16 bits.
    val_int_ = Variant::Single(Variant::Text(t).ToSingle()).ToInt16();
  } catch (const Error& e) {
    if (e.number() == kErrOverflow) RaiseConversionError(3012, 2016);
    RaisePlatformError(e);
  }
  return val_int_;
}

int32_t NumInputBox::ValLng() {
  const std::u16string& t = box().Text();
  if (t.empty()) return val_lng_ = 0;
  try {
    // Converted straight from the text, without ValInt's step through a single, which could not
    // hold a number such as 16777217 exactly.
    val_lng_ = Variant::Text(t).ToInt32();
  } catch (const Error& e) {
    if (e.number() == kErrOverflow) RaiseConversionError(3013, 2017);
    RaisePlatformError(e);
  }
  return val_lng_;
}

}  // namespace dremal
