#include "dremal/framework/property_bag.h"

#include "dremal/framework/font.h"
#include "dremal/framework/text.h"

namespace dremal {

namespace {

bool SameSavedValue(const Variant& a, const Variant& b) {
  if (a.type() == Variant::Type::kFont || b.type() == Variant::Type::kFont) {
    if (a.type() != b.type() || !a.font() || !b.font()) return false;
    return a.font()->SameAs(*b.font());
  }
  if (a.type() == Variant::Type::kEmpty || b.type() == Variant::Type::kEmpty) {
    return a.type() == b.type();
  }
  if (a.IsText() != b.IsText()) return false;
  return a == b;
}

}  // namespace

Variant PropertyBag::ReadProperty(std::u16string_view key, const Variant& default_value) const {
  if (const Entry* e = FindEntry(key)) return e->value;
  return default_value;
}

void PropertyBag::WriteProperty(std::u16string_view key, const Variant& value,
                                const Variant& default_value) {
  if (SameSavedValue(value, default_value)) {
    std::erase_if(entries_, [&](const Entry& e) { return EqualsIgnoreCase(e.key, key); });
    return;
  }
  Put(key, value);
}

void PropertyBag::Put(std::u16string_view key, Variant value) {
  if (Entry* e = FindEntry(key)) {
    e->value = std::move(value);
    return;
  }
  entries_.push_back(Entry{std::u16string(key), std::move(value)});
}

bool PropertyBag::Contains(std::u16string_view key) const { return FindEntry(key) != nullptr; }

PropertyBag::Entry* PropertyBag::FindEntry(std::u16string_view key) {
  for (auto& e : entries_) {
    if (EqualsIgnoreCase(e.key, key)) return &e;
  }
  return nullptr;
}

const PropertyBag::Entry* PropertyBag::FindEntry(std::u16string_view key) const {
  for (const auto& e : entries_) {
    if (EqualsIgnoreCase(e.key, key)) return &e;
  }
  return nullptr;
}

}  // namespace dremal
