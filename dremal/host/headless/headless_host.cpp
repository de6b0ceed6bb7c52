#include "dremal/host/headless/headless_host.h"

#include <algorithm>
#include <limits>

#include "dremal/host/intrinsic_controls.h"
#include "dremal/module/classes.h"

namespace dremal::headless {

const ControlClass* FindHeadlessClass(std::u16string_view name) {
  if (const ControlClass* c = FindControlClass(name)) return c;
  return FindIntrinsicClass(name);
}

HeadlessHost::HeadlessHost(platform::PathMapping paths) : HostOf(std::move(paths)) {}

// The forms go first, while this class's clipboard, answers and dialog still exist; those members
// are destroyed before the base.
HeadlessHost::~HeadlessHost() { DestroyForms(); }

void HeadlessHost::SetScreen(float width, float height, float tppx, float tppy) {
  screen_width_ = width;
  screen_height_ = height;
  SetTwipsPerPixel(tppx, tppy);
}

void HeadlessHost::QueueAnswers(const std::vector<int32_t>& answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
}

const ControlClass* HeadlessHost::FindClass(std::u16string_view name) const {
  return FindHeadlessClass(name);
}

int32_t HeadlessHost::AnswerMsgBox(std::u16string_view, int32_t style, std::u16string_view) {
  if (answers_.empty()) return MsgBoxDefaultAnswer(style);
  const int32_t answer = answers_.front();
  answers_.pop_front();
  return answer;
}

namespace {

// Units counted at a time in 32 bits: at most 3 bytes each, so a count stays below 2^31.
constexpr size_t kCountedUnits = size_t{1} << 28;

// Bytes of the narrow (UTF-8) text; each unit of a surrogate pair counts two. Counted in 32
// bits a part at a time, which the compiler makes vector code, where a 64-bit count is not.
int64_t NarrowBytes(std::u16string_view text) {
  int64_t bytes = 0;
  for (size_t at = 0; at < text.size(); at += kCountedUnits) {
    int32_t part = 0;
    for (char16_t c : text.substr(at, kCountedUnits))
      part += c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xD800 && c < 0xE000) ? 2 : 3;
    bytes += part;
  }
  return bytes;
}

}  // namespace

int32_t HeadlessHost::MeasureText(std::u16string_view text, const FontPtr&) {
  // The product is taken in 64 bits (a text of at most 2^31 units times a 32-bit measure fits)
  // and saturates at the limits of a width.
  const int64_t bytes = NarrowBytes(text);
  constexpr int64_t kWidest = std::numeric_limits<int32_t>::max();
  constexpr int64_t kLeast = std::numeric_limits<int32_t>::min();
  const int64_t width = std::clamp(bytes, int64_t{0}, kWidest + 1) * measure_;
  return static_cast<int32_t>(std::clamp(width, kLeast, kWidest));
}

}  // namespace dremal::headless
