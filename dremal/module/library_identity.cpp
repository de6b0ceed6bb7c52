/*
 * Holds the fixed table of public classes and answers lookups in it by name or by class
 * identifier. The table is a constant with static storage, so the span and pointers handed out
 * stay valid for the whole run and two lookups of one class give the same address. Name lookup is
 * exact, while identifier lookup goes through SameId, which evens out braces and letter case.
 * Interface names are not stored but built from the class name when asked for.
 */
#include "dremal/module/library_identity.h"

namespace dremal {
namespace {

// clang-format off
constexpr ClassIdentity kClasses[] = {
    {u"DremalEnum", ClassKind::kClass, "{FECD087D-903B-4AF2-AD57-C78E7F835101}", "{70A795DD-C97E-43FD-8ACD-9E84FE8DE3AD}", "{B997B471-D676-47B5-B263-D79C0A483CC5}"},
    {u"BooleanBox", ClassKind::kControl, "{36613737-CD13-4704-B885-EB1E08D73AFC}", "{1C5DDC0B-59BC-40F5-A8D4-02F85D4AE8F1}", "{72950BE8-5DB0-44D4-8D77-36F2A7C32D8E}"},
    {u"DropDownCombo", ClassKind::kControl, "{36C279A6-AD7B-4724-8A75-BEC209766265}", "{5266699E-81BB-404E-8611-54C1A7505308}", "{B4EF14E9-0040-4624-8481-5555399FC7E0}"},
    {u"DropDownList", ClassKind::kControl, "{4D541A74-B6C1-4451-A8FB-B8B591B33564}", "{CB00F6FC-7B05-433C-9AE3-C19B03A1122F}", "{15283240-4927-48B0-BDBD-9BED91FB7C85}"},
    {u"FileNameBox", ClassKind::kControl, "{A1806606-CE51-4171-B1F0-CE6B7E8BCD02}", "{6CC502C0-0CFD-4764-AD8E-E95344D2F501}", "{BE6F8A20-E2AD-43B1-A33A-B57439DCF8CF}"},
    {u"FileDialogBox", ClassKind::kControl, "{8570907A-A4ED-4B19-BDA5-118F14DB20BD}", "{45E11FA5-A805-4E71-90C3-387AB28C4DAC}", "{6308D0B2-98DA-460D-8797-2B8682E630E2}"},
    {u"FormHandle", ClassKind::kControl, "{2CAB590D-5050-461A-BADB-71AC0B48BF87}", "{AD5ECB78-C35C-48AF-8503-A4FC9CFD1B8A}", "{3A7A4E72-C0B0-4A11-8FA6-5841BBFE69EE}"},
    {u"ListBoxEx", ClassKind::kControl, "{AB688762-EB29-49EF-A860-A388827BE257}", "{E0702417-1F8C-4507-B190-DA26C23E08A8}", "{BA09838F-92D1-4E1F-894D-1818F207F1A0}"},
    {u"MemoBox", ClassKind::kControl, "{9885E25C-90AF-45DC-9A65-AD0D52DA08A8}", "{CEA43D2D-85DE-4370-A735-3B98B3577DF1}", "{E7543F49-F55A-4E16-9E69-733F17B819F5}"},
    {u"MultiOption", ClassKind::kControl, "{B6E7F419-2EF2-4384-B300-0238EFF8E9C1}", "{9A031129-FA1B-4B93-92B6-59B921684827}", "{37793034-3451-47D1-991A-DAC1478FF4A9}"},
    {u"NumInputBox", ClassKind::kControl, "{443EE2E6-B0DC-488A-BCC3-07C9A53A743D}", "{6616C891-3C2E-4C11-AA4A-59CAFA04CF28}", "{02ED1E6D-09B4-4AFA-B98C-CDA51B3C374D}"},
    {u"SettingHandle", ClassKind::kControl, "{D0B4DE55-48F2-419A-AD10-9B4D1848CB2D}", "{E7CFAA84-9A46-4BB6-B815-83D2A457A2FB}", "{AF7FA66B-0B08-4418-9AF1-93680733565D}"},
    {u"ShadowedLine", ClassKind::kControl, "{922355F3-E473-4189-8C86-7B0E06EC86B6}", "{4CD2EA64-CDC3-4178-B638-87D4E7C67A43}", "{568967BB-D627-4ABA-B0C5-5675DE658053}"},
    {u"SingleOption", ClassKind::kControl, "{C3248191-FED3-43A9-8D1A-0C1047235EFA}", "{78DE0FFA-778A-4093-894E-419BF530D674}", "{280FD1EF-08B1-4E4D-9AF4-02D34EE086D3}"},
    {u"ppgFILEDLG1", ClassKind::kPropertyPage, "{688EF8BB-CE8F-4640-8AF1-9DE68B283EB6}", "{BA3ED67C-0DDA-4D83-B66A-662DA759ED4F}", "{CF7CAF99-84A9-42A0-8B54-A635F4F5672B}"},
    {u"ppgFILEDLG2", ClassKind::kPropertyPage, "{670EDBAB-F25D-4EF3-96A8-94CB201C17CD}", "{5B50AFD6-D7F7-4B12-B612-40F7B0981DD8}", "{3369894E-8A8D-4DBD-AACB-25BFA64E0FF5}"},
    {u"ppgFILEDLG3", ClassKind::kPropertyPage, "{CC02F0C7-6D97-4F4A-A540-CA4C2EE4A5ED}", "{0880A7BA-AD56-498D-814B-9CCE58EBE03F}", "{35B8B388-C554-4371-A2CD-32363FE8D33D}"},
    {u"ppgFILEDLG4", ClassKind::kPropertyPage, "{E9B4CDEE-02BF-48AF-8347-ECDC5293DFF8}", "{8D37513B-E76B-44E3-B8C8-7E9025F0B4EE}", "{707E9D93-2ED8-479D-B80C-7C58073FB773}"},
    {u"ppgMSGBOX", ClassKind::kPropertyPage, "{A1567864-05FB-452A-9125-91D025CBB42D}", "{F2C6628D-D8C9-4F1E-A19A-8F93632E080F}", "{D6BC93B8-5E6A-49C2-8727-2E95C0E18C0F}"},
    {u"MessageBox", ClassKind::kControl, "{3D810190-6715-4A96-8AA7-5C66BE70E455}", "{5AF9F2FE-F6C8-4AA3-ACDA-8CCD08111787}", "{FBC4934B-9362-49FE-85C4-5ECB931E5554}"},
    {u"MoveList", ClassKind::kControl, "{A770265A-2A4D-4755-B982-F536309F9C77}", "{ECB22FD1-0A62-42AD-B1F1-4C25829BAC22}", "{52838BD6-9691-497E-B128-E6B786616A54}"},
    {u"NumInputBoxR", ClassKind::kControl, "{49A06456-9800-4246-8C6E-1191278B56DC}", "{0B3E026D-39B7-4229-8767-D9D587FFBF12}", "{14879E0A-1030-4B18-846E-3F87E3249F3F}"},
};
// clang-format on

char FoldHex(char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c; }

// The identifier without its braces.
std::string_view Bare(std::string_view id) {
  // Only a complete pair is removed: 38 characters become the 36 between the braces, while an
  // identifier with just an opening brace keeps it. The length test comes first because front()
  // and back() are undefined on an empty view.
  if (id.size() >= 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
  return id;
}

bool SameId(std::string_view a, std::string_view b) {
  a = Bare(a);
  b = Bare(b);
  // Settles unequal lengths first, so b[i] stays in range below. An identifier with one brace has
  // 37 characters against 36 and fails here.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // FoldHex lowers the code of a to f by 32, as from 'a' (97) to 'A' (65), and leaves other
    // characters alone; b8 and B8 thus agree, but g and G do not.
    if (FoldHex(a[i]) != FoldHex(b[i])) return false;
  }
  return true;
}

}  // namespace

// Row order is part of the result: PublicClasses() passes it on, and a test compares it with the
// checked-in list.
std::span<const ClassIdentity> ClassIdentities() { return kClasses; }

const ClassIdentity* FindClassIdentity(std::u16string_view name) {
  for (const ClassIdentity& c : kClasses) {
    // Compares whole names with their case, which keeps NumInputBox and NumInputBoxR apart.
    if (c.name == name) return &c;
  }
  return nullptr;
}

const ClassIdentity* FindClassIdentityById(std::string_view class_id) {
  for (const ClassIdentity& c : kClasses) {
    // Looks at class_id alone, so the identifier of an interface finds nothing, and neither does
    // an empty text.
    if (SameId(c.class_id, class_id)) return &c;
  }
  return nullptr;
}

std::u16string DefaultInterfaceName(const ClassIdentity& c) {
  return u"_" + std::u16string(c.name);
}

// The second underscore keeps this name apart from the default interface's, as both are built from
// the same class name.
std::u16string EventInterfaceName(const ClassIdentity& c) { return u"__" + std::u16string(c.name); }

std::string_view KindName(ClassKind kind) {
  switch (kind) {
    case ClassKind::kClass:
      return "class";
    case ClassKind::kControl:
      return "control";
    case ClassKind::kPropertyPage:
      return "property-page";
  }
  // Reached only by a value outside the three enumerators, for instance one made by a cast.
  return "control";
}

}  // namespace dremal
