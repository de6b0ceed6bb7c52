// `dremal show FORM [--screenshot FILE.png] [--trace]` over the Qt host: the form file in a real
// window, in run mode.
#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <iostream>
#include <optional>
#include <string>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"
#include "tools/dremal/qt_session.h"
#include "tools/dremal/show.h"
#include "tools/dremal/usage.h"

namespace dremal::cli {

namespace {

int Fail(const std::string& message) {
  std::cerr << "dremal show: " << message << "\n";
  return 2;
}

struct ShowOptions {
  std::string form_file, screenshot;
  bool trace = false;
};

// Reads the arguments of `dremal show`; the message of the first wrong one.
std::optional<std::string> ParseShowArgs(int argc, char** argv, ShowOptions& o) {
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--screenshot") {
      if (i + 1 >= argc) return "--screenshot needs a FILE.png";
      o.screenshot = argv[++i];
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a.starts_with("-")) {
      return "unknown option " + QuotedArgument(a);
    } else if (!o.form_file.empty()) {
      return "a second FORM " + QuotedArgument(a) + " (one form file at most)";
    } else {
      o.form_file = a;
    }
  }
  if (o.form_file.empty()) return "needs a FORM";
  return std::nullopt;
}

}  // namespace

int RunShow(int argc, char** argv) {
  ShowOptions o;
  if (const auto wrong = ParseShowArgs(argc, argv, o)) return WrongArgument("show", *wrong);
  const std::string& form_file = o.form_file;
  const std::string& screenshot = o.screenshot;
  const bool trace = o.trace;

  std::optional<QtSession> session;
  try {
    session.emplace("show", form_file, /*user_mode=*/true,
                    screenshot.empty() ? QtSession::Kind::kWindow : QtSession::Kind::kBatch);
  } catch (const NoDisplay& e) {
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const Error& e) {
    return Fail(ErrorText(e));
  }
  qt::QtHost& host = session->host();
  if (trace)
    host.SetTraceSink([](const std::string& line) { std::cout << line << '\n' << std::flush; });

  qt::QtForm* form = nullptr;
  try {
    form = &session->OpenForm("show");
  } catch (const Error& e) {
    return Fail(form_file + ": " + ErrorText(e));
  }
  // The window can grow, never shrink below the form's size.
  form->window().setMinimumSize(form->window().size());
  form->Show();
  if (screenshot.empty()) return QApplication::exec();

  // Let the window be laid out and painted before it is grabbed.
  QApplication::processEvents();
  QApplication::processEvents();
  const QPixmap picture = form->window().grab();
  if (!picture.save(QString::fromStdString(screenshot), "PNG"))
    return Fail(screenshot + ": cannot be written");
  return 0;
}

}  // namespace dremal::cli
