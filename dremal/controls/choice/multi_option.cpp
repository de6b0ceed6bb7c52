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
constexpr int32_t kMsgNotBelowOne = 4001;
constexpr int32_t kMsgNotBelowZero = 4002;
constexpr int32_t kMsgBelowOptionNum = 4003;

constexpr int32_t kToolboxPicture = 30008;
// The control's design surface, frameContainer's and button 0's place in it.
constexpr float kDesignWidth = 6195, kDesignHeight = 1215;
constexpr float kFrameDesignWidth = 5775, kFrameDesignHeight = 855;
constexpr float kOptionDesignLeft = 120, kOptionDesignTop = 240;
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
  int32_t option_left = 120;
  int32_t option_top = 240;
};
constexpr WidgetDefaults kWidgets;
const MultiOptionFields kFirst;

int32_t RoundedTwips(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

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
  static const MemberTable table =
      MemberTableBuilder<T>(u"MultiOption")
          .Property(u"BackColor", &T::BackColor, &T::SetBackColor)
          .Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle)
          .AsEnum(u"MultiOptionBorder")
          .Property(u"Caption", &T::Caption, &T::SetCaption)
          .Property(u"CaptionColor", &T::CaptionColor, &T::SetCaptionColor)
          .Property(u"CaptionFont", &T::CaptionFont, &T::SetCaptionFont)
          .Property(u"DefaultValue", &T::DefaultValue, &T::SetDefaultValue)
          .Property(u"Enabled", &T::Enabled, &T::SetEnabled)
          .Property(u"HoriSpace", &T::HoriSpace, &T::SetHoriSpace)
          .Property(u"KeyName", &T::KeyName, &T::SetKeyName)
          .Property(u"OptionBackColor", &T::OptionBackColor, &T::SetOptionBackColor)
          .Property(u"OptionCaptions", &T::OptionCaptions, &T::SetOptionCaptions)
          .Property(u"OptionFont", &T::OptionFont, &T::SetOptionFont)
          .Property(u"OptionForeColor", &T::OptionForeColor, &T::SetOptionForeColor)
          .Property(u"OptionHeight", &T::OptionHeight, &T::SetOptionHeight)
          .Property(u"OptionLeft", &T::OptionLeft, &T::SetOptionLeft)
          .Property(u"OptionNum", &T::OptionNum, &T::SetOptionNum)
          .Property(u"OptionNumPerLine", &T::OptionNumPerLine, &T::SetOptionNumPerLine)
          .Property(u"OptionTop", &T::OptionTop, &T::SetOptionTop)
          .Property(u"OptionWidth", &T::OptionWidth, &T::SetOptionWidth)
          .Property(u"SectionName", &T::SectionName, &T::SetSectionName)
          .Property(u"Value", &T::Value, &T::SetValue)
          .Hidden()
          .Property(u"VartSpace", &T::VartSpace, &T::SetVartSpace)
          .Method(u"Cls", &T::Cls)
          .Method(u"Refresh", &T::Refresh)
          .Method(u"Store", &T::Store)
          .Method(u"Restore", &T::Restore)
          .Method(u"RestoreDefault", &T::RestoreDefault)
          .Events<StandardEvents>()
          .PersistenceEvents(10)
          .Build();
  return table;
}

const MessageCatalog& MultiOption::Catalog() { return kCatalog; }

Widget* MultiOption::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  if (EqualsIgnoreCase(name, u"optChildOption")) {
    if (!index || !options_->Has(*index)) return nullptr;
    return &options_->Item(*index);
  }
  return MatchWidget(name, index, {frame_.get()});
}

void MultiOption::ForEachButton(const std::function<void(OptionButton&)>& fn) {
  for (int32_t i = 0; i < options_->Count(); ++i) fn(options_->Item(static_cast<int16_t>(i)));
}

// --- the frame ------------------------------------------------------------------------

void MultiOption::SetBackColor(Color c) {
  frame_->SetBackColor(c);
  Changed(u"BackColor");
  Refresh();
}

void MultiOption::SetBorderStyle(int32_t v) {
  RequireInt16(v);
  frame_->SetBorderStyle(static_cast<int16_t>(v));
  Changed(u"BorderStyle");
  Refresh();
}

void MultiOption::SetCaption(std::u16string v) {
  frame_->SetCaption(std::move(v));
  Changed(u"Caption");
}

void MultiOption::SetCaptionColor(Color c) {
  frame_->SetForeColor(c);
  Changed(u"CaptionColor");
  Refresh();
}

void MultiOption::SetCaptionFont(FontPtr f) {
  if (!f) throw Error::Standard(kErrInvalidPropertyValue);
  frame_->SetFont(std::move(f));
  Changed(u"CaptionFont");
  Refresh();
}

void MultiOption::SetEnabled(bool v) {
  frame_->SetEnabled(v);
  Changed(u"Enabled");
  ForEachButton([v](OptionButton& b) { b.SetEnabled(v); });
}

// --- the buttons ----------------------------------------------------------------------

void MultiOption::SetOptionBackColor(Color c) {
  ForEachButton([c](OptionButton& b) { b.SetBackColor(c); });
  Changed(u"OptionBackColor");
  Refresh();
}

void MultiOption::SetOptionForeColor(Color c) {
  ForEachButton([c](OptionButton& b) { b.SetForeColor(c); });
  Changed(u"OptionForeColor");
  Refresh();
}

void MultiOption::SetOptionFont(FontPtr f) {
  if (!f) throw Error::Standard(kErrInvalidPropertyValue);
  ForEachButton([&f](OptionButton& b) { b.SetFont(f); });
  Changed(u"OptionFont");
  Refresh();
}

int32_t MultiOption::OptionLeft() const { return RoundedTwips(options_->Item(0).Left()); }
int32_t MultiOption::OptionTop() const { return RoundedTwips(options_->Item(0).Top()); }

void MultiOption::SetOptionLeft(int32_t v) {
  options_->Item(0).SetLeft(static_cast<float>(v));
  Changed(u"OptionLeft");
  Layout();
}

void MultiOption::SetOptionTop(int32_t v) {
  options_->Item(0).SetTop(static_cast<float>(v));
  Changed(u"OptionTop");
  Layout();
}

// --- counts and spacings --------------------------------------------------------------

template <class T>
void MultiOption::SetLaidOut(T& field, T v, std::u16string_view name, bool notify_first) {
  field = v;
  if (notify_first) Changed(name);
  Layout();
  if (!notify_first) Changed(name);
}

void MultiOption::SetHoriSpace(int32_t v) {
  SetLaidOut(fields_.hori_space, v, u"HoriSpace", false);
}
void MultiOption::SetOptionHeight(int32_t v) {
  SetLaidOut(fields_.option_height, v, u"OptionHeight", true);
}
void MultiOption::SetOptionWidth(int32_t v) {
  SetLaidOut(fields_.option_width, v, u"OptionWidth", true);
}
void MultiOption::SetVartSpace(int32_t v) { SetLaidOut(fields_.vart_space, v, u"VartSpace", true); }

void MultiOption::SetOptionCaptions(std::u16string v) {
  // A text the split refuses is refused here, before it is kept: kept, it would make every
  // later layout, and the loading of a form saved with it, fail.
  if (v.size() > kMaxDelimitedText) throw Error::Standard(kErrOverflow);
  SetLaidOut(fields_.option_captions, std::move(v), u"OptionCaptions", true);
}

bool MultiOption::RefuseBelowOne(int16_t v) {
  if (v >= 1) return false;
  ShowErrorBox(site(), kCatalog, kCatalog.Get(kMsgNotBelowOne, site()));
  return true;
}

void MultiOption::SetOptionNum(int16_t v) {
  if (RefuseBelowOne(v)) return;
  SetLaidOut(fields_.option_num, v, u"OptionNum", false);
}

void MultiOption::SetOptionNumPerLine(int16_t v) {
  if (RefuseBelowOne(v)) return;
  SetLaidOut(fields_.option_num_per_line, v, u"OptionNumPerLine", false);
}

// --- value ----------------------------------------------------------------------------

void MultiOption::SetDefaultValue(int16_t v) {
  RequireDesignTime();
  if (v < 0) {
    ShowErrorBox(site(), kCatalog, kCatalog.Get(kMsgNotBelowZero, site()));
    return;
  }
  if (v > fields_.option_num - 1) {
    ShowErrorBox(site(), kCatalog, kCatalog.Get(kMsgBelowOptionNum, site()));
    return;
  }
  fields_.default_value = v;
  Changed(u"DefaultValue");
  SetValue(v);
}

int16_t MultiOption::Value() {
  for (int32_t i = 0; i < options_->Count(); ++i) {
    if (options_->Item(i).Value()) {
      recorded_index_ = static_cast<int16_t>(i);
      break;
    }
  }
  return recorded_index_;
}

void MultiOption::SetValue(int16_t v) {
  recorded_index_ = v;
  options_->Item(v).SetValue(true);
  Changed(u"Value");
}

void MultiOption::SelectOrClear(int16_t index) {
  if (options_->Has(index)) {
    options_->Item(index).SetValue(true);
  } else {
    Cls();
  }
}

void MultiOption::Cls() {
  ForEachButton([](OptionButton& b) { b.SetValue(false); });
}

void MultiOption::Store() { stored_value_ = Variant::Int16(Value()); }

void MultiOption::Restore() {
  if (stored_value_ == Variant::Text(u"")) return;
  SetValue(stored_value_.ToInt16());
}

void MultiOption::RestoreDefault() {
  recorded_index_ = fields_.default_value;
  SelectOrClear(fields_.default_value);
  Changed(u"Value");
}

void MultiOption::MoveSelection(int16_t from, int16_t key_code) {
  int32_t step = 0;
  if (key_code == kKeyRight || key_code == kKeyDown) step = 1;
  if (key_code == kKeyLeft || key_code == kKeyUp) step = -1;
  const int32_t count = options_->Count();
  if (step == 0 || count < 2) return;
  // Around the group, as the platform's option groups go.
  OptionButton& to = options_->Item(static_cast<int16_t>((from + step + count) % count));
  if (!to.Enabled() || !to.Visible()) return;
  to.SetFocus();
  to.SetValue(true);
}

// --- layout ---------------------------------------------------------------------------

void MultiOption::Layout() {
  const MultiOptionFields& f = fields_;
  std::vector<std::u16string> captions = DelimitedSplit(f.option_captions);
  OptionButton& first = options_->Item(0);
  first.SetCaption(captions[0]);

  const int32_t wanted = f.option_num;
  const int32_t had = options_->Count();
  for (int32_t i = had; i < wanted; ++i) options_->Load(static_cast<int16_t>(i));
  for (int32_t i = wanted; i < had; ++i) options_->Unload(static_cast<int16_t>(i));
  if (captions.size() <= static_cast<size_t>(wanted)) captions.resize(wanted + 1);

  const double width = f.option_width, height = f.option_height;
  first.SetHeight(static_cast<float>(height));
  first.SetWidth(static_cast<float>(width));
  const int32_t count = options_->Count();
  for (int32_t i = 1; i < count; ++i) {
    OptionButton& b = options_->Item(static_cast<int16_t>(i));
    const OptionButton& prev = options_->Item(static_cast<int16_t>(i - 1));
    b.SetHeight(static_cast<float>(height));
    b.SetWidth(static_cast<float>(width));
    if (f.option_num_per_line < 1 || i % f.option_num_per_line != 0) {
      b.SetLeft(static_cast<float>(double(prev.Left()) + width + f.hori_space));
      b.SetTop(prev.Top());
    } else {
      b.SetLeft(first.Left());
      b.SetTop(first.Top());
      b.SetTop(static_cast<float>(double(prev.Top()) + prev.Height() + height + f.vart_space));
    }
    b.SetCaption(captions[static_cast<size_t>(i)]);
    b.SetVisible(true);
  }
  for (int32_t i = 0; i < count; ++i) {
    const auto index = static_cast<int16_t>(i);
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
  fields_ = kFirst;
  key_name_.clear();
  section_name_.clear();
}

void MultiOption::ReadProperties(const PropertyBag& bag) {
  back_style_ = ReadSaved(bag, u"BackStyle", kWidgets.back_style);
  site().SetBackStyle(back_style_);
  Frame& fr = *frame_;
  fr.SetBackColor(ReadSaved(bag, u"BackColor", kWidgets.back_color));
  fr.SetBorderStyle(ReadSaved(bag, u"BorderStyle", kWidgets.border_style));
  fr.SetCaption(ReadSaved(bag, u"Caption", std::u16string()));
  fr.SetEnabled(ReadSaved(bag, u"Enabled", kWidgets.enabled));
  fr.SetForeColor(ReadSaved(bag, u"CaptionColor", kWidgets.caption_color));
  fr.SetFont(ReadSavedFont(bag, u"CaptionFont", site()));
  OptionButton& first = options_->Item(0);
  first.SetBackColor(ReadSaved(bag, u"OptionBackColor", kWidgets.option_back_color));
  first.SetForeColor(ReadSaved(bag, u"OptionForeColor", kWidgets.option_fore_color));
  first.SetLeft(static_cast<float>(ReadSaved(bag, u"OptionLeft", kWidgets.option_left)));
  first.SetTop(static_cast<float>(ReadSaved(bag, u"OptionTop", kWidgets.option_top)));
  first.SetFont(ReadSavedFont(bag, u"OptionFont", site()));
  MultiOptionFields& f = fields_;
  f.default_value = ReadSaved(bag, u"DefaultValue", kFirst.default_value);
  f.hori_space = ReadSaved(bag, u"HoriSpace", kFirst.hori_space);
  key_name_ = ReadSaved(bag, u"KeyName", std::u16string());
  f.option_captions = ReadSaved(bag, u"OptionCaptions", kFirst.option_captions);
  f.option_height = ReadSaved(bag, u"OptionHeight", kFirst.option_height);
  // Below 1 would ask to remove button 0, which lives as long as the control: read as 1.
  f.option_num = std::max<int16_t>(1, ReadSaved(bag, u"OptionNum", kFirst.option_num));
  f.option_num_per_line = ReadSaved(bag, u"OptionNumPerLine", kFirst.option_num_per_line);
  f.option_width = ReadSaved(bag, u"OptionWidth", kFirst.option_width);
  section_name_ = ReadSaved(bag, u"SectionName", std::u16string());
  f.vart_space = ReadSaved(bag, u"VartSpace", kFirst.vart_space);
  Layout();
  ForEachButton([on = fr.Enabled()](OptionButton& b) { b.SetEnabled(on); });
  RestoreDefault();
}

void MultiOption::WriteProperties(PropertyBag& bag) {
  WriteSaved(bag, u"BackStyle", back_style_, kWidgets.back_style);
  const Frame& fr = *frame_;
  WriteSaved(bag, u"BackColor", fr.BackColor(), kWidgets.back_color);
  WriteSaved(bag, u"BorderStyle", fr.BorderStyle(), kWidgets.border_style);
  WriteSaved(bag, u"Caption", fr.Caption(), std::u16string());
  WriteSaved(bag, u"CaptionColor", fr.ForeColor(), kWidgets.caption_color);
  WriteSavedFont(bag, u"CaptionFont", fr.Font(), site());
  WriteSaved(bag, u"Enabled", fr.Enabled(), kWidgets.enabled);
  const OptionButton& first = options_->Item(0);
  WriteSaved(bag, u"OptionBackColor", first.BackColor(), kWidgets.option_back_color);
  WriteSaved(bag, u"OptionForeColor", first.ForeColor(), kWidgets.option_fore_color);
  WriteSavedFont(bag, u"OptionFont", first.Font(), site());
  WriteSaved(bag, u"OptionLeft", OptionLeft(), kWidgets.option_left);
  WriteSaved(bag, u"OptionTop", OptionTop(), kWidgets.option_top);
  const MultiOptionFields& f = fields_;
  WriteSaved(bag, u"DefaultValue", f.default_value, kFirst.default_value);
  WriteSaved(bag, u"HoriSpace", f.hori_space, kFirst.hori_space);
  WriteSaved(bag, u"KeyName", key_name_, std::u16string());
  WriteSaved(bag, u"OptionCaptions", f.option_captions, kFirst.option_captions);
  WriteSaved(bag, u"OptionHeight", f.option_height, kFirst.option_height);
  WriteSaved(bag, u"OptionNum", f.option_num, kFirst.option_num);
  WriteSaved(bag, u"OptionNumPerLine", f.option_num_per_line, kFirst.option_num_per_line);
  WriteSaved(bag, u"OptionWidth", f.option_width, kFirst.option_width);
  WriteSaved(bag, u"SectionName", section_name_, std::u16string());
  WriteSaved(bag, u"VartSpace", f.vart_space, kFirst.vart_space);
}

void MultiOption::Resize() {
  frame_->SetWidth(site().Width());
  frame_->SetHeight(site().Height());
}

}  // namespace dremal
