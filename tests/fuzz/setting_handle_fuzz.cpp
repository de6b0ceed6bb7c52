// Fuzz target of SettingHandle's form-wide INI save and load. The input is a form file.
//
// Properties, for a form that reads:
//   - it opens at run time in a headless host with a SettingHandle (its own first one, or one
//     added), and nothing but dremal::Error escapes from opening it, saving its controls to an
//     INI file, loading them back from that file and saving them again (an escaping exception of
//     another type ends the run as a crash);
//   - the second save, into a file of its own, holds the same bytes as the first: what a save
//     writes, a load gives back as it was.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/utilities/setting_handle.h"
#include "tests/fuzz/fuzz_input.h"

namespace dremal::fuzz {
namespace {

constexpr std::string_view kLabel = "fuzz.form.json";
constexpr char16_t kFirstIni[] = u"first.ini";
constexpr char16_t kSecondIni[] = u"second.ini";

// A folder of this process for the INI files, made at the first run and removed at exit.
class WorkFolderOwner {
 public:
  WorkFolderOwner() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/dremal-setting-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr, "no work folder in " << pattern);
    path_ = pattern;
  }
  ~WorkFolderOwner() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  WorkFolderOwner(const WorkFolderOwner&) = delete;
  WorkFolderOwner& operator=(const WorkFolderOwner&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& WorkFolder() {
  static const WorkFolderOwner folder;
  return folder.path();
}

platform::PathMapping Paths() {
  platform::PathMapping paths;
  paths.SetWorkingFolder(WorkFolder());
  paths.SetConfigFolder(WorkFolder());
  return paths;
}

// The file's bytes; empty when there is none.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The form's first SettingHandle, or a new one under a name no control of the form has.
SettingHandle& Handle(headless::HeadlessForm& form) {
  for (const auto& site : form.sites()) {
    if (auto* sh = dynamic_cast<SettingHandle*>(&site->control())) return *sh;
  }
  std::u16string name = u"fuzzSettings";
  while (form.Find(name) != nullptr) name += u"x";
  return form.Place<SettingHandle>(name);
}

void SaveOpenLoadSave(const FormRecord& record) {
  const std::filesystem::path first = WorkFolder() / kFirstIni;
  const std::filesystem::path second = WorkFolder() / kSecondIni;
  std::filesystem::remove(first);
  std::filesystem::remove(second);
  headless::HeadlessHost host(Paths());
  host.SetUserMode(true);
  headless::HeadlessForm& form = host.OpenForm(record);
  SettingHandle& sh = Handle(form);
  sh.SaveControlsToIni(Variant::Text(kFirstIni));
  const std::string saved = Bytes(first);
  sh.GetControlsFromIni(Variant::Text(kFirstIni));
  sh.SaveControlsToIni(Variant::Text(kSecondIni));
  const std::string resaved = Bytes(second);
  FUZZ_CHECK(resaved == saved, "the controls save otherwise once loaded back\n--- first\n"
                                   << saved << "--- then\n"
                                   << resaved);
}

}  // namespace
}  // namespace dremal::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dremal;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    fuzz::SaveOpenLoadSave(ParseFormFile(input, fuzz::kLabel, &headless::FindHeadlessClass));
  } catch (const Error&) {
    // Refused files and errors the library raises are answers, not faults.
  }
  return 0;
}
