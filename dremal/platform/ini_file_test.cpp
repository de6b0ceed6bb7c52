/*
 * Checks INI reading and writing from outside: documents parsed from literal bytes, files saved in
 * a temporary folder, and child processes that save side by side or are killed half way. Many
 * tests are tables of rows run in one loop, with SCOPED_TRACE naming the row that fails. Where two
 * ways lead to the same result, both are run and must agree: a SectionRef or an IniReader against
 * Get by names, UpdateIniValues against one Set per entry. Inode numbers tell whether a file was
 * replaced or left alone, because a save renames a new file over the old one.
 */
#include "dremal/platform/ini_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "tests/support/child_processes.h"
#include "tests/support/temp_folder.h"

namespace dremal::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::HasSubstr;

// Google Test builds a new fixture object for each test, so a file one test writes through File()
// is not what another test starts from. Within one test the folder is shared by all rows of a
// table, which is why the loops over files remove or overwrite them first.
class IniFileTest : public ::testing::Test {
 protected:
  // Gives a path and creates nothing, so a test can also name a file that has to be missing.
  fs::path File(const char* name = "test.ini") const { return temp_.path() / name; }
  TempFolder temp_;
};

TEST_F(IniFileTest, ReadCases) {
  // One file holds all the line shapes, so each lookup also has to pass over the odd lines around
  // it. The literal of the non-ASCII key is split after \x9F because the "e" that follows is a hex
  // digit and would be taken into the escape.
  WriteFile(File(),
            "; leading comment\n"
            "orphan=before any section\n"
            "[Win]\n"
            "Width=120\n"
            "  height  =  80  \t\n"
            "Title = \"  padded  \"\n"
            "Quoted=\"x\"\n"
            "Half=\"x\n"
            "Empty=\n"
            "Dup=first\n"
            "Dup=second\n"
            ";Commented=1\n"
            "NoEquals\n"
            "Eq=a=b ; not a comment\n"
            "[ Spaced Name ] trailing text\n"
            "k=v\n"
            "[]\n"
            "k=empty section name\n"
            "[win]\n"
            "Extra=from second Win\n"
            "Dup=third\n"
            "[Unicode]\n"
            "Gr\xC3\xB6\xC3\x9F"
            "e=gro\xC3\x9F\n"
            "[Esc]\n"
            "Memo=@\"a\\r\\nb\\\\\"\n"
            "Bad=@\"a\\qb\"\n"
            "Open=@\"unterminated\n"
            "Inner=@\"a\"b\"\n");
  struct Row {
    const char* label;
    std::u16string section;
    std::u16string key;
    std::optional<std::u16string> expected;
  };
  // nullopt means no such key and u"" a key with an empty value, and the table keeps the two
  // apart. Dup stands three times, twice under [Win] and once under the later [win]; the first in
  // file order wins. Extra stands only under [win] and is still found, because both headers name
  // one section.
  const Row rows[] = {
      {"plain", u"Win", u"Width", u"120"},
      {"names without case", u"WIN", u"WIDTH", u"120"},
      {"blanks trimmed", u"win", u"height", u"80"},
      {"names trimmed", u" Win ", u"\tHeight ", u"80"},
      {"quotes keep blanks", u"Win", u"Title", u"  padded  "},
      {"one pair of quotes removed", u"Win", u"Quoted", u"x"},
      {"a lone quote stays", u"Win", u"Half", u"\"x"},
      {"empty value", u"Win", u"Empty", u""},
      {"first duplicate wins", u"Win", u"Dup", u"first"},
      {"comment is no key", u"Win", u"Commented", std::nullopt},
      {"comment by its text", u"Win", u";Commented", std::nullopt},
      {"line without =", u"Win", u"NoEquals", std::nullopt},
      {"value up to the line end", u"Win", u"Eq", u"a=b ; not a comment"},
      {"section name trimmed", u"spaced name", u"K", u"v"},
      {"empty section name", u"", u"k", u"empty section name"},
      {"repeated section read as one", u"Win", u"Extra", u"from second Win"},
      {"no section before the first", u"", u"orphan", std::nullopt},
      {"Latin letters fold", u"UNICODE", u"GR\u00D6\u00DFE", u"gro\u00DF"},
      {"escaped value", u"Esc", u"Memo", u"a\r\nb\\"},
      {"unknown escape read as it stands", u"Esc", u"Bad", u"@\"a\\qb\""},
      {"unterminated escape", u"Esc", u"Open", u"@\"unterminated"},
      {"unescaped inner quote", u"Esc", u"Inner", u"@\"a\"b\""},
      {"missing section", u"Nope", u"Width", std::nullopt},
      {"missing key", u"Win", u"Nope", std::nullopt},
  };
  const IniDocument ini = LoadIni(File());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // One parsed document serves all rows here, while ReadProfileString below reads the file again
    // for each row.
    EXPECT_EQ(ini.Get(row.section, row.key), row.expected);
    // No row expects the text <default>, so a default returned by mistake cannot pass for a value
    // that was found.
    EXPECT_EQ(ReadProfileString(File(), row.section, row.key, u"<default>"),
              row.expected.value_or(u"<default>"));
  }
}

// Only letters fold: the ASCII characters 0x20 apart that are not letters stay different.
TEST_F(IniFileTest, NamesFoldOnlyLetters) {
  // The pairs differ in the bit 0x20 alone: @ 0x40 and ` 0x60, [ 0x5B and { 0x7B, ^ 0x5E and ~
  // 0x7E. A fold that set this bit without asking for a letter would make [A@] and [a`] one
  // section. U+00D7 and U+00F7 are the same trap among the Latin-1 letters.
  const IniDocument ini =
      IniDocument::Parse(std::string_view("[A@]\nk[=bracket\nk^=caret\nZz=letters\n"
                                          "[a`]\nk{=brace\nk~=tilde\n"
                                          "[\xC3\x80]\n\xC3\x97=times\n"));
  struct Row {
    const char* label;
    std::u16string section;
    std::u16string key;
    std::optional<std::u16string> expected;
  };
  // The nullopt rows fail for a wrong fold of either name: "k{" in "a@" would give "bracket" if
  // the key folded too far, and "brace" if the section did.
  const Row rows[] = {
      {"@ is not `", u"A@", u"k[", u"bracket"},
      {"` is not @", u"a`", u"k{", u"brace"},
      {"[ is not {", u"a@", u"k{", std::nullopt},
      {"{ is not [", u"A`", u"k[", std::nullopt},
      {"^ is not ~", u"A@", u"k~", std::nullopt},
      {"~ is not ^", u"a`", u"k^", std::nullopt},
      {"Z and z fold", u"a@", u"zZ", u"letters"},
      {"Latin-1 capitals fold", u"\u00E0", u"\u00D7", u"times"},
      {"the multiplication sign does not", u"\u00E0", u"\u00F7", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(ini.Get(row.section, row.key), row.expected);
  }
}

// Get reads what Set wrote: keys of the file rewritten, keys and sections added, and the keys
// of the file Set left alone.
TEST_F(IniFileTest, GetReadsTheDocumentAsSetLeftIt) {
  IniDocument ini = IniDocument::Parse(std::string_view("[Win]\r\nWidth = 120\r\nHeight=80\r\n"));
  // The new value has blanks at both ends, so the rewritten line holds it in double quotes, and
  // Get has to take them off again.
  ini.Set(u"WIN", u"width", u" padded ");
  ini.Set(u"Win", u"Memo", u"a\r\nb");
  ini.Set(u"New", u"Key", u"gr\u00FC\u00DF");
  // Has to find the key the line before added, under other spellings of both names, and replace
  // it. A second Key line would leave the first one to win, and Get would still give the old text.
  ini.Set(u"new", u"KEY", u"again");
  struct Row {
    const char* label;
    std::u16string section;
    std::u16string key;
    std::optional<std::u16string> expected;
  };
  const Row rows[] = {
      {"key of the file rewritten", u"Win", u"Width", u" padded "},
      {"key of the file kept", u"win", u"HEIGHT", u"80"},
      {"key added to a section of the file", u"Win", u"memo", u"a\r\nb"},
      {"key of an added section, set twice", u"NEW", u"key", u"again"},
      {"missing key of an added section", u"New", u"Other", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(ini.Get(row.section, row.key), row.expected);
  }
  // The edited document and its written form are two views of the same change; parsing the output
  // again shows that the line in the file reads the same as Get did before the save.
  EXPECT_EQ(IniDocument::Parse(ini.Serialize()).Get(u"Win", u"Width"), u" padded ");
}

// A section found once reads each key as the lookup by both names does, on the quick path for
// ASCII names and on the general one: blanks around names, names that only start alike,
// non-ASCII names whose folding is not ASCII's, "=" in a name looked up, keys set afterwards.
TEST_F(IniFileTest, KeysOfAFoundSectionReadAsByNames) {
  IniDocument ini =
      IniDocument::Parse(std::string_view("[Main]\n"
                                          "  Key1 \t=  one \n"
                                          "Key10=ten\n"
                                          "Key 1=spaced\n"
                                          "gr\xC3\xBC\xC3\x9F=greeting\n"
                                          "\xC3\x84rger=upper umlaut\n"
                                          "=empty name\n"
                                          "Quoted=\"  q  \"\n"
                                          "Escaped=@\"a\\nb\"\n"
                                          "Dup=first\n"
                                          "Dup=second\n"
                                          "[main]\n"
                                          "Later=in the second header\n"));
  // Both sets come before the section is looked up, so the section then holds keys of three kinds:
  // lines of the file, a line written anew, and a line that exists only as an addition.
  ini.Set(u"Main", u"Key10", u"changed");
  ini.Set(u"Main", u"Added", u"new");
  // Key, Key1, Key1x and KEY10 catch a comparison that stops at the shorter name, and "Key  1"
  // with two blanks one that skips blanks inside a name. "Key1=one" can match nothing, since a
  // name on a line ends at its first "=", but a compare running past the "=" could take it for a
  // match.
  const std::u16string keys[] = {
      u"Key1",           u"key1 ",      u"KEY10",      u"Key",    u"Key1x",  u"Key 1",   u"Key  1",
      u"GR\u00DC\u00DF", u"\u00E4rger", u"\u00C4RGER", u"",       u"Quoted", u"escaped", u"dup",
      u"later",          u"added",      u"Key1=one",   u"Missing"};
  for (const std::u16string_view section : {u"Main", u" MAIN ", u"Other"}) {
    const IniDocument::SectionRef found = ini.FindSection(section);
    EXPECT_EQ(bool(found), section != u"Other");
    for (const std::u16string& key : keys) {
      SCOPED_TRACE(ToUtf8(section) + " / " + ToUtf8(key));
      // Shows only that the two ways to look up agree, and both could be wrong together; the
      // literal values further down pin the results themselves.
      EXPECT_EQ(ini.Get(found, key), ini.Get(section, key));
    }
  }
  const IniDocument::SectionRef main = ini.FindSection(u"main");
  EXPECT_EQ(ini.Get(main, u"key1"), u"one");
  EXPECT_EQ(ini.Get(main, u"Key10"), u"changed");
  EXPECT_EQ(ini.Get(main, u"Key 1"), u"spaced");
  EXPECT_EQ(ini.Get(main, u"GR\u00DC\u00DF"), u"greeting");
  EXPECT_EQ(ini.Get(main, u"\u00E4rger"), u"upper umlaut");
  EXPECT_EQ(ini.Get(main, u""), u"empty name");
  EXPECT_EQ(ini.Get(main, u"Quoted"), u"  q  ");
  EXPECT_EQ(ini.Get(main, u"Escaped"), u"a\nb");
  EXPECT_EQ(ini.Get(main, u"DUP"), u"first");
  EXPECT_EQ(ini.Get(main, u"Later"), u"in the second header");
  EXPECT_EQ(ini.Get(main, u"Added"), u"new");
  EXPECT_EQ(ini.Get(main, u"Key"), std::nullopt);
  // A default SectionRef names no section. It must give nullopt like a section that was not found,
  // and must not be used as an index.
  EXPECT_EQ(ini.Get(IniDocument::SectionRef(), u"Key1"), std::nullopt);

  // A reader gives the same, in the file's order (its quick path), backwards and shuffled.
  std::vector<std::pair<std::u16string, std::u16string>> lookups;
  // The section comes back in other spellings, with a missing one in between, so a reader that
  // remembers its last section has to notice the change of name and must not answer for "Other"
  // from "Main".
  for (const std::u16string_view section : {u"Main", u"main ", u"Other", u"MAIN"}) {
    for (const std::u16string& key : keys) lookups.emplace_back(section, key);
  }
  // The third pass shuffles the list the second one reversed. The generator has a fixed seed, so a
  // failure comes back on the next run.
  for (int order = 0; order < 3; ++order) {
    if (order == 1) std::reverse(lookups.begin(), lookups.end());
    if (order == 2) std::shuffle(lookups.begin(), lookups.end(), std::mt19937(7));
    IniReader reader(ini);
    std::u16string into = u"left as it was";
    for (const auto& [section, key] : lookups) {
      SCOPED_TRACE(ToUtf8(section) + " / " + ToUtf8(key));
      const std::optional<std::u16string> expected = ini.Get(section, key);
      // The reader is asked for the same key twice, here and with the buffer below. The second
      // time the key after the one just found is the wrong guess, so the reader has to fall back
      // to a search. Asking for "dup" again must give "first" again, not the "second" of the next
      // line.
      EXPECT_EQ(reader.Get(section, key), expected);
      // Holds what an earlier hit left in the buffer, or the starting text before the first hit. A
      // miss has to leave exactly that, so a reader that clears the buffer before it searches
      // fails here.
      const std::u16string before = into;
      EXPECT_EQ(reader.Get(section, key, into), expected.has_value());
      EXPECT_EQ(into, expected.value_or(before));
    }
  }
}

// Sets that go to one section after another find each section again, also a section added by
// an earlier set, and keep the spelling the file or the first set gave.
TEST_F(IniFileTest, SetsAcrossSectionsFindEachAgain) {
  IniDocument ini = IniDocument::Parse(std::string_view("[A]\nk=1\n[B]\nk=2\n"));
  // The value is equal and the names differ only in case. The document must count as unchanged,
  // and the file's own spelling must not be replaced by the one given here.
  ini.Set(u"a", u"K", u"1");  // unchanged
  EXPECT_FALSE(ini.changed());
  ini.Set(u"C", u"k", u"3");
  ini.Set(u"B", u"k", u"2");
  // Blanks are trimmed and case ignored for an added section too, so this key joins the [C] made
  // two sets before instead of opening a section of its own.
  ini.Set(u" c ", u"j", u"4");
  ini.Set(u"A", u"k", u"5");
  ini.Set(u"b", u"j", u"6");
  // The order of the sets does not show in the output. [C] was added before j=6 was set, yet j=6
  // stands under [B], after its last key, and [C] comes at the end of the file.
  EXPECT_EQ(ini.Serialize(), "[A]\nk=5\n[B]\nk=2\nj=6\n[C]\nk=3\nj=4\n");
  // Keys set before, of the file (rewritten) and added, set again in and out of order.
  ini.Set(u"A", u"k", u"7");
  // The key exists only as an added line by now; setting it again has to replace that line and not
  // add a second j.
  ini.Set(u"B", u"j", u"8");
  ini.Set(u"B", u"k", u"2");
  ini.Set(u"C", u"j", u"9");
  ini.Set(u"C", u"k", u"3");
  EXPECT_EQ(ini.Serialize(), "[A]\nk=7\n[B]\nk=2\nj=8\n[C]\nk=3\nj=9\n");
  EXPECT_EQ(ini.Get(u"a", u"K"), u"7");
}

TEST_F(IniFileTest, MissingOrUnreadableFilesGiveTheDefault) {
  EXPECT_EQ(ReadProfileString(File("missing.ini"), u"A", u"k", u"dflt"), u"dflt");
  fs::create_directory(File("folder.ini"));
  EXPECT_EQ(ReadProfileString(File("folder.ini"), u"A", u"k", u"dflt"), u"dflt");
  EXPECT_EQ(ReadProfileString(File("no/such/folder.ini"), u"A", u"k", u""), u"");
  // A read must leave no trace: neither the file it looked for nor a lock file, which a reader
  // does not take.
  EXPECT_FALSE(fs::exists(File("missing.ini")));
  EXPECT_FALSE(fs::exists(File("missing.ini.lock")));
}

TEST_F(IniFileTest, WriteCases) {
  struct Row {
    const char* label;
    std::optional<std::string> before;  // nullopt: no file
    std::u16string section, key, value;
    std::string after;
  };
  // The expected text is the whole file, so a byte moved or lost anywhere fails the row. In the
  // first replacement "; old" disappears because the format has no comments after a value: the old
  // value was "100 ; old". A new key goes right behind the last key line, before the blank line
  // and the comment that lead to [B]. A last line without a line end gets one when something
  // follows it, but stays without when it is only replaced.
  const Row rows[] = {
      {"new file", std::nullopt, u"Win", u"Width", u"120", "[Win]\nWidth=120\n"},
      {"replace in place as name=value, the file's spelling kept",
       "[Win]\n  Width = 100 ; old\nH=1\n", u"win", u"WIDTH", u"120", "[Win]\nWidth=120\nH=1\n"},
      {"new key after the section's last key", "[A]\nx=1\n\n; about B\n[B]\ny=2\n", u"A", u"z",
       u"3", "[A]\nx=1\nz=3\n\n; about B\n[B]\ny=2\n"},
      {"new key in a section without keys", "[A]\n; c\n[B]\n", u"A", u"k", u"v",
       "[A]\nk=v\n; c\n[B]\n"},
      {"new section at the end", "; top\n[A]\nx=1\n", u"B", u"y", u"2",
       "; top\n[A]\nx=1\n[B]\ny=2\n"},
      {"no trailing newline, new key", "[A]\nx=1", u"A", u"y", u"2", "[A]\nx=1\ny=2\n"},
      {"no trailing newline, new section", "[A]\nx=1", u"B", u"y", u"2", "[A]\nx=1\n[B]\ny=2\n"},
      {"no trailing newline, replace", "[A]\nx=1", u"A", u"x", u"2", "[A]\nx=2"},
      {"CRLF kept", "[A]\r\nx=1\r\n\r\n[B]\r\n", u"B", u"n", u"1",
       "[A]\r\nx=1\r\n\r\n[B]\r\nn=1\r\n"},
      {"CRLF replace", "[A]\r\nx=1\r\n", u"A", u"x", u"2", "[A]\r\nx=2\r\n"},
      {"CR-only file stays CR-only", "[A]\rx=1\r", u"A", u"y", u"2", "[A]\rx=1\ry=2\r"},
      {"BOM kept", "\xEF\xBB\xBF[A]\nx=1\n", u"A", u"x", u"2", "\xEF\xBB\xBF[A]\nx=2\n"},
      {"same value leaves the line", "[A]\nx = \"1\"\n", u"A", u"x", u"1", "[A]\nx = \"1\"\n"},
      {"first duplicate replaced", "[A]\nk=1\nk=2\n", u"A", u"k", u"3", "[A]\nk=3\nk=2\n"},
      {"key in a repeated section", "[A]\nx=1\n[B]\n[a]\ny=2\n", u"A", u"y", u"3",
       "[A]\nx=1\n[B]\n[a]\ny=3\n"},
      {"new key in the first occurrence", "[A]\nx=1\n[B]\n[a]\ny=2\n", u"A", u"z", u"4",
       "[A]\nx=1\nz=4\n[B]\n[a]\ny=2\n"},
      {"lines before the first section kept", "k=orphan\n", u"A", u"k", u"1",
       "k=orphan\n[A]\nk=1\n"},
      {"unclosed header opens its section", "[abc\nk=1\n", u"abc", u"k", u"2", "[abc\nk=2\n"},
      {"names trimmed", std::nullopt, u" A ", u" k ", u"v", "[A]\nk=v\n"},
      {"garbage lines kept", "\x01\xFF\xFE junk\n[A]\nx=1\n"s + "a\0b\n"s, u"A", u"x", u"2",
       "\x01\xFF\xFE junk\n[A]\nx=2\n"s + "a\0b\n"s},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const fs::path file = File();
    // Removes what the row before left, so that rows without a starting text really begin without
    // a file; removing a missing file is no error.
    fs::remove(file);
    if (row.before) WriteFile(file, *row.before);
    WriteProfileString(file, row.section, row.key, row.value);
    EXPECT_EQ(ReadFile(file), row.after);
    EXPECT_EQ(ReadProfileString(file, row.section, row.key, u"<default>"), row.value);
  }
}

// A save of many values writes what a Set of each, in order, writes: the one-pass rewrite of a
// file whose keys are the entries in order, and the general path for every other shape.
TEST_F(IniFileTest, ASaveOfManyValuesWritesWhatSetWrites) {
  struct Row {
    const char* label;
    std::optional<std::string> before;  // nullopt: no file
    // The entries hold views, not strings. They point into literals and into the local string
    // below, which therefore has to be declared before the table and live as long.
    std::vector<IniEntry> entries;
  };
  const std::u16string lone(1, u'\xD800');
  // Shapes that tempt a line-by-line pairing of entries and file into a wrong result. With the
  // lines x=1, x=2 and the entries x=3, x=4, pairing would write x=3, x=4; two sets both go to the
  // first x and leave x=4, x=2. With the lines x, y and the entries x=3, X=4, pairing would put
  // the 4 on y.
  const Row rows[] = {
      {"every key in order, some changed",
       "[A]\nx=1\ny=2\n[B]\nz=3\n",
       {{u"A", u"x", u"1"}, {u"A", u"y", u"9"}, {u"B", u"z", u"8"}}},
      {"nothing changed", "[A]\nx = \"1\" \ny=\n", {{u"a", u"X", u"1"}, {u"A", u"y", u""}}},
      {"comments, blanks, orphans, other spellings and padded names",
       "k=orphan\n; c\n[ a ] tail\n\n  X  =  1 ; old\nNoEquals\n;y=0\n[b]\r\nz=3",
       {{u" A ", u"x", u"2"}, {u"B", u" Z ", u"3 "}}},
      {"CRLF, CR and a BOM",
       "\xEF\xBB\xBF[A]\r\nx=1\r\ny=2\rz=3",
       {{u"A", u"x", u"a\r\nb"}, {u"A", u"y", u"@\"q"}, {u"A", u"z", u"\"s\""}}},
      {"a repeated section",
       "[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n",
       {{u"A", u"x", u"4"}, {u"B", u"y", u"5"}, {u"A", u"z", u"6"}}},
      {"escaped and quoted old values read the same",
       "[A]\nx=@\"a\\nb\"\ny=\" p \"\n",
       {{u"A", u"x", u"a\nb"}, {u"A", u"y", u" p "}}},
      {"not ASCII", "[\xC3\x84]\n\xC3\xA4=1\n", {{u"\u00E4", u"\u00C4", u"\u00DF"}}},
      {"one key name in every section",
       "[A]\nk=1\n[B]\nk=2\n[C]\nk=3\n",
       {{u"A", u"k", u"4"}, {u"B", u"k", u"2"}, {u"C", u"k", u"5"}}},
      {"a key twice in the entries", "[A]\nx=1\ny=2\n", {{u"A", u"x", u"3"}, {u"a", u"X", u"4"}}},
      {"a key twice in the file", "[A]\nx=1\nx=2\n", {{u"A", u"x", u"3"}, {u"A", u"x", u"4"}}},
      {"a key twice in the file, spelled otherwise",
       "[A]\nLongKeyName1=1\nlongKEYname1=2\nx=0\nX=0\n",
       {{u"A", u"LongKeyName1", u"3"},
        {u"A", u"LONGKEYNAME1", u"4"},
        {u"A", u"x", u"5"},
        {u"A", u"x", u"6"}}},
      {"a key not ASCII twice in the file, spelled otherwise",
       "[A]\n\xC3\xA4=1\n\xC3\x84=2\n",
       {{u"A", u"\u00E4", u"3"}, {u"A", u"\u00C4", u"4"}}},
      {"out of file order", "[A]\nx=1\ny=2\n", {{u"A", u"y", u"3"}, {u"A", u"x", u"4"}}},
      {"a key the entries lack", "[A]\nx=1\ny=2\nz=3\n", {{u"A", u"x", u"3"}, {u"A", u"z", u"4"}}},
      {"new keys and sections",
       "[A]\nx=1\n",
       {{u"A", u"x", u"2"}, {u"A", u"y", u"3"}, {u"B", u"z", u"4"}}},
      {"a new file", std::nullopt, {{u"A", u"x", u"1"}, {u"B", u"y", u"2"}}},
      {"names and values the file cannot hold are passed over",
       "[A]\nx=1\ny=2\n[B]\nz=3\n",
       {{u"A", u"x", u"5"},
        {u"A", u"y", lone},
        {u"B]", u"z", u"6"},
        {u"B", u"z=", u"7"},
        {u"B", u"z", u"8"}}},
      {"a tab in a name", "[A\tB]\nx\ty=1\n", {{u"A\tB", u"x\ty", u"2"}}},
      {"no entries", "[A]\nx=1\n", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const fs::path by_set = File("by-set.ini"), at_once = File("at-once.ini");
    fs::remove(by_set);
    fs::remove(at_once);
    if (row.before) {
      WriteFile(by_set, *row.before);
      WriteFile(at_once, *row.before);
    }
    UpdateIni(by_set, [&](IniDocument& ini) {
      for (const IniEntry& e : row.entries) {
        // A refused entry is skipped alone: Set throws before it changes anything, so the entries
        // around it still count. UpdateIniValues has to skip the same ones by itself.
        try {
          ini.Set(e.section, e.key, e.value);
        } catch (const Error& error) {
          EXPECT_EQ(error.number(), kErrInvalidCall);
        }
      }
    });
    struct stat before {};
    // Notes the inode before the save, for the check at the end of the loop; a row without a
    // starting file has none to compare.
    const bool existed = stat(at_once.c_str(), &before) == 0;
    UpdateIniValues(at_once, row.entries);
    ASSERT_EQ(fs::exists(at_once), fs::exists(by_set));
    if (!fs::exists(at_once)) continue;
    EXPECT_EQ(ReadFile(at_once), ReadFile(by_set));
    struct stat after {};
    stat(at_once.c_str(), &after);
    // Written only when the content changes.
    if (existed) {
      // Both sides are truth values and have to match: same inode and same bytes, or new inode and
      // new bytes. A save that rewrites equal content fails as false against true, and one that
      // writes into the old file in place as true against false.
      EXPECT_EQ(after.st_ino == before.st_ino, ReadFile(at_once) == *row.before);
    }
  }
}

TEST_F(IniFileTest, ValuesComeBackExactlyAndPlainOnesAreWrittenRaw) {
  struct Row {
    const char* label;
    std::u16string value;
    std::string line;
  };
  // Each value is paired with the exact line it must become. A lone quote stays plain, because the
  // read only removes a pair. Two quotes are themselves such a pair and get another around them,
  // giving four. The value @" would read as the start of an escape, so it is written escaped as
  // @"@\"". The NUL row passes its length, 7, since the text would otherwise end at the NUL.
  const Row rows[] = {
      {"plain", u"plain", "k=plain"},
      {"empty", u"", "k="},
      {"backslash needs no escape", u"C:\\dir\\n", "k=C:\\dir\\n"},
      {"inner quotes", u"say \"hi\"", "k=say \"hi\""},
      {"equals and semicolon", u"a=b;c", "k=a=b;c"},
      {"a lone quote", u"\"", "k=\""},
      {"at sign alone", u"@x", "k=@x"},
      {"UTF-8", u"\u00FCn\u00EF \u8B66", "k=\xC3\xBCn\xC3\xAF \xE8\xAD\xA6"},
      {"leading blank", u" lead", "k=\" lead\""},
      {"trailing tab", u"trail\t", "k=\"trail\t\""},
      {"surrounding quotes", u"\"q\"", "k=\"\"q\"\""},
      {"two quotes", u"\"\"", "k=\"\"\"\""},
      {"escape marker", u"@\"x", "k=@\"@\\\"x\""},
      {"escape marker alone", u"@\"", "k=@\"@\\\"\""},
      {"LF", u"a\nb", "k=@\"a\\nb\""},
      {"CRLF, backslash, quote", u"a\r\n\r\nb\\n\"", "k=@\"a\\r\\n\\r\\nb\\\\n\\\"\""},
      {"NUL", std::u16string(u"nul\0mid", 7), "k=@\"nul\\0mid\""},
      {"line break with blanks", u"  \n  ", "k=@\"  \\n  \""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const fs::path file = File();
    fs::remove(file);
    WriteProfileString(file, u"S", u"k", row.value);
    // Compares the stored form as well as the value read back; a writer that escaped everything
    // would pass the round trip but not this.
    EXPECT_EQ(ReadFile(file), "[S]\n" + row.line + "\n");
    EXPECT_EQ(ReadProfileString(file, u"S", u"k", u"<default>"), row.value);
  }
}

TEST_F(IniFileTest, MemoTextAndLongValuesRoundTrip) {
  std::u16string memo;
  // A quote, a backslash, CR and LF follow each other closely in every line, so an escape undone
  // in the wrong order or taken twice changes the text.
  for (int i = 0; i < 2000; ++i) memo += u"line " + FromUtf8(std::to_string(i)) + u" \"q\" \\\r\n";
  const std::u16string long_value(100000, u'x');
  const std::u16string just_over(1500, u'y');
  UpdateIni(File(), [&](IniDocument& ini) {
    ini.Set(u"Memo", u"Text", memo);
    ini.Set(u"Memo", u"Long", long_value);
    ini.Set(u"Memo", u"Over", just_over);
  });
  const IniDocument ini = LoadIni(File());
  EXPECT_EQ(ini.Get(u"Memo", u"Text"), memo);
  EXPECT_EQ(ini.Get(u"Memo", u"Long"), long_value);
  EXPECT_EQ(ini.Get(u"Memo", u"Over"), just_over);
  const std::string bytes = ReadFile(File());
  // The four are the line ends of the header and of the three values. The 2000 line breaks of the
  // memo must be stored as \r\n escapes and add none.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4);  // one line a value
}

TEST_F(IniFileTest, NamesTheFormatCannotHoldAreRefused) {
  // The name " ;k" shows that the check looks at the trimmed name: its first character is a blank,
  // but the line would begin with ";" and read as a comment. The last row gives its length so that
  // the NUL is part of the name.
  const std::pair<std::u16string, std::u16string> rows[] = {
      {u"a]b", u"k"},
      {u"a\nb", u"k"},
      {u"A", u"k=v"},
      {u"A", u"[k"},
      {u"A", u" ;k"},
      {u"A", u"k\r"},
      {std::u16string(u"a\0", 2), u"k"},
  };
  WriteFile(File(), "[A]\nx=1\n");
  for (const auto& [section, key] : rows) {
    SCOPED_TRACE(ToUtf8(section) + "/" + ToUtf8(key));
    try {
      WriteProfileString(File(), section, key, u"v");
      ADD_FAILURE() << "no error raised";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrInvalidCall);
    }
  }
  // The error leaves the change function before anything is written, so not even an empty section
  // may have reached the file.
  EXPECT_EQ(ReadFile(File()), "[A]\nx=1\n");
}

TEST_F(IniFileTest, LoneSurrogatesAreRefusedAndLongNamesAreCutInMessages) {
  const std::u16string lone(1, char16_t{0xD800});
  // The surrogate stands in the section name, at the end of the value, and before an ordinary
  // character, where a decoder could take the "v" for its second half.
  const std::pair<std::u16string, std::u16string> rows[] = {
      {u"S" + lone, u"v"}, {u"S", u"v" + lone}, {u"S", lone + u"v"}};
  WriteFile(File(), "[A]\nx=1\n");
  for (const auto& [section, value] : rows) {
    try {
      WriteProfileString(File(), section, u"k", value);
      ADD_FAILURE() << "no error raised";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrInvalidCall);
    }
  }
  EXPECT_EQ(ReadFile(File()), "[A]\nx=1\n");
  WriteProfileString(File(), u"A", u"x", u"\U0001F600");  // a pair is whole text
  EXPECT_EQ(ReadProfileString(File(), u"A", u"x", u""), u"\U0001F600");

  try {
    // The name is refused for its "=". The message quotes the first 200 characters followed by
    // dots, so a huge name cannot make a huge message.
    WriteProfileString(File(), u"A", std::u16string(5000, u'='), u"v");
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_LT(e.description().size(), 300u);
    EXPECT_THAT(ToUtf8(e.description()), HasSubstr(std::string(200, '=') + "...\""));
  }
}

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizers' own memory would be counted
// The peak memory one read adds, in a child of its own: the growth of its high-water mark.
long ReadPeakKilobytes(const fs::path& file) {
  // The child hands its figure back through this pipe. It needs a process of its own because the
  // high-water mark never falls: a peak reached earlier in the test program could hide what this
  // read takes.
  int report[2];
  if (pipe(report) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    // The value "v" has one character. If it was not found, the file was not really read, and -1
    // is reported instead of a flattering small figure.
    const bool found = ReadProfileString(file, u"A", u"k", u"").size() == 1;
    getrusage(RUSAGE_SELF, &after);
    const long grown = found ? after.ru_maxrss - before.ru_maxrss : -1;
    // _exit ends the child without running the test program's exit handlers or flushing its copied
    // output buffers a second time.
    _exit(write(report[1], &grown, sizeof grown) == sizeof grown ? 0 : 1);
  }
  long grown = -1;
  if (read(report[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  waitpid(pid, nullptr, 0);
  close(report[0]);
  close(report[1]);
  return grown;
}

TEST_F(IniFileTest, OneReadTakesAtMostThreeTimesTheFileSize) {
  // Stays just below the limit of 64 MiB; a file over it reads as empty and would measure nothing.
  constexpr size_t kSize = size_t{63} << 20;
  // Nearly every byte is a line of its own, the worst case for an index. At 12 bytes for each line
  // it would take about 756 MiB, while the limit checked below is 3 * 63 = 189 MiB.
  std::string empty_lines(kSize, '\n');
  const std::string key = "[A]\nk=v\n";
  // Overwrites the last 8 bytes instead of appending, so the size stays as computed.
  empty_lines.replace(kSize - key.size(), key.size(), key);  // found after all the lines
  WriteFile(File(), empty_lines);
  const long peak_kb = ReadPeakKilobytes(File());
  // Stops at -1, which would turn into a huge number in the unsigned comparison below, and at 0,
  // which would mean that nothing was measured.
  ASSERT_GT(peak_kb, 0);
  EXPECT_LE(static_cast<size_t>(peak_kb) * 1024, 3 * kSize) << peak_kb << " KB";
}
#endif

TEST_F(IniFileTest, MalformedFiles) {
  // The seed is fixed and the standard defines the sequence of mt19937, so the garbage has the
  // same bytes in each run.
  std::mt19937 random(12345);
  std::string garbage;
  for (int i = 0; i < 65536; ++i) garbage += static_cast<char>(random() % 256);
  const size_t garbage_end = garbage.find_first_of("\r\n");
  // A write uses the first line end of the file, and in the garbage that can be any of the three
  // kinds. CR followed by LF counts as one line end of two bytes, anything else as one byte.
  const std::string garbage_line_end =
      garbage.substr(garbage_end, garbage.compare(garbage_end, 2, "\r\n") == 0 ? 2 : 1);
  const std::string big(1 << 20, 'y');
  struct Row {
    const char* label;
    std::string bytes;
    std::u16string section, key;
    std::optional<std::u16string> expected;
    std::string line_end;  // of lines a write adds: the file's first
  };
  // The last field is the line end that added lines must take: the first in the file, or LF where
  // there is none. In the mixed row that is CRLF, and the LF followed by CR there ends two lines,
  // the second one empty, before i=3.
  const Row rows[] = {
      {"binary garbage", garbage, u"Zz-not-there", u"k", std::nullopt, garbage_line_end},
      {"a 1 MB line", "[A]\nx=" + big + "\nz=1", u"A", u"x", FromUtf8(big), "\n"},
      {"after a 1 MB line", "[A]\nx=" + big + "\nz=1", u"A", u"z", u"1", "\n"},
      {"no trailing newline", "[A]\nk=v", u"A", u"k", u"v", "\n"},
      {"no line end at all", "[A] k=v", u"A", u"k", std::nullopt, "\n"},
      {"unclosed header", "[abc\nk=1", u"abc", u"k", u"1", "\n"},
      {"CR-only line ends", "[A]\rk=1\rj=2", u"A", u"j", u"2", "\r"},
      {"mixed line ends", "[A]\r\nk=1\rj=2\n\ri=3", u"A", u"i", u"3", "\r\n"},
      {"invalid UTF-8", "[A]\nk=\xFF\xFE\n", u"A", u"k", u"\uFFFD\uFFFD", "\n"},
      {"NUL bytes", "[A]\nk=a\0b\n"s, u"A", u"k", std::u16string(u"a\0b", 3), "\n"},
      {"only a BOM", "\xEF\xBB\xBF", u"A", u"k", std::nullopt, "\n"},
      {"empty", "", u"A", u"k", std::nullopt, "\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const IniDocument ini = IniDocument::Parse(row.bytes);
    EXPECT_EQ(ini.Serialize(), row.bytes);  // untouched lines stay byte for byte
    EXPECT_EQ(ini.Get(row.section, row.key), row.expected);

    // A write keeps every byte that was there and adds its section at the end.
    WriteFile(File(), row.bytes);
    // No row holds this section, so the write has to append it and has no reason to touch a byte
    // before it.
    WriteProfileString(File(), u"Zz-new", u"k", u"v");
    const std::string after = ReadFile(File());
    EXPECT_TRUE(after.starts_with(row.bytes));
    EXPECT_TRUE(after.ends_with("[Zz-new]" + row.line_end + "k=v" + row.line_end));
    // The 11 are the characters of [Zz-new] and k=v, each followed by a line end. The other 2
    // leave room to end an unfinished last line, at most CRLF. For "[A]\nk=v" the 7 bytes grow to
    // 21, within the limit of 22.
    EXPECT_LE(after.size(), row.bytes.size() + 2 + 2 * row.line_end.size() + 11);
    EXPECT_EQ(ReadProfileString(File(), u"zz-NEW", u"K", u""), u"v");
    EXPECT_EQ(LoadIni(File()).Get(row.section, row.key), row.expected);
  }
}

TEST_F(IniFileTest, ReplaceKeepsPermissionsAndFollowsSymbolicLinks) {
  WriteFile(File("real.ini"), "[A]\nx=1\n");
  // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so a
  // replacement that does not copy the mode shows.
  fs::permissions(File("real.ini"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The link's target is relative and counts from the folder of the link, not from the working
  // directory of the test.
  fs::create_symlink("real.ini", File("link.ini"));
  WriteProfileString(File("link.ini"), u"A", u"y", u"2");
  EXPECT_TRUE(fs::is_symlink(File("link.ini")));
  EXPECT_EQ(ReadFile(File("real.ini")), "[A]\nx=1\ny=2\n");
  EXPECT_EQ(fs::status(File("real.ini")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The temporary file lies beside the real file and is named after it, not after the link; the
  // rename must have used it up.
  EXPECT_FALSE(fs::exists(File(".real.ini.tmp")));
}

TEST_F(IniFileTest, NothingIsWrittenWithoutAChange) {
  WriteFile(File(), "[A]\nx = \"1\"\n");
  const auto inode = [&] {
    struct stat st {};
    stat(File().c_str(), &st);
    return st.st_ino;
  };
  const ino_t before = inode();
  // The stored line has blanks and quotes, but it reads as 1, the value being set. The comparison
  // is by value, so the line is not brought into its plain form.
  WriteProfileString(File(), u"a", u"X", u"1");
  EXPECT_EQ(inode(), before);

  UpdateIni(File("untouched.ini"), [](IniDocument&) {});
  EXPECT_FALSE(fs::exists(File("untouched.ini")));

  EXPECT_THROW(UpdateIni(File(),
                         [](IniDocument& ini) {
                           // Sets a value first, so that there is a pending change which the
                           // exception has to discard.
                           ini.Set(u"A", u"x", u"2");
                           throw std::runtime_error("changed my mind");
                         }),
               std::runtime_error);
  EXPECT_EQ(ReadFile(File()), "[A]\nx = \"1\"\n");
}

TEST_F(IniFileTest, ALeftoverTemporaryFileIsReplaced) {
  // The name of the temporary file is fixed, so what a dead writer left lies in the way of the
  // next save. That save must neither fail on it nor keep any of its bytes.
  WriteFile(File(".test.ini.tmp"), "half a file of a writer that died");
  WriteProfileString(File(), u"A", u"k", u"v");
  EXPECT_EQ(ReadFile(File()), "[A]\nk=v\n");
  EXPECT_FALSE(fs::exists(File(".test.ini.tmp")));
}

TEST_F(IniFileTest, WriteErrorsNameTheFile) {
  WriteFile(File("plain-file"), "x");
  // Uses a plain file as a folder. The lock is taken first, so the error names the lock file and
  // not the INI file.
  const fs::path under_file = File("plain-file") / "app.ini";
  try {
    WriteProfileString(under_file, u"A", u"k", u"v");
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFileAccess);
    EXPECT_THAT(ToUtf8(e.description()), HasSubstr("Path/File access error: "));
    EXPECT_THAT(ToUtf8(e.description()), HasSubstr(under_file.native() + ".lock: Not a directory"));
  }
  EXPECT_THROW(WriteProfileString(temp_.path() / "", u"A", u"k", u"v"), Error);
  // Here the lock can be had, and the error names the path itself. Reading a folder gives an empty
  // document, but an update must not take that for an empty file and go on to replace it.
  fs::create_directory(File("folder.ini"));
  try {
    WriteProfileString(File("folder.ini"), u"A", u"k", u"v");
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFileAccess);
    EXPECT_THAT(ToUtf8(e.description()),
                HasSubstr(File("folder.ini").native() + ": Is a directory"));
  }
}

TEST_F(IniFileTest, ProcessesSavingDifferentKeysKeepAllOfThem) {
  constexpr int kProcesses = 3;
  constexpr int kSaves = 200;
  const fs::path file = File();
  WriteFile(file, "; shared by several writers\r\n[Shared]\r\n");
  auto key = [](int process, int i) {
    return FromUtf8("p" + std::to_string(process) + "k" + std::to_string(i));
  };
  // The children wait at the gate until the last one has been started, so that their saves overlap
  // instead of running one after another.
  StartGate gate;
  ChildProcesses children;
  for (int p = 0; p < kProcesses; ++p) {
    children.Start([&, p] {
      gate.Wait();
      for (int i = 0; i < kSaves; ++i) {
        // Each save reads the file again under the lock and so includes the keys the other
        // processes have written since. A save from an older copy would drop them.
        UpdateIni(file, [&](IniDocument& ini) {
          ini.Set(u"Shared", key(p, i), FromUtf8(std::to_string(i)));
          // Rewrites one line of its own section again and again while the shared section before
          // it grows, so a save also has to find a line that has moved.
          ini.Set(u"Own" + FromUtf8(std::to_string(p)), u"last", FromUtf8(std::to_string(i)));
        });
      }
      return true;
    });
  }
  gate.Open();
  EXPECT_TRUE(children.WaitAll());

  const IniDocument ini = LoadIni(file);
  int missing = 0;
  for (int p = 0; p < kProcesses; ++p) {
    for (int i = 0; i < kSaves; ++i) {
      // A missing key is nullopt and never equals the text, so it counts as well as a wrong value.
      // Counting gives one number on failure instead of up to 600 messages.
      if (ini.Get(u"Shared", key(p, i)) != FromUtf8(std::to_string(i))) ++missing;
    }
    EXPECT_EQ(ini.Get(u"Own" + FromUtf8(std::to_string(p)), u"last"),
              FromUtf8(std::to_string(kSaves - 1)));
  }
  EXPECT_EQ(missing, 0);
  // The first key stands directly behind the header, and the CRLF of the header line is intact.
  EXPECT_TRUE(ReadFile(file).starts_with("; shared by several writers\r\n[Shared]\r\np"));
}

TEST_F(IniFileTest, AWriterKilledWhileSavingLeavesTheOldOrTheNewFileWhole) {
  constexpr int kKeys = 200;
  const std::u16string padding(500, u'.');  // about 100 KB a file
  const fs::path file = File();
  // Writes the same number into all 200 values, so that a file mixed from two saves shows as
  // values that differ.
  auto save = [&](int generation) {
    UpdateIni(file, [&](IniDocument& ini) {
      for (int k = 0; k < kKeys; ++k) {
        ini.Set(u"Big", FromUtf8("k" + std::to_string(k)),
                FromUtf8(std::to_string(generation)) + padding);
      }
    });
  };
  // The generation the whole file holds; -1 when it is not whole.
  auto generation_of_file = [&]() {
    const IniDocument ini = LoadIni(file);
    std::optional<std::u16string> first = ini.Get(u"Big", u"k0");
    if (!first || !first->ends_with(padding)) return -1;
    for (int k = 1; k < kKeys; ++k) {
      if (ini.Get(u"Big", FromUtf8("k" + std::to_string(k))) != first) return -1;
    }
    // The last key's value must end the file, line end included, so neither a cut at the very end
    // nor bytes left over from a longer file go unseen.
    if (!ReadFile(file).ends_with(ToUtf8(*first) + "\n")) return -1;
    // What stands before the padding is the number: "12" and 500 dots give 12.
    return std::stoi(ToUtf8(first->substr(0, first->size() - padding.size())));
  };
  const auto started = std::chrono::steady_clock::now();
  // Also puts generation 0 in place, so that the first round already has a whole file to fall back
  // on, and measures how long one save takes.
  save(0);
  // Kill moments spread over a few saves, whatever the speed of this build.
  const auto window = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - started) *
                          4 +
                      std::chrono::microseconds(1000);

  // The seed differs from run to run to reach other kill moments, and is printed with a failure.
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int generation = 0;
  int advanced = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        // Saves without end, starting after the generation the parent last saw; the fork gave the
        // child its own copy of that number.
        for (int g = generation + 1;; ++g) save(g);
      } catch (...) {
      }
      // Reached only when a save throws. The child must not return into the test runner, where it
      // would go on with the remaining tests as a second process.
      _exit(1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % window.count()));
    // SIGKILL cannot be caught, so no destructor or cleanup code of the writer runs, as in a real
    // crash.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that ended by itself had an error while saving, and its round would not have tested
    // a kill.
    EXPECT_TRUE(WIFSIGNALED(status));

    const int now = generation_of_file();
    // Also catches -1, because the generation is never below 0. A writer killed while saving 8 may
    // leave 7 or 8, but nothing older than what the round began with. The test stops here since
    // later rounds build on this number.
    ASSERT_GE(now, generation) << "the file is not whole, or went back";
    if (now > generation) ++advanced;
    generation = now;
  }
  // If all writers were killed before their first save was done, the file would stay whole without
  // proving anything.
  EXPECT_GT(advanced, 0) << "no writer ever finished a save";
  save(generation + 1);  // the lock of a killed writer is gone
  EXPECT_EQ(generation_of_file(), generation + 1);
}

}  // namespace
}  // namespace dremal::platform
