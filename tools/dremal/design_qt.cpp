// `dremal design FORM` over the Qt host: the form file in a real window at design time
// (Ambient.UserMode false, so the controls invisible at run time show their toolbox
// pictures), designed by a Designer (tools/dremal/designer.h); its batch modes write the form
// file (--save) or pictures (--screenshot) and end.
#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"
#include "dremal/host/qt/qt_property_dialog.h"
#include "tools/dremal/designer.h"
#include "tools/dremal/qt_session.h"
#include "tools/dremal/show.h"
#include "tools/dremal/usage.h"

namespace dremal::cli {

namespace {

// The coarsest grid --grid takes: an inch.
constexpr float kMaxGrid = 1440;

int Fail(const std::string& message) {
  std::cerr << "dremal design: " << message << "\n";
  return 2;
}

struct DesignOptions {
  std::string form_file;
  std::string screenshot;              // with --pages: FILE-1.png, FILE-2.png ... one per tab
  std::string pages;                   // open this control's property pages at once
  std::string about;                   // run this control's About entry at once
  std::string tools;                   // write the picture of the toolbox and property list
  std::vector<std::u16string> select;  // the controls selected at first
  float grid = kDefaultGrid;           // twips
  bool save = false;                   // save the form at once and end, as Save in the window does
};

// "a,b" -> {"a", "b"}.
std::vector<std::u16string> Names(const std::string& list) {
  std::vector<std::u16string> names;
  size_t from = 0;
  while (from <= list.size()) {
    const size_t comma = std::min(list.find(',', from), list.size());
    names.push_back(FromUtf8(list.substr(from, comma - from)));
    from = comma + 1;
  }
  return names;
}

// Reads the arguments of `dremal design`; the message of the first wrong one.
std::optional<std::string> ParseDesignArgs(int argc, char** argv, DesignOptions& o) {
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--screenshot" || a == "--tools" || a == "--pages" || a == "--about") {
      const bool picture = a == "--screenshot" || a == "--tools";
      if (!has_value) return a + (picture ? " needs a FILE.png" : " needs a CONTROL");
      std::string& field = a == "--screenshot" ? o.screenshot
                           : a == "--tools"    ? o.tools
                           : a == "--pages"    ? o.pages
                                               : o.about;
      field = argv[++i];
    } else if (a == "--select") {
      if (!has_value) return "--select needs CONTROL[,CONTROL...]";
      o.select = Names(argv[++i]);
    } else if (a == "--grid") {
      if (!has_value) return "--grid needs TWIPS";
      const std::string v = argv[++i];
      char* end = nullptr;
      const double twips = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(twips > 0 && twips <= kMaxGrid))
        return "--grid needs TWIPS from 1 to " + std::to_string(static_cast<int>(kMaxGrid)) +
               ", not " + QuotedArgument(v);
      o.grid = static_cast<float>(twips);
    } else if (a == "--save") {
      o.save = true;
    } else if (a.starts_with("-")) {
      return "unknown option " + QuotedArgument(a);
    } else if (!o.form_file.empty()) {
      return "a second FORM " + QuotedArgument(a) + " (one form file at most)";
    } else {
      o.form_file = a;
    }
  }
  if (o.form_file.empty()) return "needs a FORM";
  if (!o.pages.empty() && !o.about.empty()) return "--pages and --about exclude each other";
  if (o.save && (!o.screenshot.empty() || !o.tools.empty() || !o.pages.empty() || !o.about.empty()))
    return "--save goes alone (no --screenshot, --tools, --pages or --about)";
  if (!o.tools.empty() && (!o.pages.empty() || !o.about.empty()))
    return "--tools goes without --pages and --about";
  return std::nullopt;
}

// Lets the window be laid out and painted, then writes its picture.
bool Grab(QWidget& window, const std::string& file) {
  QApplication::processEvents();
  QApplication::processEvents();
  return window.grab().save(QString::fromStdString(file), "PNG");
}

// "docs/pages.png", 2 -> "docs/pages-2.png".
std::string Numbered(const std::string& file, int n) {
  const size_t dot = file.rfind('.');
  const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string(".png") : file.substr(dot);
  return stem + "-" + std::to_string(n) + ext;
}

qt::QtSite* FindSite(qt::QtForm& form, const std::string& name) {
  return form.Find(FromUtf8(name));
}

// Grabs each tab of the control's property dialog.
int ScreenshotPages(qt::QtHost& host, qt::QtForm& form, qt::QtSite& site, const std::string& file) {
  qt::QtPropertyDialog dialog(host, site, &form.window());
  dialog.show();
  for (int i = 0; i < dialog.tabs().count(); ++i) {
    dialog.tabs().setCurrentIndex(i);
    if (!Grab(dialog, Numbered(file, i + 1)))
      return Fail(Numbered(file, i + 1) + ": cannot be written");
  }
  return 0;
}

int Screenshot(qt::QtHost& host, qt::QtForm& form, const DesignOptions& o) {
  if (!o.pages.empty()) {
    qt::QtSite* site = FindSite(form, o.pages);
    if (site == nullptr || !qt::HasPropertyPages(*site))
      return Fail(o.pages + ": no control with pages");
    return ScreenshotPages(host, form, *site, o.screenshot);
  }
  QWidget* window = &form.window();
  if (!o.about.empty()) {
    qt::QtSite* site = FindSite(form, o.about);
    const MemberInfo* about = site == nullptr ? nullptr : AboutEntry(site->control());
    if (about == nullptr) return Fail(o.about + ": no control with an About entry");
    CallMember(site->control(), about->name);
    FormBase* shown = host.forms().back().get();
    window = &static_cast<qt::QtForm*>(shown)->window();
  }
  if (!Grab(*window, o.screenshot)) return Fail(o.screenshot + ": cannot be written");
  return 0;
}

// Selects the controls the options name and sets the grid; 2 for a control not on the form.
int Prepare(Designer& designer, const DesignOptions& o) {
  designer.SetGrid(o.grid);
  for (const std::u16string& name : o.select) {
    if (designer.form().Find(name) == nullptr) return Fail(ToUtf8(name) + ": no such control");
  }
  designer.Select(o.select);
  return 0;
}

// The pictures of the design window and of its tool window, as the options name them.
int ScreenshotDesigner(Designer& designer, const DesignOptions& o) {
  if (const int failed = Prepare(designer, o)) return failed;
  if (!o.screenshot.empty() && !Grab(designer.form().window(), o.screenshot))
    return Fail(o.screenshot + ": cannot be written");
  if (!o.tools.empty() && !Grab(designer.tools(), o.tools))
    return Fail(o.tools + ": cannot be written");
  return 0;
}

// Opens the pages or runs the About entry that the options name, once the window is up; 2 when
// there is no such control.
int StartWith(Designer& designer, qt::QtForm& form, const DesignOptions& o) {
  if (o.pages.empty() && o.about.empty()) return 0;
  const std::string& name = o.pages.empty() ? o.about : o.pages;
  qt::QtSite* site = FindSite(form, name);
  if (site == nullptr) return Fail(name + ": no such control");
  const bool pages = !o.pages.empty();
  QTimer::singleShot(0, &designer, [&designer, site, pages] {
    if (pages) {
      designer.OpenPages(*site);
    } else {
      designer.RunAbout(*site);
    }
  });
  return 0;
}

}  // namespace

int RunDesign(int argc, char** argv) {
  DesignOptions o;
  if (const auto wrong = ParseDesignArgs(argc, argv, o)) return WrongArgument("design", *wrong);
  // A save or a screenshot ends by itself: no box waits for a person.
  const bool batch = o.save || !o.screenshot.empty() || !o.tools.empty();
  std::optional<QtSession> session;
  try {
    session.emplace("design", o.form_file, /*user_mode=*/false,
                    batch ? QtSession::Kind::kBatch : QtSession::Kind::kWindow);
  } catch (const NoDisplay& e) {
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const Error& e) {
    return Fail(ErrorText(e));
  }
  qt::QtHost& host = session->host();
  qt::QtForm* form = nullptr;
  try {
    form = &session->OpenForm("design");
    if (o.save) {
      // The form as loaded is what the file says: an untouched form is not rewritten.
      const FormSource source{session->text(), form->Record(), form->RecordEveryKey()};
      if (SerializeFormFile(form->Record(), form->RecordEveryKey(), source) != source.text)
        WriteFormFile(o.form_file, form->Record(), form->RecordEveryKey(), source);
      return 0;
    }
    form->window().setMinimumSize(form->window().size());
    form->Show();
    if (!o.screenshot.empty() && (!o.pages.empty() || !o.about.empty()))
      return Screenshot(host, *form, o);
  } catch (const Error& e) {
    return Fail(o.form_file + ": " + ErrorText(e));
  }
  Designer designer(host, *form, o.form_file, session->text());
  if (batch) return ScreenshotDesigner(designer, o);
  if (const int failed = Prepare(designer, o)) return failed;
  if (const int failed = StartWith(designer, *form, o)) return failed;
  return QApplication::exec();
}

}  // namespace dremal::cli
