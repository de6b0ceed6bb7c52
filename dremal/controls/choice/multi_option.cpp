/*
 * Puts a row-and-column group of option buttons inside one frame and exposes the pair as a single
 * control with saved properties. The property descriptors near the top route each get, set, load
 * and save to the frame, the button array or fields_; the public setters add checks, then run
 * Layout or Refresh. Layout turns fields_ into buttons, working outward from button 0, which is
 * created with the control and must stay. The selection lives in the buttons themselves, with
 * recorded_index_ as the fallback when none is selected. Loading fills every field first and lays
 * out once afterwards, because the layout needs them together.
 */
#include "dremal/controls/choice/multi_option.h"

#include <cmath>
#include <functional>

#include "dremal/controls/common/delimited_split.h"

namespace dremal {

namespace {

constexpr CatalogEntry kTexts[] = {
    {4001, u"1以上の数値を入力して下さい", u"Enter not less than 1."},
    {4002, u"0以上の値を入力して下さい", u"Enter not less than 0."},
    {4003, u"(オプションの数-1) 以下の値を入力して下さい",
     u"Enter below (number of optionbuttons - 1)."},
};
constexpr MessageCatalog kCatalog(kTexts);
// These ids have to match the entries of kTexts, since the refusing setters look their message up
// by id.
constexpr int32_t kMsgNotBelowOne = 4001;
constexpr int32_t kMsgNotBelowZero = 4002;
constexpr int32_t kMsgBelowOptionNum = 4003;

constexpr int32_t kToolboxPicture = 30008;
// The control's design surface, frameContainer's and button 0's place in it.
constexpr float kDesignWidth = 6195, kDesignHeight = 1215;
constexpr float kFrameDesignWidth = 5775, kFrameDesignHeight = 855;
constexpr float kOptionDesignLeft = 120, kOptionDesignTop = 240;
// Button 0 has this size only until the first Layout, which gives it OptionWidth by OptionHeight,
// 1300 by 250 at first.
constexpr float kOptionDesignWidth = 1335, kOptionDesignHeight = 255;

// Saved defaults of the widgets (their design) and of the surface.
struct WidgetDefaults {
  int16_t back_style = 1;  // opaque
  Color back_color = kColorButtonFace;
  int16_t border_style = 1;  // FixedSingle
  Color caption_color = kColorButtonText;
  bool enabled = true;
  Color option_back_color = kColorButtonFace;
  Color option_fore_color = kColorButtonText;
  // Equal to kOptionDesignLeft, as option_top is to kOptionDesignTop, so a button 0 that was never
  // moved sits at its saved default.
  int32_t option_left = 120;
  int32_t option_top = 240;
};
constexpr WidgetDefaults kWidgets;
// Supplies both the defaults of the descriptors below and the values InitProperties assigns, so
// the two cannot drift apart. It must stay above the descriptors: objects in one source file are
// initialised in order of definition, and they read it while being built.
const MultiOptionFields kFirst;

int32_t RoundedTwips(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

using M = MultiOption;
using F = MultiOptionFields;
// A descriptor names where its value lives: the frame, the button array, a member of fields_, or
// accessors of its own. Setting through one does not run the option layout; the setters further
// down do that.
const Prop<M, Color> M::kBackColor{u"BackColor", &M::frame, &Frame::BackColor, &Frame::SetBackColor,
                                   kWidgets.back_color};
const Prop<M, int16_t> M::kBorderStyle{
    u"BorderStyle",        &M::frame,
    &Frame::BorderStyle,   &Frame::SetBorderStyle,
    kWidgets.border_style, {.enumeration = u"MultiOptionBorder"}};
const Prop<M, std::u16string> M::kCaption{u"Caption", &M::frame, &Frame::Caption,
                                          &Frame::SetCaption, u""};
const Prop<M, Color> M::kCaptionColor{u"CaptionColor", &M::frame, &Frame::ForeColor,
                                      &Frame::SetForeColor, kWidgets.caption_color};
const Prop<M, FontPtr> M::kCaptionFont{u"CaptionFont", &M::frame, &Frame::Font, &Frame::SetFont,
                                       nullptr};
const Prop<M, bool> M::kEnabled{u"Enabled", &M::frame, &Frame::Enabled, &Frame::SetEnabled,
                                kWidgets.enabled};
const Prop<M, int16_t> M::kDefaultValue{u"DefaultValue",
                                        &M::fields_,
                                        &F::default_value,
                                        kFirst.default_value,
                                        {.flags = kPropDesignTimeOnly}};
const Prop<M, int32_t> M::kHoriSpace{u"HoriSpace", &M::fields_, &F::hori_space, kFirst.hori_space};
const Prop<M, Color> M::kOptionBackColor{u"OptionBackColor", &M::options, &OptionButton::BackColor,
                                         &OptionButton::SetBackColor, kWidgets.option_back_color};
const Prop<M, std::u16string> M::kOptionCaptions{u"OptionCaptions", &M::fields_,
                                                 &F::option_captions, kFirst.option_captions};
const Prop<M, FontPtr> M::kOptionFont{u"OptionFont", &M::options, &OptionButton::Font,
                                      &OptionButton::SetFont, nullptr};
const Prop<M, Color> M::kOptionForeColor{u"OptionForeColor", &M::options, &OptionButton::ForeColor,
                                         &OptionButton::SetForeColor, kWidgets.option_fore_color};
const Prop<M, int32_t> M::kOptionHeight{u"OptionHeight", &M::fields_, &F::option_height,
                                        kFirst.option_height};
// Button 0's place, saved rounded to whole twips.
const Prop<M, int32_t> M::kOptionLeft{
    u"OptionLeft", kOwnAccessors, &M::OptionLeft,
    [](M& m, int32_t v) { m.options_->Item(0).SetLeft(static_cast<float>(v)); },
    kWidgets.option_left};
const Prop<M, int16_t> M::kOptionNum{u"OptionNum", &M::fields_, &F::option_num, kFirst.option_num};
const Prop<M, int16_t> M::kOptionNumPerLine{u"OptionNumPerLine", &M::fields_,
                                            &F::option_num_per_line, kFirst.option_num_per_line};
// Moves button 0 alone. The other buttons are placed relative to it by the next Layout, which
// SetOptionTop and ReadProperties both run.
const Prop<M, int32_t> M::kOptionTop{
    u"OptionTop", kOwnAccessors, &M::OptionTop,
    [](M& m, int32_t v) { m.options_->Item(0).SetTop(static_cast<float>(v)); },
    kWidgets.option_top};
const Prop<M, int32_t> M::kOptionWidth{u"OptionWidth", &M::fields_, &F::option_width,
                                       kFirst.option_width};
// Never saved; the index last recorded stands for it (Value also looks at the buttons).
const Prop<M, int16_t> M::kValue{u"Value",
                                 kOwnAccessors,
                                 &M::recorded_index_,
                                 &M::SelectValue,
                                 0,
                                 {.flags = kPropHidden | kPropRunTimeOnly}};
const Prop<M, int32_t> M::kVartSpace{u"VartSpace", &M::fields_, &F::vart_space, kFirst.vart_space};
const Prop<M, int16_t> M::kBackStyle{u"BackStyle", &M::back_style_, kWidgets.back_style};

namespace {

// The saved properties, in the order ReadProperties reads them (BackStyle first, for the
// surface) ...
const SavedProps<MultiOption>& ReadOrder() {
  // Value is left out because it is never saved. Enabled reaches only the frame here;
  // ReadProperties passes it on to the buttons once they exist.
  static const SavedProps<MultiOption> order{
      M::kBackColor,    M::kBorderStyle,      M::kCaption,         M::kEnabled,
      M::kCaptionColor, M::kCaptionFont,      M::kOptionBackColor, M::kOptionForeColor,
      M::kOptionLeft,   M::kOptionTop,        M::kOptionFont,      M::kDefaultValue,
      M::kHoriSpace,    M::kKeyName,          M::kOptionCaptions,  M::kOptionHeight,
      M::kOptionNum,    M::kOptionNumPerLine, M::kOptionWidth,     M::kSectionName,
      M::kVartSpace};
  return order;
}

// ... and in the order WriteProperties writes them.
const SavedProps<MultiOption>& WriteOrder() {
  // BackStyle belongs to this list but not to ReadOrder, where ReadProperties handles it
  // separately. Any other property added to one list has to go into the other as well, or it is
  // saved and not loaded, or the reverse.
  static const SavedProps<MultiOption> order{
      M::kBackStyle,       M::kBackColor,   M::kBorderStyle,      M::kCaption,
      M::kCaptionColor,    M::kCaptionFont, M::kEnabled,          M::kOptionBackColor,
      M::kOptionForeColor, M::kOptionFont,  M::kOptionLeft,       M::kOptionTop,
      M::kDefaultValue,    M::kHoriSpace,   M::kKeyName,          M::kOptionCaptions,
      M::kOptionHeight,    M::kOptionNum,   M::kOptionNumPerLine, M::kOptionWidth,
      M::kSectionName,     M::kVartSpace};
  return order;
}

}  // namespace

// The frame is created before the array because it is handed over as the buttons' container. The
// array starts with one button, index 0, on which OptionLeft, OptionTop, FirstWidget and Layout
// rely without checking. No layout runs here; it comes with ReadProperties, Show or the first
// setter that needs it.
MultiOption::MultiOption(ControlSite& host_site)
    : ValueControl(host_site),
      StandardEvents(static_cast<EventSink&>(*this)),
      frame_(host_site.widgets().CreateFrame(u"frameContainer")) {
  frame_->Move(0, 0, kFrameDesignWidth, kFrameDesignHeight);
  options_ = host_site.widgets().CreateOptionButtonArray(u"optChildOption", 1, frame_.get());
  options_->Item(0).Move(kOptionDesignLeft, kOptionDesignTop, kOptionDesignWidth,
                         kOptionDesignHeight);
  surface.on_mouse_down = RaiseMouse(MouseDown);
  surface.on_mouse_move = RaiseMouse(MouseMove);
  surface.on_mouse_up = RaiseMouse(MouseUp);
}

const ControlClass& MultiOption::Class() {
  static const ControlClass c =
      ClassOf<MultiOption>(u"MultiOption", kDesignWidth, kDesignHeight, kToolboxPicture);
  return c;
}

const MemberTable& MultiOption::Table() {
  using T = MultiOption;
  // Built once, on the first call, and shared by all instances.
  static const MemberTable table = [] {
    MemberTableBuilder<T> b(u"MultiOption");
    AddProperty(b, T::kBackColor, &T::BackColor, &T::SetBackColor);
    AddProperty(b, T::kBorderStyle, &T::BorderStyle, &T::SetBorderStyle);
    AddProperty(b, T::kCaption, &T::Caption, &T::SetCaption);
    AddProperty(b, T::kCaptionColor, &T::CaptionColor, &T::SetCaptionColor);
    AddProperty(b, T::kCaptionFont, &T::CaptionFont, &T::SetCaptionFont);
    AddProperty(b, T::kDefaultValue, &T::DefaultValue, &T::SetDefaultValue);
    AddProperty(b, T::kEnabled, &T::Enabled, &T::SetEnabled);
    AddProperty(b, T::kHoriSpace, &T::HoriSpace, &T::SetHoriSpace);
    AddProperty(b, T::kKeyName, &T::KeyName, &T::SetKeyName);
    AddProperty(b, T::kOptionBackColor, &T::OptionBackColor, &T::SetOptionBackColor);
    AddProperty(b, T::kOptionCaptions, &T::OptionCaptions, &T::SetOptionCaptions);
    AddProperty(b, T::kOptionFont, &T::OptionFont, &T::SetOptionFont);
    AddProperty(b, T::kOptionForeColor, &T::OptionForeColor, &T::SetOptionForeColor);
    AddProperty(b, T::kOptionHeight, &T::OptionHeight, &T::SetOptionHeight);
    AddProperty(b, T::kOptionLeft, &T::OptionLeft, &T::SetOptionLeft);
    AddProperty(b, T::kOptionNum, &T::OptionNum, &T::SetOptionNum);
    AddProperty(b, T::kOptionNumPerLine, &T::OptionNumPerLine, &T::SetOptionNumPerLine);
    AddProperty(b, T::kOptionTop, &T::OptionTop, &T::SetOptionTop);
    AddProperty(b, T::kOptionWidth, &T::OptionWidth, &T::SetOptionWidth);
    AddProperty(b, T::kSectionName, &T::SectionName, &T::SetSectionName);
    AddProperty(b, T::kValue, &T::Value, &T::SetValue);
    AddProperty(b, T::kVartSpace, &T::VartSpace, &T::SetVartSpace)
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

const MessageCatalog& MultiOption::Catalog() { return kCatalog; }

// The buttons form an array, so their name without an index, or with an index that has no button,
// finds nothing. The Has test comes first because Item is only for existing buttons.
Widget* MultiOption::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  if (EqualsIgnoreCase(name, u"optChildOption")) {
    if (!index || !options_->Has(*index)) return nullptr;
    return &options_->Item(*index);
  }
  return MatchWidget(name, index, {frame_.get()});
}

// Counting from 0 to Count - 1 is enough because Layout keeps the indices without gaps: it loads
// the next ones upward and unloads everything from OptionNum on.
void MultiOption::ForEachButton(const std::function<void(OptionButton&)>& fn) {
  for (int32_t i = 0; i < options_->Count(); ++i) fn(options_->Item(static_cast<int16_t>(i)));
}

// --- the frame ------------------------------------------------------------------------

void MultiOption::SetBackColor(Color c) {
  kBackColor.Set(*this, c);
  Refresh();
}

void MultiOption::SetBorderStyle(int32_t v) {
  // The range is checked before the cast: 65537 would otherwise narrow to 1, which the frame
  // accepts as a border style.
  kBorderStyle.Named(*this, [&] { RequireInt16(v); });
  kBorderStyle.Set(*this, static_cast<int16_t>(v));
  Refresh();
}

void MultiOption::SetCaption(TextArg v) { kCaption.Set(*this, std::move(v)); }

void MultiOption::SetCaptionColor(Color c) {
  kCaptionColor.Set(*this, c);
  Refresh();
}

void MultiOption::SetCaptionFont(FontPtr f) {
  // The check has to precede the set, which moves f away; a refused font leaves the frame as it
  // was.
  kCaptionFont.Named(*this, [&] { RequireFont(f); });
  kCaptionFont.Set(*this, std::move(f));
  Refresh();
}

void MultiOption::SetEnabled(bool v) {
  kEnabled.Set(*this, v);
  // Each button carries its own enabled state, which MoveSelection tests before it moves to a
  // button.
  ForEachButton([v](OptionButton& b) { b.SetEnabled(v); });
}

// --- the buttons ----------------------------------------------------------------------

void MultiOption::SetOptionBackColor(Color c) {
  kOptionBackColor.Set(*this, c);
  Refresh();
}

void MultiOption::SetOptionForeColor(Color c) {
  kOptionForeColor.Set(*this, c);
  Refresh();
}

void MultiOption::SetOptionFont(FontPtr f) {
  kOptionFont.Named(*this, [&] { RequireFont(f); });
  kOptionFont.Set(*this, std::move(f));
  Refresh();
}

int32_t MultiOption::OptionLeft() const { return RoundedTwips(options_->Item(0).Left()); }
int32_t MultiOption::OptionTop() const { return RoundedTwips(options_->Item(0).Top()); }

// Moving button 0 shifts the whole group, as Layout derives the other places from it. Like every
// layout, this also selects DefaultValue again, replacing a selection the user has made.
void MultiOption::SetOptionLeft(int32_t v) {
  kOptionLeft.Set(*this, v);
  Layout();
}

void MultiOption::SetOptionTop(int32_t v) {
  kOptionTop.Set(*this, v);
  Layout();
}

// --- counts and spacings --------------------------------------------------------------

template <class T>
void MultiOption::SetLaidOut(const Prop<MultiOption, T>& p, T v, bool notify_first) {
  // Set keeps the value and notifies at once, so a listener sees the new value with the buttons
  // still in their old arrangement. The other path notifies last, when the buttons already match,
  // and not at all if the layout throws.
  if (notify_first) {
    p.Set(*this, std::move(v));
    Layout();
    return;
  }
  p.Store(*this, std::move(v));
  Layout();
  p.Notify(*this);
}

// HoriSpace notifies after the layout, while the three sizes and spacings below notify before it.
void MultiOption::SetHoriSpace(int32_t v) { SetLaidOut(kHoriSpace, v, false); }
void MultiOption::SetOptionHeight(int32_t v) { SetLaidOut(kOptionHeight, v, true); }
void MultiOption::SetOptionWidth(int32_t v) { SetLaidOut(kOptionWidth, v, true); }
void MultiOption::SetVartSpace(int32_t v) { SetLaidOut(kVartSpace, v, true); }

void MultiOption::SetOptionCaptions(TextArg v) {
  // A text the split refuses is refused here, before it is kept: kept, it would make every
  // later layout, and the loading of a form saved with it, fail.
  if (v.text().size() > kMaxDelimitedText) throw Error::Standard(kErrOverflow);
  // A text of exactly the limit passes. The size is tested above while v still owns its text,
  // since this call moves it out.
  SetLaidOut(kOptionCaptions, std::move(v).text(), true);
}

// Returns true when v was refused and the box has been shown, so callers simply return.
bool MultiOption::RefuseBelowOne(int16_t v) {
  if (v >= 1) return false;
  ShowErrorBox(site(), kCatalog, kCatalog.Get(kMsgNotBelowOne, site()));
  return true;
}

void MultiOption::SetOptionNum(int16_t v) {
  // A count of 0 would make Layout unload button 0, which the rest of the control depends on.
  if (RefuseBelowOne(v)) return;
  // DefaultValue is not adjusted to a smaller count. With DefaultValue 3, going from 5 buttons to
  // 2 leaves none selected, and Value returns 3.
  SetLaidOut(kOptionNum, v, false);
}

void MultiOption::SetOptionNumPerLine(int16_t v) {
  // The first value, 0, makes Layout put all buttons in one row; it can come from a saved form but
  // not through this setter.
  if (RefuseBelowOne(v)) return;
  SetLaidOut(kOptionNumPerLine, v, false);
}

// --- value ----------------------------------------------------------------------------

void MultiOption::SetDefaultValue(int16_t v) {
  RequireDesignTime();
  if (v < 0) {
    ShowErrorBox(site(), kCatalog, kCatalog.Get(kMsgNotBelowZero, site()));
    return;
  }
  // With OptionNum 3 the accepted values are 0 to 2. The comparison is done in int, so the
  // subtraction cannot overflow.
  if (v > fields_.option_num - 1) {
    ShowErrorBox(site(), kCatalog, kCatalog.Get(kMsgBelowOptionNum, site()));
    return;
  }
  kDefaultValue.Set(*this, v);
  // Selects the new default right away, so the design view shows it; the checks above keep v
  // within OptionNum.
  SetValue(v);
}

// Not const, because it brings recorded_index_ up to date. A click by the user raises nothing and
// is noticed only here: if the user picks button 1, Value returns and records 1, and after Cls it
// still returns 1.
int16_t MultiOption::Value() {
  for (int32_t i = 0; i < options_->Count(); ++i) {
    if (options_->Item(i).Value()) {
      recorded_index_ = static_cast<int16_t>(i);
      break;
    }
  }
  return recorded_index_;
}

void MultiOption::SetValue(int16_t v) { kValue.Set(*this, v); }

void MultiOption::SelectValue(int16_t v) {
  recorded_index_ = v;
  options_->Item(v).SetValue(true);
}

void MultiOption::SelectOrClear(int16_t index) {
  // Unlike SelectValue, an index without a button is no error here, which RestoreDefault needs for
  // a DefaultValue beyond the buttons.
  if (options_->Has(index)) {
    options_->Item(index).SetValue(true);
  } else {
    Cls();
  }
}

void MultiOption::Cls() {
  // recorded_index_ is left alone, so Value goes on returning the last index recorded.
  ForEachButton([](OptionButton& b) { b.SetValue(false); });
}

// Goes through Value rather than recorded_index_, so a selection just made by the user is the one
// stored.
void MultiOption::Store() { stored_value_ = Variant::Int16(Value()); }

void MultiOption::Restore() {
  if (stored_value_ == Variant::Text(u"")) return;
  // The stored index may have lost its button: storing 4 with five buttons, then setting OptionNum
  // to 3, makes this raise Error 340.
  SetValue(stored_value_.ToInt16());
}

void MultiOption::RestoreDefault() {
  // Recorded before selecting, so Value returns DefaultValue even when it has no button. Setting
  // through kValue would raise Error 340 in that case, hence the separate Notify at the end.
  recorded_index_ = fields_.default_value;
  SelectOrClear(fields_.default_value);
  kValue.Notify(*this);
}

void MultiOption::MoveSelection(int16_t from, int16_t key_code) {
  int32_t step = 0;
  if (key_code == kKeyRight || key_code == kKeyDown) step = 1;
  if (key_code == kKeyLeft || key_code == kKeyUp) step = -1;
  const int32_t count = options_->Count();
  // Other keys do nothing, and a lone button has no neighbour to go to.
  if (step == 0 || count < 2) return;
  // Around the group, as the platform's option groups go.
  OptionButton& to = options_->Item(static_cast<int16_t>((from + step + count) % count));
  // A disabled or hidden neighbour stops the move; it is not skipped in favour of the one after
  // it.
  if (!to.Enabled() || !to.Visible()) return;
  to.SetFocus();
  to.SetValue(true);
}

// --- layout ---------------------------------------------------------------------------

void MultiOption::Layout() { Layout(DelimitedSplit(fields_.option_captions)); }

// Needs at least one caption, as captions[0] is read unchecked, and an option_num of 1 or more.
// Taken by value because the list is padded below.
void MultiOption::Layout(std::vector<std::u16string> captions) {
  const MultiOptionFields& f = fields_;
  OptionButton& first = options_->Item(0);
  first.SetCaption(captions[0]);

  const int32_t wanted = f.option_num;
  const int32_t had = options_->Count();
  for (int32_t i = had; i < wanted; ++i) options_->Load(static_cast<int16_t>(i));
  // Starts at wanted, which is at least 1, so button 0 is never unloaded.
  for (int32_t i = wanted; i < had; ++i) options_->Unload(static_cast<int16_t>(i));
  // Pads with empty captions so the index used below stays in range: 2 captions for 5 buttons grow
  // to 6 entries, and buttons 2 to 4 show no text. Surplus captions are ignored.
  if (captions.size() <= static_cast<size_t>(wanted)) captions.resize(wanted + 1);

  // Positions are summed in double and rounded to float once, when they are assigned.
  const double width = f.option_width, height = f.option_height;
  first.SetHeight(static_cast<float>(height));
  first.SetWidth(static_cast<float>(width));
  const int32_t count = options_->Count();
  for (int32_t i = 1; i < count; ++i) {
    OptionButton& b = options_->Item(static_cast<int16_t>(i));
    const OptionButton& prev = options_->Item(static_cast<int16_t>(i - 1));
    b.SetHeight(static_cast<float>(height));
    b.SetWidth(static_cast<float>(width));
    // The first test also keeps the remainder from dividing by zero. With 2 per line and 5
    // buttons, 2 and 4 start new rows, giving 0-1, 2-3 and 4.
    if (f.option_num_per_line < 1 || i % f.option_num_per_line != 0) {
      // With Left 120, width 1300 and no HoriSpace, button 1 lands at 1420. The previous button
      // must already be placed, so the loop has to run upward.
      b.SetLeft(static_cast<float>(double(prev.Left()) + width + f.hori_space));
      b.SetTop(prev.Top());
    } else {
      b.SetLeft(first.Left());
      b.SetTop(first.Top());
      // Rows lie two button heights plus VartSpace apart: from Top 240 with height 250 and
      // VartSpace 0, the next row is at 740. A VartSpace of -250 would make the rows touch.
      b.SetTop(static_cast<float>(double(prev.Top()) + prev.Height() + height + f.vart_space));
    }
    b.SetCaption(captions[static_cast<size_t>(i)]);
    b.SetVisible(true);
  }
  for (int32_t i = 0; i < count; ++i) {
    const auto index = static_cast<int16_t>(i);
    // Each handler holds its own copy of the index, so it knows which button the key came from. It
    // acts only when no modifier key is down.
    options_->Item(index).on_key_down = [this, index](int16_t& key_code, int16_t& shift) {
      if (shift == 0) MoveSelection(index, key_code);
    };
  }
  // A DefaultValue with no button (a saved form can hold one) selects none; the index is
  // recorded, so Value reads it.
  if (options_->Has(f.default_value)) {
    options_->Item(f.default_value).SetValue(true);
  } else {
    recorded_index_ = f.default_value;
    Cls();
  }
  Refresh();
}

// --- lifecycle ------------------------------------------------------------------------

void MultiOption::InitProperties() {
  // Resets the fields only; the frame and button 0 keep what the constructor gave them, and no
  // layout runs.
  fields_ = kFirst;
  key_name_.clear();
  section_name_.clear();
}

void MultiOption::ReadProperties(const PropertyBag& bag) {
  // Read apart from the rest because the value must also be handed to the surface, which the
  // descriptor does not do.
  kBackStyle.Read(*this, bag);
  site().SetBackStyle(back_style_);
  ReadOrder().Read(*this, bag);
  // Below 1 would ask to remove button 0, which lives as long as the control: read as 1.
  fields_.option_num = std::max<int16_t>(1, fields_.option_num);
  // The split is the layout's one step that can refuse what was read (Error 6).
  std::vector<std::u16string> captions;
  kOptionCaptions.NamedKey(*this, bag, [&] { captions = DelimitedSplit(fields_.option_captions); });
  Layout(std::move(captions));
  // Has to follow the layout, which may just have created buttons; the Enabled read above went
  // only to the frame.
  ForEachButton([on = frame_->Enabled()](OptionButton& b) { b.SetEnabled(on); });
  // Layout has already selected DefaultValue, but it records the index only when the button is
  // missing. This records it in either case and notifies Value.
  RestoreDefault();
}

void MultiOption::WriteProperties(PropertyBag& bag) { WriteOrder().Write(*this, bag); }

void MultiOption::Resize() {
  // The frame always fills the surface; the buttons keep their places and sizes.
  frame_->SetWidth(site().Width());
  frame_->SetHeight(site().Height());
}

}  // namespace dremal
