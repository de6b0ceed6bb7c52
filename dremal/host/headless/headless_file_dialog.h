// The headless host's open/save dialog: the outcomes that a script or a test queues stand in
// for the user, and every run is traced as one line, with the record's fields as the control
// filled them:
//
//   dialog open flags=2621441 filterindex=1 filter="Text\0*.txt\0\0" file="" maxfile=521
//     initdir=null title=null defext=null owner=4096 -> chosen       (on one line)
//
//   HeadlessFileDialog& dialog = host.headless_file_dialog();
//   dialog.Queue(HeadlessFileDialog::Choose({u"C:\\Data", {u"a.txt", u"b.txt"}}));
//   dialog.Queue(HeadlessFileDialog::Cancel(2));   // the user picked filter 2, then cancelled
//   dialog.Queue(HeadlessFileDialog::Fail(kCdlDialogFailure));
//
// A run without a queued outcome is cancelled.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "dremal/framework/host.h"

namespace dremal::headless {

class HeadlessHost;

class HeadlessFileDialog : public FileDialogService {
 public:
  struct Outcome {
    enum class Kind { kChoose, kCancel, kFail };
    Kind kind = Kind::kCancel;
    ChosenFiles files;                    // kChoose
    std::optional<int32_t> filter_index;  // the filter the user picked, if any
    int32_t error = 0;                    // kFail
  };
  static Outcome Choose(ChosenFiles files, std::optional<int32_t> filter_index = std::nullopt);
  static Outcome Cancel(std::optional<int32_t> filter_index = std::nullopt);
  static Outcome Fail(int32_t error);

  explicit HeadlessFileDialog(HeadlessHost& host) : host_(host) {}

  // The outcome of the next run, after those queued before.
  void Queue(Outcome outcome) { outcomes_.push_back(std::move(outcome)); }

  int32_t Run(FileDialogMode mode, OpenFileName& record) override;
  int32_t ExtendedError() const override { return error_; }

 private:
  HeadlessHost& host_;
  std::deque<Outcome> outcomes_;
  int32_t error_ = 0;
};

}  // namespace dremal::headless
