// PersistedFields: a control's saved properties as one table of (key, field, first value),
// built once per class, read and written as ReadSaved and WriteSaved do (control.h). The table is
// the single place of each key and its default: InitProperties sets the first values,
// ReadProperties reads every key with that default, WriteProperties writes every key with it, all
// in the table's order (which is observable in the saved form). Fields are read and written
// directly: no setter runs and nothing is notified.
//
//   static const PersistedFields<MessageBox>& Saved() {
//     static const PersistedFields<MessageBox> fields = PersistedFields<MessageBox>()
//         .Field(u"ButtonType", &MessageBox::button_type_, int32_t{0})
//         .Field(u"Prompt", &MessageBox::prompt_, std::u16string());
//     return fields;
//   }
//   Saved().Read(*this, bag);   // Error 13 or 6 when a saved value has no form of the field's type
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dremal/framework/control.h"

namespace dremal {

template <class C>
class PersistedFields {
 public:
  // A field of a type that ValueTraits converts (int16_t, int32_t, bool, Bool16, text ...).
  template <class T>
  PersistedFields&& Field(std::u16string key, T C::*field, T first_value) && {
    rows_.push_back(
        Row{std::move(key), [field, first_value](C& c) { c.*field = first_value; },
            [field, first_value](C& c, const PropertyBag& bag, const std::u16string& key) {
              c.*field = ReadSaved(bag, key, first_value);
            },
            [field, first_value](const C& c, PropertyBag& bag, const std::u16string& key) {
              WriteSaved(bag, key, c.*field, first_value);
            }});
    return std::move(*this);
  }

  void Init(C& c) const {
    for (const Row& r : rows_) r.init(c);
  }
  void Read(C& c, const PropertyBag& bag) const {
    for (const Row& r : rows_) r.read(c, bag, r.key);
  }
  void Write(const C& c, PropertyBag& bag) const {
    for (const Row& r : rows_) r.write(c, bag, r.key);
  }

 private:
  struct Row {
    std::u16string key;
    std::function<void(C&)> init;
    std::function<void(C&, const PropertyBag&, const std::u16string&)> read;
    std::function<void(const C&, PropertyBag&, const std::u16string&)> write;
  };
  std::vector<Row> rows_;
};

}  // namespace dremal
