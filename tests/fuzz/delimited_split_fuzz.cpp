// Fuzzes the delimited list split with any text of UTF-16 units (two input bytes each): a text
// longer than the limit raises Error 6 and nothing else; otherwise no item holds a delimiter,
// only the last item may be empty, the items put together are the text without its delimiters,
// and there is one item per run of other characters (plus an empty last one after a trailing
// delimiter, or for a text with no other character).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dremal/controls/common/delimited_split.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) {
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  std::vector<std::u16string> items;
  try {
    items = dremal::DelimitedSplit(text);
  } catch (const dremal::Error& e) {
    FUZZ_CHECK(e.number() == dremal::kErrOverflow && text.size() > dremal::kMaxDelimitedText,
               "error " << e.number() << " for " << text.size() << " units");
    return 0;
  }
  FUZZ_CHECK(text.size() <= dremal::kMaxDelimitedText, "no error for " << text.size() << " units");
  FUZZ_CHECK(!items.empty(), "no item");
  std::u16string joined, without;
  size_t runs = 0;
  bool in_run = false;
  for (char16_t c : text) {
    if (c == dremal::kListDelimiter) {
      in_run = false;
      continue;
    }
    without.push_back(c);
    if (!in_run) ++runs;
    in_run = true;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    FUZZ_CHECK(items[i].find(dremal::kListDelimiter) == std::u16string::npos,
               "item " << i << " holds a delimiter");
    FUZZ_CHECK(!items[i].empty() || i + 1 == items.size(), "item " << i << " is empty");
    joined += items[i];
  }
  FUZZ_CHECK(joined == without, "the items lose or add characters");
  const bool empty_last = items.back().empty();
  FUZZ_CHECK(items.size() == runs + (empty_last ? 1 : 0), items.size()
                                                              << " items for " << runs << " runs");
  return 0;
}
