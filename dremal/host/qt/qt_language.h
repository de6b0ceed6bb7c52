// The language of the Qt host: its own texts (the file dialog's read-only box and create
// prompt) and Qt's (the file dialog, the message box buttons, the text box's context menu) in
// the language of the host's LocaleID, as the message catalog speaks it: 1041 Japanese, every
// other locale English. Qt's texts come from its translations (qtbase_*.qm in
// QLibraryInfo::path(QLibraryInfo::TranslationsPath)), installed in the application while the
// host speaks Japanese; without that file Qt's texts stay English.
//
//   QtLanguage language;
//   language.Use(1041);                               // qtbase_ja.qm installed
//   language.Text(QtLanguage::kOpenAsReadOnly);       // "読み取り専用ファイルとして開く"
#pragma once

#include <QString>
#include <QTranslator>
#include <cstdint>
#include <memory>

namespace dremal::qt {

class QtLanguage {
 public:
  enum TextId {
    kOpenAsReadOnly,  // the open dialog's read-only box
    kCreatePrompt,    // after the file's name: the file does not exist; create it?
    // What MoveList's buttons do (their accessible names and tooltips), >> > < << and
    // Top Up Down Bottom.
    kMoveAllRight,
    kMoveRight,
    kMoveLeft,
    kMoveAllLeft,
    kMoveToTop,
    kMoveUp,
    kMoveDown,
    kMoveToBottom,
  };

  QtLanguage();
  ~QtLanguage();
  QtLanguage(const QtLanguage&) = delete;
  QtLanguage& operator=(const QtLanguage&) = delete;

  // Speaks the language of `locale_id` from now on: Qt's translations for it are installed in
  // the application (those of another locale removed). A QApplication must exist.
  void Use(int32_t locale_id);
  bool japanese() const { return japanese_; }
  // Whether Qt's own texts are translated (the translation file was found).
  bool qt_translated() const { return translator_ != nullptr; }
  QString Text(TextId id) const;

 private:
  void RemoveTranslator();

  bool japanese_ = false;
  std::unique_ptr<QTranslator> translator_;
};

}  // namespace dremal::qt
