// QtSession: what `dremal show` and `dremal design` share before their window opens: the form
// file read for the Qt host, then a Qt application named after the form and a Qt host in the
// user's locale (DREMAL_LOCALE), in run mode or at design time.
//
// A window session needs a display: without one it refuses (NoDisplay) instead of letting Qt
// abort. A batch session (a screenshot, a save) needs no person and no display: when no display
// is reachable and QT_QPA_PLATFORM is unset it falls back to the offscreen platform, and its
// message boxes are not shown: each one's `msgbox` line goes to standard output, as
// `dremal run` prints it, and it is answered with its default button; an error that reaches
// the host prints its `error` line there instead of a box.
//
//   std::optional<QtSession> session;
//   try {
//     session.emplace("show", form_file, /*user_mode=*/true, QtSession::Kind::kBatch);
//   } catch (const NoDisplay& e) { ... } catch (const Error& e) { ... }
//   qt::QtForm& form = session->OpenForm("show");
#pragma once

#include <QApplication>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dremal/framework/error.h"
#include "dremal/host/form_file.h"
#include "dremal/host/qt/qt_host.h"

namespace dremal::cli {

// No display could be opened for a window; what() says so and how to choose the offscreen
// platform.
class NoDisplay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class QtSession {
 public:
  enum class Kind {
    kWindow,  // a person uses the window
    kBatch,   // the command ends by itself: no box waits for a person
  };

  // Reads `form_file` first: an unreadable or malformed file raises the reader's Error, and
  // no application is started. Throws NoDisplay for a window without a display; `verb` names
  // the command in that message ("show", "design").
  QtSession(const std::string& verb, const std::string& form_file, bool user_mode, Kind kind);
  QtSession(const QtSession&) = delete;
  QtSession& operator=(const QtSession&) = delete;

  const FormRecord& record() const { return record_; }
  // Opens the form of the file in the host. A control's own load error does not stop it: it is
  // printed on standard error as `dremal VERB: FILE: control "NAME": error N: DESCRIPTION`.
  // A control that cannot be created raises the host's Error.
  qt::QtForm& OpenForm(std::string_view verb);
  // The form file's text as read, for a save that keeps what the file says.
  const std::string& text() const { return text_; }
  qt::QtHost& host() { return *host_; }

 private:
  void AnswerBoxesUnseen();

  std::string text_;
  FormRecord record_;
  int argc_ = 1;
  char program_[7] = "dremal";
  char* argv_[2] = {program_, nullptr};
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<qt::QtHost> host_;  // ended before the application
};

// What `dremal show` and `dremal design` print of an error: its description, or, for an error
// that names the control and key it came from, "n1.Mode: Invalid property value (380)".
std::string ErrorText(const Error& e);

}  // namespace dremal::cli
