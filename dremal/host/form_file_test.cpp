#include "dremal/host/form_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/framework/text.h"
#include "dremal/host/intrinsic_controls.h"
#include "dremal/module/classes.h"

namespace dremal {
namespace {

const ControlClass* Lookup(std::u16string_view name) {
  if (const ControlClass* c = FindControlClass(name)) return c;
  return FindIntrinsicClass(name);
}

std::string RefusalOf(std::string_view json) {
  try {
    ParseFormFile(json, "f.json", &Lookup);
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFormFile);
    return ToUtf8(e.description());
  }
  return "accepted";
}

TEST(FormFileTest, FormatOfParseGivesTheSameText) {
  FormRecord form;
  form.name = u"frmOrder";
  form.caption = u"注文 \"quoted\"\r\n";
  form.left = 120.5f;
  ControlRecord c;
  c.class_name = u"NumInputBox";
  c.name = u"n1";
  c.width = 3165;
  c.height = 780;
  c.properties.Put(u"MaxLength", Variant::Int32(5));
  c.properties.Put(u"LowerLimit", Variant::Double(-2.25));
  c.properties.Put(u"MustEnter", Variant::Bool(true));
  c.properties.Put(u"DefaultValue", Variant::Text(u"1.5"));
  c.properties.Put(u"BackColor", Variant::Int32(static_cast<int32_t>(0x8000000Fu)));
  c.properties.Put(u"Font", Variant::FromFont(Font::Make(u"Arial", 9.5f, true)));
  form.controls.push_back(c);
  const std::string text = SerializeFormFile(form);
  const FormRecord back = ParseFormFile(text, "f.json", &Lookup);
  EXPECT_EQ(SerializeFormFile(back), text);
  ASSERT_EQ(back.controls.size(), 1u);
  const auto& entries = back.controls[0].properties.entries();
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0].key, u"MaxLength");  // the saved order is kept
  EXPECT_EQ(entries[5].value.ToFont()->Size(), 9.5f);
  EXPECT_EQ(back.caption, form.caption);
}

TEST(FormFileTest, RefusalsNameTheFileTheControlAndTheKey) {
  struct Row {
    const char* name;
    const char* json;
    const char* message;  // a part of the message
  };
  const Row rows[] = {
      {"not JSON", "{\"controls\": [", "f.json: not a form file"},
      {"binary", "\x01\x02\xff\xfe", "f.json: not a form file"},
      {"top level", "[1, 2]", "the top level must be an object"},
      {"format", "{\"format\": 2}", "unsupported format version"},
      {"caption type", "{\"caption\": 5}", "\"caption\" must be a text"},
      {"controls type", "{\"controls\": {}}", "\"controls\" must be an array"},
      {"no name", "{\"controls\": [{\"class\": \"NumInputBox\"}]}", "control 1: has no name"},
      {"twice",
       "{\"controls\": [{\"class\": \"Label\", \"name\": \"a\"}, {\"class\": \"Label\", \"name\": "
       "\"A\"}]}",
       "control 2: the name \"A\" is used twice"},
      {"class", "{\"controls\": [{\"class\": \"Gizmo\", \"name\": \"g\"}]}",
       "control \"g\": unknown class \"Gizmo\""},
      {"size", "{\"controls\": [{\"class\": \"Label\", \"name\": \"l\", \"width\": -1}]}",
       "a size must not be negative"},
      {"text for a number",
       "{\"controls\": [{\"class\": \"NumInputBox\", \"name\": \"n1\", \"properties\": {\"Mode\": "
       "\"3\"}}]}",
       "control \"n1\": key \"Mode\": expected a number"},
      {"16-bit range",
       "{\"controls\": [{\"class\": \"NumInputBox\", \"name\": \"n1\", \"properties\": "
       "{\"MaxLength\": 70000}}]}",
       "key \"MaxLength\": the value is out of range"},
      {"number for a font",
       "{\"controls\": [{\"class\": \"NumInputBox\", \"name\": \"n1\", \"properties\": {\"Font\": "
       "1}}]}",
       "key \"Font\": expected a font"},
      {"bad font",
       "{\"controls\": [{\"class\": \"NumInputBox\", \"name\": \"n1\", \"properties\": {\"Font\": "
       "{\"font\": {\"size\": 0}}}}]}",
       "the font size is out of range"},
      {"array value",
       "{\"controls\": [{\"class\": \"Label\", \"name\": \"l\", \"properties\": {\"Caption\": "
       "[1]}}]}",
       "key \"Caption\": a value must be"},
      {"key twice",
       "{\"controls\": [{\"class\": \"Label\", \"name\": \"l\", \"properties\": {\"Caption\": "
       "\"a\", \"caption\": \"b\"}}]}",
       "key \"caption\": the key is given twice"},
      {"huge position", "{\"left\": 1e300}", "\"left\" is out of range"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_THAT(RefusalOf(r.json), ::testing::HasSubstr(r.message));
  }
}

TEST(FormFileTest, DeepNestingIsRefusedWithoutACrash) {
  const std::string json =
      "{\"controls\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
  EXPECT_THAT(RefusalOf(json), ::testing::HasSubstr("control 1: must be an object"));
}

TEST(FormFileTest, DefaultsAndUnknownKeys) {
  const FormRecord f = ParseFormFile(
      "{\"controls\": [{\"class\": \"numinputbox\", \"name\": \"n1\", \"properties\": {\"Later\": "
      "\"kept\"}}]}",
      "f.json", &Lookup);
  EXPECT_EQ(f.name, u"Form1");
  ASSERT_EQ(f.controls.size(), 1u);
  EXPECT_EQ(f.controls[0].class_name, u"NumInputBox");  // the class's own spelling
  EXPECT_EQ(f.controls[0].width, 3165);                 // the design size
  EXPECT_EQ(f.controls[0].properties.ReadProperty(u"later", Variant()), Variant::Text(u"kept"));
}

}  // namespace
}  // namespace dremal
