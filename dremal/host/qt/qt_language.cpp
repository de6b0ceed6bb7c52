/*
 * Switches the host's own texts and Qt's between English and Japanese. Use records the language
 * and installs or removes Qt's translator; Text then picks from a fixed table by the recorded
 * language, whether or not Qt's translation file was found.
 */
#include "dremal/host/qt/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace dremal::qt {

namespace {

constexpr int32_t kJapaneseLocale = 1041;

struct HostText {
  const char16_t* english;
  const char16_t* japanese;
};

// Indexed by TextId, so the rows must stay in the order of that enum.
constexpr HostText kTexts[] = {
    {u"Open as read-only", u"読み取り専用ファイルとして開く"},
    {u"\nThis file does not exist.\nCreate the file?",
     u"\nこのファイルは存在しません。\nファイルを作成しますか?"},
    {u"Move all to the right", u"すべて右へ移動"},
    {u"Move to the right", u"右へ移動"},
    {u"Move to the left", u"左へ移動"},
    {u"Move all to the left", u"すべて左へ移動"},
    {u"Move to the top", u"先頭へ移動"},
    {u"Move up", u"上へ移動"},
    {u"Move down", u"下へ移動"},
    {u"Move to the bottom", u"末尾へ移動"},
};

}  // namespace

QtLanguage::QtLanguage() = default;

QtLanguage::~QtLanguage() { RemoveTranslator(); }

void QtLanguage::RemoveTranslator() {
  if (!translator_) return;
  // The application holds only a plain pointer, so the translator is taken out before it is freed.
  QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
}

void QtLanguage::Use(int32_t locale_id) {
  const bool japanese = locale_id == kJapaneseLocale;
  // Japanese without a translator does not return here: a repeated Use(1041) tries to load the
  // file again.
  if (japanese == japanese_ && (translator_ != nullptr) == japanese) return;
  japanese_ = japanese;
  RemoveTranslator();
  if (!japanese) return;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return;
  }
  QCoreApplication::installTranslator(translator.get());
  translator_ = std::move(translator);
}

QString QtLanguage::Text(TextId id) const {
  const HostText& t = kTexts[id];
  return QString::fromUtf16(japanese_ ? t.japanese : t.english);
}

}  // namespace dremal::qt
