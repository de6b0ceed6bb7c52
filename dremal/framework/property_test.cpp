#include "dremal/framework/property.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "dremal/framework/font.h"
#include "dremal/framework/host.h"
#include "dremal/framework/property_bag.h"
#include "dremal/framework/text.h"

namespace dremal {
namespace {

class TestAmbient : public Ambient {
 public:
  bool UserMode() const override { return user_mode; }
  int32_t LocaleID() const override { return 1033; }
  FontPtr Font() const override { return font; }
  bool user_mode = false;
  FontPtr font = Font::Make(u"Arial", 9);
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
    kLevel.Named(*this, [&] {
      if (v < 0) throw Error::Standard(kErrInvalidPropertyValue);
      kLevel.Set(*this, v);
    });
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
  static const Prop<Gauge, int32_t> kShown;  // no row: notified under another spelling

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
const Prop<Gauge, int32_t> Gauge::kShown{u"Shown", &Gauge::count_, 0, {.notify = u"SHOWN"}};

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
  Gauge::kShown.Set(gauge, 3);
  EXPECT_EQ(gauge.Level(), 7);
  EXPECT_EQ(gauge.Count(), 3);
  EXPECT_EQ(site.changed, (std::vector<std::u16string>{u"Level", u"Level", u"Note", u"SHOWN"}));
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

// A typed setter's error names the control and the property; the rest of the error is as raised.
TEST_F(PropTest, ASettersErrorNamesTheControlAndProperty) {
  struct Case {
    std::u16string site_name;
    bool user_mode;
    void (*set)(Gauge&);
    int32_t number;
    std::u16string where;
  };
  const Case cases[] = {
      {u"n1", true, [](Gauge& g) { g.SetBeep(true); }, kErrNotAtRunTime, u"n1.Beep"},
      {u"n1", false, [](Gauge& g) { g.SetLevel(-1); }, kErrInvalidPropertyValue, u"n1.Level"},
      // Without a name on the form: the class name.
      {u"", true, [](Gauge& g) { g.SetBeep(true); }, kErrNotAtRunTime, u"Gauge.Beep"},
  };
  for (const Case& c : cases) {
    site.name_ = c.site_name;
    site.ambient_.user_mode = c.user_mode;
    try {
      c.set(gauge);
      ADD_FAILURE() << "no error for " << ToUtf8(c.where);
    } catch (const Error& e) {
      const Error plain = Error::Standard(c.number);
      EXPECT_EQ(e.where(), c.where);
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.source(), plain.source());
      EXPECT_EQ(e.description(), plain.description());
    }
  }
}

TEST_F(PropTest, AnErrorThatNamesItsPlaceKeepsIt) {
  try {
    Gauge::kLevel.Named(gauge, [] {
      Error inner = Error::Standard(kErrInvalidPropertyValue);
      inner.SetWhere(u"Other.Member");
      throw inner;
    });
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.where(), u"Other.Member");
  }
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

// A value a load refuses names the control and the key it is saved under (not the member's
// name), as the bag spells it; what was read before it stays read. A check of the control's own
// after the reads names the key it is about.
TEST_F(PropTest, ALoadsRefusalNamesTheControlAndTheSavedKey) {
  PropertyBag bag;
  bag.Put(u"Beep", Variant::Bool(false));
  bag.Put(u"LVL", Variant::Text(u"high"));
  try {
    gauge.ReadProperties(bag);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrTypeMismatch);
    EXPECT_EQ(e.where(), u"Gauge1.LVL");
    EXPECT_EQ(e.MemberOf(u"gauge1"), u"LVL");
  }
  EXPECT_FALSE(gauge.Beep());
  try {
    Gauge::kLevel.NamedKey(gauge, PropertyBag(),
                           [] { throw Error::Standard(kErrInvalidPropertyValue); });
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.where(), u"Gauge1.Lvl");  // not saved: the key as declared
  }
}

// A lamp and a row of lamps: a widget and a widget array of the test's own.
struct Lamp {
  int32_t Level() const { return level; }
  void SetLevel(int32_t v) { level = v; }
  std::u16string Label(int16_t i) const { return labels.at(static_cast<size_t>(i)); }
  void SetLabel(int16_t i, std::u16string v) { labels.at(static_cast<size_t>(i)) = std::move(v); }
  int32_t level = 0;
  std::vector<std::u16string> labels{u"", u""};
};

class LampRow : public WidgetArray<Lamp> {
 public:
  int16_t Count() const override { return static_cast<int16_t>(lamps.size()); }
  int16_t LBound() const override { return 0; }
  int16_t UBound() const override { return static_cast<int16_t>(lamps.size() - 1); }
  bool Has(int16_t i) const override { return i >= 0 && i < Count(); }
  Lamp& Item(int16_t i) override { return lamps.at(static_cast<size_t>(i)); }
  Lamp& Load(int16_t) override { return lamps.emplace_back(); }
  void Unload(int16_t) override { lamps.pop_back(); }
  std::vector<Lamp> lamps = std::vector<Lamp>(3);
};

struct PanelFields {
  int32_t width = 40;
};

// One property in each of the other places: a struct of saved fields, a font, every element of
// a widget array, the control's own accessors, and an indexed member of a widget.
class Panel : public Control {
 public:
  using Control::Control;

  int32_t Width() const { return fields_.width; }
  void SetWidth(int32_t v) { kWidth.Set(*this, v); }
  FontPtr TitleFont() const { return title_font_; }
  void SetTitleFont(FontPtr f) { kTitleFont.Set(*this, std::move(f)); }
  int32_t Level() const { return row_.lamps[0].Level(); }
  void SetLevel(int32_t v) { kLevel.Set(*this, v); }
  // Odd levels are shown one higher; the value read is the first lamp's halved.
  int32_t Half() const { return row_.lamps[0].level / 2; }
  void SetHalf(int32_t v) { kHalf.Set(*this, v); }
  std::u16string Label(int16_t i) const { return first_lamp().Label(i); }
  void SetLabel(int16_t i, std::u16string v) { kLabel.Set(*this, i, std::move(v)); }

  static const Prop<Panel, int32_t> kWidth;
  static const Prop<Panel, FontPtr> kTitleFont;
  static const Prop<Panel, int32_t> kLevel;
  static const Prop<Panel, int32_t> kHalf;
  static const IndexedProp<Panel, std::u16string> kLabel;

  static const MemberTable& Table() {
    static const MemberTable table = [] {
      MemberTableBuilder<Panel> b(u"Panel");
      AddProperty(b, kLabel, &Panel::Label, &Panel::SetLabel);
      AddProperty(b, kHalf, &Panel::Half, &Panel::SetHalf);
      return b.Build();
    }();
    return table;
  }
  const MemberTable& Members() const override { return Table(); }

  static const SavedProps<Panel>& Saved() {
    static const SavedProps<Panel> order{kTitleFont, kWidth, kLevel};
    return order;
  }

  LampRow row_;

 private:
  LampRow& row() const { return const_cast<LampRow&>(row_); }
  Lamp& first_lamp() const { return row().Item(0); }
  void ShowHalf(int32_t v) { row_.lamps[0].level = v * 2 + v % 2; }

  PanelFields fields_;
  FontPtr title_font_;
};

const Prop<Panel, int32_t> Panel::kWidth{u"Width", &Panel::fields_, &PanelFields::width, 40};
const Prop<Panel, FontPtr> Panel::kTitleFont{u"TitleFont", &Panel::title_font_, nullptr};
const Prop<Panel, int32_t> Panel::kLevel{u"Level", &Panel::row, &Lamp::Level, &Lamp::SetLevel, 0};
const Prop<Panel, int32_t> Panel::kHalf{
    u"Half", kOwnAccessors, &Panel::Half, &Panel::ShowHalf, 0, {.flags = kPropRunTimeOnly}};
const IndexedProp<Panel, std::u16string> Panel::kLabel{
    u"Label", &Panel::first_lamp, &Lamp::Label, &Lamp::SetLabel, u"", {.flags = kPropHidden}};

class PanelTest : public ::testing::Test {
 protected:
  RecordingSite site;
  Panel panel{site};
};

TEST_F(PanelTest, EachPlaceIsReadAndSetThroughItsDeclaration) {
  panel.SetWidth(70);
  panel.SetLevel(3);  // every lamp
  panel.SetHalf(5);   // the control's own store: the first lamp shows 11
  panel.SetLabel(1, u"b");
  EXPECT_EQ(panel.Width(), 70);
  EXPECT_EQ(panel.row_.lamps[0].level, 11);
  EXPECT_EQ(panel.row_.lamps[2].level, 3);
  EXPECT_EQ(panel.Half(), 5);
  EXPECT_EQ(panel.Label(1), u"b");
  EXPECT_THROW(panel.SetLabel(5, u"x"), std::out_of_range);  // the widget's own error
  EXPECT_EQ(site.changed, (std::vector<std::u16string>{u"Width", u"Level", u"Half", u"Label"}));
  const MemberTable& t = Panel::Table();
  ASSERT_EQ(t.members().size(), 2u);
  EXPECT_EQ(t.members()[0].name, u"Label");
  ASSERT_EQ(t.members()[0].params.size(), 1u);
  EXPECT_EQ(t.members()[0].params[0].name, u"Index");
  EXPECT_TRUE(t.members()[0].hidden);
}

TEST_F(PanelTest, AFontTakesTheAmbientFontAsItsFirstValueAndSavedDefault) {
  Panel::Saved().Init(panel);
  ASSERT_NE(panel.TitleFont(), nullptr);
  EXPECT_NE(panel.TitleFont(), site.ambient_.font);  // a copy
  EXPECT_TRUE(panel.TitleFont()->SameAs(*site.ambient_.font));
  PropertyBag defaults;
  Panel::Saved().Write(panel, defaults);
  EXPECT_TRUE(defaults.entries().empty());

  panel.SetTitleFont(Font::Make(u"Courier", 12));
  panel.SetLevel(2);
  PropertyBag bag;
  Panel::Saved().Write(panel, bag);
  ASSERT_EQ(bag.entries().size(), 2u);
  EXPECT_EQ(bag.entries()[0].key, u"TitleFont");
  EXPECT_EQ(bag.entries()[1].key, u"Level");

  RecordingSite other_site;
  Panel loaded{other_site};
  Panel::Saved().Read(loaded, bag);
  EXPECT_EQ(loaded.TitleFont()->Name(), u"Courier");
  EXPECT_EQ(loaded.Width(), 40);
  EXPECT_EQ(loaded.row_.lamps[1].level, 2);
  PropertyBag wrong;
  wrong.Put(u"TitleFont", Variant::Int32(1));
  EXPECT_THROW(Panel::Saved().Read(loaded, wrong), Error);
  EXPECT_TRUE(other_site.changed.empty());
}

TEST_F(PanelTest, AnIndexedPropertySavesItemByItem) {
  panel.SetLabel(0, u"a");
  PropertyBag bag;
  Panel::kLabel.Write(panel, bag, 0);
  Panel::kLabel.Write(panel, bag, 1);  // "" is the default: left out
  ASSERT_EQ(bag.entries().size(), 1u);
  EXPECT_EQ(bag.entries()[0].key, u"Label0");
  RecordingSite other_site;
  Panel loaded{other_site};
  Panel::kLabel.Read(loaded, bag, 0);
  EXPECT_EQ(loaded.Label(0), u"a");
}

}  // namespace
}  // namespace dremal
