// The per-user settings store: one text per (application, section, key) in a SQLite database,
// by default settings.sqlite3 in the configuration folder. Several processes may read and write
// one store at once: the database runs in WAL mode and a writer waits up to 5 s for another.
//
//   SettingsStore store(SettingsFilePath(mapping));     // <config folder>/settings.sqlite3
//   store.Set(u"Invoice", u"Win", u"Width", u"120");
//   store.Get(u"invoice", u"WIN", u"width");            // u"120": names match without case
//   store.Get(u"Invoice", u"Win", u"Height");           // nullopt
//   store.Transaction([&](SettingsStore& s) {           // a whole form in one transaction
//     s.Set(u"Invoice", u"Win", u"Width", u"120");
//     s.Set(u"Invoice", u"Win", u"Height", u"80");
//   });
//
// Names match without regard to the case of ASCII letters (SQLite's NOCASE collation; other
// letters match exactly) and keep the spelling of their first Set. Names and values reach SQLite
// only as bound parameters. A value may be any text, line breaks and NULs included; a name may
// hold anything but NUL.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dremal/platform/path_mapping.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dremal::platform {

inline constexpr char kSettingsFileName[] = "settings.sqlite3";

// mapping.config_folder() / kSettingsFileName, with the folder created when needed (throws
// as EnsureFolder).
std::filesystem::path SettingsFilePath(const PathMapping& mapping);

// One connection to a store; use it from one thread at a time and never across fork().
// The database opens at the first use: the first Set or Transaction creates the file and its
// table; Get on a file that does not exist yet gives nullopt and creates nothing.
// Failures throw Error 75 (Path/File access error) with the file and SQLite's message.
class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path db_file);
  ~SettingsStore();
  SettingsStore(SettingsStore&& other) noexcept;
  SettingsStore& operator=(SettingsStore&& other) noexcept;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const std::filesystem::path& db_file() const { return db_file_; }

  // nullopt for a key that is not stored (or a name with a NUL, which cannot be).
  std::optional<std::u16string> Get(std::u16string_view app, std::u16string_view section,
                                    std::u16string_view key);
  // Stores the value, replacing an old one. Throws Error 5 for a name holding a NUL.
  void Set(std::u16string_view app, std::u16string_view section, std::u16string_view key,
           std::u16string_view value);

  // Runs `work` in one write transaction (BEGIN IMMEDIATE ... COMMIT): other writers wait, and
  // the values of `work` are stored all together or, when it throws, not at all (the exception
  // passes on). A Transaction inside `work` joins the running one.
  void Transaction(const std::function<void(SettingsStore&)>& work);

 private:
  bool Open(bool create);
  void Close() noexcept;
  void Exec(const char* sql);
  [[noreturn]] void Fail() const;

  std::filesystem::path db_file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  bool in_transaction_ = false;
};

}  // namespace dremal::platform
