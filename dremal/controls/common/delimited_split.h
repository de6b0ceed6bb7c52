// The delimited list text: items separated by "|" (no escape, so an item never holds one).
// DelimitedSplit turns such a text into its items, the way every list control of the library
// reads ListTexts, ItemDataNums and captions:
//
//   DelimitedSplit(u"a|b")     -> {u"a", u"b"}
//   DelimitedSplit(u"a||b")    -> {u"a", u"b"}        runs of delimiters collapse
//   DelimitedSplit(u"|a")      -> {u"a"}              a leading delimiter is dropped
//   DelimitedSplit(u"a|b|")    -> {u"a", u"b", u""}   a trailing run gives one empty last item
//   DelimitedSplit(u"")        -> {u""}               so does a lone "|"
//
// The character position and the item count are 16-bit counters: a text longer than
// kMaxDelimitedText units raises Error 6 (overflow) and produces nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dremal/framework/error.h"

namespace dremal {

inline constexpr char16_t kListDelimiter = u'|';
inline constexpr size_t kMaxDelimitedText = 32767;

// The items of `text` in order; only the last one can be empty. Error 6 (kErrOverflow) for a
// text longer than kMaxDelimitedText UTF-16 units, before anything is split.
inline std::vector<std::u16string> DelimitedSplit(std::u16string_view text) {
  if (text.size() > kMaxDelimitedText) throw Error::Standard(kErrOverflow);
  std::vector<std::u16string> items(1);
  for (char16_t c : text) {
    if (c != kListDelimiter) {
      items.back().push_back(c);
    } else if (!items.back().empty()) {
      items.emplace_back();
    }
  }
  return items;
}

}  // namespace dremal
