#include "dremal/host/property_pages.h"

#include <gtest/gtest.h>

#include "dremal/dialogs/file_dialog_box.h"
#include "dremal/dialogs/file_dialog_pages.h"
#include "dremal/dialogs/flag_notes_form.h"
#include "dremal/framework/error.h"
#include "dremal/host/headless/headless_host.h"

namespace dremal {
namespace {

using headless::HeadlessForm;
using headless::HeadlessHost;

class PropertyPagesTest : public ::testing::Test {
 protected:
  PropertyPagesTest()
      : form_(host_.NewForm(u"Form1")), dialog_(form_.Place(FileDialogBox::Class(), u"d")) {}

  TextBox& Notes(FormBase& form) {
    return dynamic_cast<TextBox&>(
        *host_.LibraryContent(form)->control().FindWidget(u"txtDescription", std::nullopt));
  }

  HeadlessHost host_;
  HeadlessForm& form_;
  SiteBase& dialog_;
};

// The About form is made once while it is open; closing it releases it, and the next About
// makes a new one with the notes again. The control's form stays the current one throughout.
TEST_F(PropertyPagesTest, TheNotesFormIsReleasedWhenClosedAndMadeAnewByTheNextAbout) {
  auto& dialog = static_cast<FileDialogBox&>(dialog_.control());
  dialog.ShowAbout();
  FormBase* notes = host_.FindFormBase(u"frmFILEDLG");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(host_.current_form_base(), &form_);
  Notes(*notes).SetText(u"edited");
  dialog.ShowAbout();
  EXPECT_EQ(host_.FindFormBase(u"frmFILEDLG"), notes);
  EXPECT_EQ(Notes(*notes).Text(), u"edited");

  host_.CloseLibraryForm(*notes);
  EXPECT_EQ(host_.FindFormBase(u"frmFILEDLG"), nullptr);
  EXPECT_EQ(host_.current_form_base(), &form_);
  dialog.ShowAbout();
  FormBase* again = host_.FindFormBase(u"frmFILEDLG");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Notes(*again).Text(), frmFILEDLG::Notes());
}

// Every class a control lists as its pages makes a page; the page's form goes with it and the
// current form stays. A class that is not a page is refused and leaves no form behind.
TEST_F(PropertyPagesTest, PagesOpenOnFormsOfTheirOwnAndGoWithoutATrace) {
  const auto pages = PageClassesOf(FileDialogBox::Class());
  ASSERT_EQ(pages.size(), 4U);
  for (const ControlClass* cls : pages) {
    SCOPED_TRACE(std::string(cls->name.begin(), cls->name.end()));
    {
      OpenPage open(host_, *cls, {&dialog_});
      EXPECT_EQ(open.site().name(), kPageSiteName);
      EXPECT_FALSE(open.page().Caption().empty());
      EXPECT_EQ(open.form().Caption(), open.page().Caption());
      EXPECT_EQ(host_.current_form_base(), &form_);
    }
    EXPECT_EQ(host_.FindFormBase(cls->name), nullptr);
  }
  EXPECT_THROW(OpenPage(host_, FileDialogBox::Class(), {&dialog_}), Error);
  EXPECT_EQ(host_.FindFormBase(u"FileDialogBox"), nullptr);
  EXPECT_EQ(host_.forms().size(), 1U);
}

// A page without a selection loads nothing and applies nothing.
TEST_F(PropertyPagesTest, APageWithoutASelectionWritesNothing) {
  OpenPage open(host_, ppgFILEDLG4::Class(), {});
  auto& box = dynamic_cast<CheckBox&>(*open.page().FindWidget(u"chkShareAware", std::nullopt));
  box.SetValue(kChecked);
  EXPECT_TRUE(open.page().Changed());
  open.page().ApplyChanges();
  EXPECT_TRUE(open.page().Changed());
  EXPECT_EQ(static_cast<FileDialogBox&>(dialog_.control()).ShareAware(), kFalse16);
}

}  // namespace
}  // namespace dremal
