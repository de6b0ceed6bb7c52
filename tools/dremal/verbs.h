// The verbs of the script language: each with its number of arguments and its usage line.
// The parser checks commands against this table and the runner dispatches by the same
// table (tools/dremal/runner.cpp, where each row names its handler).
//
//   const VerbSpec* verb = FindVerb("place");
//   if (verb == nullptr || !verb->Accepts(args.size())) ... verb->usage ...
#pragma once

#include <cstddef>
#include <string_view>

namespace dremal::cli {

struct VerbSpec {
  static constexpr int kNoLimit = -1;

  std::string_view name;
  int min_args;
  int max_args;  // kNoLimit: any number from min_args on
  std::string_view usage;

  bool Accepts(size_t count) const {
    return static_cast<int>(count) >= min_args &&
           (max_args == kNoLimit || static_cast<int>(count) <= max_args);
  }
};

// The verb of that name (exact, lower case as written in scripts), or nullptr.
const VerbSpec* FindVerb(std::string_view name);

}  // namespace dremal::cli
