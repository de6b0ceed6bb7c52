/*
 * Turns drawings made of letters into complete BMP files in memory, asked for by picture id. The
 * drawings and the palette are constant tables checked while compiling, so the run-time functions
 * can count on full rows, known letters and ascending ids. A request finds the drawing, works out
 * palette, row and file sizes from its depth, then appends headers, palette and pixels in file
 * order. No result is kept: each request builds a new vector that belongs to the caller, and the
 * shared tables are never written.
 */
#include "dremal/module/toolbox_pictures.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace dremal {
namespace {

// A picture drawn as rows of palette letters, top row first.
struct Drawing {
  // Must be positive and larger than the id of the drawing before it, or the build stops.
  int32_t id;
  // Has to be 8 or 24. ToolboxPicture takes 8 as palette indices and anything else as three bytes
  // a pixel, while the header and RowBytes use the number itself: 16 would announce 32-byte rows
  // for 48 bytes of colour.
  int32_t bits_per_pixel;
  // Views of string literals, which live as long as the program. Leaving out a row gives an empty
  // view at the end of the array, which the compile-time check refuses.
  std::array<std::string_view, kToolboxPictureHeight> rows;
};

// One colour and the letter that stands for it in the drawings. The parts are held red first; the
// BMP writer turns them round to blue, green, red.
struct PaletteEntry {
  char letter;
  uint8_t red, green, blue;
};

// The position here is the pixel value in 8-bit pictures: '.' is 0, 'k' 1, 'w' 2, up to 'r' at 6.
// Palette and pixels are both written from this table, so reordering it keeps them in step but
// changes the bytes of those files. An 8-bit file carries the whole table, so a new colour makes
// it four bytes longer. An index is one byte, which limits the table to 256 entries.
constexpr PaletteEntry kPalette[] = {
    {'.', 0xC0, 0xC0, 0xC0},  // background (button face)
    {'k', 0x00, 0x00, 0x00}, {'w', 0xFF, 0xFF, 0xFF}, {'g', 0x80, 0x80, 0x80},
    {'n', 0x00, 0x00, 0x80}, {'y', 0xFF, 0xFF, 0x00}, {'r', 0xFF, 0x00, 0x00},
};

// clang-format off
constexpr Drawing kDrawings[] = {
    // MoveList
    {30000, 24, {
                    "................",
                    ".wwwww....wwwww.",
                    ".wkkkw....wkkkw.",
                    ".wwwww....wwwww.",
                    ".wkkkw.k..wkkkw.",
                    ".wwwww.kk.wwwww.",
                    ".wkkkw.kkkwkkkw.",
                    ".wwwww.kk.wwwww.",
                    ".wkkkw.k..wkkkw.",
                    ".wwwww....wwwww.",
                    ".wkkkw....wkkkw.",
                    ".wwwww....wwwww.",
                    ".wwwww....wwwww.",
                    ".ggggg....ggggg.",
                    "................",
                }},
    // SettingHandle
    {30001, 24, {
                    "................",
                    ".nnnnnnnnnnnnnn.",
                    ".nnwwwwwwwwwwnn.",
                    ".nnwwwwwwwwwwnn.",
                    ".nnwkkkkkkkkwnn.",
                    ".nnwwwwwwwwwwnn.",
                    ".nnwkkkkkkkkwnn.",
                    ".nnwwwwwwwwwwnn.",
                    ".nnnnnnnnnnnnnn.",
                    ".nnnggggggggnnn.",
                    ".nnnggkkggggnnn.",
                    ".nnnggkkggggnnn.",
                    ".nnnggkkggggnnn.",
                    "..nnggggggggnnn.",
                    "................",
                }},
    // FormHandle
    {30002, 24, {
                    "................",
                    ".kkkkkkkkkkkkkk.",
                    ".knnnnnnnnnwnwk.",
                    ".knnnnnnnnnwnwk.",
                    ".kkkkkkkkkkkkkk.",
                    ".k............k.",
                    ".k...rrrrrr...k.",
                    ".k....rrrr....k.",
                    ".k.....rr.....k.",
                    ".k.....kk.....k.",
                    ".k.....kk.....k.",
                    ".k............k.",
                    ".k............k.",
                    ".kkkkkkkkkkkkkk.",
                    "................",
                }},
    // MessageBox
    {30003, 24, {
                    "................",
                    ".kkkkkkkkkkkkkk.",
                    ".knnnnnnnnnnnnk.",
                    ".kkkkkkkkkkkkkk.",
                    ".k............k.",
                    ".k..yyy.......k.",
                    ".k.yykyy.kkkk.k.",
                    ".k.yykyy......k.",
                    ".k.yyyyy.kkk..k.",
                    ".k.yykyy......k.",
                    ".k............k.",
                    ".k....gggggg..k.",
                    ".k....gkkkkg..k.",
                    ".kkkkkkkkkkkkkk.",
                    "................",
                }},
    // FileDialogBox
    {30004, 8, {
                    "................",
                    "................",
                    "..kkkk..........",
                    ".kyyyyk.........",
                    ".kyyyyykkkkkkk..",
                    ".kyyyyyyyyyyyk..",
                    ".kyykkkkkkkkkkk.",
                    ".kyykwwwwwwwwwk.",
                    ".kyk.wwwwwwwwk..",
                    ".kykwwwwwwwwwk..",
                    ".kkwwwwwwwwwk...",
                    ".kkwwwwwwwwwk...",
                    ".kkkkkkkkkkk....",
                    "................",
                    "................",
                }},
    // ShadowedLine
    {30005, 24, {
                    "................",
                    "................",
                    "................",
                    "................",
                    "................",
                    "................",
                    ".gggggggggggggg.",
                    ".wwwwwwwwwwwwww.",
                    "................",
                    "................",
                    "................",
                    "................",
                    "................",
                    "................",
                    "................",
                }},
    // MemoBox
    {30006, 8, {
                    "................",
                    ".gggggggggggggg.",
                    ".gkkkkkkkkkkkkw.",
                    ".gkwwwwwwwwwk.w.",
                    ".gkwkkkkkkwwk.w.",
                    ".gkwwwwwwwwwkgw.",
                    ".gkwkkkkkkkwk.w.",
                    ".gkwwwwwwwwwk.w.",
                    ".gkwkkkkwwwwk.w.",
                    ".gkwwwwwwwwwk.w.",
                    ".gkwkkkkkkwwk.w.",
                    ".gkwwwwwwwwwk.w.",
                    ".gkkkkkkkkkkkkw.",
                    ".wwwwwwwwwwwwww.",
                    "................",
                }},
    // SingleOption
    {30007, 24, {
                    "................",
                    "................",
                    "................",
                    "................",
                    "....gggg........",
                    "...gkkkkw.......",
                    "..gkwwwwww......",
                    "..gkwkkwww.kkkk.",
                    "..gkwkkwww......",
                    "..gkwwwwww.kkk..",
                    "...gwwwww.......",
                    "....wwww........",
                    "................",
                    "................",
                    "................",
                }},
    // MultiOption
    {30008, 24, {
                    "................",
                    ".gggggggggggggg.",
                    ".gwwwwwwwwwwwgw.",
                    ".gw.gg....gg.gw.",
                    ".gwgkkw..gkkwgw.",
                    ".gwgkkw..gwwwgw.",
                    ".gw.ww....ww.gw.",
                    ".gw..........gw.",
                    ".gw.gg....gg.gw.",
                    ".gwgwww..gwwwgw.",
                    ".gwgwww..gwwwgw.",
                    ".gw.ww....ww.gw.",
                    ".gggggggggggggw.",
                    ".wwwwwwwwwwwwww.",
                    "................",
                }},
    // ListBoxEx
    {30009, 24, {
                    "................",
                    ".gggggggggggggg.",
                    ".gkkkkkkkkkkkkw.",
                    ".gkwwwwwwwwkggw.",
                    ".gkwkkkkkkwkkgw.",
                    ".gknnnnnnnnkggw.",
                    ".gknwwwwwwnkggw.",
                    ".gknnnnnnnnkggw.",
                    ".gkwkkkkkwwkggw.",
                    ".gkwwwwwwwwkggw.",
                    ".gkwkkkkkkwkkgw.",
                    ".gkwwwwwwwwkggw.",
                    ".gkkkkkkkkkkkkw.",
                    ".wwwwwwwwwwwwww.",
                    "................",
                }},
    // DropDownList
    {30010, 24, {
                    "................",
                    "................",
                    "................",
                    "................",
                    ".gggggggggggggg.",
                    ".gnnnnnnnnk...w.",
                    ".gnwwwwwwnk...w.",
                    ".gnnnnnnnnkkkkw.",
                    ".gnwwwwwwnk.k.w.",
                    ".gnnnnnnnnk...w.",
                    ".wwwwwwwwwwwwww.",
                    "................",
                    "................",
                    "................",
                    "................",
                }},
    // DropDownCombo
    {30011, 24, {
                    "................",
                    "................",
                    "................",
                    "................",
                    ".gggggggggggggg.",
                    ".gkwwwwwwwk...w.",
                    ".gkwkkkkwwk...w.",
                    ".gkwwwwwwwkkkkw.",
                    ".gkwkkkwwwk.k.w.",
                    ".gkwwwwwwwk...w.",
                    ".wwwwwwwwwwwwww.",
                    "................",
                    "................",
                    "................",
                    "................",
                }},
    // FileNameBox
    {30012, 24, {
                    "................",
                    "................",
                    "................",
                    ".gggggggggggggg.",
                    ".gkkkkkkkkkkkkw.",
                    ".gkwwwwwwwwwwkw.",
                    ".gkwkkkkw.gwwkw.",
                    ".gkwkyykwkkgwkw.",
                    ".gkwkyyyyykwwkw.",
                    ".gkwkyyyyykwwkw.",
                    ".gkwkkkkkkkwwkw.",
                    ".gkwwwwwwwwwwkw.",
                    ".gkkkkkkkkkkkkw.",
                    ".wwwwwwwwwwwwww.",
                    "................",
                }},
    // NumInputBoxR
    {30013, 24, {
                    "................",
                    "................",
                    "................",
                    ".gggggggggggggg.",
                    ".gkkkkkkkkkkkkw.",
                    ".gkwwwwwwwwwwkw.",
                    ".gkwwwwwkwkkkkw.",
                    ".gkwwwwkkwwwkkw.",
                    ".gkwwwwwkwwkwkw.",
                    ".gkwwwwwkwkwwkw.",
                    ".gkwwwwkkkkkkkw.",
                    ".gkwwwwwwwwwwkw.",
                    ".gkkkkkkkkkkkkw.",
                    ".wwwwwwwwwwwwww.",
                    "................",
                }},
    // NumInputBox
    {30014, 24, {
                    "................",
                    "................",
                    "................",
                    ".gggggggggggggg.",
                    ".gkkkkkkkkkkkkw.",
                    ".gkwwwwwwwwwwkw.",
                    ".gkwwkwkkkwwwkw.",
                    ".gkwkkwwwkwwwkw.",
                    ".gkwwkwwkwwwwkw.",
                    ".gkwwkwkwwwwwkw.",
                    ".gkwkkkkkkwwwkw.",
                    ".gkwwwwwwwwwwkw.",
                    ".gkkkkkkkkkkkkw.",
                    ".wwwwwwwwwwwwww.",
                    "................",
                }},
    // BooleanBox
    {30015, 24, {
                    "................",
                    "................",
                    "................",
                    "..ggggggggggg...",
                    "..gkkkkkkkkkw...",
                    "..gkwwwwwwwwkw..",
                    "..gkwwwwwwkwkw..",
                    "..gkwwwwwkkwkw..",
                    "..gkwkwwkkwwkw..",
                    "..gkwkkkkwwwkw..",
                    "..gkwwkkwwwwkw..",
                    "..gkwwwwwwwwkw..",
                    "..gkkkkkkkkkkw..",
                    "..wwwwwwwwwwww..",
                    "................",
                }},
};
// clang-format on

constexpr bool DrawingsAreWhole() {
  // Starting at zero forces the first id to be positive. The strict comparison refuses duplicates
  // as well as wrong order, so the first match in FindDrawing is the only one.
  int32_t previous = 0;
  for (const Drawing& d : kDrawings) {
    if (d.id <= previous) return false;
    previous = d.id;
    for (std::string_view row : d.rows) {
      // Refuses short, long and missing rows, a missing one having size 0. ToolboxPicture would
      // otherwise fill a 15-letter row with zero bytes, a black pixel at 24 bits, and cut the end
      // off a 17-letter one.
      if (row.size() != kToolboxPictureWidth) return false;
      for (char c : row) {
        // Letters are compared exactly, so 'K' fails although 'k' is in the palette.
        if (std::none_of(std::begin(kPalette), std::end(kPalette),
                         [c](const PaletteEntry& p) { return p.letter == c; })) {
          return false;
        }
      }
    }
  }
  return true;
}
// PaletteIndex cannot report an unknown letter, so it depends on this assertion.
static_assert(DrawingsAreWhole(), "every picture is 16 by 15 palette letters, ids ascending");

// The ids are copied out of the drawings by a lambda that runs while compiling, so a new drawing
// joins the list without a second edit. The array has static storage, which keeps the span from
// ToolboxPictureIds valid for the whole run.
constexpr auto kIds = [] {
  std::array<int32_t, std::size(kDrawings)> ids{};
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = kDrawings[i].id;
  return ids;
}();

// Byte sizes set by the BMP format. Pixels start behind the two headers and the palette: 14 + 40 =
// 54 at 24 bits, and 54 + 7 * 4 = 82 at 8 bits with the seven colours above.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPaletteEntrySize = 4;

// The pointer leads into the constant table, so it stays valid and must not be freed. It is null
// for an unknown id, which both callers test before use.
const Drawing* FindDrawing(int32_t id) {
  for (const Drawing& d : kDrawings) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

// The 0 after the loop is the background's index. No letter in a drawing gets that far, because
// the compile-time check lets only palette letters in.
size_t PaletteIndex(char letter) {
  for (size_t i = 0; i < std::size(kPalette); ++i) {
    if (kPalette[i].letter == letter) return i;
  }
  return 0;
}

// Appends the low byte first, as BMP wants, whatever the byte order of the machine. Bits above the
// lowest 16 are dropped, so the value has to fit.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The low half goes first to keep the same byte order over all four bytes: 774, which is 0x306,
// becomes 06 03 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Rows of a BMP are padded to a multiple of four bytes.
uint32_t RowBytes(int32_t bits_per_pixel) {
  // Adding 31 before the integer division rounds the bits up to whole groups of 32. Sixteen pixels
  // at 24 bits are 384 bits: (384 + 31) / 32 = 12, times 4 is 48 bytes. At 8 bits, (128 + 31) / 32
  // = 4 gives 16 bytes.
  return ((kToolboxPictureWidth * static_cast<uint32_t>(bits_per_pixel) + 31) / 32) * 4;
}

}  // namespace

// The span looks into kIds without copying, in the order of kDrawings.
std::span<const int32_t> ToolboxPictureIds() { return kIds; }

// Reads the depth from the drawing without building the file, which is enough for the type
// library's listing.
int32_t ToolboxPictureBitsPerPixel(int32_t id) {
  const Drawing* d = FindDrawing(id);
  return d == nullptr ? 0 : d->bits_per_pixel;
}

// The headers hold the sizes and are not patched afterwards, so every size is worked out before
// the first byte is written. A change to the palette or the row layout must go into these sums as
// well as into the loops below.
std::optional<std::vector<uint8_t>> ToolboxPicture(int32_t id) {
  const Drawing* d = FindDrawing(id);
  if (d == nullptr) return std::nullopt;
  const bool indexed = d->bits_per_pixel == 8;
  // Pixels of 24 bits carry their own colour. Zero here takes the palette out of the offset, the
  // header's count and the palette loop together.
  const uint32_t colours = indexed ? static_cast<uint32_t>(std::size(kPalette)) : 0;
  const uint32_t pixels_offset = kFileHeaderSize + kInfoHeaderSize + colours * kPaletteEntrySize;
  const uint32_t row_bytes = RowBytes(d->bits_per_pixel);
  const uint32_t image_size = row_bytes * kToolboxPictureHeight;

  std::vector<uint8_t> out;
  // This is the exact final size, so the appends below need no reallocation: 54 + 720 = 774 bytes
  // at 24 bits, 82 + 240 = 322 at 8 bits.
  out.reserve(pixels_offset + image_size);
  out.push_back('B');
  out.push_back('M');
  // From here on the order and width of the calls are the file layout; one field too many or of
  // the wrong width would move everything behind it.
  Put32(out, pixels_offset + image_size);
  Put32(out, 0);  // reserved
  Put32(out, pixels_offset);
  // The info header starts with its own size, and its fields must add up to it: nine of four bytes
  // and two of two bytes make 40.
  Put32(out, kInfoHeaderSize);
  Put32(out, kToolboxPictureWidth);
  Put32(out, kToolboxPictureHeight);  // positive: the bottom row comes first
  Put16(out, 1);                      // planes
  Put16(out, static_cast<uint32_t>(d->bits_per_pixel));
  Put32(out, 0);  // uncompressed
  Put32(out, image_size);
  Put32(out, 0);  // no preferred resolution
  Put32(out, 0);
  Put32(out, colours);
  Put32(out, 0);  // every colour matters
  for (uint32_t i = 0; i < colours; ++i) {
    // A palette entry is four bytes, blue first, with a zero in the reserved last place: 'n'
    // becomes 80 00 00 00.
    out.insert(out.end(), {kPalette[i].blue, kPalette[i].green, kPalette[i].red, 0});
  }
  // The drawings have their top row first, but a positive height promises the bottom row first, so
  // the rows are walked backwards. Walking forwards would turn the picture upside down.
  for (auto row = d->rows.rbegin(); row != d->rows.rend(); ++row) {
    // Padding counts from the start of the row. The file offset would not do, since the 54 or 82
    // bytes before the pixels are not a multiple of four.
    const size_t row_start = out.size();
    for (char c : *row) {
      const PaletteEntry& p = kPalette[PaletteIndex(c)];
      if (indexed) {
        out.push_back(static_cast<uint8_t>(PaletteIndex(c)));
      } else {
        // Blue comes first and the pixels follow each other without gaps: 'y' becomes 00 FF FF.
        out.insert(out.end(), {p.blue, p.green, p.red});
      }
    }
    // Fills the row up to its four-byte boundary. At 16 pixels both depths already end on it and
    // nothing is added; at a width of 15, a 24-bit row of 45 bytes would get three zeros.
    out.resize(row_start + row_bytes, 0);
  }
  return out;
}

}  // namespace dremal
