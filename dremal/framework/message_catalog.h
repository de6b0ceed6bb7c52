// Message catalogs: each control class's fixed table of numbered (Japanese, English) texts,
// the ids every catalog shares (101 caution title, 102 warning title, 201, 202), and the two
// boxes that show a message. The language is chosen afresh for every message from
// Ambient.LocaleID: 1041 is Japanese, every other locale English.
//
//   constexpr CatalogEntry kTexts[] = {{2011, u"このプロパティには...", u"Valid value is from 0
//   to 4."}}; constexpr MessageCatalog kCatalog(kTexts); kCatalog.Get(2011, 1033);   // u"Valid
//   value is from 0 to 4." kCatalog.Get(9999, 1041);   // u"未定義"
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dremal {

class ControlSite;

inline constexpr int32_t kLocaleJapanese = 1041;
inline constexpr int32_t kMsgCautionTitle = 101;
inline constexpr int32_t kMsgWarningTitle = 102;
inline constexpr int32_t kMsgErrorNumber = 201;
inline constexpr int32_t kMsgError = 202;

// Message box styles used by the library's boxes.
inline constexpr int32_t kStyleCritical = 16;
inline constexpr int32_t kStyleExclamation = 48;

struct CatalogEntry {
  int32_t id;
  std::u16string_view japanese;
  std::u16string_view english;
};

class MessageCatalog {
 public:
  // `own` is the class's table; the shared ids need not be in it. A catalog whose unknown-id
  // text lacks the final period passes undefined_with_period = false.
  constexpr explicit MessageCatalog(std::span<const CatalogEntry> own,
                                    bool undefined_with_period = true)
      : own_(own), undefined_with_period_(undefined_with_period) {}

  std::u16string_view Get(int32_t id, int32_t locale_id) const;
  // Reads Ambient.LocaleID of the site now.
  std::u16string_view Get(int32_t id, const ControlSite& site) const;

 private:
  std::span<const CatalogEntry> own_;
  bool undefined_with_period_;
};

// A modal box with the critical icon (16) and the text of id 102 as title.
void ShowErrorBox(ControlSite& site, const MessageCatalog& catalog, std::u16string_view message);
// A modal box with the exclamation icon (48) and the text of id 101 as title.
void ShowCautionBox(ControlSite& site, const MessageCatalog& catalog, std::u16string_view message);

// A refused property value: at design time an error box with the message; at run time Error
// `number` with the message as description and no source. Either way the caller keeps the old
// value. Returns normally only at design time.
void RefuseProperty(ControlSite& site, const MessageCatalog& catalog, int32_t number,
                    int32_t message_id);

}  // namespace dremal
