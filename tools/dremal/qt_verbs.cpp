#include "tools/dremal/qt_verbs.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

namespace dremal::cli {

namespace {

int Unavailable(std::string_view verb, const std::string& why) {
  std::cerr << "dremal " << verb << ": the Qt host is not available: " << why << "\n";
  return 2;
}

#ifdef DREMAL_QT_VERBS_PATH

// The module's place: DREMAL_QT_VERBS_PATH under the folder of the running program.
std::filesystem::path ModulePath(std::error_code& ec) {
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return program.parent_path() / DREMAL_QT_VERBS_PATH;
}

// Loads the module (once: it stays loaded, as Qt's statics expect) and runs the verb's entry.
int RunFromModule(std::string_view verb, const char* entry, int argc, char** argv) {
  std::error_code ec;
  const std::filesystem::path path = ModulePath(ec);
  if (ec) return Unavailable(verb, "cannot find the program's own folder: " + ec.message());
  // RTLD_NOW resolves the module's functions at load, so a missing one is reported here instead of
  // ending the program in the middle of a verb.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return Unavailable(verb, dlerror());
  void* run = dlsym(module, entry);
  if (run == nullptr) return Unavailable(verb, path.string() + " has no " + entry);
  return reinterpret_cast<QtVerbEntry>(run)(argc, argv);
}

#else

int RunFromModule(std::string_view verb, const char*, int, char**) {
  return Unavailable(verb, "this build has no Qt host");
}

#endif

}  // namespace

int ShowVerb(int argc, char** argv) {
  return RunFromModule("show", kQtShowEntry, argc, argv);
}

int DesignVerb(int argc, char** argv) {
  return RunFromModule("design", kQtDesignEntry, argc, argv);
}

}  // namespace dremal::cli
