#include "dremal/abi/component_registry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "dremal/framework/error.h"
#include "dremal/module/library_identity.h"
#include "dremal/module/public_classes.h"
#include "dremal/module/toolbox_pictures.h"
#include "dremal/module/type_library.h"
#include "tests/support/temp_folder.h"

namespace dremal {
namespace {

using platform::TempFolder;

class ComponentRegistryTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return folder_.path() / "reg" / kComponentRegistryFileName; }
  // A class of another module, written as that module's own registration would.
  void AddOtherModule() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "INSERT INTO classes VALUES('{0A0A0A0A-0000-0000-0000-000000000001}', "
                     "'Gauge', 'control', '{0A0A0A0A-0000-0000-0000-0000000000FF}', "
                     "'gauge.so', 7, x'00', 1);"
                     "INSERT INTO interfaces VALUES('{0A0A0A0A-0000-0000-0000-000000000002}', "
                     "'_Gauge', '{0A0A0A0A-0000-0000-0000-000000000001}', 'default');"
                     "INSERT INTO type_libraries VALUES("
                     "'{0A0A0A0A-0000-0000-0000-0000000000FF}', 'Gauges', 'g', '1.0', 1033, "
                     "'gauge.so', '{}')",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
  }

  TempFolder folder_;
};

TEST_F(ComponentRegistryTest, PathIsInTheConfigurationFolderWhichItCreates) {
  const auto path = ComponentRegistryPath(folder_.path() / "reg");
  EXPECT_EQ(path, file());
  EXPECT_TRUE(std::filesystem::is_directory(folder_.path() / "reg"));
  EXPECT_THROW(ComponentRegistryPath({}), Error);
}

TEST_F(ComponentRegistryTest, RegistersEveryCarriedClassWithPictureMarkAndTypeLibrary) {
  ComponentRegistry registry(ComponentRegistryPath(folder_.path() / "reg"));
  registry.RegisterModule("/opt/lib/libdremal.so.1");
  const std::vector<PublicClass> carried = PublicClasses();
  const std::vector<RegisteredClass> classes = registry.Classes();
  ASSERT_EQ(classes.size(), carried.size());
  for (const PublicClass& c : carried) {
    SCOPED_TRACE(std::string(c.identity->class_id));
    const auto it = std::find_if(classes.begin(), classes.end(), [&](const RegisteredClass& r) {
      return r.class_id == c.identity->class_id;
    });
    ASSERT_NE(it, classes.end());
    EXPECT_EQ(it->kind, KindName(c.identity->kind));
    EXPECT_EQ(it->library_id, kLibraryId);
    EXPECT_EQ(it->module, "/opt/lib/libdremal.so.1");
    if (c.control != nullptr) {
      EXPECT_EQ(it->invisible_at_run_time, c.control->invisible_at_run_time);
      EXPECT_EQ(it->toolbox_picture_id, c.control->toolbox_picture);
      EXPECT_EQ(it->toolbox_picture, *ToolboxPicture(c.control->toolbox_picture));
    } else {
      EXPECT_FALSE(it->toolbox_picture_id);
      EXPECT_TRUE(it->toolbox_picture.empty());
    }
  }
  EXPECT_EQ(registry.Interfaces().size(), 2 * carried.size());
  EXPECT_EQ(registry.TypeLibrary(kLibraryId), TypeLibraryJson());
}

// Unregistering removes exactly this module's rows; another module's stay, and registering
// twice replaces rather than adds.
TEST_F(ComponentRegistryTest, RoundTripLeavesOtherModulesAlone) {
  ComponentRegistry registry(ComponentRegistryPath(folder_.path() / "reg"));
  registry.RegisterModule("a.so");
  AddOtherModule();
  registry.RegisterModule("b.so");
  EXPECT_EQ(registry.Classes().size(), PublicClasses().size() + 1);
  for (const auto& c : registry.Classes()) {
    if (c.library_id == kLibraryId) {
      EXPECT_EQ(c.module, "b.so");
    }
  }

  registry.UnregisterModule();
  const auto classes = registry.Classes();
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].name, "Gauge");
  EXPECT_EQ(classes[0].toolbox_picture, std::vector<uint8_t>{0});
  ASSERT_EQ(registry.Interfaces().size(), 1u);
  EXPECT_EQ(registry.Interfaces()[0].name, "_Gauge");
  EXPECT_FALSE(registry.TypeLibrary(kLibraryId));
  EXPECT_EQ(registry.TypeLibrary("{0a0a0a0a-0000-0000-0000-0000000000ff}"), "{}");
}

TEST_F(ComponentRegistryTest, NothingRegisteredCreatesNoFile) {
  ComponentRegistry registry(file());
  registry.UnregisterModule();
  EXPECT_TRUE(registry.Classes().empty());
  EXPECT_FALSE(registry.TypeLibrary(kLibraryId));
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// A file that is not a registry is reported with Error 75 naming it, and left as it was.
TEST_F(ComponentRegistryTest, AFileThatIsNotADatabaseFailsAndStays) {
  std::filesystem::create_directories(file().parent_path());
  const std::string junk(4096, 'x');
  std::ofstream(file(), std::ios::binary) << junk;
  ComponentRegistry registry(file());
  try {
    registry.RegisterModule("a.so");
    FAIL() << "registered into a file that is not a database";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFileAccess);
    EXPECT_NE(e.description().find(u"components.sqlite3"), std::u16string::npos);
  }
  EXPECT_THROW(registry.UnregisterModule(), Error);
  std::ifstream in(file(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

}  // namespace
}  // namespace dremal
