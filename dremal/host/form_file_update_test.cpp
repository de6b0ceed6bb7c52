// Saving a form over the file it was opened from keeps what the user wrote: the same bytes for an
// untouched form, the file's keys and their order after a change, and in a file of the library's
// own layout only the lines of what changed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "dremal/framework/member_table.h"
#include "dremal/host/form_file.h"
#include "dremal/host/headless/headless_form.h"
#include "dremal/host/headless/headless_host.h"

namespace dremal {
namespace {

// A form opened at design time from a form file's text, saved back over that text.
class Opened {
 public:
  explicit Opened(const std::string& text) : text_(text) {
    host_.SetUserMode(false);
    form_ = &host_.OpenForm(ParseFormFile(text, "f.json", &headless::FindHeadlessClass));
    source_ = FormSource{text, form_->Record(), form_->RecordEveryKey()};
  }
  headless::HeadlessForm& form() { return *form_; }
  SiteBase& site(std::u16string_view name) { return *form_->Find(name); }
  void Let(std::u16string_view control, std::u16string_view property, Variant v) {
    LetMember(site(control), property, {}, v);
  }
  std::string Saved() {
    return SerializeFormFile(form_->Record(), form_->RecordEveryKey(), source_);
  }

 private:
  headless::HeadlessHost host_;
  headless::HeadlessForm* form_ = nullptr;
  std::string text_;
  FormSource source_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of `after` that differ from those of `before` at the same place (same line count).
std::vector<std::string> ChangedLines(const std::string& before, const std::string& after) {
  const auto a = Lines(before), b = Lines(after);
  EXPECT_EQ(a.size(), b.size());
  std::vector<std::string> changed;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) changed.push_back(b[i]);
  }
  return changed;
}

// Written by hand: not the library's layout, numbers with ".0", keys in the user's order, a key
// equal to its default (Mode 0), a DropDownList whose height the control snaps when it loads.
const char* const kHandWritten = R"({"format": 1, "name": "frmOrder", "caption": "Order",
  "width": 7200.0, "height": 5400.0,
  "controls": [
    {"name": "txtQty", "class": "NumInputBox", "left": 2400.0, "top": 240, "width": 2400, "height": 390,
     "properties": {"SectionName": "Order", "Mode": 0, "MaxLength": 5, "UpperLimit": 100000.0}},
    {"class": "DropDownList", "name": "cmbShip", "left": 2400, "top": 840, "width": 2400, "height": 315,
     "properties": {"ListTexts": "Standard|Express"}},
    {"class": "Label", "name": "lblQty", "left": 240, "top": 300, "width": 2000, "height": 300}
  ]}
)";

TEST(FormFileUpdateTest, AnUntouchedFormSavesToTheSameBytes) {
  Opened opened(kHandWritten);
  EXPECT_EQ(opened.Saved(), kHandWritten);
  // The library's own layout too.
  headless::HeadlessHost host;
  const std::string own = SerializeFormFile(
      host.OpenForm(ParseFormFile(kHandWritten, "f.json", &headless::FindHeadlessClass)).Record());
  EXPECT_EQ(Opened(own).Saved(), own);
}

TEST(FormFileUpdateTest, AChangeKeepsTheFileKeysInTheirOrderAndAsSpelled) {
  Opened opened(kHandWritten);
  opened.Let(u"txtQty", u"MaxLength", Variant::Int32(7));
  opened.Let(u"txtQty", u"Mode", Variant::Int32(0));
  const auto saved = nlohmann::ordered_json::parse(opened.Saved());
  const auto& qty = saved["controls"][0];
  std::vector<std::string> keys;
  for (const auto& [k, v] : qty["properties"].items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"SectionName", "Mode", "MaxLength", "UpperLimit"}));
  EXPECT_EQ(qty["properties"]["MaxLength"], 7);
  EXPECT_EQ(qty["properties"]["Mode"], 0);  // equal to its default, kept as the file held it
  EXPECT_TRUE(qty["properties"]["UpperLimit"].is_number_float());  // unchanged: as spelled
  EXPECT_TRUE(saved["width"].is_number_float());
  EXPECT_EQ(saved["controls"][1]["height"], 315);  // what the user wrote, not the snapped size
  EXPECT_FALSE(saved["controls"][2].contains("properties"));
  EXPECT_EQ(qty.begin().key(), "name");  // the control's own keys in the file's order too
}

TEST(FormFileUpdateTest, AValueBackToItsDefaultKeepsItsKeyAndANewValueIsAdded) {
  Opened opened(kHandWritten);
  opened.Let(u"txtQty", u"MaxLength", Variant::Int32(0));  // the default
  opened.Let(u"lblQty", u"Caption", Variant::Text(u"Quantity"));
  const auto saved = nlohmann::ordered_json::parse(opened.Saved());
  EXPECT_EQ(saved["controls"][0]["properties"]["MaxLength"], 0);
  EXPECT_EQ(saved["controls"][2]["properties"]["Caption"], "Quantity");
}

TEST(FormFileUpdateTest, AMovedControlChangesOnlyItsPositionLines) {
  headless::HeadlessHost host;
  const std::string own = SerializeFormFile(
      host.OpenForm(ParseFormFile(kHandWritten, "f.json", &headless::FindHeadlessClass)).Record());
  Opened opened(own);
  opened.site(u"cmbShip").MoveTo(2520, 960);
  EXPECT_EQ(ChangedLines(own, opened.Saved()),
            (std::vector<std::string>{"      \"left\": 2520,", "      \"top\": 960,"}));
}

TEST(FormFileUpdateTest, ControlsFollowTheFormAddedInTheLibraryLayoutRemovedGone) {
  Opened opened(kHandWritten);
  opened.form().Unload(opened.site(u"cmbShip"));
  opened.form().Place(*headless::FindHeadlessClass(u"Label"), u"lblNew", Rect{120, 120, 1200, 300});
  const auto saved = nlohmann::ordered_json::parse(opened.Saved());
  ASSERT_EQ(saved["controls"].size(), 3u);
  EXPECT_EQ(saved["controls"][1]["name"], "lblQty");
  EXPECT_EQ(saved["controls"][2]["name"], "lblNew");
  EXPECT_EQ(saved["controls"][2]["left"], 120);
}

TEST(FormFileUpdateTest, NumbersWithoutAFractionAreWrittenAsIntegers) {
  FormRecord form;
  form.left = 1200;
  form.top = 0.1f;
  ControlRecord c;
  c.class_name = u"Label";
  c.name = u"lbl";
  c.properties.Put(u"A", Variant::Double(100000.0));
  c.properties.Put(u"B", Variant::Single(2.5f));
  c.properties.Put(u"C", Variant::Double(1e20));
  form.controls.push_back(c);
  const auto j = nlohmann::ordered_json::parse(SerializeFormFile(form));
  EXPECT_TRUE(j["left"].is_number_integer());
  EXPECT_EQ(j["top"].dump(), "0.1");
  EXPECT_EQ(j["controls"][0]["properties"]["A"].dump(), "100000");
  EXPECT_EQ(j["controls"][0]["properties"]["B"].dump(), "2.5");
  EXPECT_EQ(j["controls"][0]["properties"]["C"].dump(), "1e+20");
}

}  // namespace
}  // namespace dremal
