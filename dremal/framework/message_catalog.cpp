/*
 * Finds numbered texts in the language of a locale and shows them in message boxes or throws them
 * as errors. The box functions fetch only their title from the catalog, through the site's current
 * locale, while the caller supplies the message.
 */
#include "dremal/framework/message_catalog.h"

#include "dremal/framework/error.h"
#include "dremal/framework/host.h"

namespace dremal {

namespace {

constexpr CatalogEntry kShared[] = {
    {kMsgCautionTitle, u"注意!!", u"Caution!!"},
    {kMsgWarningTitle, u"警告!!", u"Warning!!"},
    {kMsgErrorNumber, u"エラー番号", u"Error Number"},
    {kMsgError, u"エラー", u"Error"},
};

}  // namespace

std::u16string_view MessageCatalog::Get(int32_t id, int32_t locale_id) const {
  const bool japanese = locale_id == kLocaleJapanese;
  // The class's own entries come first, so one that repeats a shared id replaces the shared text;
  // within a table the first match wins.
  for (const auto& e : own_) {
    if (e.id == id) return japanese ? e.japanese : e.english;
  }
  for (const auto& e : kShared) {
    if (e.id == id) return japanese ? e.japanese : e.english;
  }
  if (japanese) return u"未定義";
  return undefined_with_period_ ? u"Undefined." : u"Undefined";
}

std::u16string_view MessageCatalog::Get(int32_t id, const ControlSite& site) const {
  return Get(id, site.ambient().LocaleID());
}

void ShowErrorBox(ControlSite& site, const MessageCatalog& catalog, std::u16string_view message) {
  site.services().MsgBox(message, kStyleCritical, catalog.Get(kMsgWarningTitle, site));
}

void ShowCautionBox(ControlSite& site, const MessageCatalog& catalog, std::u16string_view message) {
  site.services().MsgBox(message, kStyleExclamation, catalog.Get(kMsgCautionTitle, site));
}

void RefuseProperty(ControlSite& site, const MessageCatalog& catalog, int32_t number,
                    int32_t message_id) {
  const std::u16string message(catalog.Get(message_id, site));
  // At run time the throw leaves before the box, so the user sees no dialog from here.
  if (site.ambient().UserMode()) throw Error(number, u"", message);
  ShowErrorBox(site, catalog, message);
}

}  // namespace dremal
