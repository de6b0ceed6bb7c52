// ChoiceBox: what BooleanBox and SingleOption share, written once. Each is one button widget
// (a check box or an option button) over the whole control, whose caption, colours, font and
// enabled state pass through to the widget; each has a boolean DefaultValue (design time
// only), the stored-value contract, and the widget's click, key and mouse events raised as its
// own. The controls differ in how Value maps onto the widget, in their stored value, in their
// event numbers and in the order of their saved keys, which each gives as a list of
// ChoiceKey:
//
//   constexpr ChoiceKey kWriteOrder[] = {ChoiceKey::kBackColor, ChoiceKey::kCaption, ...};
//   WriteKeys(bag, kWriteOrder);
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/standard_events.h"
#include "dremal/framework/value_control.h"

namespace dremal {

// The saved keys the two controls share.
enum class ChoiceKey {
  kBackColor,
  kCaption,
  kEnabled,
  kFont,
  kForeColor,
  kDefaultValue,
  kKeyName,
  kSectionName
};

// The widget's saved defaults (its design): colours of a button.
struct ChoiceWidgetDefaults {
  Color back_color = kColorButtonFace;
  Color fore_color = kColorButtonText;
  bool enabled = true;
};
inline constexpr ChoiceWidgetDefaults kChoiceWidget;

// W is CheckBox or OptionButton; kClick and kDblClick are the numbers of the control's Click
// and DblClick events (the key and mouse events are 3 to 8 in both).
template <class W, int32_t kClick, int32_t kDblClick>
class ChoiceBox : public ValueControl,
                  public ClickEvents<kClick, kDblClick>,
                  public KeyMouseEvents<3> {
 public:
  using ClickBlock = ClickEvents<kClick, kDblClick>;
  using ClickBlock::Click;
  using ClickBlock::DblClick;

  Color BackColor() const { return widget_->BackColor(); }
  void SetBackColor(Color c) {
    widget_->SetBackColor(c);
    Changed(u"BackColor");
  }
  Color ForeColor() const { return widget_->ForeColor(); }
  void SetForeColor(Color c) {
    widget_->SetForeColor(c);
    Changed(u"ForeColor");
  }
  FontPtr Font() const { return widget_->Font(); }
  // The widget shares the font object. Error 380 for no font.
  void SetFont(FontPtr f) {
    if (!f) throw Error::Standard(kErrInvalidPropertyValue);
    widget_->SetFont(std::move(f));
    Changed(u"Font");
  }
  // The widget's Enabled; the control's own surface stays enabled.
  bool Enabled() const { return widget_->Enabled(); }
  void SetEnabled(bool v) {
    widget_->SetEnabled(v);
    Changed(u"Enabled");
  }
  std::u16string Caption() const { return widget_->Caption(); }
  void SetCaption(std::u16string v) {
    widget_->SetCaption(std::move(v));
    Changed(u"Caption");
  }
  bool DefaultValue() const { return default_value_; }
  void Refresh() { site().Refresh(); }

  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override {
    return MatchWidget(name, index, {widget_.get()});
  }
  Widget* FirstWidget() override { return widget_.get(); }

 protected:
  // Takes the widget, puts it at (0, 0) in its design size and hears its events.
  ChoiceBox(ControlSite& site, std::unique_ptr<W> widget, float design_width, float design_height,
            std::u16string caption_default)
      : ValueControl(site),
        ClickBlock(static_cast<EventSink&>(*this)),
        KeyMouseEvents<3>(static_cast<EventSink&>(*this)),
        widget_(std::move(widget)),
        caption_default_(std::move(caption_default)) {
    W& w = *widget_;
    w.Move(0, 0, design_width, design_height);
    w.on_click = [this] { Click(); };
    w.on_dbl_click = [this] { DblClick(); };
    w.on_key_down = [this](int16_t& key_code, int16_t& shift) { KeyDown(key_code, shift); };
    w.on_key_press = [this](int16_t& key_ascii) { KeyPress(key_ascii); };
    w.on_key_up = [this](int16_t& key_code, int16_t& shift) { KeyUp(key_code, shift); };
    w.on_mouse_down = RaiseMouse(MouseDown);
    w.on_mouse_move = RaiseMouse(MouseMove);
    w.on_mouse_up = RaiseMouse(MouseUp);
  }

  W& widget() const { return *widget_; }

  // The first part of a set of DefaultValue: Error 382 at run time (nothing changes), else
  // keeps v and notifies "DefaultValue". The control then shows it as its Value.
  void KeepDefaultValue(bool v) {
    RequireDesignTime();
    default_value_ = v;
    Changed(u"DefaultValue");
  }

  // InitProperties of the shared fields; the widget keeps its design.
  void InitSharedFields() {
    default_value_ = false;
    key_name_.clear();
    section_name_.clear();
  }

  // Reads / writes the keys in the order given, each with its one default.
  void ReadKeys(const PropertyBag& bag, std::span<const ChoiceKey> keys) {
    for (ChoiceKey k : keys) ReadKey(bag, k);
  }
  void WriteKeys(PropertyBag& bag, std::span<const ChoiceKey> keys) const {
    for (ChoiceKey k : keys) WriteKey(bag, k);
  }

 private:
  void ReadKey(const PropertyBag& bag, ChoiceKey key) {
    W& w = *widget_;
    switch (key) {
      case ChoiceKey::kBackColor:
        w.SetBackColor(ReadSaved(bag, u"BackColor", kChoiceWidget.back_color));
        break;
      case ChoiceKey::kCaption:
        w.SetCaption(ReadSaved(bag, u"Caption", caption_default_));
        break;
      case ChoiceKey::kEnabled:
        w.SetEnabled(ReadSaved(bag, u"Enabled", kChoiceWidget.enabled));
        break;
      case ChoiceKey::kFont:
        w.SetFont(ReadSavedFont(bag, u"Font", site()));
        break;
      case ChoiceKey::kForeColor:
        w.SetForeColor(ReadSaved(bag, u"ForeColor", kChoiceWidget.fore_color));
        break;
      case ChoiceKey::kDefaultValue:
        default_value_ = ReadSaved(bag, u"DefaultValue", false);
        break;
      case ChoiceKey::kKeyName:
        key_name_ = ReadSaved(bag, u"KeyName", std::u16string());
        break;
      case ChoiceKey::kSectionName:
        section_name_ = ReadSaved(bag, u"SectionName", std::u16string());
        break;
    }
  }

  void WriteKey(PropertyBag& bag, ChoiceKey key) const {
    const W& w = *widget_;
    switch (key) {
      case ChoiceKey::kBackColor:
        WriteSaved(bag, u"BackColor", w.BackColor(), kChoiceWidget.back_color);
        break;
      case ChoiceKey::kCaption:
        WriteSaved(bag, u"Caption", w.Caption(), caption_default_);
        break;
      case ChoiceKey::kEnabled:
        WriteSaved(bag, u"Enabled", w.Enabled(), kChoiceWidget.enabled);
        break;
      case ChoiceKey::kFont:
        WriteSavedFont(bag, u"Font", w.Font(), site());
        break;
      case ChoiceKey::kForeColor:
        WriteSaved(bag, u"ForeColor", w.ForeColor(), kChoiceWidget.fore_color);
        break;
      case ChoiceKey::kDefaultValue:
        WriteSaved(bag, u"DefaultValue", default_value_, false);
        break;
      case ChoiceKey::kKeyName:
        WriteSaved(bag, u"KeyName", key_name_, std::u16string());
        break;
      case ChoiceKey::kSectionName:
        WriteSaved(bag, u"SectionName", section_name_, std::u16string());
        break;
    }
  }

  std::unique_ptr<W> widget_;
  std::u16string caption_default_;
  bool default_value_ = false;
};

// The shared appearance rows, in the order both controls declare them: BackColor, Caption,
// DefaultValue, Enabled, Font, ForeColor, KeyName, SectionName. A control's own rows that come
// before them (BooleanBox's AlwaysFalseWhenNotEnabled) are added by the control first.
template <class C, class Set>
MemberTableBuilder<C>& AddChoiceRows(MemberTableBuilder<C>& b, Set set_default_value) {
  using T = C;
  return b.Property(u"BackColor", &T::BackColor, &T::SetBackColor)
      .Property(u"Caption", &T::Caption, &T::SetCaption)
      .Property(u"DefaultValue", &T::DefaultValue, set_default_value)
      .Property(u"Enabled", &T::Enabled, &T::SetEnabled)
      .Property(u"Font", &T::Font, &T::SetFont)
      .Property(u"ForeColor", &T::ForeColor, &T::SetForeColor)
      .Property(u"KeyName", &T::KeyName, &T::SetKeyName)
      .Property(u"SectionName", &T::SectionName, &T::SetSectionName);
}

// The shared methods after Value: Cls, Refresh, Store, Restore, RestoreDefault.
template <class C>
MemberTableBuilder<C>& AddChoiceMethods(MemberTableBuilder<C>& b) {
  using T = C;
  return b.Method(u"Cls", &T::Cls)
      .Method(u"Refresh", &T::Refresh)
      .Method(u"Store", &T::Store)
      .Method(u"Restore", &T::Restore)
      .Method(u"RestoreDefault", &T::RestoreDefault);
}

// The shared events: Click, DblClick (with the control's numbers), the key and mouse events.
template <class C>
MemberTableBuilder<C>& AddChoiceEvents(MemberTableBuilder<C>& b) {
  return b.template Events<typename C::ClickBlock, KeyMouseEvents<3>>();
}

}  // namespace dremal
