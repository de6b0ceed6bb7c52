// NumInputBox: a single-line numeric entry field. While the user types, every key passes the
// filter of its Mode; when the user leaves the field the text is normalised to the canonical
// text of its number and checked against the limits and the maximum length; ValSng, ValDbl,
// ValInt and ValLng convert the current text. Its value is the text itself.
//
// NumInputBoxR is the same control with the text laid out against the right edge.
//
//   box.SetMode(kModePlusInteger);      // digits only
//   box.Change.Connect([&] { ... });
//   double d = box.ValDbl();            // raises ErrBase + 13 for a text that is not a number
#pragma once

#include <cstdint>
#include <string>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/message_catalog.h"
#include "dremal/framework/value_control.h"

namespace dremal {

// Values of Mode.
inline constexpr int32_t kModePlusMinusDecimal = 0;  // PM_decimal
inline constexpr int32_t kModePlusDecimal = 1;       // P_decimal
inline constexpr int32_t kModePlusMinusInteger = 2;  // PM_Integer
inline constexpr int32_t kModePlusInteger = 3;       // P_Integer
inline constexpr int32_t kModeFree = 4;              // Free

inline constexpr int32_t kDefaultErrBase = -2147221504;  // 0x80040000
inline constexpr Color kFirstMustEnterColor = 255;       // red

class NumInputBox : public TextValueControl {
 public:
  explicit NumInputBox(ControlSite& site) : NumInputBox(site, false) {}

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }
  static const MessageCatalog& Catalog();

  // Value, DefaultValue and ValidateAtLostFocus are the text controls' own (TextValueControl).
  bool LimitCheck() const { return limit_check_; }
  void SetLimitCheck(bool v) { kLimitCheck.Set(*this, v); }
  double LowerLimit() const { return lower_limit_; }
  // Refused when greater than UpperLimit (design time: error box; run time: Error 3001).
  void SetLowerLimit(double v);
  double UpperLimit() const { return upper_limit_; }
  // Refused when less than LowerLimit (design time: error box; run time: Error 3001).
  void SetUpperLimit(double v);
  int32_t Mode() const { return mode_; }
  // Refused outside 0 to 4 (design time: error box; run time: Error 3000).
  void SetMode(int32_t v);
  bool MustEnter() const { return must_enter_; }
  void SetMustEnter(bool v) { kMustEnter.Set(*this, v); }
  Color MustEnterColor() const { return must_enter_color_; }
  void SetMustEnterColor(Color c) { kMustEnterColor.Set(*this, c); }
  int32_t ErrBase() const { return err_base_; }
  void SetErrBase(int32_t v) { kErrBase.Set(*this, v); }
  bool ErrFlag() const { return err_flag_; }

  // The control's own properties; their first values are also the saved defaults
  // (num_input_box.cpp).
  static const Prop<NumInputBox, bool> kLimitCheck;
  static const Prop<NumInputBox, double> kLowerLimit;
  static const Prop<NumInputBox, double> kUpperLimit;
  static const Prop<NumInputBox, int32_t> kMode;  // InputMode
  static const Prop<NumInputBox, bool> kMustEnter;
  static const Prop<NumInputBox, Color> kMustEnterColor;
  static const Prop<NumInputBox, int32_t> kErrBase;
  static const Prop<NumInputBox, bool> kErrFlag;  // read only, hidden, never saved
  Color NormalBackColor() const { return normal_back_color_; }

  // Typed conversions of the current text (empty gives 0). Each keeps its result and returns
  // it; a failure sets ErrFlag and raises ErrBase + 3010..3013 on overflow, ErrBase + the
  // conversion's own number otherwise (13 for a text that is not a number), or Error 6 when
  // that sum leaves the 32-bit range. No box is shown.
  float ValSng();
  double ValDbl();
  int16_t ValInt();
  int32_t ValLng();

  // Cls, Refresh, Store, Restore, Cancel and ValidateValue are the text controls' own
  // (TextValueControl); the last two run the validation.
  void RestoreDefault();

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  void Resize() override;

  // The events Change (1) to MouseUp (9) are the text controls' own (TextValueControl);
  // InitProperties (10), ReadProperties (11) and WriteProperties (12) are declared, never raised.

 protected:
  NumInputBox(ControlSite& site, bool right_aligned);

 private:
  void UpdateMustEnterColor();
  bool Validate() override { return ValidateInput(); }
  bool ValidateInput();
  void FilterKeyPress(int16_t& key_ascii);
  void ClipboardKeys(int16_t key_code, int16_t shift);
  [[noreturn]] void RaiseConversionError(int32_t offset, int32_t message_id);
  [[noreturn]] void RaisePlatformError(const Error& e);
  const std::u16string& ErrorSource() const;

  bool limit_check_ = false;
  double lower_limit_ = 0;
  double upper_limit_ = 0;
  int32_t mode_ = kModePlusMinusDecimal;
  bool must_enter_ = false;
  Color must_enter_color_ = kFirstMustEnterColor;
  int32_t err_base_ = kDefaultErrBase;
  bool err_flag_ = false;
  Color normal_back_color_ = kColorWindowBackground;
  float val_sng_ = 0;
  double val_dbl_ = 0;
  int16_t val_int_ = 0;
  int32_t val_lng_ = 0;
  bool right_aligned_;
};

class NumInputBoxR : public NumInputBox {
 public:
  explicit NumInputBoxR(ControlSite& site) : NumInputBox(site, true) {}
  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }
};

}  // namespace dremal
