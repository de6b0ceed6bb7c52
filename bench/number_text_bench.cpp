// Canonicalising typed texts: what a numeric control does when the user leaves the field.
// BM_ValidateValue runs it through the control: each text put in the box (as typing leaves it),
// then ValidateValue, which reads the box, converts, formats the canonical text and writes it
// back; BM_SetTextOnly puts the texts in the box and nothing more, so that the difference of
// the two is the canonicalisation through the control. BM_Canonicalise reads each text with
// ParseNumber and writes it back with FormatNumber (the inner functions);
// BM_Baseline_FromCharsToChars does the bare standard conversions on the same texts as
// std::string (argument 0: shortest digits, 1: 15 digits). No I/O on either side.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/framework/number_text.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/module/classes.h"

namespace {

// About a thousand texts as people type them: small integers, prices, leading zeros,
// exponents, points without a digit before or after.
std::vector<std::string> TypedTexts() {
  std::vector<std::string> texts = {
      "12",      "-3.5",  "1e3",   ".25",     "1234567.891", "1.5e-3", "007",     "0",
      "100",     "-1",    "2.",    "0.5",     "99.99",       "-0.001", "3.14159", "42",
      "1000000", "2.5E6", "-7e-2", "0.1",     "65535",       "-32768", "1.0",     "19.95",
      "250",     ".5",    "8",     "1.25e10", "0.000125",    "-12.75", "360",     "1e-5"};
  std::mt19937 random(42);
  std::uniform_int_distribution<int> kind(0, 5);
  std::uniform_int_distribution<int> small(0, 9999);
  std::uniform_int_distribution<int> cents(0, 99);
  std::uniform_int_distribution<int> exponent(-9, 12);
  while (texts.size() < 1000) {
    const std::string sign = random() % 4 == 0 ? "-" : "";
    switch (kind(random)) {
      case 0:
        texts.push_back(sign + std::to_string(small(random)));
        break;
      case 1:
        texts.push_back(sign + std::to_string(small(random)) + "." + std::to_string(cents(random)));
        break;
      case 2:
        texts.push_back(sign + "." + std::to_string(small(random)));
        break;
      case 3:
        texts.push_back(sign + std::to_string(small(random) % 100) + "e" +
                        std::to_string(exponent(random)));
        break;
      case 4:
        texts.push_back("00" + std::to_string(small(random) % 100));
        break;
      default:
        texts.push_back(sign + std::to_string(small(random) * 1000 + small(random)) + "." +
                        std::to_string(small(random)));
        break;
    }
  }
  return texts;
}

void BM_Canonicalise(benchmark::State& state) {
  std::vector<std::u16string> texts;
  for (const auto& t : TypedTexts()) texts.push_back(dremal::FromUtf8(t));
  for (auto _ : state) {
    for (const auto& text : texts) {
      const auto parsed = dremal::ParseNumber(text);
      std::u16string canonical = dremal::FormatNumber(parsed.value);
      benchmark::DoNotOptimize(canonical);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_Canonicalise);

// A run-time form with one NumInputBox in its first mode, without limits.
struct BoxFixture {
  dremal::headless::HeadlessHost host;
  dremal::NumInputBox* box = nullptr;
  std::vector<std::u16string> texts;
  BoxFixture() {
    auto& form = host.NewForm(u"Form1");
    box = &static_cast<dremal::NumInputBox&>(
        form.Place(*dremal::FindControlClass(u"NumInputBox"), u"n1").control());
    host.SetUserMode(true);
    for (const auto& t : TypedTexts()) texts.push_back(dremal::FromUtf8(t));
  }
};

void BM_ValidateValue(benchmark::State& state) {
  BoxFixture f;
  for (auto _ : state) {
    for (const auto& text : f.texts) {
      f.box->SetText(text);
      benchmark::DoNotOptimize(f.box->ValidateValue());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.texts.size()));
}
BENCHMARK(BM_ValidateValue);

void BM_SetTextOnly(benchmark::State& state) {
  BoxFixture f;
  for (auto _ : state) {
    for (const auto& text : f.texts) f.box->SetText(text);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.texts.size()));
}
BENCHMARK(BM_SetTextOnly);

void BM_Baseline_FromCharsToChars(benchmark::State& state) {
  const std::vector<std::string> texts = TypedTexts();
  const bool fifteen_digits = state.range(0) == 1;
  for (auto _ : state) {
    for (const auto& text : texts) {
      double value = 0;
      std::from_chars(text.data(), text.data() + text.size(), value);
      char buffer[32];
      const auto r = fifteen_digits ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                                    std::chars_format::general, 15)
                                    : std::to_chars(buffer, buffer + sizeof buffer, value);
      std::string canonical(buffer, r.ptr);
      benchmark::DoNotOptimize(canonical);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_Baseline_FromCharsToChars)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
