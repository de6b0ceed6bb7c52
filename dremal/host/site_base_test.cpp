#include "dremal/host/site_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dremal/framework/control.h"
#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/probe_control_test_util.h"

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
  static Probe& ProbeOf(SiteBase& site) { return static_cast<Probe&>(site.control()); }

  HeadlessHost host_;
  HeadlessForm& form_;
  std::vector<std::string> trace_;
};

// Create, InitProperties or ReadProperties, one Resize, Show: the site has its final size from
// the start, whatever size the control is placed or loaded at.
TEST_F(SiteTest, PlacingAndLoadingResizeOnceAfterTheProperties) {
  PropertyBag own_height;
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
    const std::u16string name = u"p" + std::u16string(1, char16_t(u'a' + form_.sites().size()));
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
  probe.log.clear();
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

TEST_F(SiteTest, TheUsersMouseOnTheSurfaceReachesTheControl) {
  SiteBase& site = form_.Place(Probe::Class(), u"p1");
  site.UserMouse(MouseAction::kDown, 1, 2, 10, 20);
  site.UserMouse(MouseAction::kMove, 0, 0, 1.5f, 2.5f);
  site.UserMouse(MouseAction::kUp, 1, 0, 30, 40);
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

  record.controls[0].class_name = u"NoSuchClass";
  try {
    host_.OpenForm(record);
    ADD_FAILURE() << "an unknown class was opened";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFormFile);
    EXPECT_NE(e.description().find(u"NoSuchClass"), std::u16string::npos);
  }
  EXPECT_EQ(host_.current_form(), &form_);
  EXPECT_EQ(host_.forms().size(), 1u);

  record.controls[0].class_name = u"NumInputBox";
  HeadlessForm& again = host_.OpenForm(record);
  EXPECT_EQ(host_.current_form(), &again);
  EXPECT_EQ(again.Caption(), u"Order");
  ASSERT_NE(again.Find(u"p1"), nullptr);
  EXPECT_EQ(again.Find(u"p1")->Top(), 200);
}

}  // namespace
}  // namespace dremal
