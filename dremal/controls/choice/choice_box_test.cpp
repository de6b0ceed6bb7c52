// Tests of BooleanBox and SingleOption through the C++ surface the runner does not show: the
// raw 16-bit booleans of the typed members, the application's connected handlers seeing the
// new state, and refused sets that change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dremal/controls/choice/boolean_box.h"
#include "dremal/controls/choice/single_option.h"
#include "dremal/framework/error.h"
#include "dremal/host/headless/headless_host.h"

namespace dremal {
namespace {

class ChoiceBoxTest : public ::testing::Test {
 protected:
  ChoiceBoxTest() : form_(host_.NewForm(u"Form1")) {}

  template <class C>
  C& Place(std::u16string name) {
    return dynamic_cast<C&>(form_.Place(C::Class(), std::move(name)).control());
  }

  headless::HeadlessHost host_;
  headless::HeadlessForm& form_;
};

// The typed Value of a BooleanBox is -1 or 0, never another non-zero value, and a connected
// Click handler already reads the new value.
TEST_F(ChoiceBoxTest, BooleanBoxValueIsMinusOneOrZeroAndClickSeesIt) {
  BooleanBox& b = Place<BooleanBox>(u"b1");
  std::vector<int16_t> seen;
  b.Click.Connect([&] { seen.push_back(b.Value().raw); });
  b.SetValue(Bool16{-1});
  b.SetValue(Bool16{7});  // kept out: no change, no Click
  b.Cls();
  EXPECT_EQ(seen, (std::vector<int16_t>{-1, 0}));
  EXPECT_EQ(GetMember(b, u"Value").ToBoolRaw(), 0);
}

// Refused sets keep what was there: DefaultValue at run time (382), a missing font (380).
TEST_F(ChoiceBoxTest, RefusedSetsChangeNothing) {
  BooleanBox& b = Place<BooleanBox>(u"b1");
  SingleOption& o = Place<SingleOption>(u"o1");
  b.SetDefaultValue(true);
  const FontPtr font = o.Font();
  host_.SetUserMode(true);
  try {
    b.SetDefaultValue(false);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 382);
  }
  EXPECT_TRUE(b.DefaultValue());
  EXPECT_TRUE(bool(b.Value()));
  try {
    o.SetFont(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 380);
  }
  EXPECT_EQ(o.Font(), font);
}

}  // namespace
}  // namespace dremal
