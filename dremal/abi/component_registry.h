// The per-user component registry: where a host finds the public classes of the component
// modules it may load, with their type libraries and toolbox pictures. It is a SQLite database,
// components.sqlite3 in the configuration folder beside the settings store. This module writes
// its own rows (RegisterModule) and removes exactly those again (UnregisterModule); rows of
// other modules stay as they are.
//
//   ComponentRegistry registry(ComponentRegistryPath(DefaultConfigFolder()));
//   registry.RegisterModule("/usr/lib/libdremal.so.1");
//   registry.Classes();           // NumInputBox, FormHandle ... with their pictures
//   registry.UnregisterModule();  // none of this module's rows are left
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace dremal {

inline constexpr char kComponentRegistryFileName[] = "components.sqlite3";

// config_folder / kComponentRegistryFileName, with the folder created when needed (throws as
// platform::EnsureFolder: Error 75, or 76 for an empty folder).
std::filesystem::path ComponentRegistryPath(const std::filesystem::path& config_folder);

// A registered class, as a host reads it.
struct RegisteredClass {
  std::string class_id;
  std::string name;
  std::string kind;  // "class", "control", "property-page"
  std::string library_id;
  std::string module;  // the file the module was registered from
  std::optional<int32_t> toolbox_picture_id;
  std::vector<uint8_t> toolbox_picture;  // a BMP file; empty when the class has none
  bool invisible_at_run_time = false;
};

struct RegisteredInterface {
  std::string interface_id;
  std::string name;
  std::string class_id;
  std::string role;  // "default" or "events"
};

// One connection; use it from one thread at a time. Every failure of the database throws
// Error 75 (Path/File access error) with the file and SQLite's message, and a registration or
// unregistration that fails leaves the registry as it was (one transaction each; another
// process writing at the same time is waited for, up to 5 s).
class ComponentRegistry {
 public:
  explicit ComponentRegistry(std::filesystem::path db_file);
  ~ComponentRegistry();
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // Registers the type library, and every public class the module carries with its interfaces,
  // its toolbox picture and its invisible-at-run-time mark, replacing this module's earlier rows.
  // `module_path` is recorded as the file that provides them.
  void RegisterModule(std::string_view module_path);
  // Removes the type library, every class and interface with this library's identifiers (also
  // of classes this build does not carry) and nothing else. A registry file that does not exist
  // is left uncreated.
  void UnregisterModule();

  // Every registered class, of any module, ordered by name.
  std::vector<RegisteredClass> Classes();
  std::vector<RegisteredInterface> Interfaces();
  // The JSON listing of a registered type library; nullopt when it is not registered.
  std::optional<std::string> TypeLibrary(std::string_view library_id);

 private:
  bool Open(bool create);
  void Exec(const char* sql);
  [[noreturn]] void Fail() const;
  // Runs `work` in BEGIN IMMEDIATE ... COMMIT, rolled back when it throws.
  template <class F>
  void Transaction(F work);

  std::filesystem::path db_file_;
  sqlite3* db_ = nullptr;
};

}  // namespace dremal
