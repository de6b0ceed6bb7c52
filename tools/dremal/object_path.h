// Object paths of scripts: `n1.txtInput`, `mv.cmdMove(2).Caption`, `n1.List("a b", 3)`.
//
//   std::vector<Segment> segs = SplitPath("mv.cmdMove(2)");  // {"mv"}, {"cmdMove", {"2"}}
#pragma once

#include <string>
#include <vector>

namespace dremal::cli {

// A segment of an object path: a name with optional arguments, as in List(3).
struct Segment {
  std::string name;
  std::vector<std::string> args;  // raw argument texts, trimmed; "" for an omitted one
  bool has_args = false;
};

// Splits a path at its dots outside parentheses and quotes. Throws Fail for unbalanced
// parentheses or an empty name.
std::vector<Segment> SplitPath(const std::string& path);

}  // namespace dremal::cli
