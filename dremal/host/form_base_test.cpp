// The typed C++ API of hosts and forms as an application writes it: names in UTF-8 as well as
// UTF-16, a place as a braced rect, by-name access and texts in UTF-8, optional arguments left
// out.
#include "dremal/host/form_base.h"

#include <gtest/gtest.h>

#include <string>

#include "dremal/controls/lists/drop_down_combo.h"
#include "dremal/controls/lists/list_box_ex.h"
#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/framework/error.h"
#include "dremal/framework/member_table.h"
#include "dremal/host/headless/headless_host.h"

namespace dremal {
namespace {

using headless::HeadlessHost;

TEST(TypedApi, NamesAndTextsInUtf8AreTheirUtf16) {
  HeadlessHost host;
  host.SetUserMode(true);
  auto& form = host.NewForm("frmBestellung");
  EXPECT_EQ(form.name(), u"frmBestellung");
  EXPECT_EQ(host.FindForm("frmBestellung"), &form);
  EXPECT_EQ(host.FindForm(u"frmBestellung"), &form);

  auto& qty = form.Place<NumInputBox>("txtMenge", {120, 240, 2400, 390});
  auto* site = form.Find("txtMenge");
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(&site->control(), &qty);
  EXPECT_EQ(site->name(), u"txtMenge");
  EXPECT_EQ(site->Left(), 120);
  EXPECT_EQ(site->Top(), 240);
  EXPECT_EQ(site->Width(), 2400);

  LetMember(qty, "Text", {}, Variant::Text("12"));
  EXPECT_EQ(GetMember(qty, "Text").ToText(), u"12");
  EXPECT_EQ(Variant::Text("Größe €").ToText(), u"Größe €");
}

// The braced rect and the UTF-8 name reach the same checks as FormBase::Place: a used name or a
// negative size is error 380, and nothing is placed.
TEST(TypedApi, PlacingByUtf8NameAndBracedRectChecksAsEver) {
  HeadlessHost host;
  auto& form = host.NewForm(u"Form1");
  form.Place<NumInputBox>("n1");
  const auto place = [&](const char* name, Rect rect) {
    try {
      form.Place<NumInputBox>(name, rect);
    } catch (const Error& e) {
      return e.number();
    }
    return int32_t{0};
  };
  EXPECT_EQ(place("n1", {0, 0, 1200, 390}), 380);
  EXPECT_EQ(place("n2", {0, 0, -1, 390}), 380);
  EXPECT_EQ(form.Find("n2"), nullptr);
  EXPECT_EQ(place("n2", {0, 0, 1200, 390}), 0);
}

// An optional argument left out in C++ is the omitted argument of the by-name call: an
// AddItem without an index appends.
TEST(TypedApi, OptionalArgumentsMayBeLeftOut) {
  HeadlessHost host;
  auto& form = host.NewForm(u"Form1");
  auto& list = form.Place<ListBoxEx>(u"lst1");
  list.AddItem(u"a");
  list.AddItem(u"c");
  list.AddItem(u"b", 1);
  list.AddItem(u"d");
  auto& combo = form.Place<DropDownList>(u"cbo1");
  combo.AddItem(u"a");
  combo.AddItem(u"c");
  combo.AddItem(u"b", Variant::Int16(1));
  combo.AddItem(u"d");
  for (const auto* l : {static_cast<const ListValueControl*>(&list),
                        static_cast<const ListValueControl*>(&combo)}) {
    ASSERT_EQ(l->ListCount(), 4);
    for (int16_t i = 0; i < 4; ++i) EXPECT_EQ(l->List(i), std::u16string(1, u"abcd"[i]));
  }
}

}  // namespace
}  // namespace dremal
