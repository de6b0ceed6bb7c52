// PropertyBag: the saved design-time properties of one control, key -> value, in the order
// they were written. Keys match without regard to letter case; finding a key takes constant
// time on average, whatever the number of keys.
//
//   PropertyBag bag;
//   bag.WriteProperty(u"Mode", Variant::Int32(3), Variant::Int32(0));
//   bag.ReadProperty(u"MODE", Variant::Int32(0));   // Int32(3)
//   bag.ReadProperty(u"Absent", Variant::Int32(7)); // Int32(7)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dremal/framework/text.h"
#include "dremal/framework/variant.h"

namespace dremal {

class PropertyBag {
 public:
  struct Entry {
    std::u16string key;
    Variant value;
  };

  // The saved value, or `default_value` when the key is absent.
  Variant ReadProperty(std::u16string_view key, const Variant& default_value) const;
  // The saved value in place, or null when the key is absent (a reader with a default of its
  // own builds no Variant of it). Valid until the bag changes.
  const Variant* Find(std::u16string_view key) const;
  // Saves the value. A value equal to its default is not stored (a load gives the default
  // back), except a font, which is stored unless it has the default's face, size and style.
  // Writing a key again replaces its value in place.
  void WriteProperty(std::u16string_view key, const Variant& value, const Variant& default_value);

  // From now on WriteProperty keeps a value equal to its default too: the bag then lists every
  // key a control saves, with its value, in the order written (a form designer's property
  // list), where a saving bag holds only the keys that differ from their defaults.
  void KeepDefaults() { keep_defaults_ = true; }

  // Stores a value as it stands (for loaders of saved forms).
  void Put(std::u16string_view key, Variant value);
  bool Contains(std::u16string_view key) const;
  const std::vector<Entry>& entries() const { return entries_; }

  // `key` as the bag spells it ("ItemDataNums" for "ItemdataNums" when saved so), or `key`
  // itself when the bag lacks it: an error of a load names the key as the saved form holds it.
  std::u16string_view SpelledKey(std::u16string_view key) const;

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  // Bags of up to this many keys are scanned; larger ones keep index_.
  static constexpr size_t kScanLimit = 16;

  size_t IndexOf(std::u16string_view key) const;
  void Erase(size_t index);

  std::vector<Entry> entries_;
  // Position in entries_ of each key, keyed without regard to case; empty while the bag holds
  // no more than kScanLimit keys.
  std::unordered_map<std::u16string, size_t, HashIgnoreCase, EqualIgnoreCase> index_;
  bool keep_defaults_ = false;
};

}  // namespace dremal
