/*
 * Exercises by-name access to object members through tables built with MemberTableBuilder. Small
 * bound classes supply the members; GetMember, LetMember, SetMember and CallMember give the
 * general behaviour, and the MemberByName, MembersByName and MemberRef shortcuts are compared with
 * it. Failures are mostly compared as error numbers, which ErrorOf extracts. Some objects name a
 * delegate, so a lookup that misses in one table goes on to the next object. Tests build their own
 * objects and share just the per-class static tables, which are made on the first Members() call.
 */
#include "dremal/framework/member_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dremal/framework/font.h"
#include "dremal/framework/text.h"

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
  // Bound with an index name and no setter, which makes it the read-only member of the tests.
  // Index 1 gives "one", any other index "other".
  std::u16string Item(int16_t i) const { return i == 1 ? u"one" : u"other"; }
  // A left-out b counts as 100, so Add(1) is 101 and cannot be mistaken for a b that arrived as 0.
  int32_t Add(int32_t a, std::optional<int32_t> b) { return a + b.value_or(100); }
  // The non-const reference is what the table reports as by_ref. The product is computed as an int
  // and narrowed, so a result past the int16_t range wraps: 20000 becomes -25536.
  void Twice(int16_t& v) { v = static_cast<int16_t>(v * 2); }
  // Returns a new string, unlike Forwarder::Caption, so a text view of it needs a buffer to live
  // in.
  std::u16string Label() const { return label_; }
  void SetLabel(std::u16string v) { label_ = std::move(v); }
  // A Variant property keeps the type it is given, which lets a test see whether a value was
  // converted on its way in.
  Variant Tag() const { return tag_; }
  void SetTag(Variant v) { tag_ = std::move(v); }

  const MemberTable& Members() const override {
    // Built once and shared by all gadgets, NamedGadget included. Member types come from the bound
    // signatures, so changing a getter's type changes how by-name values are converted. The
    // MemberInfo pointers the tests compare point to entries that must stay in place.
    static const MemberTable table = MemberTableBuilder<Gadget>(u"Gadget")
                                         .Property(u"Count", &Gadget::Count, &Gadget::SetCount)
                                         .Property(u"Shade", &Gadget::Shade, &Gadget::SetShade)
                                         .Property(u"Font", &Gadget::Font, &Gadget::SetFont)
                                         .Property(u"Flag", &Gadget::Flag, &Gadget::SetFlag)
                                         .Property(u"Item", &Gadget::Item, {u"Index"})
                                         .Method(u"Add", &Gadget::Add, {u"A", u"B"})
                                         .Method(u"Twice", &Gadget::Twice, {u"Value"})
                                         .Property(u"Label", &Gadget::Label, &Gadget::SetLabel)
                                         .Property(u"Tag", &Gadget::Tag, &Gadget::SetTag)
                                         .Event(u"Changed", 1)
                                         .Build();
    return table;
  }

 private:
  int32_t count_ = 0;
  Color shade_ = 0;
  FontPtr font_;
  Bool16 flag_;
  std::u16string label_;
  Variant tag_;
};

// A gadget with a name of its own, as a control has on its form.
class NamedGadget : public Gadget {
 public:
  // Members() is inherited, so errors take the object part "g1" from here and the member's
  // spelling from Gadget's table.
  std::u16string ObjectName() const override { return u"g1"; }
};

// An object whose method passes a value on to another object's Count by name.
class Relay : public Object {
 public:
  explicit Relay(Object& target) : target_(target) {}
  // A failure here is raised for the target's Count while a call of Pass is still running, so two
  // places could claim the error.
  void Pass(Variant v) { LetMember(target_, u"Count", {}, v); }
  std::u16string ObjectName() const override { return u"r1"; }
  const MemberTable& Members() const override {
    static const MemberTable table =
        MemberTableBuilder<Relay>(u"Relay").Method(u"Pass", &Relay::Pass, {u"Value"}).Build();
    return table;
  }

 private:
  // Not owned: the target must outlive the relay.
  Object& target_;
};

// Returns 0 when f finishes normally, so comparing two results also checks that both ways succeed.
// An exception of another type is not caught here and fails the test.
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
  // The top bit is set, so as an int32_t the colour is -2147483643. The conversion must keep the
  // bit pattern instead of refusing a negative number.
  LetMember(g, u"Shade", {}, Variant::Int32(static_cast<int32_t>(0x80000005u)));
  EXPECT_EQ(g.Shade(), 0x80000005u);
  EXPECT_EQ(g.Members().Find(u"shade")->type, ValueType::kColor);
}

TEST(MemberTableTest, UnknownMemberIsError438AndReadOnlyIs383) {
  Gadget g;
  EXPECT_EQ(ErrorOf([&] { GetMember(g, u"Nothing"); }), kErrNoSuchMember);
  EXPECT_EQ(ErrorOf([&] { LetMember(g, u"Nothing", {}, Variant::Int32(1)); }), kErrNoSuchMember);
  EXPECT_EQ(ErrorOf([&] { CallMember(g, u"Nothing"); }), kErrNoSuchMember);
  // Item exists but has no setter, so the let must report read-only and not a missing member.
  EXPECT_EQ(ErrorOf([&] { LetMember(g, u"Item", {}, Variant::Int32(1)); }), kErrReadOnly);
  EXPECT_EQ(ErrorOf([&] { LetMember(g, u"Count", {}, Variant::Text(u"x")); }), kErrTypeMismatch);
}

// An error of a by-name access says where it was raised, in a field of its own: the object's
// name (its class's when it has none) and the member as its table spells it. The number,
// source and description stay as the member raised them; what() shows all of it.
TEST(MemberTableTest, ErrorsNameTheObjectAndTheMember) {
  NamedGadget g;
  Gadget unnamed;
  Relay relay(g);
  MemberByName missing(u"Missing");
  // Asked for in lower case on purpose: the expected place is still "g1.Count", spelled as in the
  // table.
  MembersByName<1> count({u"count"});
  // Holds no arguments, so Add lacks its required A.
  std::vector<Variant> none;
  const struct {
    const char* label;
    std::function<void()> access;
    int32_t number;
    std::u16string where;
  } cases[] = {
      {"a let of a wrong type", [&] { LetMember(g, u"COUNT", {}, Variant::Text(u"x")); },
       kErrTypeMismatch, u"g1.Count"},
      {"no such member", [&] { GetMember(g, u"Nothing"); }, kErrNoSuchMember, u"g1.Nothing"},
      {"read-only", [&] { LetMember(g, u"Item", {}, Variant::Int32(1)); }, kErrReadOnly,
       u"g1.Item"},
      {"a set of a value", [&] { SetMember(g, u"Count", {}, Variant::Int32(1)); },
       kErrWrongArguments, u"g1.Count"},
      {"an argument left out", [&] { CallMember(g, u"Add", none); }, kErrArgumentNotOptional,
       u"g1.Add"},
      {"an object without a name", [&] { LetMember(unnamed, u"Count", {}, Variant::Text(u"x")); },
       kErrTypeMismatch, u"Gadget.Count"},
      {"a walk's missing member", [&] { missing.Let(g, Variant::Int32(1)); }, kErrNoSuchMember,
       u"g1.Missing"},
      {"a walk's let", [&] { count.Resolve(g)[0].Let(Variant::Text(u"x")); }, kErrTypeMismatch,
       u"g1.Count"},
      {"a member failing inside another's",
       [&] {
         // The error starts in g's Count and leaves through relay's Pass. The inner place must
         // survive: "g1.Count", not "r1.Pass".
         std::vector<Variant> v{Variant::Text(u"x")};
         CallMember(relay, u"Pass", v);
       },
       kErrTypeMismatch, u"g1.Count"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      c.access();
      // Reached only when the access threw nothing; without it such a case would pass unchecked.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.description(), StandardDescription(c.number));
      EXPECT_EQ(e.source(), u"");
      EXPECT_EQ(e.where(), c.where);
      // For the first case this is "g1.Count: Type mismatch (13)".
      EXPECT_EQ(std::string(e.what()), ToUtf8(c.where) + ": " + ToUtf8(e.description()) + " (" +
                                           std::to_string(c.number) + ")");
    }
  }
  // An error that names no place reads as before.
  EXPECT_STREQ(Error::Standard(kErrTypeMismatch).what(), "error 13: Type mismatch");
}

TEST(MemberTableTest, ArgumentsIndexesAndOptionalParameters) {
  Gadget g;
  std::vector<Variant> one{Variant::Int16(1)};
  EXPECT_EQ(GetMember(g, u"Item", one), Variant::Text(u"one"));
  std::vector<Variant> a{Variant::Int32(1)};
  EXPECT_EQ(CallMember(g, u"Add", a), Variant::Int32(101));
  // An explicit Missing() in the list must act like a shorter list: b falls back to 100 and the
  // sum is 101.
  std::vector<Variant> ab{Variant::Int32(1), Variant::Missing()};
  EXPECT_EQ(CallMember(g, u"Add", ab), Variant::Int32(101));
  std::vector<Variant> both{Variant::Int32(1), Variant::Int32(2)};
  EXPECT_EQ(CallMember(g, u"Add", both), Variant::Int32(3));
  EXPECT_EQ(ErrorOf([&] { CallMember(g, u"Add"); }), kErrArgumentNotOptional);
  // Too many arguments is a different error from too few: three values for two parameters give
  // kErrWrongArguments, none gives kErrArgumentNotOptional.
  std::vector<Variant> three{Variant::Int32(1), Variant::Int32(2), Variant::Int32(3)};
  EXPECT_EQ(ErrorOf([&] { CallMember(g, u"Add", three); }), kErrWrongArguments);
}

TEST(MemberTableTest, ByReferenceArgumentsComeBack) {
  Gadget g;
  // The vector is both input and output: CallMember writes the changed parameter back into its
  // element, so 21 becomes 42 there.
  std::vector<Variant> v{Variant::Int16(21)};
  CallMember(g, u"Twice", v);
  EXPECT_EQ(v[0], Variant::Int16(42));
  EXPECT_TRUE(g.Members().Find(u"Twice")->params[0].by_ref);
}

TEST(MemberTableTest, RawBooleanSurvivesTheTable) {
  Gadget g;
  // 5 is true but not a normalised truth value, so a detour through bool anywhere on the way in or
  // out would lose it.
  LetMember(g, u"Flag", {}, Variant::BoolRaw(5));
  EXPECT_EQ(g.Flag().raw, 5);
  EXPECT_EQ(GetMember(g, u"Flag").bool_raw(), 5);
}

TEST(MemberTableTest, ObjectPropertyIsSetByReference) {
  Gadget g;
  const FontPtr f = Font::Make(u"Arial", 9);
  SetMember(g, u"Font", {}, Variant::FromFont(f));
  // Changed through f after the set: seeing bold through the gadget shows that both hold the same
  // font, not a copy.
  f->SetBold(true);
  EXPECT_TRUE(g.Font()->Bold());
  EXPECT_EQ(ErrorOf([&] { SetMember(g, u"Count", {}, Variant::Int32(1)); }), kErrWrongArguments);
  // A font is assigned by reference only: no Let, by name or through a MemberRef.
  EXPECT_EQ(ErrorOf([&] { LetMember(g, u"Font", {}, Variant::FromFont(f)); }), kErrWrongArguments);
  // A MemberRef pairs the object that holds the member with its table entry; here it is put
  // together by hand instead of by a walk.
  const MemberRef font{&g, g.Members().Find(u"Font")};
  EXPECT_EQ(ErrorOf([&] { font.Let(Variant::FromFont(f)); }), kErrWrongArguments);
  // The refused lets must leave the font set earlier in place.
  EXPECT_EQ(g.Font(), f);
}

TEST(MemberTableTest, EventsCarryTheirNumbers) {
  Gadget g;
  // An ASSERT, because the next line dereferences the result and an unknown event number gives
  // null.
  ASSERT_NE(g.Members().FindEvent(1), nullptr);
  EXPECT_EQ(g.Members().FindEvent(1)->name, u"Changed");
  EXPECT_EQ(g.Members().FindEvent(u"changed")->dispid, 1);
  EXPECT_EQ(g.Members().FindEvent(2), nullptr);
}

// A host's extender in small: a Name of its own, every other name from the object behind it.
class Wrapper : public Object {
 public:
  explicit Wrapper(Object& inner) : inner_(&inner) {}
  std::u16string Name() const { return u"w"; }
  const MemberTable& Members() const override {
    static const MemberTable table =
        MemberTableBuilder<Wrapper>(u"Wrapper").Property(u"Name", &Wrapper::Name).Build();
    return table;
  }
  // The next object to search when this one's table lacks a name. Not owned, so it must outlive
  // the wrapper.
  Object* Delegate() override { return inner_; }

 private:
  Object* inner_;
};

// Another class behind the same wrapper, with a Count of another type.
class Counter : public Object {
 public:
  // Text and without a setter, where Gadget's Count is a writable int32_t: using one class's entry
  // on the other would show at once.
  std::u16string Count() const { return u"many"; }
  const MemberTable& Members() const override {
    static const MemberTable table =
        MemberTableBuilder<Counter>(u"Counter").Property(u"Count", &Counter::Count).Build();
    return table;
  }
};

// The walks' shortcuts give what the general by-name access gives, value for value and error
// for error.
TEST(MemberTableTest, WalkAccessMatchesByNameAccess) {
  struct Row {
    const char* label;
    std::u16string member;
    Variant value;
  };
  const std::vector<Row> rows = {
      {"text into an int", u"Count", Variant::Text(u"41.5")},
      {"not a number", u"Count", Variant::Text(u"x")},
      {"empty into an int", u"Count", Variant()},
      {"omitted", u"Count", Variant::Missing()},
      {"too big for a colour", u"Shade", Variant::Double(5e9)},
      {"raw boolean", u"Flag", Variant::BoolRaw(5)},
      {"text into a text", u"Label", Variant::Text(u"a label longer than the short buffer")},
      {"number into a text", u"Label", Variant::Double(0.5)},
      {"omitted text", u"Label", Variant::Missing()},
      {"omitted into a variant", u"Tag", Variant::Missing()},
      {"text into a variant", u"Tag", Variant::Text(u"kept as text")},
      {"a font into a text", u"Label", Variant::FromFont(Font::Make(u"Arial", 9))},
      {"read-only", u"Item", Variant::Int16(1)},
      {"a method", u"Add", Variant::Int32(1)},
      {"no such member", u"Nothing", Variant::Int32(1)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Fresh gadgets for each row, so no value from an earlier row or from the other way of access
    // can hide a difference.
    Gadget by_name, walked;
    // Copied before either let runs, because the walk's Let receives its value by move while
    // row.value must stay whole for LetMember.
    Variant moved = row.value;
    const int let_error = ErrorOf([&] { LetMember(by_name, row.member, {}, row.value); });
    MembersByName<1> members({row.member});
    // Resolving a name nobody has does not throw; the reference comes back empty and the error
    // appears when it is used.
    const MemberRef found = members.Resolve(walked)[0];
    EXPECT_EQ(ErrorOf([&] { found.Let(std::move(moved)); }), let_error);
    // Both stay empty when the reads fail, so the text comparison below also holds for rows that
    // expect an error.
    std::u16string expected, text;
    const int get_error = ErrorOf([&] { expected = GetMember(by_name, row.member).ToText(); });
    EXPECT_EQ(ErrorOf([&] { text = found.GetText(); }), get_error);
    EXPECT_EQ(text, expected);
    // Compares types as well as texts, since two variants of different types can read as the same
    // text.
    EXPECT_EQ(walked.Tag().type(), by_name.Tag().type());
  }
}

TEST(MemberTableTest, WalksFindEachNameWhereByNameAccessFindsIt) {
  Gadget gadget;
  gadget.SetCount(7);
  Counter counter;
  Wrapper around_gadget(gadget), around_counter(counter);
  // The same walk is reused for all objects below, so nothing it remembers from one may leak into
  // the next. Both wrappers are of one class, so the first table alone cannot tell which Count is
  // meant.
  MembersByName<3> members({u"count", u"NAME", u"Nothing"});
  MemberByName count(u"Count");
  // The classes in turn, so that each lookup meets a class other than the last one.
  for (int round = 0; round < 2; ++round) {
    for (Wrapper* w : {&around_gadget, &around_counter}) {
      const auto [c, name, nothing] = members.Resolve(*w);
      // The holder is the object that owns the member, here the gadget or the counter, not the
      // wrapper the walk started from.
      EXPECT_EQ(c.holder, ResolveMember(*w, u"Count").first);
      EXPECT_EQ(c.info, ResolveMember(*w, u"Count").second);
      EXPECT_EQ(name.holder, w);
      EXPECT_EQ(name.GetText(), u"w");
      EXPECT_FALSE(nothing);
      EXPECT_EQ(ErrorOf([&] { nothing.Get(); }), kErrNoSuchMember);
      EXPECT_EQ(count.Get(*w), GetMember(*w, u"Count"));
    }
  }
  // The loop ended on the counter, so this goes back to the gadget once more: 7 from one Count,
  // "many" from the other.
  EXPECT_EQ(members.Resolve(around_gadget)[0].Get(), Variant::Int32(7));
  EXPECT_EQ(members.Resolve(around_counter)[0].Get(), Variant::Text(u"many"));
}

// An object of one class whose chain of delegates may end with it or go on.
class Forwarder : public Object {
 public:
  // A null next ends the chain, and a non-null one is not owned.
  explicit Forwarder(Object* next) : next_(next) {}
  // Returns a reference to the stored text, so a view can point straight at it without a copy.
  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string v) { caption_ = std::move(v); }
  const MemberTable& Members() const override {
    static const MemberTable table =
        MemberTableBuilder<Forwarder>(u"Forwarder")
            .Property(u"Caption", &Forwarder::Caption, &Forwarder::SetCaption)
            .Build();
    return table;
  }
  Object* Delegate() override { return next_; }

 private:
  Object* next_;
  std::u16string caption_ = u"a caption longer than the short buffer";
};

// Objects met one after the other whose first classes agree but whose chains do not: each is
// resolved as ResolveMember resolves it.
TEST(MemberTableTest, WalksFollowEachObjectsOwnChain) {
  Gadget gadget;
  Counter counter;
  Forwarder alone(nullptr), to_gadget(&gadget), to_counter(&counter), to_alone(&alone);
  Wrapper around_gadget(gadget), around_forwarder(to_gadget);
  MembersByName<3> members({u"Caption", u"Count", u"Label"});
  // The order mixes repeats with changes of chain. For alone, only Caption is found; for
  // to_gadget, which has the same first table, Count and Label come from the gadget; for
  // to_counter, Count is the counter's and Label is missing. around_forwarder needs two
  // delegations to reach the gadget.
  for (Object* o : std::initializer_list<Object*>{&alone, &to_gadget, &to_gadget, &alone,
                                                  &to_counter, &to_alone, &to_gadget,
                                                  &around_gadget, &around_forwarder, &alone}) {
    const auto found = members.Resolve(*o);
    const std::u16string_view names[] = {u"Caption", u"Count", u"Label"};
    for (size_t i = 0; i < found.size(); ++i) {
      SCOPED_TRACE(ToUtf8(names[i]));
      // Names that are not found are compared too, so the walk must report a miss in the same form
      // as ResolveMember.
      EXPECT_EQ(found[i].holder, ResolveMember(*o, names[i]).first);
      EXPECT_EQ(found[i].info, ResolveMember(*o, names[i]).second);
    }
  }
}

// The text shortcuts give and take what GetText and a text Let do: a view of a getter that
// returns its own text, a copy kept in the buffer for one that returns a new text.
TEST(MemberTableTest, TextShortcutsMatchTheGeneralAccess) {
  Gadget gadget;
  Forwarder forwarder(nullptr);
  MemberByName label(u"Label");
  MembersByName<3> members({u"Caption", u"Label", u"Count"});
  const auto [caption, label_ref, count] = members.Resolve(forwarder);
  std::u16string buffer;
  EXPECT_EQ(caption.GetTextView(buffer), forwarder.Caption());
  // Equal addresses show that the view looks into caption_ itself.
  EXPECT_EQ(caption.GetTextView(buffer).data(), forwarder.Caption().data());
  EXPECT_EQ(ErrorOf([&] { label_ref.GetTextView(buffer); }), kErrNoSuchMember);
  EXPECT_EQ(ErrorOf([&] { count.LetText(u"1"); }), kErrNoSuchMember);
  caption.LetText(u"new");
  EXPECT_EQ(forwarder.Caption(), u"new");

  const auto [no_caption, text, number] = members.Resolve(gadget);
  gadget.SetLabel(u"held by value");
  EXPECT_EQ(text.GetTextView(buffer), u"held by value");
  // Label returns a temporary, so its text must be moved or copied here to outlive the call; the
  // view is good only while the buffer stays unchanged.
  EXPECT_EQ(buffer, u"held by value");
  text.LetText(u"set");
  EXPECT_EQ(gadget.Label(), u"set");
  number.LetText(u"41.5");  // through the Variant: converted as a Let converts it
  EXPECT_EQ(gadget.Count(), GetMember(gadget, u"Count").ToInt32());
  Gadget by_let;
  LetMember(by_let, u"Count", {}, Variant::Text(u"41.5"));
  EXPECT_EQ(gadget.Count(), by_let.Count());
  EXPECT_EQ(ErrorOf([&] { number.LetText(u"x"); }),
            ErrorOf([&] { LetMember(by_let, u"Count", {}, Variant::Text(u"x")); }));
  // An empty reference can be asked whether it is readable without raising an error.
  EXPECT_FALSE(no_caption.CanGet());
  EXPECT_TRUE(number.CanGet());
}

// An object whose text members take a TextArg, as the controls' do.
class Note : public Object {
 public:
  const std::u16string& Title() const { return title_; }
  // The move lets title_ take over the argument's buffer; the test below checks this by address.
  void SetTitle(TextArg v) { title_ = std::move(v).text(); }
  std::u16string Join(TextArg a, std::optional<TextArg> b) {
    // Join of "x" alone gives "x|none", which tells a left-out b from an empty one.
    return a.text() + u"|" + (b ? b->text() : u"none");
  }
  const MemberTable& Members() const override {
    static const MemberTable table = MemberTableBuilder<Note>(u"Note")
                                         .Property(u"Title", &Note::Title, &Note::SetTitle)
                                         .Method(u"Join", &Note::Join, {u"A", u"B"})
                                         .Build();
    return table;
  }

 private:
  std::u16string title_;
};

// A TextArg parameter is a text to the table, as a std::u16string one is; a by-name let of a
// text takes the shortcut and hands the text's own buffer to the setter, and an optional one
// may be left out.
TEST(MemberTableTest, TextArgMembersAreTextsAndTakeTheTextOver) {
  Note note;
  // A reference into the class's static table, so it stays good while the note's title changes.
  const MemberInfo& title = *note.Members().Find(u"Title");
  EXPECT_EQ(title.type, ValueType::kText);
  EXPECT_TRUE(title.let_text);
  EXPECT_TRUE(title.let_move);
  const MemberInfo& join = *note.Members().Find(u"Join");
  // Must stop the test on failure, because the lines below index both parameters.
  ASSERT_EQ(join.params.size(), 2u);
  EXPECT_EQ(join.params[0].type, ValueType::kText);
  EXPECT_FALSE(join.params[0].optional);
  EXPECT_EQ(join.params[1].type, ValueType::kText);
  EXPECT_TRUE(join.params[1].optional);

  MemberByName by_name(u"Title");
  MembersByName<1> refs({u"Title"});
  // 500 characters are too long for a string's internal short buffer. A short text would be copied
  // even by a move, and the address check would prove nothing.
  std::u16string text(500, u'a');
  const char16_t* buffer = text.data();
  refs.Resolve(note)[0].LetText(std::move(text));
  EXPECT_EQ(note.Title().data(), buffer);
  Variant value = Variant::Text(std::u16string(500, u'b'));
  // Taken before the move, then only compared: the same hand-over is now checked for a text that
  // travels inside a Variant.
  buffer = value.text().data();
  by_name.Let(note, std::move(value));
  EXPECT_EQ(note.Title().data(), buffer);
  // Narrow literals serve as member name and value here, and the umlaut and ß must arrive as the
  // same UTF-16 text.
  LetMember(note, "title", {}, Variant::Text("Größe"));
  EXPECT_EQ(note.Title(), u"Größe");

  // The number 7 must be converted for the TextArg parameter, giving "x|7".
  std::vector<Variant> args = {Variant::Text(u"x"), Variant::Int32(7)};
  EXPECT_EQ(CallMember(note, u"Join", args), Variant::Text(u"x|7"));
  std::vector<Variant> first_only = {Variant::Text("警告")};
  EXPECT_EQ(CallMember(note, u"Join", first_only), Variant::Text(u"警告|none"));
  // Called directly, without the table: a TextArg accepts narrow and UTF-16 literals alike, also
  // inside the optional.
  EXPECT_EQ(note.Join("警告", u"b"), u"警告|b");
}

}  // namespace
}  // namespace dremal
