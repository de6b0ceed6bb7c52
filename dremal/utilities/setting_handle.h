// SettingHandle: saves the values of the other controls on its form, and loads them back, in
// an INI file or in the per-user settings store. It finds the controls itself: every control
// of its form with SectionName, KeyName and Value (and DefaultValue for loading) takes part,
// under its SectionName and KeyName; the others are passed over. Invisible at run time; it
// never reports an error to the user.
//
//   sh.SaveControlsToIni(Variant::Text(u"order.ini"));   // one atomic write of the file
//   sh.GetControlsFromIni(Variant::Text(u"order.ini"));  // one read
//   sh.SaveIni(u"Win", u"Width", Variant::Int32(120), u"app.ini");
//
// An INI name without a folder lives in the per-user configuration folder; a name with a
// folder is used as given (Windows-form names through the host's path mapping).
#pragma once

#include <optional>
#include <string>

#include "dremal/framework/icon_control.h"
#include "dremal/framework/property.h"

namespace dremal {

class SettingHandle : public IconControl {
 public:
  static constexpr int32_t kToolboxPicture = 30001;

  explicit SettingHandle(ControlSite& site);
  ~SettingHandle() override;

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }

  std::u16string AppName() const { return app_name_; }
  void SetAppName(TextArg v) { kAppName.Set(*this, std::move(v)); }
  std::u16string IniFileName() const { return ini_file_name_; }
  void SetIniFileName(TextArg v) { kIniFileName.Set(*this, std::move(v)); }
  static const Prop<SettingHandle, std::u16string> kAppName;
  static const Prop<SettingHandle, std::u16string> kIniFileName;

  // Arguments the type library gives as optional may be left out in C++ too.
  // One key. The file (or application) is the argument when given and not empty, else the
  // property; when both are empty, or SectionName or KeyName is empty, nothing happens and a
  // get returns the empty variant. SaveIni and GetIni pass on their own failures (a value
  // without a text form, a file that cannot be written); the store's failures are ignored.
  void SaveIni(TextArg SectionName, TextArg KeyName, Variant NewValue = Variant::Missing(),
               std::optional<TextArg> strIniFileName = std::nullopt);
  Variant GetIni(TextArg SectionName, TextArg KeyName, Variant DefaultValue = Variant::Missing(),
                 std::optional<TextArg> strIniFileName = std::nullopt);
  void SaveRegistry(TextArg SectionName, TextArg KeyName, Variant Setting,
                    std::optional<TextArg> strAppName = std::nullopt);
  Variant GetRegistry(TextArg SectionName, TextArg KeyName,
                      Variant DefaultValue = Variant::Missing(),
                      std::optional<TextArg> strAppName = std::nullopt);

  // One control, read and written by name; any failure leaves everything as it was.
  void SaveAControlToIni(ObjectPtr objControl,
                         std::optional<TextArg> strIniFileName = std::nullopt);
  void SaveAControlToRegistry(ObjectPtr objControl,
                              std::optional<TextArg> strAppName = std::nullopt);
  // The default is the control's own DefaultValue; the DefaultValue argument is accepted and
  // not used.
  void GetAControlFromRegistry(ObjectPtr objControl,
                               std::optional<TextArg> DefaultValue = std::nullopt,
                               std::optional<TextArg> strAppName = std::nullopt);

  // Every control of the form, in the order of its Controls; a control that lacks a member
  // or refuses the value is skipped. Each is done as one batch (one read or one atomic write
  // of the file, one transaction of the store) and never raises.
  void SaveControlsToIni(Variant strIniFileName = Variant::Missing());
  void GetControlsFromIni(Variant strIniFileName = Variant::Missing());
  void SaveControlsToRegistry(Variant strAppName = Variant::Missing());
  void GetControlsFromRegistry(Variant strAppName = Variant::Missing());

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;

 private:
  std::u16string IniName(const std::optional<TextArg>& arg) const;
  std::u16string AppNameFor(const std::optional<TextArg>& arg) const;

  std::u16string app_name_;
  std::u16string ini_file_name_;
};

}  // namespace dremal
