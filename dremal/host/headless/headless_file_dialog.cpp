/*
 * Plays an open/save dialog without a user: a run takes the oldest queued outcome, applies it to
 * the control's record and returns 1 for a choice, 0 otherwise. The code behind a 0 stays in
 * error_ until the next run replaces it; a cancel leaves it 0. While the host traces, the record
 * is formatted before the outcome touches it and the result is appended afterwards, so one line
 * holds both.
 */
#include "dremal/host/headless/headless_file_dialog.h"

#include "dremal/host/headless/headless_host.h"
#include "dremal/host/trace_format.h"

namespace dremal::headless {

namespace {

std::string TextField(const char* block) { return block ? QuoteText(RecordText(block)) : "null"; }

// The record as the control filled it, before the dialog changes it.
std::string RecordLine(FileDialogMode mode, const OpenFileName& r) {
  std::string line = mode == FileDialogMode::kOpen ? "dialog open" : "dialog save";
  line += " flags=" + std::to_string(r.Flags);
  line += " filterindex=" + std::to_string(r.nFilterIndex);
  line += " filter=" + (r.lpstrFilter ? QuoteText(FilterBlockText(r.lpstrFilter)) : "null");
  line += " file=" + (r.lpstrFile ? QuoteText(BufferText(r.lpstrFile)) : "null");
  line += " maxfile=" + std::to_string(r.nMaxFile);
  line += " initdir=" + TextField(r.lpstrInitialDir);
  line += " title=" + TextField(r.lpstrTitle);
  line += " defext=" + TextField(r.lpstrDefExt);
  line += " owner=" + std::to_string(r.hwndOwner);
  return line;
}

}  // namespace

HeadlessFileDialog::Outcome HeadlessFileDialog::Choose(ChosenFiles files,
                                                       std::optional<int32_t> filter_index) {
  return Outcome{Outcome::Kind::kChoose, std::move(files), filter_index, 0};
}

HeadlessFileDialog::Outcome HeadlessFileDialog::Cancel(std::optional<int32_t> filter_index) {
  return Outcome{Outcome::Kind::kCancel, {}, filter_index, 0};
}

HeadlessFileDialog::Outcome HeadlessFileDialog::Fail(int32_t error) {
  return Outcome{Outcome::Kind::kFail, {}, std::nullopt, error};
}

int32_t HeadlessFileDialog::Run(FileDialogMode mode, OpenFileName& record) {
  std::string line;
  if (host_.tracing()) line = RecordLine(mode, record);
  // With nothing queued this default stands: a cancel without a filter index, which leaves the
  // record as it was.
  Outcome outcome;
  if (!outcomes_.empty()) {
    outcome = std::move(outcomes_.front());
    outcomes_.pop_front();
  }
  error_ = 0;
  // Applied whatever the kind, so Cancel(2) sets nFilterIndex to 2 and still returns 0.
  if (outcome.filter_index) record.nFilterIndex = *outcome.filter_index;
  int32_t result = 0;
  switch (outcome.kind) {
    case Outcome::Kind::kChoose:
      // A nonzero code from storing turns the choice into a failure: the run returns 0 and is
      // traced as "fail" with that code.
      error_ = StoreChosenFiles(record, outcome.files);
      result = error_ == 0 ? 1 : 0;
      break;
    case Outcome::Kind::kFail:
      error_ = outcome.error;
      break;
    case Outcome::Kind::kCancel:
      break;
  }
  if (host_.tracing()) {
    line += result != 0   ? " -> chosen"
            : error_ != 0 ? " -> fail " + std::to_string(error_)
                          : " -> cancel";
    host_.Trace(line);
  }
  return result;
}

}  // namespace dremal::headless
