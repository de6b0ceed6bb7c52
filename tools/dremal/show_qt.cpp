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

namespace dremal::cli {

namespace {

constexpr const char* kShowUsage = "usage: dremal show FORM [--screenshot FILE.png] [--trace]\n";

int Fail(const std::string& message) {
  std::cerr << "dremal show: " << message << "\n";
  return 2;
}

}  // namespace

int RunShow(int argc, char** argv) {
  std::string form_file, screenshot;
  bool trace = false;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (a == "--trace") {
      trace = true;
    } else if (!a.starts_with("--") && form_file.empty()) {
      form_file = a;
    } else {
      std::cerr << kShowUsage;
      return 2;
    }
  }
  if (form_file.empty()) {
    std::cerr << kShowUsage;
    return 2;
  }

  std::optional<QtSession> session;
  try {
    session.emplace(form_file, /*user_mode=*/true);
  } catch (const Error& e) {
    return Fail(ToUtf8(e.description()));
  }
  qt::QtHost& host = session->host();
  if (trace)
    host.SetTraceSink([](const std::string& line) { std::cout << line << '\n' << std::flush; });

  qt::QtForm* form = nullptr;
  try {
    form = &session->OpenForm("show");
  } catch (const Error& e) {
    return Fail(form_file + ": " + ToUtf8(e.description()));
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
