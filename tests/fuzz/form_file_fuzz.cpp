// Fuzz target of the form-file reader. The input is a form file.
//
// Properties:
//   - reading either gives a form or fails with the form-file error (never another exception);
//   - write then read gives the same form: the same names, caption, positions and sizes (to the
//     bit), and the same properties with the same types and values; writing it again gives the
//     same bytes;
//   - a form that reads is loaded into the headless host (each control created with its saved
//     properties) and saved as a designer saves it: that saved form reads again, and loading
//     and saving it once more gives the same bytes.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"
#include "dremal/host/headless/headless_host.h"
#include "tests/fuzz/fuzz_input.h"

namespace dremal::fuzz {
namespace {

constexpr std::string_view kLabel = "fuzz.form.json";

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool IsNumber(const Variant& v) { return v.IsNumeric() && v.type() != Variant::Type::kBool; }

bool SameValue(const Variant& a, const Variant& b) {
  using T = Variant::Type;
  // A number without a fraction is written as an integer and reads back as one; a single as
  // the shortest decimal that reads back as the same single.
  if (IsNumber(a) && IsNumber(b) && a.type() != b.type()) {
    if (a.type() == T::kSingle || b.type() == T::kSingle)
      return SameBits(static_cast<float>(a.ToDouble()), static_cast<float>(b.ToDouble()));
    return a.ToDouble() == b.ToDouble();
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case T::kInt16:
      return a.int16() == b.int16();
    case T::kInt32:
      return a.int32() == b.int32();
    case T::kSingle:
      return SameBits(a.single(), b.single());
    case T::kDouble:
      return a.dbl() == b.dbl() && std::signbit(a.dbl()) == std::signbit(b.dbl());
    case T::kBool:
      return (a.bool_raw() != 0) == (b.bool_raw() != 0);
    case T::kText:
      return a.text() == b.text();
    case T::kFont: {
      const Font& f = *a.font();
      const Font& g = *b.font();
      return f.Name() == g.Name() && SameBits(f.Size(), g.Size()) && f.Bold() == g.Bold() &&
             f.Italic() == g.Italic() && f.Underline() == g.Underline() &&
             f.Strikethrough() == g.Strikethrough();
    }
    default:
      return true;
  }
}

void CheckSameForm(const FormRecord& a, const FormRecord& b) {
  FUZZ_CHECK(a.name == b.name && a.caption == b.caption, "the form's name or caption changed");
  FUZZ_CHECK(SameBits(a.left, b.left) && SameBits(a.top, b.top) && SameBits(a.width, b.width) &&
                 SameBits(a.height, b.height),
             "the form's position or size changed");
  FUZZ_CHECK(a.controls.size() == b.controls.size(), "the number of controls changed");
  for (size_t i = 0; i < a.controls.size(); ++i) {
    const ControlRecord& c = a.controls[i];
    const ControlRecord& d = b.controls[i];
    const std::string name = ToUtf8(c.name);
    FUZZ_CHECK(c.class_name == d.class_name && c.name == d.name,
               "control " << i << " came back as " << ToUtf8(d.name));
    FUZZ_CHECK(SameBits(c.left, d.left) && SameBits(c.top, d.top) && SameBits(c.width, d.width) &&
                   SameBits(c.height, d.height),
               "the position or size of " << name << " changed");
    const auto& p = c.properties.entries();
    const auto& q = d.properties.entries();
    FUZZ_CHECK(p.size() == q.size(), "the number of properties of " << name << " changed");
    for (size_t k = 0; k < p.size(); ++k) {
      FUZZ_CHECK(p[k].key == q[k].key && SameValue(p[k].value, q[k].value),
                 "property " << ToUtf8(p[k].key) << " of " << name << " changed");
    }
  }
}

// Reads text that the library wrote: it must read.
FormRecord ReadWritten(const std::string& text, std::string_view what) {
  try {
    return ParseFormFile(text, kLabel, &headless::FindHeadlessClass);
  } catch (const Error& e) {
    FUZZ_CHECK(false, what << " does not read: " << ToUtf8(e.description()) << "\n" << text);
  }
  return {};
}

// The form loaded into a headless host and saved as the designer saves it (a control's own load
// error is reported by the host and the control saved with what it loaded); empty when the host
// cannot make the form at all.
std::string LoadAndSave(const FormRecord& r) {
  headless::HeadlessHost host;
  try {
    return SerializeFormFile(host.OpenRecord(r).Record());
  } catch (const Error&) {
    return {};
  }
}

}  // namespace
}  // namespace dremal::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dremal;
  using namespace dremal::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  FormRecord read;
  try {
    read = ParseFormFile(input, kLabel, &headless::FindHeadlessClass);
  } catch (const Error& e) {
    FUZZ_CHECK(e.number() == kErrFormFile, "a bad form file fails with error " << e.number());
    return 0;
  }
  const std::string written = SerializeFormFile(read);
  const FormRecord again = ReadWritten(written, "a written form");
  CheckSameForm(read, again);
  FUZZ_CHECK(SerializeFormFile(again) == written, "writing the form again gives other bytes");

  const std::string saved = LoadAndSave(again);
  if (saved.empty()) return 0;
  const std::string resaved = LoadAndSave(ReadWritten(saved, "a saved form"));
  FUZZ_CHECK(resaved == saved, "a saved form saves otherwise when opened again\n--- first\n"
                                   << saved << "--- then\n"
                                   << resaved);
  return 0;
}
