// What the fuzz targets share: FuzzInput, which reads typed choices from the fuzzer's bytes
// (every byte sequence is a valid input: an exhausted input reads as zeros), and FUZZ_CHECK,
// which reports a broken property and aborts, so that libFuzzer keeps the input.
//
//   FuzzInput in(data, size);
//   const int32_t mode = in.Below(5);            // 0 to 4
//   const std::u16string text = in.Text16(64);   // up to 64 valid UTF-16 units
//   FUZZ_CHECK(Parse(Format(x)) == x, "format then parse gives " << Format(x));
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

namespace dremal::fuzz {

// Aborts with the file, line, condition and a message built with <<.
#define FUZZ_CHECK(condition, message)                                                           \
  do {                                                                                           \
    if (!(condition)) {                                                                          \
      std::ostringstream fuzz_check_out;                                                         \
      fuzz_check_out << message;                                                                 \
      std::fprintf(stderr, "%s:%d: property broken: %s\n  %s\n", __FILE__, __LINE__, #condition, \
                   fuzz_check_out.str().c_str());                                                \
      std::abort();                                                                              \
    }                                                                                            \
  } while (false)

// The characters of a literal, NULs included: Alphabet(u"a\0b") has three.
template <size_t N>
constexpr std::u16string_view Alphabet(const char16_t (&chars)[N]) {
  return std::u16string_view(chars, N - 1);
}

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }
  uint8_t Byte() { return empty() ? 0 : data_[pos_++]; }
  uint16_t Word() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | (Byte() << 8));
  }
  bool Bool() { return (Byte() & 1) != 0; }
  // A number in [0, n); n must be at least 1 and at most 65536.
  uint32_t Below(uint32_t n) { return n <= 256 ? Byte() % n : Word() % n; }
  // A number in [lo, hi] (both at most 65536 apart).
  int32_t Between(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(Below(static_cast<uint32_t>(hi - lo + 1)));
  }
  template <class T>
  T Raw() {
    unsigned char bytes[sizeof(T)] = {};
    for (auto& b : bytes) b = Byte();
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

  // Valid UTF-16: up to max_units units (one length byte, then two bytes per unit); a lone
  // surrogate read from the input becomes U+FFFD, a high surrogate followed by a low one stays
  // a pair.
  std::u16string Text16(size_t max_units) {
    const size_t n = Below(static_cast<uint32_t>(max_units + 1));
    std::u16string out;
    while (out.size() < n && !empty()) {
      const char16_t c = static_cast<char16_t>(Word());
      if (c >= 0xD800 && c <= 0xDBFF && out.size() + 1 < n) {
        out += c;
        out += static_cast<char16_t>(0xDC00 | (Word() & 0x3FF));
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        out += u'\uFFFD';
      } else {
        out += c;
      }
    }
    return out;
  }
  // Mostly characters of `alphabet`, sometimes any valid unit: texts that hit a parser's
  // interesting characters without losing the rest.
  char16_t UnitFrom(std::u16string_view alphabet) {
    const uint8_t b = Byte();
    if (b < 224) return alphabet[b % alphabet.size()];
    const char16_t c = static_cast<char16_t>(Word());
    return c >= 0xD800 && c <= 0xDFFF ? u'\uFFFD' : c;
  }
  std::u16string TextFrom(std::u16string_view alphabet, size_t max_units) {
    const size_t n = Below(static_cast<uint32_t>(max_units + 1));
    std::u16string out;
    while (out.size() < n && !empty()) out += UnitFrom(alphabet);
    return out;
  }
  // The bytes not read yet.
  std::string_view Rest() {
    const std::string_view rest(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
    pos_ = size_;
    return rest;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A UTF-16 text as its code units in hex, for FUZZ_CHECK messages.
inline std::string Hex(std::u16string_view text) {
  std::string out;
  char buf[8];
  for (char16_t c : text) {
    std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
    out += buf;
  }
  return out;
}

}  // namespace dremal::fuzz
