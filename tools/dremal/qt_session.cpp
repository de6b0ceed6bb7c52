#include "tools/dremal/qt_session.h"

#include "dremal/framework/text.h"
#include "dremal/host/qt/qt_form.h"

namespace dremal::cli {

QtSession::QtSession(const std::string& form_file, bool user_mode)
    : record_(ReadFormFile(form_file, &qt::FindQtClass)),
      app_(std::make_unique<QApplication>(argc_, argv_)),
      host_(std::make_unique<qt::QtHost>()) {
  QApplication::setApplicationDisplayName(QString::fromStdU16String(record_.caption));
  host_->SetUserMode(user_mode);
  host_->SetLocaleID(qt::LocaleFromEnvironment());
}

std::string ErrorText(const Error& e) {
  return e.where().empty() ? ToUtf8(e.description()) : std::string(e.what());
}

}  // namespace dremal::cli
