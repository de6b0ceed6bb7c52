#include "tools/dremal/qt_session.h"

#include <iostream>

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

qt::QtForm& QtSession::OpenForm(std::string_view verb) {
  host_->SetErrorHandler([verb](const Error& e, const ErrorOrigin& origin) {
    std::cerr << "dremal " << verb << ": " << origin.form_file << ": control \""
              << ToUtf8(origin.control) << "\": error " << e.number() << ": "
              << ToUtf8(e.description()) << "\n";
  });
  struct Restore {
    qt::QtHost& host;
    ~Restore() { host.SetErrorHandler(nullptr); }
  } restore{*host_};
  return host_->OpenForm(record_);
}

}  // namespace dremal::cli
