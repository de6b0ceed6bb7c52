/*
 * Splits a dotted object path into segments of a name and optional arguments. SplitPath walks the
 * names and hands over to ReadArgs at each "(", which moves the index past the matching ")", so
 * dots inside arguments never split: `a.b(1, "x.y").c` gives a, b with the arguments 1 and "x.y",
 * and c.
 */
#include "tools/dremal/object_path.h"

#include "tools/dremal/fail.h"

namespace dremal::cli {

namespace {

std::string TrimBlanks(const std::string& a) {
  const size_t b = a.find_first_not_of(' ');
  const size_t e = a.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : a.substr(b, e - b + 1);
}

// Reads the arguments of `seg` from just after its "(" through the matching ")", keeping
// quoted texts and inner parentheses whole; returns the index after the ")".
size_t ReadArgs(const std::string& path, size_t i, Segment& seg) {
  std::string arg;
  int depth = 1;
  bool quoted = false;
  for (; i < path.size(); ++i) {
    const char c = path[i];
    if (quoted) {
      arg.push_back(c);
      // An escaped quote must not end the text, so the character after a backslash is copied
      // unexamined.
      if (c == '\\' && i + 1 < path.size()) {
        arg.push_back(path[++i]);
      } else if (c == '"') {
        quoted = false;
      }
    } else if (c == ')' && --depth == 0) {
      // `()` gives no arguments, but `(a,)` gives a second, empty one.
      if (!arg.empty() || !seg.args.empty()) seg.args.push_back(TrimBlanks(arg));
      return i + 1;
    } else if (c == ',' && depth == 1) {
      seg.args.push_back(TrimBlanks(arg));
      arg.clear();
    } else {
      if (c == '"') quoted = true;
      if (c == '(') ++depth;
      arg.push_back(c);
    }
  }
  Refuse("unbalanced parentheses in " + EchoInput(path));
}

}  // namespace

std::vector<Segment> SplitPath(const std::string& path) {
  std::vector<Segment> out;
  Segment cur;
  size_t i = 0;
  while (i < path.size()) {
    const char c = path[i++];
    if (c == '(') {
      cur.has_args = true;
      i = ReadArgs(path, i, cur);
    } else if (c == '.') {
      out.push_back(std::move(cur));
      cur = Segment{};
    } else {
      cur.name.push_back(c);
    }
  }
  out.push_back(std::move(cur));
  for (const auto& s : out) {
    // This catches an empty path as well as a leading, trailing or doubled dot.
    if (s.name.empty()) Refuse("a name is missing in " + EchoInput(path));
  }
  return out;
}

}  // namespace dremal::cli
