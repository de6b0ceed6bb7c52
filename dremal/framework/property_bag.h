// PropertyBag: the saved design-time properties of one control, key -> value, in the order
// they were written. Keys match without regard to letter case.
//
//   PropertyBag bag;
//   bag.WriteProperty(u"Mode", Variant::Int32(3), Variant::Int32(0));
//   bag.ReadProperty(u"MODE", Variant::Int32(0));   // Int32(3)
//   bag.ReadProperty(u"Absent", Variant::Int32(7)); // Int32(7)
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  // Saves the value. A value equal to its default is not stored (a load gives the default
  // back), except a font, which is stored unless it has the default's face, size and style.
  // Writing a key again replaces its value in place.
  void WriteProperty(std::u16string_view key, const Variant& value, const Variant& default_value);

  // Stores a value as it stands (for loaders of saved forms).
  void Put(std::u16string_view key, Variant value);
  bool Contains(std::u16string_view key) const;
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  Entry* FindEntry(std::u16string_view key);
  const Entry* FindEntry(std::u16string_view key) const;
  std::vector<Entry> entries_;
};

}  // namespace dremal
