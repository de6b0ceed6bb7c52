// UTF-16 to UTF-8 for what the platform layer stores (INI files, the settings store): the
// narrow text of the system, which cannot hold a lone surrogate, so such a text is refused
// rather than silently changed to U+FFFD.
//
//   std::string buffer;
//   AppendNarrow(buffer, u"gro\u00DF");          // true; buffer holds "gro\xC3\x9F"
//   AppendNarrow(buffer, u"\xD800");             // false; buffer as it was
//   CheckNarrow(u"\xD800", u"INI value");        // throws Error 5
#pragma once

#include <string>
#include <string_view>

namespace dremal::platform {

// Whether `text` holds a UTF-16 surrogate that is not half of a pair (a high one followed by a
// low one), which UTF-8 cannot hold: HasLoneSurrogate(u"a\xD800") is true.
bool HasLoneSurrogate(std::u16string_view text);

// Copies `text` to `out`, which has room for text.size() units, and says whether any unit is a
// surrogate, high or low, in the same pass: a text without one holds no lone surrogate, so a
// copy made anyway spares HasLoneSurrogate its own pass for nearly every text.
bool CopyNotingSurrogates(std::u16string_view text, char16_t* out);

// Appends the UTF-8 form of `text` to `out`; false, with `out` unchanged, when `text` holds a
// lone surrogate.
bool AppendNarrow(std::string& out, std::u16string_view text);

// Throws Error 5 (Invalid procedure call or argument) naming `what` when `text` holds a lone
// surrogate.
void CheckNarrow(std::u16string_view text, std::u16string_view what);

}  // namespace dremal::platform
