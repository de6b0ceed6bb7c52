// QtSession: what `dremal show` and `dremal design` share before their window opens: the form
// file read for the Qt host, then a Qt application named after the form and a Qt host in the
// user's locale (DREMAL_LOCALE), in run mode or at design time.
//
//   std::optional<QtSession> session;
//   try {
//     session.emplace(form_file, /*user_mode=*/true);
//   } catch (const Error& e) { ... }
//   qt::QtForm& form = session->OpenForm("show");
#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <string_view>

#include "dremal/host/form_file.h"
#include "dremal/host/qt/qt_host.h"

namespace dremal::cli {

class QtSession {
 public:
  // Reads `form_file` first: an unreadable or malformed file raises the reader's Error, and
  // no application is started.
  QtSession(const std::string& form_file, bool user_mode);
  QtSession(const QtSession&) = delete;
  QtSession& operator=(const QtSession&) = delete;

  const FormRecord& record() const { return record_; }
  // Opens the form of the file in the host. A control's own load error does not stop it: it is
  // printed on standard error as `dremal VERB: FILE: control "NAME": error N: DESCRIPTION`.
  // A control that cannot be created raises the host's Error.
  qt::QtForm& OpenForm(std::string_view verb);
  qt::QtHost& host() { return *host_; }

 private:
  FormRecord record_;
  int argc_ = 1;
  char program_[7] = "dremal";
  char* argv_[2] = {program_, nullptr};
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<qt::QtHost> host_;  // ended before the application
};

}  // namespace dremal::cli
