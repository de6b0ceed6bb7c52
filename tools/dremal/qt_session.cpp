#include "tools/dremal/qt_session.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "dremal/framework/host.h"
#include "dremal/framework/text.h"
#include "dremal/host/qt/qt_form.h"

namespace dremal::cli {

namespace {

constexpr const char* kHowToChoose =
    "to run without a display, set QT_QPA_PLATFORM=offscreen (or use --screenshot, or "
    "design --save)";

bool IsSet(const char* variable) {
  const char* v = std::getenv(variable);
  return v != nullptr && *v != '\0';
}

// The verb whose session is starting, for the message of a platform that cannot start, and
// the handler of Qt's other messages meanwhile.
const std::string* starting_verb = nullptr;
QtMessageHandler usual_messages = nullptr;

// Qt ends the process when no platform can start (no display): the message says so, and the
// exit code is the program's 2, not an abort.
void StartupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (usual_messages != nullptr) {
      usual_messages(type, context, message);
    } else {
      std::cerr << message.toStdString() << '\n';
    }
    return;
  }
  // Qt's own message names no display and suggests reinstalling: the reason (the display that
  // could not be reached) is in the messages before it.
  std::cerr << "dremal " << *starting_verb
            << ": no display could be opened (Qt could start no platform plugin); " << kHowToChoose
            << '\n';
  std::fflush(stderr);
  std::_Exit(2);
}

// The platform when QT_QPA_PLATFORM is unset: a batch run falls back to offscreen when the
// display cannot be reached; a window without any display is refused.
void ChoosePlatform(const std::string& verb, QtSession::Kind kind) {
  if (IsSet("QT_QPA_PLATFORM")) return;
  const bool x11 = IsSet("DISPLAY"), wayland = IsSet("WAYLAND_DISPLAY");
  if (kind == QtSession::Kind::kWindow) {
    if (!x11 && !wayland) {
      throw NoDisplay("dremal " + verb + ": no display is open (DISPLAY and WAYLAND_DISPLAY " +
                      "are unset); " + kHowToChoose);
    }
    return;
  }
  // Qt tries the platforms of a list in turn.
  const char* platforms = x11 ? "xcb;offscreen" : wayland ? "wayland;offscreen" : "offscreen";
  qputenv("QT_QPA_PLATFORM", platforms);
}

}  // namespace

QtSession::QtSession(const std::string& verb, const std::string& form_file, bool user_mode,
                     Kind kind)
    : text_(ReadFormText(form_file, form_file)),
      record_(ParseFormFile(text_, form_file, &qt::FindQtClass)) {
  ChoosePlatform(verb, kind);
  starting_verb = &verb;
  usual_messages = qInstallMessageHandler(&StartupMessages);
  app_ = std::make_unique<QApplication>(argc_, argv_);
  qInstallMessageHandler(usual_messages);
  starting_verb = nullptr;
  host_ = std::make_unique<qt::QtHost>();
  QApplication::setApplicationDisplayName(QString::fromStdU16String(record_.caption));
  host_->SetUserMode(user_mode);
  host_->SetLocaleID(qt::LocaleFromEnvironment());
  if (kind == Kind::kBatch) AnswerBoxesUnseen();
}

void QtSession::AnswerBoxesUnseen() {
  host_->SetMsgBoxHandler([](const qt::MsgBoxRequest& r) { return MsgBoxDefaultAnswer(r.style); });
  // The host traces each box with its answer, and each error it reports, before handling it.
  host_->SetTraceSink([](const std::string& line) {
    if (line.starts_with("msgbox ") || line.starts_with("error "))
      std::cout << line << '\n' << std::flush;
  });
  host_->SetErrorHandler([](const Error&, const ErrorOrigin&) {});
}

std::string ErrorText(const Error& e) {
  return e.where().empty() ? ToUtf8(e.description()) : std::string(e.what());
}

qt::QtForm& QtSession::OpenForm(std::string_view verb) {
  host_->SetErrorHandler([verb](const Error& e, const ErrorOrigin& origin) {
    // As `dremal run` traces it: the control, the number and the description; with the saved
    // key at fault where the error names one.
    std::cerr << "dremal " << verb << ": " << origin.form_file << ": control \""
              << ToUtf8(origin.control) << '"';
    if (const std::u16string_view key = e.MemberOf(origin.control); !key.empty())
      std::cerr << ", key \"" << ToUtf8(key) << '"';
    std::cerr << ": error " << e.number() << ": " << ToUtf8(e.description()) << "\n";
  });
  // Afterwards errors go where they went before: a batch session's stay unseen.
  struct Restore {
    qt::QtHost& host;
    qt::QtHost::ErrorHandler before;
    ~Restore() { host.SetErrorHandler(std::move(before)); }
  } restore{*host_, host_->error_handler()};
  return host_->OpenForm(record_);
}

}  // namespace dremal::cli
