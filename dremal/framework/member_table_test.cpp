#include "dremal/framework/member_table.h"

#include <gtest/gtest.h>

#include "dremal/framework/font.h"

namespace dremal {
namespace {

// A small class bound the way the controls bind theirs.
class Gadget : public Object {
 public:
  int32_t Count() const { return count_; }
  void SetCount(int32_t v) { count_ = v; }
  Color Shade() const { return shade_; }
  void SetShade(Color c) { shade_ = c; }
  FontPtr Font() const { return font_; }
  void SetFont(FontPtr f) { font_ = std::move(f); }
  Bool16 Flag() const { return flag_; }
  void SetFlag(Bool16 v) { flag_ = v; }
  std::u16string Item(int16_t i) const { return i == 1 ? u"one" : u"other"; }
  int32_t Add(int32_t a, std::optional<int32_t> b) { return a + b.value_or(100); }
  void Twice(int16_t& v) { v = static_cast<int16_t>(v * 2); }

  const MemberTable& Members() const override {
    static const MemberTable table = MemberTableBuilder<Gadget>(u"Gadget")
                                         .Property(u"Count", &Gadget::Count, &Gadget::SetCount)
                                         .Property(u"Shade", &Gadget::Shade, &Gadget::SetShade)
                                         .Property(u"Font", &Gadget::Font, &Gadget::SetFont)
                                         .Property(u"Flag", &Gadget::Flag, &Gadget::SetFlag)
                                         .Property(u"Item", &Gadget::Item, {u"Index"})
                                         .Method(u"Add", &Gadget::Add, {u"A", u"B"})
                                         .Method(u"Twice", &Gadget::Twice, {u"Value"})
                                         .Event(u"Changed", 1)
                                         .Build();
    return table;
  }

 private:
  int32_t count_ = 0;
  Color shade_ = 0;
  FontPtr font_;
  Bool16 flag_;
};

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

TEST(MemberTableTest, ByNameAccessIgnoresCaseAndConverts) {
  Gadget g;
  Variant v = Variant::Text(u"41.5");
  LetMember(g, u"count", {}, v);  // 41.5 rounds to the even 42
  EXPECT_EQ(g.Count(), 42);
  EXPECT_EQ(GetMember(g, u"COUNT"), Variant::Int32(42));
  LetMember(g, u"Shade", {}, Variant::Int32(static_cast<int32_t>(0x80000005u)));
  EXPECT_EQ(g.Shade(), 0x80000005u);
  EXPECT_EQ(g.Members().Find(u"shade")->type, ValueType::kColor);
}

TEST(MemberTableTest, UnknownMemberIsError438AndReadOnlyIs383) {
  Gadget g;
  EXPECT_EQ(ErrorOf([&] { GetMember(g, u"Nothing"); }), kErrNoSuchMember);
  EXPECT_EQ(ErrorOf([&] { LetMember(g, u"Nothing", {}, Variant::Int32(1)); }), kErrNoSuchMember);
  EXPECT_EQ(ErrorOf([&] { CallMember(g, u"Nothing"); }), kErrNoSuchMember);
  EXPECT_EQ(ErrorOf([&] { LetMember(g, u"Item", {}, Variant::Int32(1)); }), kErrReadOnly);
  EXPECT_EQ(ErrorOf([&] { LetMember(g, u"Count", {}, Variant::Text(u"x")); }), kErrTypeMismatch);
}

TEST(MemberTableTest, ArgumentsIndexesAndOptionalParameters) {
  Gadget g;
  std::vector<Variant> one{Variant::Int16(1)};
  EXPECT_EQ(GetMember(g, u"Item", one), Variant::Text(u"one"));
  std::vector<Variant> a{Variant::Int32(1)};
  EXPECT_EQ(CallMember(g, u"Add", a), Variant::Int32(101));
  std::vector<Variant> ab{Variant::Int32(1), Variant::Missing()};
  EXPECT_EQ(CallMember(g, u"Add", ab), Variant::Int32(101));
  std::vector<Variant> both{Variant::Int32(1), Variant::Int32(2)};
  EXPECT_EQ(CallMember(g, u"Add", both), Variant::Int32(3));
  EXPECT_EQ(ErrorOf([&] { CallMember(g, u"Add"); }), kErrArgumentNotOptional);
  std::vector<Variant> three{Variant::Int32(1), Variant::Int32(2), Variant::Int32(3)};
  EXPECT_EQ(ErrorOf([&] { CallMember(g, u"Add", three); }), kErrWrongArguments);
}

TEST(MemberTableTest, ByReferenceArgumentsComeBack) {
  Gadget g;
  std::vector<Variant> v{Variant::Int16(21)};
  CallMember(g, u"Twice", v);
  EXPECT_EQ(v[0], Variant::Int16(42));
  EXPECT_TRUE(g.Members().Find(u"Twice")->params[0].by_ref);
}

TEST(MemberTableTest, RawBooleanSurvivesTheTable) {
  Gadget g;
  LetMember(g, u"Flag", {}, Variant::BoolRaw(5));
  EXPECT_EQ(g.Flag().raw, 5);
  EXPECT_EQ(GetMember(g, u"Flag").bool_raw(), 5);
}

TEST(MemberTableTest, ObjectPropertyIsSetByReference) {
  Gadget g;
  const FontPtr f = Font::Make(u"Arial", 9);
  SetMember(g, u"Font", {}, Variant::FromFont(f));
  f->SetBold(true);
  EXPECT_TRUE(g.Font()->Bold());
  EXPECT_EQ(ErrorOf([&] { SetMember(g, u"Count", {}, Variant::Int32(1)); }), kErrWrongArguments);
}

TEST(MemberTableTest, EventsCarryTheirNumbers) {
  Gadget g;
  ASSERT_NE(g.Members().FindEvent(1), nullptr);
  EXPECT_EQ(g.Members().FindEvent(1)->name, u"Changed");
  EXPECT_EQ(g.Members().FindEvent(u"changed")->dispid, 1);
  EXPECT_EQ(g.Members().FindEvent(2), nullptr);
}

}  // namespace
}  // namespace dremal
