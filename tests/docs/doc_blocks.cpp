// Reads the fenced code blocks of Markdown files and holds each to the rule of its language
// (docs/architecture.md, "Code in the docs"). The comment line just before a block's fence
// says what is done with it:
//   <!-- docs-test: compile HARNESS -->  (cpp, c) the block is put into
//       tests/docs/harness/HARNESS.cpp.in (or .c.in) and written to OUT, for the test to compile
//   <!-- docs-test: from FILE -->        the block's lines are lines of FILE as it stands
//   <!-- docs-test: excerpt -->          (sh) a command shown, not run by the tests
//   <!-- docs-test: ci -->               (sh) a command that CI runs as written (.ci/run)
// A block without a language fails (`text` for output, `sh` for commands), and so do a C++ or
// C block that is neither compiled nor taken from a file, and a shell block that is neither
// an excerpt nor run in CI. Writes OUT/blocks.txt: one "LANGUAGE HARNESS FILE" line per block
// to compile.
//   doc_blocks SOURCE_DIR OUT_DIR FILE.md...   (files relative to SOURCE_DIR)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Block {
  std::string doc;          // the Markdown file, relative to the source folder
  int line = 0;             // of the opening fence, from 1
  std::string lang;         // what follows the fence
  std::string marker;       // the docs-test word before it, empty when none
  std::string argument;     // the marker's argument (a harness or a file)
  std::vector<std::string> body;
};

std::vector<std::string> ReadLines(const fs::path& path, bool* ok) {
  std::ifstream in(path);
  *ok = static_cast<bool>(in);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The blocks of one Markdown file. A fence may be indented (a block in a list item); its lines
// lose that indentation.
std::vector<Block> BlocksOf(const std::string& doc, const std::vector<std::string>& lines) {
  static const std::regex fence(R"(^( *)```([^` ]*)$)");
  static const std::regex marker(R"(^ *<!-- docs-test: ([a-z]+)(?: (\S+))? -->$)");
  std::vector<Block> blocks;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    if (!std::regex_match(lines[i], m, fence)) continue;
    Block b{doc, static_cast<int>(i + 1), m[2].str(), "", "", {}};
    const size_t indent = m[1].length();
    std::smatch mm;
    if (i > 0 && std::regex_match(lines[i - 1], mm, marker)) {
      b.marker = mm[1].str();
      b.argument = mm[2].str();
    }
    const std::string close = std::string(indent, ' ') + "```";
    for (++i; i < lines.size() && lines[i] != close; ++i) {
      b.body.push_back(lines[i].substr(std::min(indent, lines[i].find_first_not_of(' '))));
    }
    blocks.push_back(std::move(b));
  }
  return blocks;
}

std::string Where(const Block& b) { return b.doc + ":" + std::to_string(b.line); }

// Whether `body` is a run of consecutive lines of `file`.
bool ContainsRun(const std::vector<std::string>& file, const std::vector<std::string>& body) {
  if (body.empty()) return false;
  for (size_t start = 0; start + body.size() <= file.size(); ++start) {
    size_t k = 0;
    while (k < body.size() && file[start + k] == body[k]) ++k;
    if (k == body.size()) return true;
  }
  return false;
}

// The harness with the block in it: its leading #include lines where the harness has
// "// @INCLUDES@", the rest where it has "// @BLOCK@", each after a #line naming the document.
std::string Fill(const std::string& harness, const Block& b, const std::string& doc_path) {
  size_t first = 0;
  std::ostringstream includes, body;
  while (first < b.body.size() &&
         (b.body[first].starts_with("#include") || b.body[first].empty())) {
    includes << b.body[first] << '\n';
    ++first;
  }
  body << "#line " << b.line + 1 + static_cast<int>(first) << " \"" << doc_path << "\"\n";
  for (size_t k = first; k < b.body.size(); ++k) body << b.body[k] << '\n';
  std::string out = harness;
  const auto put = [&out](const std::string& mark, const std::string& text) {
    const size_t at = out.find(mark);
    if (at == std::string::npos) return false;
    out.replace(at, mark.size(), text);
    return true;
  };
  if (!put("// @INCLUDES@", includes.str()) || !put("// @BLOCK@", body.str())) return {};
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: doc_blocks SOURCE_DIR OUT_DIR FILE.md...\n";
    return 2;
  }
  const fs::path source = argv[1], out = argv[2];
  fs::create_directories(out);
  std::ofstream list(out / "blocks.txt");
  std::vector<std::string> faults;
  int compiled = 0, taken = 0, excerpts = 0;
  for (int a = 3; a < argc; ++a) {
    bool ok = false;
    const auto lines = ReadLines(source / argv[a], &ok);
    if (!ok) {
      faults.push_back(std::string(argv[a]) + ": cannot be read");
      continue;
    }
    for (const Block& b : BlocksOf(argv[a], lines)) {
      const bool code = b.lang == "cpp" || b.lang == "c";
      if (b.lang.empty()) {
        faults.push_back(Where(b) + ": a block without a language (text for output, sh for commands)");
      } else if (b.marker == "from") {
        const auto file = ReadLines(source / b.argument, &ok);
        if (!ok) {
          faults.push_back(Where(b) + ": " + b.argument + " cannot be read");
        } else if (!ContainsRun(file, b.body)) {
          faults.push_back(Where(b) + ": the block is not a run of lines of " + b.argument +
                           " as it stands");
        }
        ++taken;
      } else if (code && b.marker == "compile") {
        const std::string ext = b.lang == "c" ? ".c" : ".cpp";
        std::ifstream h(source / "tests/docs/harness" / (b.argument + ext + ".in"));
        std::stringstream harness;
        harness << h.rdbuf();
        const std::string filled =
            h ? Fill(harness.str(), b, (source / b.doc).string()) : std::string();
        if (filled.empty()) {
          faults.push_back(Where(b) + ": no harness tests/docs/harness/" + b.argument + ext + ".in");
          continue;
        }
        std::string name = b.doc + "-" + std::to_string(b.line) + ext;
        for (char& c : name) {
          if (c == '/' || c == '.') c = '_';
        }
        name.replace(name.size() - ext.size(), ext.size(), ext);
        std::ofstream(out / name) << filled;
        list << b.lang << ' ' << b.argument << ' ' << (out / name).string() << '\n';
        ++compiled;
      } else if (code) {
        faults.push_back(Where(b) + ": a " + b.lang +
                         " block needs <!-- docs-test: compile HARNESS --> or <!-- docs-test: from FILE -->");
      } else if (b.lang == "sh" && b.marker != "excerpt" && b.marker != "ci") {
        faults.push_back(Where(b) +
                         ": a shell block needs <!-- docs-test: ci --> or <!-- docs-test: excerpt -->");
      } else if (b.lang == "sh") {
        ++excerpts;
      } else if (!b.marker.empty()) {
        faults.push_back(Where(b) + ": the marker " + b.marker + " means nothing for a " + b.lang +
                         " block");
      }
    }
  }
  for (const auto& f : faults) std::cerr << f << '\n';
  std::cout << "doc_blocks: " << compiled << " blocks to compile, " << taken
            << " taken from files, " << excerpts << " shell blocks marked\n";
  return faults.empty() ? 0 : 1;
}
