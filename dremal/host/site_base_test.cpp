#include "dremal/host/site_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dremal/controls/choice/multi_option.h"
#include "dremal/controls/lists/drop_down_combo.h"
#include "dremal/controls/lists/list_box_ex.h"
#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/controls/text/shadowed_line.h"
#include "dremal/dialogs/file_dialog_box.h"
#include "dremal/framework/control.h"
#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/intrinsic_controls.h"
#include "tests/support/probe_control.h"

namespace dremal {
namespace {

using headless::HeadlessForm;
using headless::HeadlessHost;

using Probe = testing::ProbeControl;

class SiteTest : public ::testing::Test {
 protected:
  SiteTest() : form_(host_.NewForm(u"Form1")) {
    host_.SetTraceSink([this](const std::string& line) { trace_.push_back(line); });
  }
  // The cast is unchecked, so it is valid just for sites created from Probe::Class().
  static Probe& ProbeOf(SiteBase& site) { return static_cast<Probe&>(site.control()); }

  // Must stay declared before form_: members are initialized in declaration order, and form_ is
  // bound to the result of host_.NewForm.
  HeadlessHost host_;
  HeadlessForm& form_;
  std::vector<std::string> trace_;
};

// Create, InitProperties or ReadProperties, one Resize, Show: the site has its final size from
// the start, whatever size the control is placed or loaded at.
TEST_F(SiteTest, PlacingAndLoadingResizeOnceAfterTheProperties) {
  PropertyBag own_height;
  // A saved height that differs from each loaded rect. Loaded at 1500x800, the probe logs
  // ReadProperties at 1500x800, then a single Resize at 1500x300, because a size set before the
  // first Resize does not trigger one of its own.
  own_height.Put(u"Height", Variant::Single(300));
  const struct {
    const char* name;
    std::optional<Rect> rect;  // nullopt: placed at the design size
    const PropertyBag* bag;    // nullptr: placed, else loaded
    std::vector<std::string> expected;
  } cases[] = {
      {"placed",
       std::nullopt,
       nullptr,
       {"InitProperties 1000x500", "Resize 1000x500", "Show 1000x500"}},
      {"placed at another size",
       Rect{10, 20, 2000, 700},
       nullptr,
       {"InitProperties 2000x700", "Resize 2000x700", "Show 2000x700"}},
      {"loaded at the design size",
       Rect{0, 0, 1000, 500},
       &own_height,
       {"ReadProperties 1000x500", "Resize 1000x300", "Show 1000x300"}},
      {"loaded at another size",
       Rect{5, 5, 1500, 800},
       &own_height,
       {"ReadProperties 1500x800", "Resize 1500x300", "Show 1500x300"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one form, so each needs a fresh name: the count of sites already there gives
    // pa, pb, pc and pd.
    const std::u16string name = u"p" + std::u16string(1, char16_t(u'a' + form_.sites().size()));
    // The load branch dereferences c.rect, so a row with a bag must also have a rect.
    SiteBase& site = c.bag == nullptr
                         ? static_cast<SiteBase&>(form_.Place(Probe::Class(), name, c.rect))
                         : form_.Load(Probe::Class(), name, *c.rect, *c.bag);
    EXPECT_EQ(ProbeOf(site).log, c.expected);
    if (c.rect) {
      EXPECT_EQ(site.Left(), c.rect->left);
    }
  }
}

TEST_F(SiteTest, AfterShowAChangedSizeResizesAgainAndTheSameSizeDoesNot) {
  SiteBase& site = form_.Place(Probe::Class(), u"p1");
  Probe& probe = ProbeOf(site);
  // Drops the entries from placement, so what follows counts later Resizes alone.
  probe.log.clear();
  // Equal to the design size the probe was placed at, so SetSize returns early.
  site.SetSize(1000, 500);
  EXPECT_TRUE(probe.log.empty());
  site.SetSize(1200, 600);
  EXPECT_EQ(probe.log, std::vector<std::string>{"Resize 1200x600"});
  EXPECT_THROW(site.SetSize(-1, 600), Error);
}

// A placement that fails leaves nothing on the form, and the name can be used again.
TEST_F(SiteTest, AFailedPlacementLeavesNothingBehind) {
  try {
    form_.Place(Probe::Class(), u"p1", Rect{0, 0, -5, 100});
    ADD_FAILURE() << "a negative width was accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrInvalidPropertyValue);
  }
  EXPECT_EQ(form_.Find(u"p1"), nullptr);
  EXPECT_TRUE(form_.Controls().empty());
  EXPECT_NO_THROW(form_.Place(Probe::Class(), u"p1"));
  EXPECT_THROW(form_.Place(Probe::Class(), u"P1"), Error);  // names match without regard to case
}

// A control whose ReadProperties raises is the host's to report: the error is traced naming the
// control, the control stays on the form and still gets its Resize and Show, and the controls
// after it load as usual.
TEST_F(SiteTest, AControlsOwnLoadErrorIsReportedAndTheControlStays) {
  PropertyBag refused;
  refused.Put(u"Fail", Variant::Bool(true));
  SiteBase* p1 = nullptr;
  ASSERT_NO_THROW(p1 = &form_.Load(Probe::Class(), u"p1", Rect{0, 0, 100, 100}, refused));
  EXPECT_EQ(form_.Find(u"p1"), p1);
  EXPECT_EQ(ProbeOf(*p1).log,
            (std::vector<std::string>{"ReadProperties 100x100", "Resize 100x100", "Show 100x100"}));
  EXPECT_EQ(trace_, std::vector<std::string>{"error 380 \"refused\" loading p1"});
  SiteBase& p2 = form_.Load(Probe::Class(), u"p2", Rect{0, 0, 100, 100}, PropertyBag());
  EXPECT_EQ(ProbeOf(p2).log.size(), 3u);
  EXPECT_EQ(form_.Controls().size(), 2u);
  // Resizing goes on as for any control.
  p1->SetSize(200, 100);
  EXPECT_EQ(ProbeOf(*p1).log.back(), "Resize 200x100");
}

// A name that a form file cannot hold is refused as an empty or a used one is, with error 380
// and the rule: the form could be saved, but its file would never open again.
TEST_F(SiteTest, PlaceRefusesWhatIsNotAName) {
  const std::u16string too_long(kMaxObjectNameLength + 1, u'a');
  for (const std::u16string& bad :
       {std::u16string(u"bad name"), std::u16string(u"1st"), std::u16string(u"n-1"),
        std::u16string(u"_n"), std::u16string(u"n\u00e9"), too_long}) {
    SCOPED_TRACE(ToUtf8(bad));
    try {
      form_.Place<NumInputBox>(bad);
      ADD_FAILURE() << "the name was accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrInvalidPropertyValue);
      EXPECT_NE(e.description().find(FromUtf8(ObjectNameRule())), std::u16string::npos);
    }
  }
  EXPECT_TRUE(form_.Controls().empty());
  EXPECT_NO_THROW(form_.Place<NumInputBox>(std::u16string(kMaxObjectNameLength, u'a')));
  EXPECT_NO_THROW(form_.Place<NumInputBox>(u"n_1"));
  const FormRecord saved = form_.Record();
  EXPECT_NO_THROW(ParseFormFile(SerializeFormFile(saved), "saved", &headless::FindHeadlessClass));
}

// An error while a control is placed, or loaded by code that asks for its errors, says where:
// the control, and the key that its ReadProperties refused. Its number and description stay as the control raised them.
TEST_F(SiteTest, ALoadErrorNamesTheControlAndTheKey) {
  PropertyBag bag;
  bag.Put(u"Mode", Variant::Int32(3));
  bag.Put(u"MaxLength", Variant::Int32(-5));
  try {
    form_.Load(NumInputBox::Class(), u"n1", Rect{0, 0, 2400, 390}, bag, LoadErrors::kRaise);
    ADD_FAILURE() << "a negative MaxLength was loaded";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrInvalidPropertyValue);
    EXPECT_EQ(e.description(), u"Invalid property value");
    EXPECT_EQ(e.where(), u"n1.MaxLength");
    EXPECT_STREQ(e.what(), "n1.MaxLength: Invalid property value (380)");
  }
  try {
    form_.Place<NumInputBox>(u"n2", Rect{0, 0, 2400, -1});
    ADD_FAILURE() << "a negative height was accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.where(), u"n2");
  }
}

// A load's error names the key at fault whatever the key's place among the saved ones: a value
// the control refuses as it reads it, and a check that runs once every key is read (a list's
// numbers against its items, its DefaultValue against the rebuilt list), which names the key it
// is about, not the key read last. A widget that cannot be made with two changed settings names
// no key. The number and the description stay as raised.
TEST_F(SiteTest, ALoadErrorNamesTheKeyAtFaultInEachControlKind) {
  const std::u16string many_items(40000, u'|');  // past what the split holds: Error 6
  const struct {
    const char* label;
    const ControlClass& cls;
    std::u16string name;
    std::vector<PropertyBag::Entry> saved;
    int32_t number;
    std::u16string where;
  } cases[] = {
      {"the first key read",
       NumInputBox::Class(),
       u"n1",
       {{u"BackColor", Variant::Text(u"red")}, {u"Mode", Variant::Int32(3)}},
       kErrTypeMismatch,
       u"n1.BackColor"},
      {"a key between others",
       NumInputBox::Class(),
       u"n1",
       {{u"BackColor", Variant::Int32(255)},
        {u"MaxLength", Variant::Int32(-5)},
        {u"Mode", Variant::Int32(3)},
        {u"UpperLimit", Variant::Double(500)}},
       kErrInvalidPropertyValue,
       u"n1.MaxLength"},
      {"a font that is none",
       NumInputBox::Class(),
       u"n1",
       {{u"Font", Variant::Int32(7)}, {u"Mode", Variant::Int32(3)}},
       kErrTypeMismatch,
       u"n1.Font"},
      {"the key as the saved form spells it",
       NumInputBox::Class(),
       u"n1",
       {{u"maxlength", Variant::Int32(-5)}},
       kErrInvalidPropertyValue,
       u"n1.maxlength"},
      {"fewer numbers than items, checked after every read",
       DropDownList::Class(),
       u"few",
       {{u"ListTexts", Variant::Text(u"a|b|c")},
        {u"ItemDataNums", Variant::Text(u"4|5")},
        {u"DefaultValue", Variant::Int32(1)}},
       kErrSubscript,
       u"few.ItemDataNums"},
      {"a number beyond 32 bits",
       DropDownCombo::Class(),
       u"big",
       {{u"ListTexts", Variant::Text(u"a|b")}, {u"ItemDataNums", Variant::Text(u"7|99999999999")}},
       kErrOverflow,
       u"big.ItemDataNums"},
      {"a DefaultValue beyond the rebuilt list",
       DropDownList::Class(),
       u"beyond",
       {{u"ListTexts", Variant::Text(u"a|b")},
        {u"DefaultValue", Variant::Int32(3)},
        {u"SectionName", Variant::Text(u"Order")}},
       kErrInvalidPropertyValue,
       u"beyond.DefaultValue"},
      {"a DefaultValue below -1",
       ListBoxEx::Class(),
       u"below",
       {{u"ListTexts", Variant::Text(u"x|y")},
        {u"DefaultValue", Variant::Int32(-5)},
        {u"KeyName", Variant::Text(u"Pick")}},
       kErrInvalidPropertyValue,
       u"below.DefaultValue"},
      {"item texts the split refuses",
       DropDownList::Class(),
       u"texts",
       {{u"ListTexts", Variant::Text(many_items)}, {u"SectionName", Variant::Text(u"Order")}},
       kErrOverflow,
       u"texts.ListTexts"},
      {"captions the layout's split refuses",
       MultiOption::Class(),
       u"opt",
       {{u"OptionCaptions", Variant::Text(many_items)},
        {u"OptionNum", Variant::Int32(2)},
        {u"VartSpace", Variant::Int32(60)}},
       kErrOverflow,
       u"opt.OptionCaptions"},
      {"a mode kept as 16 bits",
       ShadowedLine::Class(),
       u"line",
       {{u"Mode", Variant::Text(u"wide")}},
       kErrTypeMismatch,
       u"line.Mode"},
      {"an intrinsic widget's member",
       IntrinsicTextBox::Class(),
       u"t1",
       {{u"Text", Variant::Text(u"ok")}, {u"Alignment", Variant::Int32(9)}},
       kErrInvalidPropertyValue,
       u"t1.Alignment"},
      {"a widget that cannot be made so",
       IntrinsicComboBox::Class(),
       u"c1",
       {{u"Style", Variant::Int32(7)}},
       kErrInvalidPropertyValue,
       u"c1.Style"},
      {"two changed settings, either of which could be at fault",
       IntrinsicTextBox::Class(),
       u"t2",
       {{u"MultiLine", Variant::Bool(true)}, {u"ScrollBars", Variant::Int32(7)}},
       kErrInvalidPropertyValue,
       u"t2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PropertyBag bag;
    for (const PropertyBag::Entry& e : c.saved) bag.Put(e.key, e.value);
    try {
      form_.Load(c.cls, c.name, Rect{0, 0, 2400, 390}, bag, LoadErrors::kRaise);
      ADD_FAILURE() << "loaded";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.description(), StandardDescription(c.number));
      EXPECT_EQ(ToUtf8(e.where()), ToUtf8(c.where));
    }
    EXPECT_EQ(form_.Find(c.name), nullptr);
  }
}

// A control placed with its design-time values takes them as a load from its saved properties
// does: a DropDownList's DefaultValue, which raises 382 when set at run time, selects its item.
TEST_F(SiteTest, PlacedWithSavedPropertiesAtRunTime) {
  host_.SetUserMode(true);
  auto& list = form_.Place<DropDownList>(u"cmbShipping", std::nullopt,
                                         {{u"ListTexts", Variant::Text(u"Standard|Express|Pickup")},
                                          {u"DefaultValue", Variant::Int32(1)},
                                          {u"KeyName", Variant::Text(u"Shipping")}});
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(list.DefaultValue(), 1);
  EXPECT_EQ(list.KeyName(), u"Shipping");
  const SiteBase& site = *form_.Find(u"cmbShipping");
  EXPECT_EQ(site.Width(), DropDownList::Class().design_width);
  try {
    list.SetDefaultValue(0);
    ADD_FAILURE() << "DefaultValue was set at run time";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrNotAtRunTime);
  }
  // A refused value fails as a load does, and a key the control does not save (misspelled)
  // raises 438; each names the control and the key, and nothing is left on the form.
  const struct {
    const char* label;
    PropertyBag::Entry saved;
    int32_t number;
    std::u16string where;
  } refused[] = {
      {"refused", {u"MaxLength", Variant::Int32(-5)}, kErrInvalidPropertyValue, u"n1.MaxLength"},
      {"misspelled", {u"Mdoe", Variant::Int32(3)}, kErrNoSuchMember, u"n1.Mdoe"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.label);
    try {
      form_.Place<NumInputBox>(u"n1", Rect{0, 0, 2400, 390}, {r.saved});
      ADD_FAILURE() << "placed";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), r.number);
      EXPECT_EQ(e.where(), r.where);
    }
    EXPECT_EQ(form_.Find(u"n1"), nullptr);
  }
  // Every key the control saves is taken, also one its member table lacks (CancelError).
  EXPECT_NO_THROW(
      form_.Place<FileDialogBox>(u"dlg1", std::nullopt, {{u"CancelError", Variant::Bool(true)}}));
}

TEST_F(SiteTest, TheUsersMouseOnTheSurfaceReachesTheControl) {
  SiteBase& site = form_.Place(Probe::Class(), u"p1");
  site.UserMouse(MouseAction::kDown, 1, 2, 10, 20);
  site.UserMouse(MouseAction::kMove, 0, 0, 1.5f, 2.5f);
  site.UserMouse(MouseAction::kUp, 1, 0, 30, 40);
  // The whole trace is compared, so placing the probe must not add lines of its own. Whole
  // coordinates print without a fraction, while 1.5 and 2.5 keep theirs.
  EXPECT_EQ(trace_, (std::vector<std::string>{
                        "event p1.MouseDown(Button=1, Shift=2, X=10, Y=20)",
                        "event p1.MouseMove(Button=0, Shift=0, X=1.5, Y=2.5)",
                        "event p1.MouseUp(Button=1, Shift=0, X=30, Y=40)",
                    }));
}

// A form's record opens again as the same form; a record with a class the host does not know
// opens nothing and leaves the current form as it was.
TEST_F(SiteTest, AFormRecordOpensAgainAndAnUnknownClassOpensNothing) {
  form_.SetCaption(u"Order");
  form_.Place(Probe::Class(), u"p1", Rect{100, 200, 1500, 600});
  FormRecord record = form_.Record();
  ASSERT_EQ(record.controls.size(), 1u);
  EXPECT_EQ(record.controls[0].class_name, u"Probe");
  EXPECT_EQ(record.controls[0].width, 1500);

  // Only the class name changes, so the refusal below can be put down to it; the message must also
  // name the class.
  record.controls[0].class_name = u"NoSuchClass";
  try {
    host_.OpenForm(record);
    ADD_FAILURE() << "an unknown class was opened";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFormFile);
    EXPECT_NE(e.description().find(u"NoSuchClass"), std::u16string::npos);
  }
  EXPECT_EQ(host_.current_form(), &form_);
  // Still one form: the failed open did not leave a half-built one in the host's list.
  EXPECT_EQ(host_.forms().size(), 1u);

  // The same record opens once its class is known, and the new form becomes the current one. Top
  // is still the 200 that p1 was placed at.
  record.controls[0].class_name = u"NumInputBox";
  HeadlessForm& again = host_.OpenForm(record);
  EXPECT_EQ(host_.current_form(), &again);
  EXPECT_EQ(again.Caption(), u"Order");
  ASSERT_NE(again.Find(u"p1"), nullptr);
  EXPECT_EQ(again.Find(u"p1")->Top(), 200);
}

}  // namespace
}  // namespace dremal
