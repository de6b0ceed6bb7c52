/*
 * Stores a control's saved values in written order and finds them by key without regard to case.
 * Lookups go through IndexOf, which scans entries_ while index_ is empty and asks the hash index
 * otherwise. WriteProperty decides whether a value is kept; Put and Erase change entries_ and must
 * keep index_ in step with it.
 */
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
  // An empty value equals only another empty one, so an empty value is still stored when its
  // default is 0 or a blank text.
  if (a.type() == Variant::Type::kEmpty || b.type() == Variant::Type::kEmpty) {
    return a.type() == b.type();
  }
  if (a.IsText() != b.IsText()) return false;
  return a == b;
}

}  // namespace

Variant PropertyBag::ReadProperty(std::u16string_view key, const Variant& default_value) const {
  const Variant* saved = Find(key);
  return saved != nullptr ? *saved : default_value;
}

const Variant* PropertyBag::Find(std::u16string_view key) const {
  const size_t i = IndexOf(key);
  return i == kNone ? nullptr : &entries_[i].value;
}

void PropertyBag::WriteProperty(std::u16string_view key, const Variant& value,
                                const Variant& default_value) {
  if (!keep_defaults_ && SameSavedValue(value, default_value)) {
    // An earlier saved value must go, or a later read would return it instead of the default.
    if (const size_t i = IndexOf(key); i != kNone) Erase(i);
    return;
  }
  Put(key, value);
}

void PropertyBag::Put(std::u16string_view key, Variant value) {
  if (const size_t i = IndexOf(key); i != kNone) {
    entries_[i].value = std::move(value);
    return;
  }
  entries_.push_back(Entry{std::u16string(key), std::move(value)});
  if (!index_.empty()) {
    index_.emplace(entries_.back().key, entries_.size() - 1);
  } else if (entries_.size() > kScanLimit) {
    // Adding the 17th key builds the index over all entries, the new one included.
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].key, i);
  }
}

bool PropertyBag::Contains(std::u16string_view key) const { return IndexOf(key) != kNone; }

std::u16string_view PropertyBag::SpelledKey(std::u16string_view key) const {
  const size_t i = IndexOf(key);
  return i == kNone ? key : std::u16string_view(entries_[i].key);
}

size_t PropertyBag::IndexOf(std::u16string_view key) const {
  if (index_.empty()) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (EqualsIgnoreCase(entries_[i].key, key)) return i;
    }
    return kNone;
  }
  const auto it = index_.find(key);
  return it == index_.end() ? kNone : it->second;
}

void PropertyBag::Erase(size_t index) {
  if (!index_.empty()) {
    // Must run before the entry is erased, since the lookup uses that entry's key.
    index_.erase(index_.find(std::u16string_view(entries_[index].key)));
    for (auto& [key, position] : index_) {
      // Later entries move down one: after erasing position 1, the key at 2 is found at 1.
      if (position > index) --position;
    }
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace dremal
