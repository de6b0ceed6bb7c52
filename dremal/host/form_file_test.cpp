/*
 * Checks that form texts turn into records and back, and that bad input is refused with a message
 * that leads to the fault. Most tests hand a JSON text to ParseFormFile together with Lookup,
 * which resolves the class names. Refusals go through RefusalOf, which turns the thrown error into
 * text, so that a table of inputs can be compared with a table of messages. One test makes real
 * files for ReadFormFile, and another hands errors straight to LoadError. The tests share no state
 * and can run in any order.
 */
#include "dremal/host/form_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/framework/text.h"
#include "dremal/host/intrinsic_controls.h"
#include "dremal/module/classes.h"

namespace dremal {
namespace {

// Library classes are asked first and the plain host classes second, so a library class wins if
// both know a name. The null of the second search is passed on, and the parser reports it as an
// unknown class.
const ControlClass* Lookup(std::u16string_view name) {
  if (const ControlClass* c = FindControlClass(name)) return c;
  return FindIntrinsicClass(name);
}

// Gives the message of the refusal, or "accepted" when the parser returns normally, so one string
// comparison covers both outcomes. An Error with another number marks the test as failed but still
// gives its text, which then shows up in the comparison.
std::string RefusalOf(std::string_view json) {
  try {
    ParseFormFile(json, "f.json", &Lookup);
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFormFile);
    return ToUtf8(e.description());
  }
  return "accepted";
}

// Serializes, parses and serializes again, then compares the two texts. Equal texts cover every
// saved field at once; the checks after that look at order, font size and caption in the parsed
// record itself. The properties cover each kind of value: integer, double, boolean, text and font.
TEST(FormFileTest, FormatOfParseGivesTheSameText) {
  FormRecord form;
  form.name = u"frmOrder";
  // Characters outside ASCII, quotes and a line break each need encoding or escaping in JSON, so
  // the caption tests both directions of that.
  form.caption = u"注文 \"quoted\"\r\n";
  // The fraction .5 is exact in binary, so the number has one short decimal form and comes back
  // unchanged.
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
  // The unsigned constant is above the int32 range, so the cast makes it negative: 2147483663 -
  // 4294967296 = -2147483633. The file must carry the sign and give back the same 32 bits.
  c.properties.Put(u"BackColor", Variant::Int32(static_cast<int32_t>(0x8000000Fu)));
  c.properties.Put(u"Font", Variant::FromFont(Font::Make(u"Arial", 9.5f, true)));
  form.controls.push_back(c);
  const std::string text = SerializeFormFile(form);
  const FormRecord back = ParseFormFile(text, "f.json", &Lookup);
  EXPECT_EQ(SerializeFormFile(back), text);
  // The size is asserted before indexing, because reading element 0 of an empty vector would be
  // undefined behaviour.
  ASSERT_EQ(back.controls.size(), 1u);
  const auto& entries = back.controls[0].properties.entries();
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0].key, u"MaxLength");  // the saved order is kept
  EXPECT_EQ(entries[5].value.ToFont()->Size(), 9.5f);
  EXPECT_EQ(back.caption, form.caption);
}

// A font object's keys match without regard to case, the wrapper's "font" as well.
TEST(FormFileTest, FontKeysMatchWithoutRegardToCase) {
  // The outer "Font" is the property's key and "FONT" is the wrapper that marks its value as a
  // font object. Italic is left out on purpose, to show that a missing flag reads as false while
  // its neighbours are true.
  const FormRecord r = ParseFormFile(
      "{\"controls\": [{\"class\": \"NumInputBox\", \"name\": \"n1\", \"properties\": {\"Font\": "
      "{\"FONT\": {\"Name\": \"Arial\", \"SIZE\": 12, \"Bold\": true, \"strikeThrough\": "
      "true}}}}]}",
      "f.json", &Lookup);
  ASSERT_EQ(r.controls.size(), 1u);
  const FontPtr f = r.controls[0].properties.ReadProperty(u"Font", Variant()).ToFont();
  // Stops the test on a null pointer, which the lines below would dereference.
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Name(), u"Arial");
  EXPECT_EQ(f->Size(), 12.0f);
  EXPECT_TRUE(f->Bold());
  EXPECT_FALSE(f->Italic());
  EXPECT_TRUE(f->Strikethrough());
}

// Each row breaks one rule, and the expected text is the part of the message that belongs to that
// rule.
TEST(FormFileTest, RefusalsNameTheFileTheControlAndTheKey) {
  struct Row {
    const char* name;
    const char* json;
    const char* message;  // a part of the message
  };
  // Controls without a usable name are given by position, counted from 1, and the others by name.
  // Names clash without regard to case, so "a" and "A" are the same control name. The same holds
  // for property keys and for font keys. MaxLength is a 16-bit property, so 70000 is refused
  // although it would fit an int32: the limit is 32767.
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
      {"unknown font key",
       "{\"controls\": [{\"class\": \"NumInputBox\", \"name\": \"n1\", \"properties\": {\"Font\": "
       "{\"font\": {\"name\": \"A\", \"colour\": 5}}}}]}",
       "f.json: control \"n1\": key \"Font\": the font has no key \"colour\""},
      {"nested font",
       "{\"controls\": [{\"class\": \"NumInputBox\", \"name\": \"n1\", \"properties\": {\"Font\": "
       "{\"font\": {\"font\": {\"Name\": \"A\", \"Size\": 12}}}}}]}",
       "f.json: control \"n1\": key \"Font\": the font has no key \"font\""},
      {"font key twice in two cases",
       "{\"controls\": [{\"class\": \"NumInputBox\", \"name\": \"n1\", \"properties\": {\"Font\": "
       "{\"font\": {\"name\": \"A\", \"NAME\": \"B\"}}}}]}",
       "key \"Font\": the font's \"NAME\" is given twice"},
      {"font flag type",
       "{\"controls\": [{\"class\": \"NumInputBox\", \"name\": \"n1\", \"properties\": {\"Font\": "
       "{\"font\": {\"Bold\": 1}}}}]}",
       "key \"Font\": the font's \"bold\" must be a boolean"},
      {"array value",
       "{\"controls\": [{\"class\": \"Label\", \"name\": \"l\", \"properties\": {\"Caption\": "
       "[1]}}]}",
       "key \"Caption\": a value must be"},
      {"key twice",
       "{\"controls\": [{\"class\": \"Label\", \"name\": \"l\", \"properties\": {\"Caption\": "
       "\"a\", \"caption\": \"b\"}}]}",
       "key \"caption\": the key is given twice"},
      {"huge position", "{\"left\": 1e300}", "\"left\" is out of range"},
      {"negative form size", "{\"height\": -1}", "f.json: form: a size must not be negative"},
  };
  for (const auto& r : rows) {
    // Adds the row's name to a failure, since all rows share one expectation line.
    SCOPED_TRACE(r.name);
    EXPECT_THAT(RefusalOf(r.json), ::testing::HasSubstr(r.message));
  }
}

// What the JSON library refuses comes back as the form-file error, located at the control and
// key being read, without the library's own prefix.
TEST(FormFileTest, JsonRefusalsNameTheControlAndTheKey) {
  // These rows compare the whole message, so a stray library prefix or a wrong location fails
  // them, which a substring check could miss.
  struct Row {
    const char* name;
    const char* json;
    const char* message;  // the whole message
  };
  // The overflow and duplicate errors arise while the text is being read, before the control is
  // checked as a whole. That is why the rows without a class still report the number. A control is
  // shown by name once its name has been read, otherwise by position. In the last row "nope"
  // starts at column 38 and agrees with "null" in its first letter, so the error is at the "o",
  // column 39.
  const Row rows[] = {
      {"form number overflow", "{\"left\": 1e400}",
       "f.json: form: key \"left\": number overflow parsing '1e400'"},
      {"control number overflow",
       "{\"controls\": [{\"class\": \"Label\", \"name\": \"l\", \"top\": -1e999}]}",
       "f.json: control \"l\": key \"top\": number overflow parsing '-1e999'"},
      {"property number overflow",
       "{\"controls\": [{\"name\": \"n1\", \"properties\": {\"Mode\": 1, \"LowerLimit\": "
       "2e308}}]}",
       "f.json: control \"n1\": key \"LowerLimit\": number overflow parsing '2e308'"},
      {"unnamed control", "{\"controls\": [{\"width\": 1e400}]}",
       "f.json: control 1: key \"width\": number overflow parsing '1e400'"},
      {"exact duplicate property",
       "{\"controls\": [{\"class\": \"Label\", \"name\": \"l\", \"properties\": {\"Caption\": "
       "\"a\", \"Caption\": \"b\"}}]}",
       "f.json: control \"l\": key \"Caption\": the key is given twice"},
      {"exact duplicate control key",
       "{\"controls\": [{\"name\": \"a\", \"class\": \"Label\", \"name\": \"b\"}]}",
       "f.json: control \"a\": key \"name\": the key is given twice"},
      {"exact duplicate form key", "{\"name\": \"a\", \"controls\": [], \"name\": \"b\"}",
       "f.json: form: key \"name\": the key is given twice"},
      {"duplicate among many keys",
       "{\"caption\": \"\", \"k1\": 1, \"k2\": 1, \"k3\": 1, \"k4\": 1, \"k5\": 1, \"k6\": 1, "
       "\"k7\": "
       "1, \"k8\": 1, \"k9\": 1, \"k10\": 1, \"k11\": 1, \"k12\": 1, \"k13\": 1, \"k14\": 1, "
       "\"k15\": 1, \"k16\": 1, \"k17\": 1, \"k3\": 2}",
       "f.json: form: key \"k3\": the key is given twice"},
      {"syntax error in a control", "{\"controls\": [{\"name\": \"n1\", \"left\": nope}]}",
       "f.json: not a form file: control \"n1\": key \"left\": parse error at line 1, column "
       "39: syntax error while parsing value - invalid literal; last read: '\"left\": no'"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(RefusalOf(r.json), r.message);
  }
}

// Runs every name through IsObjectName and through the parser, as a control name and as a form
// name, so the three cannot drift apart.
TEST(FormFileTest, NamesAreIdentifiers) {
  // Exactly the longest name allowed. The row that adds one more letter has 41 and is refused.
  const std::string forty(40, 'a');
  struct Row {
    std::string name;
    bool accepted;
  };
  // The name with a zero character is built with an explicit length of 3; from the bare literal it
  // would end after the first letter and be accepted. The last name is one character of three
  // UTF-8 bytes, a letter in Unicode but not in ASCII, so it is refused.
  const Row rows[] = {
      {"n1", true},
      {"A_b_9", true},
      {forty, true},
      {forty + "a", false},
      {"1a", false},
      {"_a", false},
      {"a b", false},
      {"a-b", false},
      {"a\nmsgbox 0 \"\" \"\" -> 1", false},
      {std::string("a\0b", 3), false},
      {"\xef\xbd\x81", false} /* a full-width a */,
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(IsObjectName(FromUtf8(r.name)), r.accepted);
    // dump() adds the quotes and escapes the line break, the quotes and the zero character. The
    // JSON is therefore well formed for every row, and a refusal comes from the name rule rather
    // than from a syntax error.
    const std::string control =
        "{\"controls\": [{\"class\": \"Label\", \"name\": " + nlohmann::json(r.name).dump() + "}]}";
    const std::string form = "{\"name\": " + nlohmann::json(r.name).dump() + "}";
    for (const std::string& json : {control, form}) {
      const std::string refusal = RefusalOf(json);
      if (r.accepted) {
        EXPECT_EQ(refusal, "accepted");
      } else {
        EXPECT_THAT(refusal, ::testing::HasSubstr("is not a name: letters, digits and _"));
      }
    }
  }
}

// The limit counts characters. In the EchoInput check, 199 letters and two characters of three
// bytes each make 201 characters, so the cut falls after the first of the two: 200 characters in
// 202 bytes, then the dots.
TEST(FormFileTest, EchoedInputsAreCutAt200Characters) {
  // Five times the limit, so an uncut echo would be plain to see. The array value is what gets the
  // key refused and its name echoed.
  const std::string key(1000, 'k');
  const std::string message =
      RefusalOf("{\"controls\": [{\"class\": \"Label\", \"name\": \"l\", \"properties\": {\"" +
                key + "\": [1]}}]}");
  EXPECT_THAT(message, ::testing::HasSubstr("key \"" + std::string(200, 'k') + "...\""));
  // The echoed key takes 203 characters with its dots, which leaves less than 100 for the rest of
  // the message.
  EXPECT_LT(message.size(), 300u);
  // Characters, not bytes: a cut never splits one.
  EXPECT_EQ(EchoInput(std::string(199, 'a') + "\xe6\xb3\xa8\xe6\x96\x87"),
            std::string(199, 'a') + "\xe6\xb3\xa8...");
  EXPECT_EQ(EchoInput("short"), "short");
}

TEST(FormFileTest, NoMessageShowsTheJsonLibrarysPrefix) {
  // The inputs fail in different ways: no text at all, an object left open, a broken literal, a
  // number too large for a double, half of a surrogate pair, and a raw control character inside a
  // string. The library raises more than one kind of exception for these, and each must lose its
  // prefix.
  for (const char* json :
       {"", "{", "{\"a\": tru}", "[1e400]", "\"\\ud800\"", "{\"a\": \"\x01\"}"}) {
    SCOPED_TRACE(json);
    const std::string message = RefusalOf(json);
    EXPECT_THAT(message, ::testing::StartsWith("f.json: "));
    EXPECT_THAT(message, ::testing::Not(::testing::HasSubstr("json.exception")));
  }
}

// Many controls and many keys load and save in linear time; a scan per name or key would take
// minutes.
TEST(FormFileTest, ManyControlsAndKeys) {
  // The text is left without its closing "]}" so that it can be used twice: closed as it is for
  // the load, and with one more control for the refusal at the end.
  std::string json = "{\"controls\": [";
  for (int i = 0; i < 50000; ++i)
    json += "{\"class\": \"Label\", \"name\": \"l" + std::to_string(i) + "\"},";
  // This is control 50001, after l0 to l49999, and it holds all the properties.
  json += "{\"class\": \"Label\", \"name\": \"big\", \"properties\": {";
  for (int i = 0; i < 200000; ++i)
    json += (i > 0 ? ", \"Key" : "\"Key") + std::to_string(i) + "\": " + std::to_string(i);
  json += "}}";
  const FormRecord form = ParseFormFile(json + "]}", "f.json", &Lookup);
  ASSERT_EQ(form.controls.size(), 50001u);
  const PropertyBag& bag = form.controls.back().properties;
  EXPECT_EQ(bag.entries().size(), 200000u);
  EXPECT_EQ(bag.entries()[7].key, u"Key7");  // the saved order is kept
  // Looks up the last key in another case, so the search must ignore case and also reach the end
  // of a large bag.
  EXPECT_EQ(bag.ReadProperty(u"KEY199999", Variant()), Variant::Int32(199999));
  // Writing them is linear too, and keeps them.
  const FormRecord back = ParseFormFile(SerializeFormFile(form), "f.json", &Lookup);
  EXPECT_EQ(back.controls.back().properties.entries().size(), 200000u);
  // "L49999" differs from the earlier "l49999" in case alone. The clash is with a control near the
  // end of the list, and the added control is number 50002.
  EXPECT_THAT(RefusalOf(json + ", {\"class\": \"Label\", \"name\": \"L49999\"}]}"),
              ::testing::HasSubstr("control 50002: the name \"L49999\" is used twice"));
}

// The first bracket opens the controls array and the second is its first element, which is an
// array where an object is required, hence "control 1". Code that used one stack frame per level
// could run out of stack on the 200000 levels.
TEST(FormFileTest, DeepNestingIsRefusedWithoutACrash) {
  const std::string json =
      "{\"controls\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
  EXPECT_THAT(RefusalOf(json), ::testing::HasSubstr("control 1: must be an object"));
}

// Only regular files are read, and only up to the documented size; nothing blocks.
TEST(FormFileTest, ReadRefusesWhatIsNotARegularFileOfAReasonableSize) {
  // The process id in the name keeps test runs that go on at the same time out of each other's
  // folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("dremal-form-file-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path fifo = dir / "fifo.json";
  // Nobody opens this FIFO for writing, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path big = dir / "big.json";
  { std::ofstream(big) << "{}"; }
  // One byte over the limit, the smallest size that must be refused. The content "{}" plays no
  // part, since the size is checked before anything is read.
  std::filesystem::resize_file(big, kMaxFormFileBytes + 1);  // sparse: nothing is written
  const std::filesystem::path limit = dir / "limit.json";
  { std::ofstream(limit) << "["; }
  // Exactly the limit is still allowed, so this file must get past the size check. Growing it
  // fills the rest with zero bytes after the "[", which is not JSON, and so the refusal comes from
  // the parser.
  std::filesystem::resize_file(limit, kMaxFormFileBytes);
  struct Row {
    std::filesystem::path file;
    const char* message;
  };
  // The messages tell the stages apart: a file that cannot be opened gives the system's reason,
  // while one that opens but is of the wrong kind or too large is "not a form file". The size in
  // the message is 64 * 1024 * 1024 = 67108864.
  const Row rows[] = {
      {fifo, "fifo.json: not a form file: not a regular file"},
      {"/dev/null", "/dev/null: not a form file: not a regular file"},
      {dir, "not a form file: not a regular file"},
      {big, "big.json: not a form file: larger than 67108864 bytes"},
      {dir / "missing.json", "missing.json: cannot be read: No such file or directory"},
      {limit, "limit.json: not a form file: "},  // read, then refused as JSON
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file.string());
    try {
      // Without a label the path stands in the message, which is why the rows can expect the
      // file's name there.
      ReadFormFile(r.file, &Lookup);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrFormFile);
      EXPECT_THAT(ToUtf8(e.description()), ::testing::HasSubstr(r.message));
    }
  }
  try {
    // A label that is given takes the place of the path at the start of the message.
    ReadFormFile(fifo, &Lookup, "shown.json");
  } catch (const Error& e) {
    EXPECT_THAT(ToUtf8(e.description()), ::testing::StartsWith("shown.json: "));
  }
  std::filesystem::remove_all(dir);
}

// The key named is the one the control's error names after the control (as a load names the
// key at fault), not one the form file happens to hold or the control read last.
TEST(FormFileTest, LoadErrorNamesTheControlAndTheKeyItsErrorNames) {
  ControlRecord c;
  c.name = u"n1";
  c.properties.Put(u"Mode", Variant::Int32(3));
  // Both keys are in the bag and Mode is the one read last. A LoadError that took its key from the
  // bag would therefore add one in the rows that expect none.
  c.properties.Put(u"MaxLength", Variant::Int32(-5));
  (void)c.properties.ReadProperty(u"Mode", Variant());
  // The control's name is matched as a whole and without regard to case, and the key keeps the
  // spelling of the error. "n10.MaxLength" begins with "n1" but belongs to another control, and
  // "Form1.n1.MaxLength" begins with the form's name, so neither gives a key. The message still
  // names the control that was being loaded.
  const struct {
    std::u16string where;
    const char* description;
  } cases[] = {
      {u"n1.MaxLength", "f.json: control \"n1\": key \"MaxLength\": Invalid property value"},
      {u"N1.maxLength", "f.json: control \"n1\": key \"maxLength\": Invalid property value"},
      {u"n1", "f.json: control \"n1\": Invalid property value"},
      {u"", "f.json: control \"n1\": Invalid property value"},
      {u"n10.MaxLength", "f.json: control \"n1\": Invalid property value"},
      {u"Form1.n1.MaxLength", "f.json: control \"n1\": Invalid property value"},
  };
  for (const auto& r : cases) {
    SCOPED_TRACE(ToUtf8(r.where));
    // A new error for each row, so no location is carried over from the row before.
    Error refused = Error::Standard(kErrInvalidPropertyValue);
    refused.SetWhere(r.where);
    const Error e = LoadError("f.json", c, refused);
    EXPECT_EQ(e.number(), kErrFormFile);
    EXPECT_EQ(ToUtf8(e.description()), r.description);
  }
}

TEST(FormFileTest, DefaultsAndUnknownKeys) {
  // The text leaves out the form's name and the control's size, so the values checked below come
  // from the record's default and from the class.
  const FormRecord f = ParseFormFile(
      "{\"controls\": [{\"class\": \"numinputbox\", \"name\": \"n1\", \"properties\": {\"Later\": "
      "\"kept\"}}]}",
      "f.json", &Lookup);
  EXPECT_EQ(f.name, u"Form1");
  ASSERT_EQ(f.controls.size(), 1u);
  EXPECT_EQ(f.controls[0].class_name, u"NumInputBox");  // the class's own spelling
  EXPECT_EQ(f.controls[0].width, 3165);                 // the design size
  // A key the class does not have is kept with its value instead of being refused, so saving the
  // form again does not lose it. Its type cannot be checked against a property, so it stays the
  // text it was in the JSON.
  EXPECT_EQ(f.controls[0].properties.ReadProperty(u"later", Variant()), Variant::Text(u"kept"));
}

}  // namespace
}  // namespace dremal
