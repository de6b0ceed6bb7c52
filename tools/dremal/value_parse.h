// Values as scripts write them: numbers, typed numbers (`single:1.5`), texts, `empty`,
// `missing`, arrays (`[@1 1 2 ]`) and bare names of objects. See docs/runner.md.
//
//   const ObjectLookup lookup = [&](const std::string& name) { return ObjectNamed(name); };
//   std::vector<Variant> values = ParseValues(command.args, 1, lookup);
//   float width = NumberArg(command.args[1]);
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dremal/framework/variant.h"
#include "tools/dremal/script.h"

namespace dremal::cli {

// The object a bare name stands for (a control, a form, a font); throws Fail when there is
// none.
using ObjectLookup = std::function<Variant(const std::string& name)>;

// Arrays nest at most this deep in a value: a script that nests deeper is refused when it is
// parsed (ParseScript), and a value that does is refused here.
inline constexpr int kMaxArrayNesting = 64;
// The deepest nesting of arrays among the tokens (an unquoted token starting with `[` opens
// one, `]` closes one).
int ArrayNesting(const std::vector<Token>& tokens);

// The whole of `s` as a double (a leading `+` allowed), or nothing.
std::optional<double> ParseDouble(std::string_view s);
// The whole of `s` as a decimal integer, or nothing.
std::optional<int64_t> ParseInteger(std::string_view s);

// An argument that must be a number (a position, a size) / a 32-bit integer; throws Fail
// naming the token otherwise.
float NumberArg(const Token& t);
int32_t IntegerArg(const Token& t);

// One value: a quoted token is a text, anything else is read by ParseValueText.
Variant ParseValue(const Token& t, const ObjectLookup& lookup);
// One value written as a bare text (a token, or an argument between parentheses of a path);
// throws Fail for a malformed number or an unknown type prefix.
Variant ParseValueText(const std::string& s, const ObjectLookup& lookup);
// The values of tokens[first...], arrays included (`[`, values, `]` as separate tokens).
std::vector<Variant> ParseValues(const std::vector<Token>& tokens, size_t first,
                                 const ObjectLookup& lookup);

}  // namespace dremal::cli
