// Fuzzes the name check and every part of a FileNameBox's text: any text up to 1,000 UTF-16
// units (two input bytes each), with the Mode taken from the first byte and MessageShow false,
// must give an answer without a crash, a hang or a sanitizer report. Existence lookups go to a
// folder of the fuzzer's own (drive C is the folder; relative names resolve in it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "dremal/controls/filename/file_name_box.h"
#include "dremal/controls/filename/file_name_check.h"
#include "dremal/host/headless/headless_host.h"

namespace {

constexpr size_t kMaxUnits = 1000;

// A headless host in run mode with one FileNameBox, whose drive C and working folder are a
// small temporary tree (a file, a folder, a link loop) so that lookups find something.
struct Harness {
  Harness() {
    std::string name = (std::filesystem::temp_directory_path() / "dremal-fuzz-XXXXXX").native();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    root = name;
    std::filesystem::create_directories(root / "Data");
    std::ofstream(root / "Data" / "Report.TXT") << "x";
    std::error_code ec;
    std::filesystem::create_symlink("loop", root / "loop", ec);
    dremal::platform::PathMapping paths;
    paths.SetWorkingFolder(root);
    paths.SetConfigFolder(root);
    paths.SetDrive(u'C', root);
    host = std::make_unique<dremal::headless::HeadlessHost>(paths);
    host->SetUserMode(true);
    auto& form = host->NewForm(u"Form1");
    box = &static_cast<dremal::FileNameBox&>(
        form.Place(dremal::FileNameBox::Class(), u"f1").control());
    box->SetMessageShow(false);
  }
  ~Harness() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  std::filesystem::path root;
  std::unique_ptr<dremal::headless::HeadlessHost> host;
  dremal::FileNameBox* box = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness harness;
  if (size == 0) return 0;
  const int32_t mode = static_cast<int8_t>(data[0]) % 5;  // -4 to 4
  std::u16string text;
  for (size_t i = 1; i + 1 < size && text.size() < kMaxUnits; i += 2) {
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  dremal::FileNameBox& box = *harness.box;
  box.SetMode(mode);
  box.SetText(text);
  const bool passed = box.ValidateValue();
  if (passed != !box.Cancel()) std::abort();
  if (passed != dremal::CheckFileName(text, mode, harness.host->paths(), nullptr)) std::abort();
  const std::u16string parts[] = {box.FileDrive(),     box.FilePath(),      box.FileTitle(),
                                  box.FileExtension(), box.FileName(),      box.FilePathBody(),
                                  box.FileBody(),      box.ShortFileName(), box.LongFileName()};
  // A failed check leaves every part empty but FileDrive; a passed one gives the whole text.
  for (size_t i = 1; i < std::size(parts); ++i) {
    if (!passed && !parts[i].empty()) std::abort();
  }
  if (passed && parts[4] != text) std::abort();
  return 0;
}
