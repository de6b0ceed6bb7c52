/*
 * Checks the bag through its public calls: matching keys, leaving out defaults, keeping order, and
 * finding keys both by scan and by index. Most tests write a few keys and then look at entries()
 * or read back under another letter case. The tests that remove a key or add very many also cover
 * the upkeep of positions as the bag changes.
 */
#include "dremal/framework/property_bag.h"

#include <gtest/gtest.h>

#include "dremal/framework/control.h"
#include "dremal/framework/font.h"
#include "dremal/framework/text.h"

namespace dremal {
namespace {

TEST(PropertyBagTest, KeysMatchWithoutRegardToCaseAndKeepTheirOrder) {
  PropertyBag bag;
  bag.WriteProperty(u"Mode", Variant::Int32(3), Variant::Int32(0));
  bag.WriteProperty(u"DefaultValue", Variant::Text(u"12"), Variant::Text(u""));
  bag.WriteProperty(u"mode", Variant::Int32(2), Variant::Int32(0));  // replaces in place
  EXPECT_EQ(bag.ReadProperty(u"MODE", Variant::Int32(0)), Variant::Int32(2));
  // The default passed here is empty, so getting the text back proves that the saved value was
  // found.
  EXPECT_EQ(bag.ReadProperty(u"defaultvalue", Variant()), Variant::Text(u"12"));
  ASSERT_EQ(bag.entries().size(), 2u);
  EXPECT_EQ(bag.entries()[0].key, u"Mode");
  EXPECT_EQ(bag.entries()[1].key, u"DefaultValue");
}

TEST(PropertyBagTest, AbsentKeyGivesTheDefault) {
  const PropertyBag bag;
  EXPECT_EQ(bag.ReadProperty(u"Absent", Variant::Int32(7)), Variant::Int32(7));
}

TEST(PropertyBagTest, FindGivesTheSavedValueInPlaceAndReadSavedItsDefaultOtherwise) {
  PropertyBag bag;
  bag.Put(u"MaxLength", Variant::Int16(12));
  bag.Put(u"Value", Variant::Text(u"a longer saved text"));
  bag.Put(u"Blank", Variant());  // saved, but empty: converted, not the default
  const Variant* saved = bag.Find(u"VALUE");
  ASSERT_NE(saved, nullptr);
  // Comparing addresses shows that Find points into entries() and hands out no copy.
  EXPECT_EQ(saved, &bag.entries()[1].value);
  EXPECT_EQ(bag.Find(u"Absent"), nullptr);

  EXPECT_EQ(ReadSaved<int16_t>(bag, u"maxlength", 5), 12);
  EXPECT_EQ(ReadSaved<int16_t>(bag, u"Absent", 5), 5);
  // A result of 5 would mean that a saved empty value was mistaken for an absent key.
  EXPECT_EQ(ReadSaved<int16_t>(bag, u"Blank", 5), 0);
  EXPECT_EQ(ReadSaved<std::u16string>(bag, u"Value", u"x"), u"a longer saved text");
  EXPECT_EQ(ReadSaved<std::u16string>(bag, u"Absent", u"the default text"), u"the default text");
  // The default is above the int32_t maximum, so this also checks that it comes back unchanged as
  // unsigned.
  EXPECT_EQ(ReadSaved<uint32_t>(bag, u"Absent", 0x80000005u), 0x80000005u);  // a system colour
}

TEST(PropertyBagTest, ValueEqualToItsDefaultIsNotStored) {
  PropertyBag bag;
  bag.WriteProperty(u"Mode", Variant::Int32(3), Variant::Int32(0));
  // Writing the default over the saved 3 has to remove the entry, not just skip the write.
  bag.WriteProperty(u"Mode", Variant::Int32(0), Variant::Int32(0));
  EXPECT_FALSE(bag.Contains(u"Mode"));
  // A text is never equal to a number default, and the empty text is not "0".
  bag.WriteProperty(u"A", Variant::Text(u"0"), Variant::Int32(0));
  EXPECT_TRUE(bag.Contains(u"A"));
  // Numbers compare by value across types: a Double 0 equals an Int16 0 and is left out.
  bag.WriteProperty(u"B", Variant::Double(0), Variant::Int16(0));
  EXPECT_FALSE(bag.Contains(u"B"));
}

// A designer's listing: every key written, defaults too, in the order written.
TEST(PropertyBagTest, ListingBagKeepsValuesEqualToTheirDefaults) {
  PropertyBag bag;
  bag.KeepDefaults();
  bag.WriteProperty(u"Mode", Variant::Int32(0), Variant::Int32(0));
  bag.WriteProperty(u"KeyName", Variant::Text(u"Qty"), Variant::Text(u""));
  // With defaults kept, a repeated key in another case still replaces its entry, so the count
  // stays at two and Mode stays first.
  bag.WriteProperty(u"mode", Variant::Int32(0), Variant::Int32(0));
  ASSERT_EQ(bag.entries().size(), 2u);
  EXPECT_EQ(bag.entries()[0].key, u"Mode");
  EXPECT_EQ(bag.entries()[0].value, Variant::Int32(0));
  EXPECT_EQ(bag.entries()[1].key, u"KeyName");
}

TEST(PropertyBagTest, FontIsStoredUnlessItLooksLikeTheDefault) {
  const FontPtr ambient = Font::Make(u"Sans Serif", 9);
  PropertyBag bag;
  // The clone is a separate object with the same look, so leaving it out shows that fonts are
  // compared by SameAs and not by identity.
  bag.WriteProperty(u"Font", Variant::FromFont(ambient->Clone()), Variant::FromFont(ambient));
  EXPECT_FALSE(bag.Contains(u"Font"));
  const FontPtr bold = Font::Make(u"Sans Serif", 9, true);
  bag.WriteProperty(u"Font", Variant::FromFont(bold), Variant::FromFont(ambient));
  EXPECT_EQ(bag.ReadProperty(u"font", Variant()).ToFont(), bold);
}

// Small bags are scanned, larger ones indexed: both keep every other key found after one is
// removed.
TEST(PropertyBagTest, RemovingAKeyKeepsTheOthersFound) {
  // With 4 keys the bag stays under the scan limit of 16; with 40 it has built its index before
  // the removal.
  for (const int keys : {4, 40}) {
    SCOPED_TRACE(keys);
    PropertyBag bag;
    const auto key = [](int i) { return u"K" + FromUtf8(std::to_string(i)); };
    // Values start at 1, so none equals the 0 default used for the removal below, and each key has
    // a value of its own.
    for (int i = 0; i < keys; ++i) bag.Put(key(i), Variant::Int32(i + 1));
    bag.WriteProperty(u"k1", Variant::Int32(0), Variant::Int32(0));  // the default: removed
    bag.Put(u"New", Variant::Int32(-1));
    // One key was removed and one added, so the count is back at the starting number.
    ASSERT_EQ(bag.entries().size(), static_cast<size_t>(keys));
    EXPECT_FALSE(bag.Contains(u"K1"));
    for (int i = 0; i < keys; ++i) {
      if (i != 1) {
        EXPECT_EQ(bag.ReadProperty(key(i), Variant()), Variant::Int32(i + 1));
      }
    }
    EXPECT_EQ(bag.ReadProperty(u"NEW", Variant()), Variant::Int32(-1));
    bag.Put(u"k2", Variant::Int32(30));  // replaces in place, keeps the first spelling
    // K2 was written third, at position 2, and moved to 1 when K1 was removed; a stale index
    // position would make the Put above replace the wrong entry.
    EXPECT_EQ(bag.entries()[1].key, u"K2");
    EXPECT_EQ(bag.entries()[1].value, Variant::Int32(30));
  }
}

TEST(PropertyBagTest, SpelledKeyIsTheBagsSpellingElseTheKeyGiven) {
  PropertyBag bag;
  bag.Put(u"ItemDataNums", Variant::Text(u"4|5"));
  EXPECT_EQ(bag.SpelledKey(u"ItemdataNums"), u"ItemDataNums");
  EXPECT_EQ(bag.SpelledKey(u"Absent"), u"Absent");
}

// Many keys stay fast to write and find: a scan per key would take minutes here.
TEST(PropertyBagTest, TwoHundredThousandKeys) {
  constexpr int kKeys = 200000;
  PropertyBag bag;
  for (int i = 0; i < kKeys; ++i) bag.Put(u"Key" + FromUtf8(std::to_string(i)), Variant::Int32(i));
  // Reading from the copy checks that its index works with its own entries, as it holds positions
  // and not pointers.
  PropertyBag copy = bag;
  int64_t sum = 0;
  for (int i = 0; i < kKeys; ++i)
    sum += copy.ReadProperty(u"KEY" + FromUtf8(std::to_string(i)), Variant()).ToInt32();
  // The values 0 to 199999 add up to 19999900000, which does not fit in 32 bits, hence the int64_t
  // arithmetic.
  EXPECT_EQ(sum, int64_t{kKeys} * (kKeys - 1) / 2);
  EXPECT_EQ(copy.entries().size(), static_cast<size_t>(kKeys));
}

}  // namespace
}  // namespace dremal
