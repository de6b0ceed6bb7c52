/*
 * Looks up enumerations and their constants by exact name in the compile-time table, whose static
 * storage keeps returned pointers and spans valid.
 */
#include "dremal/framework/enumerations.h"

namespace dremal {

std::span<const Enumeration> Enumerations() { return enumeration_data::kEnumerations; }

const Enumeration* FindEnumeration(std::u16string_view name) {
  for (const Enumeration& e : enumeration_data::kEnumerations) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::optional<int32_t> EnumerationValue(std::u16string_view enumeration,
                                        std::u16string_view constant) {
  const Enumeration* e = FindEnumeration(enumeration);
  // An empty result keeps unknown names apart from constants whose value is 0.
  if (e == nullptr) return std::nullopt;
  for (const EnumConstant& c : e->values) {
    if (c.name == constant) return c.value;
  }
  return std::nullopt;
}

}  // namespace dremal
