#include "dremal/module/type_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "dremal/framework/enumerations.h"
#include "dremal/framework/text.h"
#include "dremal/module/public_classes.h"

namespace dremal {
namespace {

using Json = nlohmann::ordered_json;

// The rules every class's listing keeps, checked for each class that lands: dispatch numbers
// unique per interface; a control's event interface ends with the three persistence events
// (SettingHandle's is empty); the kind and picture come from the class's own record.
TEST(TypeLibrary, EveryClassKeepsTheInterfaceRules) {
  const Json lib = Json::parse(TypeLibraryJson());
  const std::vector<PublicClass> carried = PublicClasses();
  ASSERT_EQ(lib["classes"].size(), carried.size());
  EXPECT_EQ(lib["classes"][0]["name"], "DremalEnum");
  for (size_t i = 0; i < carried.size(); ++i) {
    const Json& c = lib["classes"][i];
    const std::string name = c["name"];
    SCOPED_TRACE(name);
    EXPECT_EQ(name, ToUtf8(carried[i].identity->name));
    std::set<int> dispids;
    for (const Json& m : c["default_interface"]["members"]) {
      EXPECT_TRUE(dispids.insert(m["dispid"].get<int>()).second) << m["name"];
    }
    const Json& events = c["event_interface"]["events"];
    std::set<int> event_dispids;
    for (const Json& e : events) {
      EXPECT_TRUE(event_dispids.insert(e["dispid"].get<int>()).second) << e["name"];
    }
    if (c["kind"] != "control" || name == "SettingHandle") {
      EXPECT_TRUE(events.empty());
      continue;
    }
    ASSERT_GE(events.size(), 3u);
    const size_t n = events.size();
    EXPECT_EQ(events[n - 3]["name"], "InitProperties");
    EXPECT_EQ(events[n - 2]["name"], "ReadProperties");
    EXPECT_EQ(events[n - 1]["name"], "WriteProperties");
    // InitProperties has no argument; ReadProperties and WriteProperties pass the property bag,
    // an object by reference.
    EXPECT_TRUE(events[n - 3]["params"].empty());
    for (size_t k = n - 2; k < n; ++k) {
      const Json& params = events[k]["params"];
      ASSERT_EQ(params.size(), 1u);
      EXPECT_EQ(params[0]["name"], "PropBag");
      EXPECT_EQ(params[0]["type"], "object");
      EXPECT_EQ(params[0]["by_ref"], true);
      EXPECT_EQ(params[0]["optional"], false);
    }
  }
}

// A member typed with an enumeration names one the library declares, and is listed as it.
TEST(TypeLibrary, EnumerationTypedMembersNameDeclaredEnumerations) {
  const Json lib = Json::parse(TypeLibraryJson());
  size_t typed = 0;
  for (const PublicClass& c : PublicClasses()) {
    if (c.control == nullptr) continue;
    for (const MemberInfo& m : c.control->members().members()) {
      if (m.type != ValueType::kEnum) continue;
      SCOPED_TRACE(ToUtf8(c.control->name + u"." + m.name));
      EXPECT_NE(FindEnumeration(m.enumeration), nullptr)
          << "an enumeration-typed member names its enumeration in its member table: "
             ".AsEnum(u\"InputMode\") instead of .As(ValueType::kEnum)";
      ++typed;
    }
  }
  EXPECT_GT(typed, 0u);
  // Found by name: classes that land before it move it in the list.
  const auto classes = lib["classes"];
  const auto found = std::find_if(classes.begin(), classes.end(),
                                  [](const Json& c) { return c["name"] == "NumInputBox"; });
  ASSERT_NE(found, classes.end());
  const Json& box = *found;
  for (const Json& m : box["default_interface"]["members"]) {
    if (m["name"] == "Mode") {
      EXPECT_EQ(m["type"], "InputMode");
    } else if (m["name"] == "IMEMode") {
      EXPECT_EQ(m["type"], "DremalIMEMode");
    }
  }
}

TEST(TypeLibrary, ListsThirteenEnumerationsWithEveryValue) {
  const Json lib = Json::parse(TypeLibraryJson());
  ASSERT_EQ(lib["enumerations"].size(), 13u);
  size_t constants = 0;
  for (const Json& e : lib["enumerations"]) {
    SCOPED_TRACE(e["name"].get<std::string>());
    const Enumeration* table = FindEnumeration(FromUtf8(e["name"].get<std::string>()));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(e["values"].size(), table->values.size());
    std::set<std::string> names;
    for (const Json& v : e["values"]) EXPECT_TRUE(names.insert(v["name"]).second) << v["name"];
    constants += table->values.size();
  }
  EXPECT_EQ(FindEnumeration(u"DremalComDlg")->values.size(), 88u);
  EXPECT_EQ(constants, 88u + 9 + 5 + 4 + 2 + 2 + 4 + 2 + 6 + 5 + 4 + 2 + 8);
  // Names repeat between enumerations, each a scope of its own.
  EXPECT_EQ(EnumerationValue(u"MultiOptionBorder", u"None"), 0);
  EXPECT_EQ(EnumerationValue(u"MsgBoxControlAnswer", u"None"), 0);
  EXPECT_EQ(EnumerationValue(u"DremalComDlg", u"cdlDialogFailure"), -32768);
  EXPECT_EQ(EnumerationValue(u"DremalComDlg", u"cdlOFNExtensionDifferent"), std::nullopt);
  EXPECT_EQ(EnumerationValue(u"Nothing", u"None"), std::nullopt);
  // Code that needs a constant reads it from the table when it compiles.
  static_assert(EnumerationConstant(u"InputMode", u"Free") == 4);
  static_assert(EnumerationConstant(u"DremalComDlg", u"cdlHelpSetIndex") == 5);
}

TEST(TypeLibrary, TextListsTheSameClassesMembersAndConstants) {
  const std::string text = TypeLibraryText();
  EXPECT_TRUE(text.starts_with("library Dremal 1.3 {"));
  EXPECT_NE(text.find("\ncontrol NumInputBox {"), std::string::npos);
  EXPECT_NE(text.find("    18 property Mode As "), std::string::npos);
  EXPECT_NE(text.find("    5 KeyPress(byref KeyAscii As int16)\n"), std::string::npos);
  EXPECT_NE(text.find("\nenum ShadowedLine_Mode\n  Horizonrtal = 0\n  Vertical = 1\n"),
            std::string::npos);
  EXPECT_NE(text.find("  30006: 16 by 15, 8 bits per pixel\n"), std::string::npos);
}

}  // namespace
}  // namespace dremal
