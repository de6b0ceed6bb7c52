// The library's thirteen enumerations with every value, in the order the library declares
// them: the single table that the type library lists and that members typed with an
// enumeration name. Each enumeration is a scope of its own (`None` is in several).
//
//   const Enumeration* e = FindEnumeration(u"InputMode");
//   e->values[4].name;                                   // u"Free"
//   EnumerationValue(u"DremalComDlg", u"cdlCancel");     // 32755
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace dremal {

struct EnumConstant {
  std::u16string_view name;
  int32_t value = 0;
};

struct Enumeration {
  std::u16string_view name;
  std::span<const EnumConstant> values;  // in declaration order
};

// All enumerations, in declaration order.
std::span<const Enumeration> Enumerations();
// Exact name (enumeration names are identifiers of the type library); nullptr when unknown.
const Enumeration* FindEnumeration(std::u16string_view name);
// The value of a constant of an enumeration, both names exact; nullopt when either is unknown.
std::optional<int32_t> EnumerationValue(std::u16string_view enumeration,
                                        std::u16string_view constant);

}  // namespace dremal
