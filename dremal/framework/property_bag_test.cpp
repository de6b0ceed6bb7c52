#include "dremal/framework/property_bag.h"

#include <gtest/gtest.h>

#include "dremal/framework/font.h"

namespace dremal {
namespace {

TEST(PropertyBagTest, KeysMatchWithoutRegardToCaseAndKeepTheirOrder) {
  PropertyBag bag;
  bag.WriteProperty(u"Mode", Variant::Int32(3), Variant::Int32(0));
  bag.WriteProperty(u"DefaultValue", Variant::Text(u"12"), Variant::Text(u""));
  bag.WriteProperty(u"mode", Variant::Int32(2), Variant::Int32(0));  // replaces in place
  EXPECT_EQ(bag.ReadProperty(u"MODE", Variant::Int32(0)), Variant::Int32(2));
  EXPECT_EQ(bag.ReadProperty(u"defaultvalue", Variant()), Variant::Text(u"12"));
  ASSERT_EQ(bag.entries().size(), 2u);
  EXPECT_EQ(bag.entries()[0].key, u"Mode");
  EXPECT_EQ(bag.entries()[1].key, u"DefaultValue");
}

TEST(PropertyBagTest, AbsentKeyGivesTheDefault) {
  const PropertyBag bag;
  EXPECT_EQ(bag.ReadProperty(u"Absent", Variant::Int32(7)), Variant::Int32(7));
}

TEST(PropertyBagTest, ValueEqualToItsDefaultIsNotStored) {
  PropertyBag bag;
  bag.WriteProperty(u"Mode", Variant::Int32(3), Variant::Int32(0));
  bag.WriteProperty(u"Mode", Variant::Int32(0), Variant::Int32(0));
  EXPECT_FALSE(bag.Contains(u"Mode"));
  // A text is never equal to a number default, and the empty text is not "0".
  bag.WriteProperty(u"A", Variant::Text(u"0"), Variant::Int32(0));
  EXPECT_TRUE(bag.Contains(u"A"));
  bag.WriteProperty(u"B", Variant::Double(0), Variant::Int16(0));
  EXPECT_FALSE(bag.Contains(u"B"));
}

TEST(PropertyBagTest, FontIsStoredUnlessItLooksLikeTheDefault) {
  const FontPtr ambient = Font::Make(u"Sans Serif", 9);
  PropertyBag bag;
  bag.WriteProperty(u"Font", Variant::FromFont(ambient->Clone()), Variant::FromFont(ambient));
  EXPECT_FALSE(bag.Contains(u"Font"));
  const FontPtr bold = Font::Make(u"Sans Serif", 9, true);
  bag.WriteProperty(u"Font", Variant::FromFont(bold), Variant::FromFont(ambient));
  EXPECT_EQ(bag.ReadProperty(u"font", Variant()).ToFont(), bold);
}

}  // namespace
}  // namespace dremal
