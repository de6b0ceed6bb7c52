#include "dremal/utilities/form_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dremal/host/headless/headless_host.h"

namespace dremal {
namespace {

// A form of 3000 x 2000 twips at -100, 200 with a FormHandle loaded from saved properties, in
// run mode on the default screen of 15360 x 11520 twips; the trace is kept.
class FormHandleTest : public ::testing::Test {
 protected:
  FormHandleTest() {
    host_.SetTraceSink([this](const std::string& line) { trace_.push_back(line); });
    host_.SetUserMode(true);
    form_ = &host_.NewForm(u"frmMain", -100, 200, 3000, 2000);
    handle_ = &static_cast<FormHandle&>(
        form_->Load(FormHandle::Class(), u"fh", {0, 0, 0, 0}, PropertyBag()).control());
  }

  headless::HeadlessHost host_;
  headless::HeadlessForm* form_ = nullptr;
  FormHandle* handle_ = nullptr;
  std::vector<std::string> trace_;
};

// By name, Mode is by reference: the caller's argument is left as it was.
TEST_F(FormHandleTest, ModeByReferenceIsLeftAsItWas) {
  for (const int32_t mode : {kFormNotTopMost, kFormTopMost, 5}) {
    SCOPED_TRACE(mode);
    std::vector<Variant> args{Variant::Int32(mode)};
    const Variant result = CallMember(*handle_, u"SetFormTop", args);
    EXPECT_EQ(result, Variant::Int32(mode == 5 ? 0 : 1));
    EXPECT_EQ(args[0], Variant::Int32(mode));
  }
  EXPECT_EQ(CallMember(*handle_, u"SetFormTop", {}), Variant::Int32(1));
  EXPECT_TRUE(form_->TopMost());
  EXPECT_EQ(trace_, (std::vector<std::string>{"window frmMain notopmost", "window frmMain topmost",
                                              "window frmMain topmost"}));
}

TEST_F(FormHandleTest, AfterTerminateNothingHappens) {
  handle_->Terminate();
  EXPECT_EQ(handle_->form(), nullptr);
  EXPECT_EQ(handle_->SetFormTop(), 0);
  handle_->SetFormCenter();
  handle_->MoveInScreen(kMoveToOrigin);
  EXPECT_FALSE(form_->TopMost());
  EXPECT_EQ(form_->Left(), -100);
  EXPECT_EQ(form_->Top(), 200);
  EXPECT_TRUE(trace_.empty());
}

// A site that is not on a form.
class OffFormSite : public headless::HeadlessSite {
 public:
  using HeadlessSite::HeadlessSite;
  ParentForm* Form() override { return nullptr; }
};

TEST_F(FormHandleTest, OffAFormNothingHappens) {
  OffFormSite site(*form_, FormHandle::Class(), u"loose");
  FormHandle loose(site);
  loose.ReadProperties(PropertyBag());
  EXPECT_EQ(loose.form(), nullptr);
  EXPECT_EQ(loose.SetFormTop(), 0);
  loose.SetFormCenter();
  loose.MoveInScreen(kMoveToCenter);
  EXPECT_EQ(form_->Left(), -100);
  EXPECT_TRUE(trace_.empty());
}

// The members as the type library lists them: SetFormTop(Mode) with Mode a by-reference
// optional 32-bit integer and a 32-bit result; MoveInScreen's lngMode optional, by value.
TEST(FormHandleMembers, Signatures) {
  const MemberTable& t = FormHandle::Table();
  const MemberInfo* top = t.Find(u"SetFormTop");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->type, ValueType::kInt32);
  ASSERT_EQ(top->params.size(), 1u);
  EXPECT_EQ(top->params[0].name, u"Mode");
  EXPECT_EQ(top->params[0].type, ValueType::kInt32);
  EXPECT_TRUE(top->params[0].optional);
  EXPECT_TRUE(top->params[0].by_ref);
  const MemberInfo* move = t.Find(u"MoveInScreen");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->type, ValueType::kVoid);
  ASSERT_EQ(move->params.size(), 1u);
  EXPECT_EQ(move->params[0].name, u"lngMode");
  EXPECT_TRUE(move->params[0].optional);
  EXPECT_FALSE(move->params[0].by_ref);
  ASSERT_NE(t.Find(u"SetFormCenter"), nullptr);
  EXPECT_TRUE(t.Find(u"SetFormCenter")->params.empty());
  std::vector<std::u16string> events;
  for (const auto& e : t.events()) events.push_back(e.name);
  EXPECT_EQ(events, (std::vector<std::u16string>{u"InitProperties", u"ReadProperties",
                                                 u"WriteProperties"}));
  EXPECT_TRUE(FormHandle::Class().invisible_at_run_time);
  EXPECT_EQ(FormHandle::Class().toolbox_picture, 30002);
}

}  // namespace
}  // namespace dremal
