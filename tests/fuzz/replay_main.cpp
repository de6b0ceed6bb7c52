// The main of a fuzz target outside a fuzz build: runs LLVMFuzzerTestOneInput once on the empty
// input and once on each file named, or on each file of each folder named (in name order, so a
// failure repeats). Options that begin with "-" are libFuzzer's and are passed over, so that one
// test command serves both builds:
//
//   ini_file_fuzz -runs=0 tests/fuzz/corpus/ini_file_fuzz tests/fuzz/regressions/ini_file_fuzz
//
// A target reports a broken property by aborting; a file that cannot be read ends the run with
// exit status 2.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(const fs::path& arg) {
  if (!fs::is_directory(arg)) return {arg};
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(arg)) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool RunFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
    return false;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  std::fprintf(stderr, "Running: %s\n", file.c_str());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerTestOneInput(nullptr, 0);
  size_t count = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.starts_with("-")) continue;
    for (const fs::path& file : InputsOf(arg)) {
      if (!RunFile(file)) return 2;
      ++count;
    }
  }
  std::fprintf(stderr, "%zu inputs replayed, none failed\n", count);
  return 0;
}
