#include "dremal/utilities/setting_handle.h"

#include <deque>
#include <vector>

#include "dremal/platform/config_folder.h"
#include "dremal/platform/ini_file.h"
#include "dremal/platform/settings_store.h"

namespace dremal {

namespace {

// A form-wide operation's optional argument as a name; an omitted or empty one is none.
std::optional<TextArg> NameArgument(const Variant& v) {
  if (v.IsMissing() || v.IsEmpty()) return std::nullopt;
  try {
    return v.ToText();
  } catch (const Error&) {
    return std::nullopt;
  }
}

std::u16string TextOrEmpty(const Variant& v) {
  // Only a missing value becomes the empty string. ToText may still throw for a value without a
  // text form, and each caller decides whether that error gets out.
  return v.IsMissing() ? std::u16string() : v.ToText();
}

// What a form-wide save to the store reads of one control: its names, seen in place where the
// control allows it (else held by the caller), and its Value.
struct Member {
  std::u16string_view section;
  std::u16string_view key;
  Variant value;
};

// A view of a member's text: the control's own where it allows it, else a copy kept in `held`
// (whose elements do not move).
std::u16string_view HeldTextView(const MemberRef& m, std::u16string& buffer,
                                 std::deque<std::u16string>& held) {
  const std::u16string_view v = m.GetTextView(buffer);
  if (v.data() != buffer.data()) return v;
  return std::u16string_view(held.emplace_back(std::move(buffer)));
}

// Calls `visit(section, key, value)` for each of `controls` that has SectionName, KeyName and
// Value, in form order, with its names seen in place where the control allows it (else held in
// `held`); the names are looked up once per class. A control without the members, or one whose
// visit raises, is passed over. The views stay valid while the controls do not change.
template <class Visit>
void ForEachParticipant(const std::vector<Object*>& controls, std::deque<std::u16string>& held,
                        Visit visit) {
  MembersByName<3> members({u"SectionName", u"KeyName", u"Value"});
  std::u16string buffer;
  for (Object* c : controls) {
    try {
      const auto [section, key, value] = members.Resolve(*c);
      const std::u16string_view s = HeldTextView(section, buffer, held);
      const std::u16string_view k = HeldTextView(key, buffer, held);
      visit(s, k, value);
    } catch (const Error&) {
      // Passed over.
    }
  }
}

// The form's controls, none without a form.
std::vector<Object*> ControlsOf(ParentForm* form) {
  return form != nullptr ? form->Controls() : std::vector<Object*>();
}

// The controls that have SectionName, KeyName and Value, with what they hold, read in that
// order.
std::vector<Member> Participants(ParentForm* form, std::deque<std::u16string>& held) {
  const std::vector<Object*> controls = ControlsOf(form);
  std::vector<Member> out;
  out.reserve(controls.size());
  ForEachParticipant(controls, held,
                     [&](std::u16string_view s, std::u16string_view k, const MemberRef& value) {
                       out.push_back(Member{s, k, value.Get()});
                     });
  return out;
}

// What a save to an INI file writes of each control with SectionName, KeyName and a Value with
// a text form, both names not empty, in form order: the names and the value's text, each seen in
// place where the control allows it (a text Value, as the text boxes' controls have), else held
// in `held`. The others (a value without a text form too) are passed over.
std::vector<platform::IniEntry> IniEntries(ParentForm* form, std::deque<std::u16string>& held) {
  const std::vector<Object*> controls = ControlsOf(form);
  std::vector<platform::IniEntry> out;
  out.reserve(controls.size());
  std::u16string buffer;
  ForEachParticipant(controls, held,
                     [&](std::u16string_view s, std::u16string_view k, const MemberRef& value) {
                       const std::u16string_view text = HeldTextView(value, buffer, held);
                       if (s.empty() || k.empty()) return;
                       out.push_back(platform::IniEntry{s, k, text});
                     });
  return out;
}

// Assigns Value to a control; a control without Value, or one that refuses the value, is left
// as it was.
void AssignValue(const MemberRef& target, Variant&& value) {
  // The error stops here so that the loop in GetControlsFromRegistry goes on to the remaining
  // controls.
  try {
    target.Let(std::move(value));
  } catch (const Error&) {
  }
}

// What a form-wide load of the store gives one control: the empty variant, nothing (skipped)
// or a text.
struct StoreLoad {
  enum class What { kEmpty, kSkip, kText };
  MemberRef target;
  What what = What::kEmpty;
  std::u16string text;
};

// What a load of the store gives each control with SectionName, KeyName and DefaultValue, in
// form order: its stored value, else its DefaultValue, or the empty variant when `stored` is
// null or a name is empty; a DefaultValue without a text form skips the control. Another
// failure sets `failed`.
std::vector<StoreLoad> StoreLoads(const std::vector<Object*>& controls,
                                  const platform::SettingsSnapshot* stored, bool& failed) {
  MembersByName<4> members({u"SectionName", u"KeyName", u"DefaultValue", u"Value"});
  std::vector<StoreLoad> loads;
  loads.reserve(controls.size());
  std::u16string section_buffer, key_buffer;
  for (Object* c : controls) {
    StoreLoad load;
    bool takes_part = false;
    try {
      const auto [section, key, default_value, value] = members.Resolve(*c);
      const std::u16string_view s = section.GetTextView(section_buffer);
      const std::u16string_view k = key.GetTextView(key_buffer);
      if (!default_value.CanGet()) continue;  // a control without DefaultValue is passed over
      takes_part = true;
      load.target = value;
      if (stored != nullptr && !failed && !s.empty() && !k.empty()) {
        // The control's DefaultValue is read only when the store lacks the key.
        std::optional<std::u16string> found = stored->Get(s, k);
        load.text = found ? std::move(*found) : default_value.GetText();
        load.what = StoreLoad::What::kText;
      }
    } catch (const Error& e) {
      if (!takes_part) continue;  // a control without the members is passed over
      if (e.number() == kErrTypeMismatch) {
        load.what = StoreLoad::What::kSkip;
      } else {
        failed = true;
      }
    }
    loads.push_back(std::move(load));
  }
  return loads;
}

}  // namespace

SettingHandle::SettingHandle(ControlSite& site) : IconControl(site, kToolboxPicture) {}

SettingHandle::~SettingHandle() = default;

const ControlClass& SettingHandle::Class() {
  static const ControlClass c = IconControlClass<SettingHandle>(u"SettingHandle");
  return c;
}

using S = SettingHandle;

// Both start empty, which is also their saved default.
const Prop<S, std::u16string> S::kAppName{u"AppName", &S::app_name_, u""};
const Prop<S, std::u16string> S::kIniFileName{u"IniFileName", &S::ini_file_name_, u""};

namespace {

// The saved keys, in the order of loading and saving.
const SavedProps<S>& Saved() {
  static const SavedProps<S> saved{S::kAppName, S::kIniFileName};
  return saved;
}

}  // namespace

const MemberTable& SettingHandle::Table() {
  using T = SettingHandle;
  static const MemberTable table = [] {
    MemberTableBuilder<T> b(u"SettingHandle");
    AddProperty(b, kAppName, &T::AppName, &T::SetAppName);
    AddProperty(b, kIniFileName, &T::IniFileName, &T::SetIniFileName);
    b.Method(u"SaveIni", &T::SaveIni, {u"SectionName", u"KeyName", u"NewValue", u"strIniFileName"})
        .Method(u"GetIni", &T::GetIni,
                {u"SectionName", u"KeyName", u"DefaultValue", u"strIniFileName"})
        .Method(u"SaveRegistry", &T::SaveRegistry,
                {u"SectionName", u"KeyName", u"Setting", u"strAppName"})
        .Required(2)
        .Method(u"GetRegistry", &T::GetRegistry,
                {u"SectionName", u"KeyName", u"DefaultValue", u"strAppName"})
        .Method(u"SaveAControlToIni", &T::SaveAControlToIni, {u"objControl", u"strIniFileName"})
        .ByRef(0)
        .Method(u"SaveAControlToRegistry", &T::SaveAControlToRegistry,
                {u"objControl", u"strAppName"})
        .ByRef(0)
        .Method(u"GetAControlFromRegistry", &T::GetAControlFromRegistry,
                {u"objControl", u"DefaultValue", u"strAppName"})
        .ByRef(0)
        .Method(u"SaveControlsToIni", &T::SaveControlsToIni, {u"strIniFileName"})
        .Method(u"GetControlsFromIni", &T::GetControlsFromIni, {u"strIniFileName"})
        .Method(u"SaveControlsToRegistry", &T::SaveControlsToRegistry, {u"strAppName"})
        .Method(u"GetControlsFromRegistry", &T::GetControlsFromRegistry, {u"strAppName"});
    return b.Build();
  }();
  return table;
}

std::u16string SettingHandle::IniName(const std::optional<TextArg>& arg) const {
  return arg && !arg->text().empty() ? arg->text() : ini_file_name_;
}

std::u16string SettingHandle::AppNameFor(const std::optional<TextArg>& arg) const {
  return arg && !arg->text().empty() ? arg->text() : app_name_;
}

// --- one key ----------------------------------------------------------------------------

void SettingHandle::SaveIni(TextArg SectionName, TextArg KeyName, Variant NewValue,
                            std::optional<TextArg> strIniFileName) {
  const std::u16string& section = SectionName.text();
  const std::u16string& key = KeyName.text();
  const std::u16string file = IniName(strIniFileName);
  if (file.empty() || section.empty() || key.empty()) return;
  const std::u16string text = TextOrEmpty(NewValue);
  platform::WriteProfileString(platform::ResolveIniPath(site().services().paths(), file), section,
                               key, text);
}

Variant SettingHandle::GetIni(TextArg SectionName, TextArg KeyName, Variant DefaultValue,
                              std::optional<TextArg> strIniFileName) {
  const std::u16string& section = SectionName.text();
  const std::u16string& key = KeyName.text();
  const std::u16string file = IniName(strIniFileName);
  if (file.empty() || section.empty() || key.empty()) return Variant();
  const std::u16string fallback = TextOrEmpty(DefaultValue);
  return Variant::Text(platform::ReadProfileString(
      platform::ResolveIniPath(site().services().paths(), file), section, key, fallback));
}

void SettingHandle::SaveRegistry(TextArg SectionName, TextArg KeyName, Variant Setting,
                                 std::optional<TextArg> strAppName) {
  const std::u16string& section = SectionName.text();
  const std::u16string& key = KeyName.text();
  const std::u16string app = AppNameFor(strAppName);
  if (app.empty() || section.empty() || key.empty()) return;
  try {
    site().services().settings().Set(app, section, key, TextOrEmpty(Setting));
  } catch (const Error&) {
    // The store's failures are not reported.
  }
}

Variant SettingHandle::GetRegistry(TextArg SectionName, TextArg KeyName, Variant DefaultValue,
                                   std::optional<TextArg> strAppName) {
  const std::u16string& section = SectionName.text();
  const std::u16string& key = KeyName.text();
  const std::u16string app = AppNameFor(strAppName);
  if (app.empty() || section.empty() || key.empty()) return Variant();
  try {
    const std::u16string fallback = TextOrEmpty(DefaultValue);
    auto v = site().services().settings().Get(app, section, key);
    return Variant::Text(v ? *v : fallback);
  } catch (const Error&) {
    return Variant();
  }
}

// --- one control --------------------------------------------------------------------------

void SettingHandle::SaveAControlToIni(ObjectPtr objControl, std::optional<TextArg> strIniFileName) {
  if (!objControl) return;
  try {
    SaveIni(GetMember(*objControl, u"SectionName").ToText(),
            GetMember(*objControl, u"KeyName").ToText(),
            Variant::Text(GetMember(*objControl, u"Value").ToText()), std::move(strIniFileName));
  } catch (const Error&) {
  }
}

void SettingHandle::SaveAControlToRegistry(ObjectPtr objControl,
                                           std::optional<TextArg> strAppName) {
  if (!objControl) return;
  try {
    SaveRegistry(GetMember(*objControl, u"SectionName").ToText(),
                 GetMember(*objControl, u"KeyName").ToText(),
                 Variant::Text(GetMember(*objControl, u"Value").ToText()), std::move(strAppName));
  } catch (const Error&) {
  }
}

void SettingHandle::GetAControlFromRegistry(ObjectPtr objControl, std::optional<TextArg>,
                                            std::optional<TextArg> strAppName) {
  if (!objControl) return;
  try {
    const Variant v = GetRegistry(GetMember(*objControl, u"SectionName").ToText(),
                                  GetMember(*objControl, u"KeyName").ToText(),
                                  Variant::Text(GetMember(*objControl, u"DefaultValue").ToText()),
                                  std::move(strAppName));
    LetMember(*objControl, u"Value", {}, v);
  } catch (const Error&) {
  }
}

// --- the whole form -----------------------------------------------------------------------

void SettingHandle::SaveControlsToIni(Variant strIniFileName) {
  const std::u16string file = IniName(NameArgument(strIniFileName));
  if (file.empty()) return;
  try {
    std::deque<std::u16string> held;
    // Names or a value the file cannot hold skip that control only.
    const std::vector<platform::IniEntry> entries = IniEntries(site().Form(), held);
    if (entries.empty()) return;
    platform::UpdateIniValues(platform::ResolveIniPath(site().services().paths(), file), entries);
  } catch (const Error&) {
    // The operation itself always succeeds.
  }
}

void SettingHandle::GetControlsFromIni(Variant strIniFileName) {
  const std::u16string file = IniName(NameArgument(strIniFileName));
  ParentForm* form = site().Form();
  if (form == nullptr) return;
  std::optional<platform::IniDocument> ini;
  if (!file.empty()) {
    try {
      ini = platform::LoadIni(platform::ResolveIniPath(site().services().paths(), file));
    } catch (const Error&) {
      ini = platform::IniDocument();
    }
  }
  std::optional<platform::IniReader> reader;
  if (ini) reader.emplace(*ini);
  MembersByName<4> members({u"SectionName", u"KeyName", u"DefaultValue", u"Value"});
  std::u16string section_buffer, key_buffer, found;
  for (Object* c : form->Controls()) {
    try {
      const auto [section, key, default_value, value] = members.Resolve(*c);
      // A control without Value fails at the assignment below and is skipped there.
      if (!default_value) continue;
      const std::u16string_view s = section.GetTextView(section_buffer);
      const std::u16string_view k = key.GetTextView(key_buffer);
      if (!ini || s.empty() || k.empty()) {
        value.Let(Variant());
        continue;
      }
      // The control's DefaultValue is read only when the file lacks the key.
      if (reader->Get(s, k, found)) {
        value.LetText(std::move(found));
      } else {
        value.LetText(default_value.GetText());
      }
    } catch (const Error&) {
      // A control that lacks a member or refuses the value is skipped.
    }
  }
}

void SettingHandle::SaveControlsToRegistry(Variant strAppName) {
  const std::u16string app = AppNameFor(NameArgument(strAppName));
  if (app.empty()) return;
  std::deque<std::u16string> held;
  const std::vector<Member> controls = Participants(site().Form(), held);
  try {
    site().services().settings().Transaction([&](platform::SettingsStore& store) {
      for (const Member& m : controls) {
        if (m.section.empty() || m.key.empty()) continue;
        try {
          store.Set(app, m.section, m.key, m.value.ToText());
        } catch (const Error& e) {
          // A value without a text form, or names or a value the store cannot hold, skip that
          // control only; a failure of the store itself rolls the whole save back.
          if (e.number() != kErrTypeMismatch && e.number() != kErrInvalidCall) throw;
        }
      }
    });
  } catch (const Error&) {
  }
}

void SettingHandle::GetControlsFromRegistry(Variant strAppName) {
  const std::u16string app = AppNameFor(NameArgument(strAppName));
  ParentForm* form = site().Form();
  if (form == nullptr) return;
  std::optional<platform::SettingsSnapshot> stored;
  bool failed = false;  // the store cannot be read: every control gets the empty variant
  if (!app.empty()) {
    try {
      stored = site().services().settings().ReadApp(app);
    } catch (const Error&) {
      failed = true;
    }
  }
  // Every control's value is found before the first one is assigned.
  std::vector<StoreLoad> loads = StoreLoads(form->Controls(), stored ? &*stored : nullptr, failed);
  for (StoreLoad& load : loads) {
    if (failed || load.what == StoreLoad::What::kEmpty) {
      AssignValue(load.target, Variant());
    } else if (load.what == StoreLoad::What::kText) {
      try {
        load.target.LetText(std::move(load.text));
      } catch (const Error&) {
      }
    }
  }
}

// --- lifecycle ----------------------------------------------------------------------------

void SettingHandle::InitProperties() { Saved().Init(*this); }

void SettingHandle::ReadProperties(const PropertyBag& bag) { Saved().Read(*this, bag); }

void SettingHandle::WriteProperties(PropertyBag& bag) { Saved().Write(*this, bag); }

}  // namespace dremal
