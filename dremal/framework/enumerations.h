// The library's thirteen enumerations with every value, in the order the library declares
// them: the single table that the type library lists and that members typed with an
// enumeration name. Each enumeration is a scope of its own (`None` is in several).
//
//   const Enumeration* e = FindEnumeration(u"InputMode");
//   e->values[4].name;                                   // u"Free"
//   EnumerationValue(u"DremalComDlg", u"cdlCancel");     // 32755, found at run time
//   constexpr int32_t kFree = EnumerationConstant(u"InputMode", u"Free");   // 4, at compile time
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace dremal {

struct EnumConstant {
  std::u16string_view name;
  int32_t value = 0;
};

struct Enumeration {
  std::u16string_view name;
  std::span<const EnumConstant> values;  // in declaration order
};

namespace enumeration_data {

inline constexpr EnumConstant kIMEMode[] = {
    {u"IMENone", 0},         {u"IMEON", 1},        {u"IMEOFF", 2},
    {u"IMEDisable", 3},      {u"IMEHiragana", 4},  {u"IMEKatakana", 5},
    {u"IMEKatakanaHalf", 6}, {u"IMEAlphaFull", 7}, {u"IMEAlpha", 8},
};

inline constexpr EnumConstant kInputMode[] = {
    {u"PM_decimal", 0}, {u"P_decimal", 1}, {u"PM_Integer", 2}, {u"P_Integer", 3}, {u"Free", 4},
};

inline constexpr EnumConstant kCheckExistsMode[] = {
    {u"NoCheck", 0},
    {u"FileOnly", 1},
    {u"FolderOnly", 2},
    {u"FileAndFolder", 3},
};

inline constexpr EnumConstant kOpenOrSaveMode[] = {{u"OpenMode", 0}, {u"SaveMode", 1}};

inline constexpr EnumConstant kMultiOptionBorder[] = {{u"None", 0}, {u"FixedSingle", 1}};

inline constexpr EnumConstant kScrollBarsMode[] = {
    {u"barNone", 0},
    {u"barHorizontal", 1},
    {u"barVertical", 2},
    {u"barBoth", 3},
};

// "Horizonrtal" is the name the library has always declared.
inline constexpr EnumConstant kShadowedLineMode[] = {{u"Horizonrtal", 0}, {u"Vertical", 1}};

inline constexpr EnumConstant kButtonType[] = {
    {u"OKOnly", 0},      {u"OKCancel", 1}, {u"AbortRetryIgnore", 2},
    {u"YesNoCancel", 3}, {u"YesNo", 4},    {u"RetryCancel", 5},
};

inline constexpr EnumConstant kIconType[] = {
    {u"None", 0}, {u"Critical", 16}, {u"Question", 32}, {u"Exclamation", 48}, {u"Information", 64},
};

inline constexpr EnumConstant kDefaultButtonType[] = {
    {u"Button1", 0},
    {u"Button2", 256},
    {u"Button3", 512},
    {u"Button4", 768},
};

inline constexpr EnumConstant kModalType[] = {{u"ApplicationModal", 0}, {u"SystemModal", 4096}};

inline constexpr EnumConstant kAnswer[] = {
    {u"None", 0},  {u"OK", 1},     {u"Cancel", 2}, {u"Abort", 3},
    {u"Retry", 4}, {u"Ignore", 5}, {u"Yes", 6},    {u"No", 7},
};

// The common-dialog constants. The flag values are those of the operating system's
// common-dialog flags of the same meaning (docs/library.md says where they come from); the
// error values are the library's own. "cdlOFNExtensionDifferentt" keeps its declared spelling.
inline constexpr EnumConstant kComDlg[] = {
    // open/save dialog
    {u"cdlOFNAllowMultiselect", 0x200},
    {u"cdlOFNCreatePrompt", 0x2000},
    {u"cdlOFNExtensionDifferentt", 0x400},
    {u"cdlOFNFileMustExist", 0x1000},
    {u"cdlOFNHideReadOnly", 0x4},
    {u"cdlOFNNoChangeDir", 0x8},
    {u"cdlOFNNoReadOnlyReturn", 0x8000},
    {u"cdlOFNNoValidate", 0x100},
    {u"cdlOFNOverwritePrompt", 0x2},
    {u"cdlOFNPathMustExist", 0x800},
    {u"cdlOFNReadOnly", 0x1},
    {u"cdlOFNShareAware", 0x4000},
    {u"cdlOFNHelpButton", 0x10},
    {u"cdlOFNExplorer", 0x80000},
    {u"cdlOFNNoDereferenceLinks", 0x100000},
    {u"cdlOFNLongNames", 0x200000},
    {u"cdlOFNNoLongNames", 0x40000},
    // font dialog
    {u"cdlCFANSIOnly", 0x400},
    {u"cdlCFBoth", 0x3},
    {u"cdlCFEffects", 0x100},
    {u"cdlCFFixedPitchOnly", 0x4000},
    {u"cdlCFForceFontExist", 0x10000},
    {u"cdlCFLimitSize", 0x2000},
    {u"cdlCFNoSimulations", 0x1000},
    {u"cdlCFNoVectorFonts", 0x800},
    {u"cdlCFPrinterFonts", 0x2},
    {u"cdlCFScalableOnly", 0x20000},
    {u"cdlCFScreenFonts", 0x1},
    {u"cdlCFHelpButton", 0x4},
    {u"cdlCFTTOnly", 0x40000},
    {u"cdlCFWYSIWYG", 0x8000},
    // print dialog
    {u"cdlPDAllPages", 0x0},
    {u"cdlPDCollate", 0x10},
    {u"cdlPDDisablePrintToFile", 0x80000},
    {u"cdlPDHidePrintToFile", 0x100000},
    {u"cdlPDNoPageNums", 0x8},
    {u"cdlPDNoSelection", 0x4},
    {u"cdlPDNoWarning", 0x80},
    {u"cdlPDPageNums", 0x2},
    {u"cdlPDPrintSetup", 0x40},
    {u"cdlPDPrintToFile", 0x20},
    {u"cdlPDReturnDC", 0x100},
    {u"cdlPDReturnIC", 0x200},
    {u"cdlPDReturnDefault", 0x400},
    {u"cdlPDSelection", 0x1},
    {u"cdlPDHelpButton", 0x800},
    {u"cdlPDUseDevModeCopies", 0x40000},
    // colour dialog
    {u"cdlCCFullOpen", 0x2},
    {u"cdlCCPreventFullOpen", 0x4},
    {u"cdlCCRGBInit", 0x1},
    {u"cdlCCShowHelp", 0x8},
    // help commands
    {u"cdlHelpCommand", 0x102},
    {u"cdlHelpContents", 0x3},
    {u"cdlHelpContext", 0x1},
    {u"cdlHelpContextPopup", 0x8},
    {u"cdlHelpForceFile", 0x9},
    {u"cdlHelpOnHelp", 0x4},
    {u"cdlHelpIndex", 0x3},
    {u"cdlHelpKey", 0x101},
    {u"cdlHelpPartialKey", 0x105},
    {u"cdlHelpQuit", 0x2},
    {u"cdlHelpSetContents", 0x5},
    {u"cdlHelpSetIndex", 0x5},
    // errors: the general ones, then those of the file, font and print dialogs
    {u"cdlAlloc", 32752},
    {u"cdlCancel", 32755},
    {u"cdlDialogFailure", -32768},
    {u"cdlFindResFailure", 32761},
    {u"cdlHelp", 32751},
    {u"cdlInitialization", 32765},
    {u"cdlLoadResFailure", 32760},
    {u"cdlLockResFailure", 32759},
    {u"cdlMemAllocFailure", 32758},
    {u"cdlMemLockFailure", 32757},
    {u"cdlNoFonts", 24574},
    {u"cdlBufferTooSmall", 20476},
    {u"cdlInvalidFileName", 20477},
    {u"cdlSubclassFailure", 20478},
    {u"cdlCreateICFailure", 28661},
    {u"cdlDndmMismatch", 28662},
    {u"cdlGetDevModeFail", 28666},
    {u"cdlInitFailure", 28665},
    {u"cdlLoadDrvFailure", 28667},
    {u"cdlLoadStrFailure", 32762},
    {u"cdlNoDefaultPrn", 28663},
    {u"cdlNoDevices", 28664},
    {u"cdlParseFailure", 28669},
    {u"cdlPrinterNotFound", 28660},
    {u"cdlRetDefFailure", 28668},
};

inline constexpr std::array kEnumerations = {
    Enumeration{u"DremalIMEMode", kIMEMode},
    Enumeration{u"InputMode", kInputMode},
    Enumeration{u"CheckExistsMode", kCheckExistsMode},
    Enumeration{u"OpenOrSaveMode", kOpenOrSaveMode},
    Enumeration{u"MultiOptionBorder", kMultiOptionBorder},
    Enumeration{u"ScrollBarsMode", kScrollBarsMode},
    Enumeration{u"ShadowedLine_Mode", kShadowedLineMode},
    Enumeration{u"MsgBoxControlButtonType", kButtonType},
    Enumeration{u"MsgBoxControlIconType", kIconType},
    Enumeration{u"MsgBoxControlDefaultButtonType", kDefaultButtonType},
    Enumeration{u"MsgBoxControlModalType", kModalType},
    Enumeration{u"MsgBoxControlAnswer", kAnswer},
    Enumeration{u"DremalComDlg", kComDlg},
};

}  // namespace enumeration_data

// The value of a constant, for code that uses it by name: a name the table lacks does not
// compile, so the value is written only in the table.
consteval int32_t EnumerationConstant(std::u16string_view enumeration,
                                      std::u16string_view constant) {
  for (const Enumeration& e : enumeration_data::kEnumerations) {
    if (e.name != enumeration) continue;
    for (const EnumConstant& c : e.values) {
      if (c.name == constant) return c.value;
    }
  }
  throw "no such enumeration constant";
}

// All enumerations, in declaration order.
std::span<const Enumeration> Enumerations();
// Exact name (enumeration names are identifiers of the type library); nullptr when unknown.
const Enumeration* FindEnumeration(std::u16string_view name);
// The value of a constant of an enumeration, both names exact; nullopt when either is unknown.
std::optional<int32_t> EnumerationValue(std::u16string_view enumeration,
                                        std::u16string_view constant);

}  // namespace dremal
