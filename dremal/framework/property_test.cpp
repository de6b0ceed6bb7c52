#include "dremal/framework/property.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dremal/framework/host.h"
#include "dremal/framework/property_bag.h"

namespace dremal {
namespace {

class TestAmbient : public Ambient {
 public:
  bool UserMode() const override { return user_mode; }
  int32_t LocaleID() const override { return 1033; }
  FontPtr Font() const override { return nullptr; }
  bool user_mode = false;
};

// A site that records what the control notifies.
class RecordingSite : public ControlSite {
 public:
  const Ambient& ambient() const override { return ambient_; }
  const std::u16string& name() const override { return name_; }
  float Width() const override { return 0; }
  float Height() const override { return 0; }
  void SetSize(float, float) override {}
  void SetBackStyle(int32_t) override {}
  void ScaleToContainer(float&, float&) const override {}
  void Refresh() override {}
  void PropertyChanged(std::u16string_view property) override { changed.emplace_back(property); }
  void RaiseEvent(const EventInfo&, std::span<Variant>) override {}
  ParentForm* Form() override { return nullptr; }
  HostServices& services() override { std::abort(); }
  WidgetFactory& widgets() override { std::abort(); }

  TestAmbient ambient_;
  std::u16string name_ = u"Gauge1";
  std::vector<std::u16string> changed;
};

// Each property is one declaration (plus Level's own check); its row, saved row and setter
// follow from it.
class Gauge : public Control {
 public:
  using Control::Control;

  int32_t Level() const { return level_; }
  void SetLevel(int32_t v) {
    if (v < 0) throw Error::Standard(kErrInvalidPropertyValue);
    kLevel.Set(*this, v);
  }
  bool Beep() const { return beep_; }
  void SetBeep(bool v) { kBeep.Set(*this, v); }
  std::u16string Note() const { return note_; }
  void SetNote(std::u16string v) { kNote.Set(*this, std::move(v)); }
  int32_t Count() const { return count_; }

  static const Prop<Gauge, int32_t> kLevel;
  static const Prop<Gauge, bool> kBeep;
  static const Prop<Gauge, std::u16string> kNote;
  static const Prop<Gauge, int32_t> kCount;

  static const MemberTable& Table() {
    static const MemberTable table = [] {
      MemberTableBuilder<Gauge> b(u"Gauge");
      AddProperty(b, kLevel, &Gauge::Level, &Gauge::SetLevel);
      AddProperty(b, kBeep, &Gauge::Beep, &Gauge::SetBeep);
      AddProperty(b, kNote, &Gauge::Note, &Gauge::SetNote);
      AddProperty(b, kCount, &Gauge::Count);
      return b.Build();
    }();
    return table;
  }
  const MemberTable& Members() const override { return Table(); }

  // Saved in another order than declared, to show that the list decides.
  static const SavedProps<Gauge>& Saved() {
    static const SavedProps<Gauge> order{kBeep, kNote, kLevel, kCount};
    return order;
  }
  void InitProperties() override { Saved().Init(*this); }
  void ReadProperties(const PropertyBag& bag) override { Saved().Read(*this, bag); }
  void WriteProperties(PropertyBag& bag) override { Saved().Write(*this, bag); }

 private:
  int32_t level_ = 0;
  bool beep_ = false;
  std::u16string note_;
  int32_t count_ = 0;
};

const Prop<Gauge, int32_t> Gauge::kLevel{
    u"Level", &Gauge::level_, 5, {.key = u"Lvl", .enumeration = u"GaugeLevel"}};
const Prop<Gauge, bool> Gauge::kBeep{u"Beep", &Gauge::beep_, true, {.flags = kPropDesignTimeOnly}};
const Prop<Gauge, std::u16string> Gauge::kNote{
    u"Note", &Gauge::note_, u"", {.flags = kPropRunTimeOnly}};
const Prop<Gauge, int32_t> Gauge::kCount{
    u"Count", &Gauge::count_, 0, {.flags = kPropReadOnly | kPropHidden}};

class PropTest : public ::testing::Test {
 protected:
  RecordingSite site;
  Gauge gauge{site};
};

TEST_F(PropTest, EachDeclarationMakesItsMemberRow) {
  const MemberTable& t = Gauge::Table();
  ASSERT_EQ(t.members().size(), 4u);
  const MemberInfo* level = t.Find(u"level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name, u"Level");
  EXPECT_EQ(level->type, ValueType::kEnum);
  EXPECT_EQ(level->enumeration, u"GaugeLevel");
  EXPECT_FALSE(level->hidden);
  EXPECT_TRUE(level->let);
  const MemberInfo* count = t.Find(u"Count");
  ASSERT_NE(count, nullptr);
  EXPECT_TRUE(count->hidden);
  EXPECT_FALSE(count->let);  // read only
  EXPECT_EQ(t.members()[1].name, u"Beep");
  EXPECT_EQ(t.members()[2].type, ValueType::kText);
}

TEST_F(PropTest, EverySetNotifiesEvenWithTheSameValue) {
  LetMember(gauge, u"Level", {}, Variant::Int32(7));
  LetMember(gauge, u"Level", {}, Variant::Int32(7));
  gauge.SetNote(u"x");
  EXPECT_EQ(gauge.Level(), 7);
  EXPECT_EQ(site.changed, (std::vector<std::u16string>{u"Level", u"Level", u"Note"}));
}

TEST_F(PropTest, TheControlsOwnCheckRunsBeforeTheStoreAndNothingIsNotified) {
  EXPECT_THROW(gauge.SetLevel(-1), Error);
  EXPECT_EQ(gauge.Level(), 0);
  EXPECT_TRUE(site.changed.empty());
}

TEST_F(PropTest, ADesignTimeOnlyPropertyRefusesARunTimeSet) {
  site.ambient_.user_mode = true;
  try {
    gauge.SetBeep(true);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrNotAtRunTime);
  }
  EXPECT_FALSE(gauge.Beep());
  EXPECT_TRUE(site.changed.empty());
  site.ambient_.user_mode = false;
  gauge.SetBeep(false);
  EXPECT_EQ(site.changed, std::vector<std::u16string>{u"Beep"});
}

TEST_F(PropTest, SavesInItsListsOrderUnderItsKeyAndLoadsWithoutNotifying) {
  gauge.InitProperties();
  EXPECT_EQ(gauge.Level(), 5);
  EXPECT_TRUE(gauge.Beep());

  PropertyBag defaults;
  gauge.WriteProperties(defaults);
  EXPECT_TRUE(defaults.entries().empty());  // first values are the saved defaults

  gauge.SetBeep(false);
  gauge.SetLevel(9);
  gauge.SetNote(u"not saved");
  PropertyBag bag;
  gauge.WriteProperties(bag);
  ASSERT_EQ(bag.entries().size(), 2u);
  EXPECT_EQ(bag.entries()[0].key, u"Beep");
  EXPECT_EQ(bag.entries()[1].key, u"Lvl");

  RecordingSite other_site;
  Gauge loaded{other_site};
  loaded.InitProperties();
  loaded.ReadProperties(bag);
  EXPECT_EQ(loaded.Level(), 9);
  EXPECT_FALSE(loaded.Beep());
  EXPECT_EQ(loaded.Note(), u"");
  EXPECT_TRUE(other_site.changed.empty());
}

}  // namespace
}  // namespace dremal
