/*
 * Runs FileDialogBox on a headless host whose file dialog takes its answers from a queue and
 * writes what it was asked to a trace. The tests set properties, queue a choice, call ShowOpen or
 * FileSave, then look at the properties, the error number and the trace lines. A queued choice has
 * to be in place before the call that uses it. ErrorText is tested on its own, without a dialog.
 */
#include "dremal/dialogs/file_dialog_box.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "dremal/host/headless/headless_host.h"
#include "tests/support/temp_folder.h"

namespace dremal {
namespace {

// A FileDialogBox in run mode on a headless form, with the host's trace.
class FileDialogBoxTest : public ::testing::Test {
 protected:
  // Placing the control leaves lines of its own in the trace, so it is emptied last and a test can
  // count from its first action.
  FileDialogBoxTest() : host_(Paths(folder_.path())) {
    host_.SetTraceSink([this](const std::string& line) { trace_.push_back(line); });
    host_.SetUserMode(true);
    auto& form = host_.NewForm(u"Form1");
    dlg_ = &static_cast<FileDialogBox&>(form.Place(FileDialogBox::Class(), u"d").control());
    trace_.clear();
  }

  static platform::PathMapping Paths(const std::filesystem::path& folder) {
    platform::PathMapping paths;
    paths.SetWorkingFolder(folder);
    paths.SetConfigFolder(folder);
    return paths;
  }

  // Gives 0 when nothing is thrown. An exception of another type passes through and fails the
  // test.
  int32_t ErrorOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const Error& e) {
      return e.number();
    }
    return 0;
  }

  // Declared before host_ because members are built in this order and the host's initializer
  // already uses folder_.path().
  platform::TempFolder folder_;
  headless::HeadlessHost host_;
  FileDialogBox* dlg_ = nullptr;
  std::vector<std::string> trace_;
};

TEST_F(FileDialogBoxTest, UnpairedSurrogatesAreRefusedBeforeTheDialogOpens) {
  using Setter = void (FileDialogBox::*)(TextArg);
  const std::pair<const char*, Setter> texts[] = {
      {"Filter", &FileDialogBox::SetFilter},
      {"FileName", &FileDialogBox::SetFileName},
      {"InitDir", &FileDialogBox::SetInitDir},
      {"DialogTitle", &FileDialogBox::SetDialogTitle},
      {"DefaultExt", &FileDialogBox::SetDefaultExt},
  };
  for (const auto& [name, set] : texts) {
    SCOPED_TRACE(name);
    FileDialogBox& d = *dlg_;
    // In the FileName round the bad text replaces this name, which is why the expected name is
    // read back afterwards.
    d.SetFileName(u"C:\\keep.txt");
    (d.*set)(std::u16string(u"a\xD800") + u"b");
    // Set beforehand so that a refused call which reset it would be noticed.
    d.SetCancelSelected(true);
    const std::u16string before = d.FileName();
    trace_.clear();
    host_.file_dialog().Queue(headless::HeadlessFileDialog::Choose({u"", {u"C:\\new.txt"}}));
    EXPECT_EQ(ErrorOf([&] { d.ShowOpen(); }), kErrInvalidCall);
    EXPECT_EQ(ErrorOf([&] { d.FileSave(); }), 0);  // Mode 0: the box, no dialog
    for (const auto& line : trace_) EXPECT_FALSE(line.starts_with("dialog")) << line;
    EXPECT_EQ(d.FileName(), before);
    EXPECT_TRUE(d.CancelSelected());
    (d.*set)(u"");
    // The queued choice is still there for the next dialog that opens.
    d.SetFileName(u"");
    // The bad text is gone, so this call opens the dialog and takes the choice queued before the
    // refusals.
    d.ShowOpen();
    EXPECT_EQ(d.FileName(), u"C:\\new.txt");
  }
}

TEST_F(FileDialogBoxTest, HugeTextsReachTheDialogWhole) {
  const std::u16string dir = u"C:\\" + std::u16string(100000, u'd');
  dlg_->SetInitDir(dir);
  dlg_->SetFilter(u"Text|" + std::u16string(100000, u'*') + u"|All|*.*");
  dlg_->ShowOpen();
  // One line for each of the two sets, then the dialog's own line at index 2.
  ASSERT_EQ(trace_.size(), 3u);
  EXPECT_NE(trace_[2].find(" initdir=\"C:\\\\" + std::string(100000, 'd') + "\" "),
            std::string::npos);
  // Each bar of the filter arrives as a NUL, and the list ends with two.
  EXPECT_NE(trace_[2].find("\\0All\\0*.*\\0\\0\" "), std::string::npos);
  // A name as long as the buffer allows: 2 x 50000 bytes and the NUL.
  dlg_->SetMaxFileSize(50000);
  // The drive prefix has 3 characters, so the name has 100000, exactly 2 x 50000. One more n makes
  // 100001 and fails, leaving the earlier name in place.
  const std::u16string name = u"C:\\" + std::u16string(100000 - 3, u'n');
  host_.file_dialog().Queue(headless::HeadlessFileDialog::Choose({u"", {name}}));
  dlg_->ShowOpen();
  EXPECT_EQ(dlg_->FileName(), name);
  host_.file_dialog().Queue(headless::HeadlessFileDialog::Choose({u"", {name + u"n"}}));
  EXPECT_EQ(ErrorOf([&] { dlg_->ShowOpen(); }), kCdlBufferTooSmall);
  EXPECT_EQ(dlg_->FileName(), name);
}

// MaxFileSize is a limit, never an allocation: a dialog with room for two billion characters
// takes the memory of the names it is given and returns.
TEST_F(FileDialogBoxTest, AHugeMaxFileSizeAllocatesNothingOfItsSize) {
  // ru_maxrss is a peak in kilobytes on Linux, so memory that was touched and freed again still
  // counts towards these 64 MB.
  constexpr long kAllowedGrowthKb = 64 * 1024;
  const auto max_rss_kb = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  const long before = max_rss_kb();
  dlg_->SetMaxFileSize(1'000'000'000);
  dlg_->SetFileName(u"C:\\offered.txt");
  host_.file_dialog().Queue(headless::HeadlessFileDialog::Choose({u"C:\\Data", {u"a.txt"}}));
  dlg_->ShowOpen();
  EXPECT_EQ(dlg_->FileName(), u"C:\\Data\\a.txt");
  EXPECT_EQ(dlg_->FileTitle(), u"a.txt");
  ASSERT_FALSE(trace_.empty());
  // 2 x 1000000000 characters plus one for the NUL, still below the 32-bit limit of 2147483647.
  EXPECT_NE(trace_.back().find(" maxfile=2000000001 "), std::string::npos) << trace_.back();
  EXPECT_LT(max_rss_kb() - before, kAllowedGrowthKb);
}

TEST_F(FileDialogBoxTest, EveryErrorConstantHasItsOwnTextInBothLanguages) {
  const int32_t numbers[] = {
      kCdlDialogFailure,  kCdlBufferTooSmall,  kCdlInvalidFileName, kCdlSubclassFailure,
      kCdlNoFonts,        kCdlPrinterNotFound, kCdlCreateICFailure, kCdlDndmMismatch,
      kCdlNoDefaultPrn,   kCdlNoDevices,       kCdlInitFailure,     kCdlGetDevModeFail,
      kCdlLoadDrvFailure, kCdlRetDefFailure,   kCdlParseFailure,    kCdlHelp,
      kCdlAlloc,          kCdlCancel,          kCdlMemLockFailure,  kCdlMemAllocFailure,
      kCdlLockResFailure, kCdlLoadResFailure,  kCdlFindResFailure,  kCdlLoadStrFailure,
      kCdlInitialization,
  };
  for (int32_t n : numbers) {
    SCOPED_TRACE(n);
    for (int32_t locale : {1033, 1041}) {
      const std::u16string text = FileDialogBox::ErrorText(n, locale);
      // The function name occurs in the generic text, so its absence shows that the number has a
      // text of its own.
      EXPECT_EQ(text.find(u"CommDlgExtendedError"), std::u16string::npos);
    }
    EXPECT_NE(FileDialogBox::ErrorText(n, 1033), FileDialogBox::ErrorText(n, 1041));
  }
  // 0 has no text of its own, and locale 2052, neither English nor Japanese, is expected to get
  // the English wording.
  EXPECT_EQ(FileDialogBox::ErrorText(0, 2052),
            u"CommonDialog API error.(CommDlgExtendedError()=0)");
  EXPECT_EQ(FileDialogBox::ErrorText(INT32_MIN, 1041),
            u"コモンダイアログAPIでエラーが起きました。(CommDlgExtendedError()=-2147483648)");
}

}  // namespace
}  // namespace dremal
