// What `dremal --help`, `dremal help VERB` and a wrong argument print: each verb of the program
// with its synopsis and what it does, in one table.
//
//   if (argc > 1) return WrongArgument("run", "unknown option \"" + a + "\"");
//   PrintHelp(std::cout, *FindVerbUsage("test"));
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace dremal::cli {

struct VerbUsage {
  std::string_view name;
  std::string_view synopsis;     // lines after "usage: ", each starting "dremal VERB"
  std::string_view description;  // what it does, its options and its exit codes
};

// The program's verbs, in the order --help lists them.
std::span<const VerbUsage> VerbUsages();
// The verb of that name, or nullptr.
const VerbUsage* FindVerbUsage(std::string_view name);

// "usage: dremal VERB ..." (one line per form of the verb).
void PrintUsage(std::ostream& out, const VerbUsage& verb);
// The usage, then the description.
void PrintHelp(std::ostream& out, const VerbUsage& verb);
// Every verb's usage and how to learn more.
void PrintProgramHelp(std::ostream& out);

// An argument as a message quotes it: "\"--x\"", control characters escaped.
std::string QuotedArgument(std::string_view argument);

// A wrong argument of VERB: "dremal VERB: WHY" and the verb's usage on standard error.
// Returns the exit code 2.
int WrongArgument(std::string_view verb, const std::string& why);

}  // namespace dremal::cli
