/*
 * Holds the identity table against a checked-in text file, checks the form and uniqueness of its
 * identifiers, and tries the lookups with changed case and braces. A last test goes the other way,
 * from the module's control classes to their rows and toolbox pictures. ReadList parses the text
 * file without using the table, so a slip in either one shows up as a difference.
 */
#include "dremal/module/library_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "dremal/framework/text.h"
#include "dremal/module/classes.h"
#include "dremal/module/toolbox_pictures.h"

namespace dremal {
namespace {

// Located from this source file's path, so with an absolute path the working directory of the test
// run does not matter.
const std::filesystem::path kCheckedInList =
    std::filesystem::path(__FILE__).parent_path() / "testdata" / "class_identifiers.txt";

struct ListedClass {
  std::string name, kind, class_id, default_interface_id, event_interface_id;
};

std::vector<ListedClass> ReadList(std::string& library_id) {
  std::ifstream in(kCheckedInList);
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
  // vector.
  EXPECT_TRUE(in) << kCheckedInList;
  std::vector<ListedClass> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ListedClass c;
    fields >> c.name >> c.kind >> c.class_id;
    // The library's row is read for three fields and no interfaces; its identifier leaves through
    // the parameter and the row is not counted as a class.
    if (c.kind == "library") {
      library_id = c.class_id;
      continue;
    }
    fields >> c.default_interface_id >> c.event_interface_id;
    out.push_back(c);
  }
  return out;
}

bool WellFormed(std::string_view id) {
  if (id.size() != 38 || id.front() != '{' || id.back() != '}') return false;
  for (size_t i = 1; i + 1 < id.size(); ++i) {
    // Groups of 8, 4, 4, 4 and 12 digits after the opening brace at 0 put the dashes at 9, 14, 19
    // and 24.
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    const char c = id[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// The identifiers are what hosts keep: the table must match the checked-in list row by row,
// in declaration order, and never lose or change a row.
TEST(LibraryIdentity, ClassTableMatchesTheCheckedInList) {
  std::string library_id;
  const std::vector<ListedClass> listed = ReadList(library_id);
  EXPECT_EQ(library_id, kLibraryId);
  const auto table = ClassIdentities();
  // Must stop the test on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(table.size(), listed.size());
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(listed[i].name);
    EXPECT_EQ(ToUtf8(table[i].name), listed[i].name);
    EXPECT_EQ(KindName(table[i].kind), listed[i].kind);
    EXPECT_EQ(table[i].class_id, listed[i].class_id);
    EXPECT_EQ(table[i].default_interface_id, listed[i].default_interface_id);
    EXPECT_EQ(table[i].event_interface_id, listed[i].event_interface_id);
  }
}

TEST(LibraryIdentity, IdentifiersAreWellFormedAndUnique) {
  // Starts with the library's own identifier, so a class or interface that reuses it is caught as
  // well.
  std::set<std::string_view> seen{kLibraryId};
  EXPECT_TRUE(WellFormed(kLibraryId));
  for (const ClassIdentity& c : ClassIdentities()) {
    for (std::string_view id : {c.class_id, c.default_interface_id, c.event_interface_id}) {
      SCOPED_TRACE(ToUtf8(c.name) + " " + std::string(id));
      EXPECT_TRUE(WellFormed(id));
      EXPECT_TRUE(seen.insert(id).second) << "used twice";
    }
  }
}

TEST(LibraryIdentity, LookupByIdIgnoresCaseAndBraces) {
  const ClassIdentity* box = FindClassIdentity(u"NumInputBox");
  ASSERT_NE(box, nullptr);
  std::string lower(box->class_id.substr(1, 36));
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(FindClassIdentityById(box->class_id), box);
  EXPECT_EQ(FindClassIdentityById(lower), box);
  EXPECT_EQ(FindClassIdentityById("{" + lower + "}"), box);
  EXPECT_EQ(FindClassIdentityById(box->default_interface_id), nullptr);
  EXPECT_EQ(FindClassIdentityById("{" + lower), nullptr);
  EXPECT_EQ(FindClassIdentityById(""), nullptr);
  EXPECT_EQ(DefaultInterfaceName(*box), u"_NumInputBox");
  EXPECT_EQ(EventInterfaceName(*box), u"__NumInputBox");
}

// A control that joins the class list needs its row (identifiers) and its picture.
TEST(LibraryIdentity, EveryClassOfTheModuleHasItsRowAndPicture) {
  const auto pictures = ToolboxPictureIds();
  // One direction only: a control row whose class is not in the list yet passes.
  for (const ControlClass& c : ControlClasses()) {
    SCOPED_TRACE(ToUtf8(c.name));
    const ClassIdentity* id = FindClassIdentity(c.name);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->kind, ClassKind::kControl);
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), c.toolbox_picture), pictures.end());
  }
}

}  // namespace
}  // namespace dremal
