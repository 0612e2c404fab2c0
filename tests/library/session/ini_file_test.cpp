/*
 * Runs the ini file classes on a real file in a temporary directory and compares both the values
 * read and the exact bytes left by a save. Written values collect in the object and reach the file
 * through updateFile(), which also takes in what the file holds at that moment. Section and key
 * names match regardless of case. Arrays that cannot be decoded are reported through the dialog
 * port, which the fixture replaces with a recorder.
 */
#include "library/session/ini_file.h"

#include <gtest/gtest.h>


#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "support/child_process.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"
#include "support/scripted_dialogs.h"

namespace gm::session {
namespace {

using Strings = std::vector<std::string>;

using RecordingDialogs = gm::testing::ScriptedDialogs;

// Members are built in the order declared: path_ needs dir_, and scope_ needs ctx_. The
// constructor body runs after them, so dialogs_ exists when its address is handed over.
class IniFileTest : public ::testing::Test {
 protected:
  IniFileTest() { ctx_.setDialogPort(&dialogs_); }
  void put(const std::string& text) { gm::testing::writeFile(path_, text); }
  std::string content() const { return gm::testing::readFile(path_); }

  gm::testing::TempDir dir_;
  std::string path_ = dir_.file("TEST.INI");
  xbase::Context ctx_;
  xbase::ContextScope scope_{ctx_};
  RecordingDialogs dialogs_;
};

TEST_F(IniFileTest, ReadsEveryLineEndWholeLinesCommentsAndGlobalKeys) {
  const std::string longValue(600, 'x');
  // The text mixes LF, CRLF and a lone CR, indents a header and a key, leaves "[Second" without
  // its bracket and opens Main a second time as "[main]".
  put("top = 1\n; note\r\n[Main]\r\nName  =\t Jan \rFlag\n\n   [Second\r\n\tKEY=" + longValue + "\n[main]\nLater=2\n");
  IniFile ini(path_);
  EXPECT_EQ(ini.readString("", "TOP", "-"), "1");
  EXPECT_EQ(ini.readString("MAIN", "name", "-"), "Jan ");
  // A line without "=" is a key with an empty value, so the default is not used; the absent key
  // below does get it.
  EXPECT_EQ(ini.readString("Main", "Flag", "-"), "");
  EXPECT_EQ(ini.readString("SECOND", "key", "-"), longValue);
  EXPECT_EQ(ini.readString("Main", "Missing", "-"), "-");
  EXPECT_EQ(ini.readSections(), (Strings{"Main", "Second"}));
  EXPECT_EQ(ini.readSection("MAIN"), (Strings{"Name", "Flag", "Later"}));

  ASSERT_TRUE(ini.updateFile());
  // Saving normalises the layout: CRLF ends, no blanks around "=", and a blank line after each
  // named section. Later moves up into the first Main section, while the blank after "Jan" stays.
  EXPECT_EQ(content(), "top=1\r\n; note\r\n[Main]\r\nName=Jan \r\nFlag=\r\nLater=2\r\n\r\n[Second]\r\nKEY=" + longValue +
                           "\r\n\r\n");
}

TEST_F(IniFileTest, PlacesNewKeysAndSectionsAndLeavesNoOldTail) {
  put("g=1\r\n[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
  IniFile ini(path_);
  ini.writeString("", "h", "0");
  ini.writeString("a", "w", "9");
  ini.writeString("C", "v", "8");
  ini.writeString("A", "X", "changed");
  ini.deleteKey("a", "y");
  ini.eraseSection("b");
  ASSERT_TRUE(ini.updateFile());
  // A new global key goes in front of the old ones, a new key goes to the end of its section and a
  // new section to the end of the file. Writing "X" changes the value of x but keeps the spelling
  // and place it had.
  EXPECT_EQ(content(), "h=0\r\ng=1\r\n[A]\r\nx=changed\r\nw=9\r\n\r\n[C]\r\nv=8\r\n\r\n");
}

TEST_F(IniFileTest, TypedValuesRoundTrip) {
  {
    ExtIniFile ini(path_);
    ini.writeNumber("T", "N", xbase::Number{-12.5, 10, 2});
    ini.writeDate("T", "D", xbase::Date::fromYmd(2024, 2, 29));
    ini.writeBool("T", "L", true);
    ini.writeArray("T", "A", xbase::Value::makeArray({xbase::Value("ab"), xbase::Value(7)}));
    ASSERT_TRUE(ini.updateFile());
  }
  // The two decimals of the number give "-12.50", the date is written as year, month and day
  // without separators, and the array text starts with its element count, 2.
  EXPECT_NE(content().find("N=-12.50\r\nD=20240229\r\nL=.t.\r\nA=A2 "), std::string::npos);
  // A second object on the same path shows that the values come from the file and not from the
  // writer's memory.
  ExtIniFile ini(path_);
  EXPECT_DOUBLE_EQ(ini.readNumber("T", "N", {}).value, -12.5);
  EXPECT_DOUBLE_EQ(ini.readNumber("T", "missing", xbase::Number{3, 0, 0}).value, 3);
  EXPECT_EQ(ini.readDate("t", "d", {}), xbase::Date::fromYmd(2024, 2, 29));
  EXPECT_TRUE(ini.readBool("T", "L", false));
  // The default counts only for a missing key: "-12.50" is present but not true, so the result is
  // false although the default is true.
  EXPECT_FALSE(ini.readBool("T", "N", true));
  EXPECT_TRUE(ini.readBool("T", "missing", true));
  const xbase::Value array = ini.readArray("T", "A", {});
  ASSERT_TRUE(array.isArray());
  ASSERT_EQ(array.array().size(), 2u);
  EXPECT_EQ(array.array()[0].str(), "ab");
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(IniFileTest, DamagedArrayGivesTheDefaultAndAMessage) {
  // A announces three elements but has text for only one; B does not start with an array mark.
  put("[T]\r\nA=A3 C1 x\r\nB=N5 1\r\n");
  ExtIniFile ini(path_);
  const xbase::Value fallback = xbase::Value::makeArray({xbase::Value("d")});
  for (const char* key : {"A", "B"}) {
    EXPECT_TRUE(ini.readArray("T", key, fallback).sameAs(fallback)) << key;
  }
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_NE(dialogs_.shown[0].find("TEST.INI"), std::string::npos);
}

TEST_F(IniFileTest, MissingFileIsCreatedEmpty) {
  IniFile ini(path_);
  EXPECT_EQ(ini.error(), 0);
  EXPECT_TRUE(ini.readSections().empty());
  EXPECT_EQ(content(), "");
}

TEST_F(IniFileTest, UpdateKeepsWhatAnotherWriterStoredMeanwhile) {
  IniFile first(path_);
  IniFile second(path_);
  first.writeString("S", "A", "1");
  second.writeString("S", "B", "2");
  second.writeString("S", "A", "later");
  ASSERT_TRUE(first.updateFile());
  ASSERT_TRUE(second.updateFile());
  // The second object wrote B before A, yet A stands first because the first object's save had
  // already put it in the file. For the key both wrote, the later save wins.
  EXPECT_EQ(content(), "[S]\r\nA=later\r\nB=2\r\n\r\n");
  EXPECT_EQ(second.readSection("S"), (Strings{"A", "B"}));
}

TEST_F(IniFileTest, ConcurrentWritersInTwoProcessesLoseNoEntry) {
  constexpr int kKeys = 40;
  auto writeKeys = [this](const std::string& prefix) {
    for (int i = 0; i < kKeys; ++i) {
      // Each key gets its own open and save, so the two processes can interleave up to 40 times
      // each rather than meet once.
      IniFile ini(path_);
      ini.writeString("SHARED", prefix + std::to_string(i), std::to_string(i));
      if (!ini.updateFile()) return false;
    }
    return true;
  };
  gm::testing::Signal start;
  // The child waits for the signal, so it does not start writing before the parent is ready to
  // write too.
  gm::testing::ChildProcess child([&] { return start.wait() && writeKeys("CHILD"); });
  start.post();
  EXPECT_TRUE(writeKeys("PARENT"));
  ASSERT_TRUE(child.wait());
  IniFile ini(path_);
  // 2 * 40 = 80 keys must be there; a save that overwrote the other process's entry would leave
  // fewer.
  EXPECT_EQ(ini.readSection("SHARED").size(), 2u * kKeys);
  EXPECT_EQ(ini.readString("SHARED", "CHILD39", "-"), "39");
}

TEST_F(IniFileTest, ObjectsAreMadeByName) {
  xbase::FunctionTable table;
  registerIniFileFunctions(table);
  const xbase::Value made = table.call("TEXTINIFILE", {xbase::Value(path_)});
  ASSERT_TRUE(made.isObject());
  EXPECT_EQ(made.object()->className(), "TEXTINIFILE");
  EXPECT_EQ(table.call("TINIFILE", {xbase::Value(path_)}).object()->className(), "TINIFILE");
}

}  // namespace
}  // namespace gm::session
