/*
 * Writes, reads, lists and removes registry values kept in a settings directory, and checks the
 * parsers for paths and values files beneath them. A path splits into a hive, key components and a
 * last part that names a value; a key becomes a directory, with its values in a file called
 * .values. The fixture tests share a fresh store and a dialog port, so dialogs_.shown tells which
 * failures raised an alert. Child processes work on the same store to show that concurrent changes
 * do not undo each other.
 */
#include "platform/native/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/codepage/unicode.h"
#include "platform/native/os_error.h"
#include "platform/native/registry_path.h"
#include "platform/native/values_file.h"
#include "registry_fixture.h"
#include "support/child_process.h"

namespace gm::native {
namespace {

namespace fs = std::filesystem;
using codepage::pl852;
using xbase::Value;

// The trailing backslash lets a value name be appended directly; kKey alone names the key, or its
// default value when read or written.
const std::string kKey = "HKCU\\Software\\Firm\\";

void expectSameValue(const Value& actual, const Value& expected) {
  // ASSERT returns from this function only, so a wrong type ends the comparison but not the
  // calling test.
  ASSERT_EQ(actual.typeLetter(), expected.typeLetter());
  if (expected.isText()) {
    EXPECT_EQ(actual.str(), expected.str());
  } else if (expected.isNumber()) {
    EXPECT_EQ(actual.num(), expected.num());
  } else if (expected.isLogical()) {
    EXPECT_EQ(actual.logical(), expected.logical());
  } else if (expected.isDate()) {
    EXPECT_EQ(actual.date(), expected.date());
  }
}

TEST_F(RegistryTest, ValuesRoundTripWithTheirKinds) {
  // The text row holds a tab, a backslash and a line break, which the values file itself uses for
  // structure, so they survive only if escaped. The amount is exact in binary (.125 is 1/8), so
  // comparing with == is fair.
  const std::pair<std::string, Value> rows[] = {
      {"Text", Value(pl852("Zażółć\tgęślą\\jaźń\r\n\x1b[0m ─│"))},
      {"", Value("the default value")},
      {"Empty", Value("")},
      {"Amount", Value(-1234.125)},
      {"Flag", Value(true)},
      {"Day", Value(xbase::Date::fromYmd(2024, 2, 29))},
  };
  for (const auto& [name, value] : rows) EXPECT_TRUE(registry::write(kKey + name, value)) << name;
  for (const auto& [name, value] : rows) expectSameValue(registry::read(kKey + name), value);
  // The default value, stored under the empty name, counts as one of the six.
  EXPECT_EQ(registry::countValues(kKey), 6);
  EXPECT_TRUE(dialogs_.shown.empty());

  EXPECT_TRUE(registry::read(kKey + "Missing").isNil());
  expectSameValue(registry::read(kKey + "Missing", Value(7)), Value(7));
  // An array is refused with an alert. The count of 1 also shows that the two reads of a missing
  // value raised none.
  EXPECT_FALSE(registry::write(kKey + "List", Value::makeArray({Value(1)})));
  EXPECT_EQ(dialogs_.shown.size(), 1u);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  const std::string users = pl852("HKCU\\Software\\Firm\\Użytkownicy\\");
  ASSERT_TRUE(registry::write(users + "Data", Value("one")));
  // In code page 852 the Polish letters lie outside ASCII, so matching names has to fold more than
  // A to Z. This write must land on the value made above instead of adding a second one.
  ASSERT_TRUE(registry::write(pl852("hkcu\\SOFTWARE\\firm\\UŻYTKOWNICY\\DATA"), Value("two")));
  expectSameValue(registry::read(pl852("HKCU\\software\\FIRM\\użytkownicy\\data")), Value("two"));
  EXPECT_EQ(registry::countKeys(kKey), 1);
  EXPECT_EQ(registry::countValues(users), 1);
  std::string name;
  ASSERT_EQ(registry::enumKey(kKey, 0, name), 0);
  EXPECT_EQ(name, pl852("Użytkownicy"));
  ASSERT_EQ(registry::enumValue(users, 0, name), 0);
  EXPECT_EQ(name, "Data");
}

TEST_F(RegistryTest, EnumerationIsSortedByNameIgnoringCase) {
  const std::string list = kKey + "List\\";
  // The backslash after each key makes this write its default value, which creates the key.
  for (const char* key : {"b", "Z", "\x8F", "c", "A"}) ASSERT_TRUE(registry::write(list + key + "\\", Value("x")));
  for (const char* value : {"v2", "v10", "V1"}) ASSERT_TRUE(registry::write(list + value, Value("x")));

  std::vector<std::string> keys, values;
  std::string name;
  for (int i = 0; registry::enumKey(list, i, name) == 0; ++i) keys.push_back(name);
  for (int i = 0; registry::enumValue(list, i, name) == 0; ++i) values.push_back(name);
  // \x8F is expected between c and Z, by its place in the alphabet; by byte value it would come
  // last.
  EXPECT_EQ(keys, (std::vector<std::string>{"A", "b", "c", "\x8F", "Z"}));
  // Names compare character by character and not as numbers: "v10" precedes "v2" because 1 sorts
  // before 2.
  EXPECT_EQ(values, (std::vector<std::string>{"V1", "v10", "v2"}));

  // The five keys have indexes 0 to 4, so 5 is the first past the end, and -1 gets the same
  // answer. A missing key gives a different code, and none of these calls may touch name.
  name = "unchanged";
  EXPECT_EQ(registry::enumKey(list, 5, name), registry::kNoMoreItems);
  EXPECT_EQ(registry::enumValue(list, -1, name), registry::kNoMoreItems);
  EXPECT_EQ(registry::enumKey(kKey + "Nothing", 0, name), kOsFileNotFound);
  EXPECT_EQ(name, "unchanged");
}

TEST_F(RegistryTest, CountsAndEmptinessOfKeys) {
  const std::string missing = kKey + "Missing\\";
  // A missing key counts as empty and its counts are 0, so keyExists is what tells it from a key
  // that holds nothing.
  EXPECT_FALSE(registry::keyExists(missing));
  EXPECT_TRUE(registry::keyEmpty(missing));
  EXPECT_EQ(registry::countKeys(missing), 0);
  EXPECT_EQ(registry::countValues(missing), 0);

  // One write creates the keys on the way to the value, here both A and A\B.
  ASSERT_TRUE(registry::write(kKey + "A\\B\\value", Value("x")));
  EXPECT_TRUE(registry::keyExists(kKey + "A"));
  EXPECT_TRUE(registry::keyExists(kKey + "a\\b\\"));
  // A has no values of its own, but a subkey is enough to make it not empty.
  EXPECT_FALSE(registry::keyEmpty(kKey + "A"));
  EXPECT_EQ(registry::countKeys(kKey + "A"), 1);
  EXPECT_EQ(registry::countValues(kKey + "A\\B"), 1);

  ASSERT_TRUE(registry::deleteValue(kKey + "A\\B\\VALUE"));
  // Deleting the last value leaves the key in place; removing the key is a separate call.
  EXPECT_TRUE(registry::keyExists(kKey + "A\\B"));
  EXPECT_TRUE(registry::keyEmpty(kKey + "A\\B"));

  // Values that cannot be read: the key opens, its count cannot be taken.
  fs::create_directory(dir_.file("registry/Software/Firm/A/B/.values"));
  // The directory standing where the .values file belongs makes the read fail, and -1 keeps that
  // apart from the 0 of an empty key.
  EXPECT_EQ(registry::countValues(kKey + "A\\B"), -1);
}

TEST_F(RegistryTest, ClearKeyRemovesTheWholeTree) {
  ASSERT_TRUE(registry::write(kKey + "Session\\USERS\\JAN\\1-10:00:00", Value("10:00:00")));
  ASSERT_TRUE(registry::write(kKey + "Session\\USERS\\DATA", Value("record")));
  ASSERT_TRUE(registry::write(kKey + "Other", Value("kept")));

  EXPECT_TRUE(registry::clearKey(kKey + "SESSION"));
  EXPECT_FALSE(registry::keyExists(kKey + "Session"));
  EXPECT_TRUE(registry::keyEmpty(kKey + "Session\\USERS"));
  expectSameValue(registry::read(kKey + "Other"), Value("kept"));
  EXPECT_TRUE(dialogs_.shown.empty());

  // Deleting what is not there fails, as does deleting a hive's root.
  EXPECT_FALSE(registry::clearKey(kKey + "Session"));
  EXPECT_FALSE(registry::deleteValue(kKey + "Nothing"));
  EXPECT_FALSE(registry::clearKey("HKCU\\"));
  // Each of the three refused removals raised one alert.
  EXPECT_EQ(dialogs_.shown.size(), 3u);
}

TEST_F(RegistryTest, FailedWriteShowsTheAlert) {
  std::ofstream(dir_.file("blocker")) << "a regular file";
  // The store would lie beneath a regular file, so its directory cannot be created whatever rights
  // the user has.
  SettingsDirScope unusable(dir_.file("blocker/registry"));
  EXPECT_FALSE(registry::write(kKey + "Value", Value("x")));
  EXPECT_FALSE(registry::deleteValue(kKey + "Value"));
  const std::string alert = pl852(
      "Wystąpił błąd podczas próby zapisu do rejestru.;Proszę sprawdzić i ewentualnie skorygować uprawnienia;"
      "użytkownika do klucza:;HKCU\\Software\\RUVIZIZ\\");
  EXPECT_EQ(dialogs_.shown, (std::vector<std::string>{alert, alert}));

  // Without a dialog port the failure is only reported.
  context_.setDialogPort(nullptr);
  EXPECT_FALSE(registry::write(kKey + "Value", Value("x")));
}

TEST_F(RegistryTest, KeysCannotEscapeTheStore) {
  // Each path breaks one rule: a ".." component, a slash in a key, a NUL in a key, an unknown
  // hive, an empty component. The length 10 is passed because the string would otherwise end at
  // the NUL.
  for (const std::string& path :
       std::vector<std::string>{"HKCU\\..\\..\\escaped\\v", "HKCU\\a/b\\v", std::string("HKCU\\a\0b\\v", 10),
                                "HKCR\\Software\\v", "HKCU\\Software\\\\v"}) {
    EXPECT_FALSE(registry::write(path, Value("x"))) << path;
    EXPECT_FALSE(registry::keyExists(path)) << path;
  }
  EXPECT_FALSE(fs::exists(dir_.file("escaped")));
  // The store's own directory must not appear either, so a bad path is refused before anything is
  // created.
  EXPECT_FALSE(fs::exists(dir_.file("registry")));
}

TEST_F(RegistryTest, MachineHiveLivesBesideTheUserHive) {
  ASSERT_TRUE(registry::write("HKLM\\SOFTWARE\\Firm\\PRINTERS\\", Value("list")));
  // The machine hive goes into "machine", next to the "registry" directory that the settings point
  // to.
  EXPECT_TRUE(fs::exists(dir_.file("machine/SOFTWARE/Firm/PRINTERS/.values")));
  EXPECT_TRUE(registry::read("HKCU\\SOFTWARE\\Firm\\PRINTERS\\").isNil());
  expectSameValue(registry::read("HKEY_LOCAL_MACHINE\\software\\firm\\printers\\"), Value("list"));
}

TEST_F(RegistryTest, WritersInTwoProcessesKeepEachOthersValues) {
  constexpr int kPerProcess = 25;
  // The prefix keeps the names apart, a0 to a24 and b0 to b24, so no write replaces another. They
  // share one key and so one file: a write that rewrote it from a stale copy would lose the other
  // process's values and leave fewer than 50.
  auto writer = [](char prefix) {
    return [prefix] {
      for (int i = 0; i < kPerProcess; ++i)
        if (!registry::write(kKey + "Shared\\" + prefix + std::to_string(i), Value(i))) return false;
      return true;
    };
  };
  testing::ChildProcess first(writer('a'));
  testing::ChildProcess second(writer('b'));
  EXPECT_TRUE(first.wait());
  EXPECT_TRUE(second.wait());
  EXPECT_EQ(registry::countValues(kKey + "Shared"), 2 * kPerProcess);
}

// Two sessions of one user coming and going: each writes its entry, takes
// it out again and removes the key when it is left empty. A removal never
// takes the other's entry with it, and a write never fails because the
// key went away under it.
TEST_F(RegistryTest, RemovingAnEmptyKeyNeverLosesAConcurrentWrite) {
  constexpr int kRounds = 150;
  const std::string key = kKey + "Users\\ADMIN\\";
  auto session = [&key](char name) {
    return [&key, name] {
      const std::string entry = key + name;
      for (int i = 0; i < kRounds; ++i) {
        if (!registry::write(entry, Value(i))) return false;
        // The other session may try to remove the key between the write and this read; a nil here
        // means that it took this entry along.
        if (registry::read(entry).isNil()) return false;
        // clearKeyIfEmpty has to return true even when the other session's entry keeps the key
        // alive, or the round would count as failed.
        if (!registry::deleteValue(entry) || !registry::clearKeyIfEmpty(key)) return false;
      }
      return true;
    };
  };
  testing::ChildProcess first(session('a'));
  testing::ChildProcess second(session('b'));
  EXPECT_TRUE(first.wait());
  EXPECT_TRUE(second.wait());
  // Whichever session finishes last finds the key empty and removes it.
  EXPECT_FALSE(registry::keyExists(key));
}

TEST_F(RegistryTest, AKeyIsRemovedOnlyWhenItHoldsNothing) {
  ASSERT_TRUE(registry::write(kKey + "Kept\\Inner\\value", Value("x")));
  // True means that nothing failed, not that the key went: Kept has no values, but its subkey
  // Inner holds it in place.
  EXPECT_TRUE(registry::clearKeyIfEmpty(kKey + "Kept"));
  EXPECT_TRUE(registry::keyExists(kKey + "Kept"));
  ASSERT_TRUE(registry::deleteValue(kKey + "Kept\\Inner\\value"));
  // Removal has to go from the inside out, since Kept becomes empty only once Inner is gone.
  EXPECT_TRUE(registry::clearKeyIfEmpty(kKey + "Kept\\Inner"));
  EXPECT_TRUE(registry::clearKeyIfEmpty(kKey + "Kept"));
  EXPECT_FALSE(registry::keyExists(kKey + "Kept"));
  EXPECT_TRUE(registry::clearKeyIfEmpty(kKey + "Kept")) << "a key that is not there is no failure";
}

TEST(RegistryPath, Parsing) {
  auto parsed = parseRegistryPath("hkey_local_machine\\Software\\Firm\\Name");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->hive, Hive::LocalMachine);
  EXPECT_EQ(parsed->keyComponents, (std::vector<std::string>{"Software", "Firm"}));
  EXPECT_EQ(parsed->last, "Name");
  // asKey reads the last part as one more key component: Software, Firm and Name make three.
  EXPECT_EQ(parsed->asKey()->components.size(), 3u);

  parsed = parseRegistryPath("HKCU\\Software\\");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->last, "");
  // After a trailing backslash the last part is empty and adds no component, so the path names the
  // key itself.
  EXPECT_EQ(parsed->asKey()->components, (std::vector<std::string>{"Software"}));
  ASSERT_TRUE(parseRegistryPath("HKCU"));
  EXPECT_TRUE(parseRegistryPath("HKCU")->asKey()->components.empty());

  // A value name may be anything a key name may not.
  parsed = parseRegistryPath("HKCU\\Software\\1-10:00/x");
  ASSERT_TRUE(parsed);
  // The slash is allowed in a value name, so the path parses, but as a key it has no valid form
  // and asKey returns nothing.
  EXPECT_FALSE(parsed->asKey());

  // ".values" is refused as a key because a directory of that name would take the place of the
  // file that holds a key's values.
  for (const char* bad : {"", "HKCR\\x", "HKCU\\\\x", "HKCU\\.\\x", "HKCU\\..\\x", "HKCU\\.values\\x", "HKCU\\a/b\\x"})
    EXPECT_FALSE(parseRegistryPath(bad)) << bad;
  // A key becomes a directory name, and common Linux file systems allow at most 255 bytes for one.
  EXPECT_FALSE(parseRegistryPath("HKCU\\" + std::string(256, 'k') + "\\x"));
}

TEST(ValuesFile, EveryByteSurvivesAndBrokenLinesAreSkipped) {
  std::string allBytes;
  // The counter is an int because a char could not reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  const std::vector<StoredValue> values = {
      {allBytes, StoredType::Text, allBytes},
      {"", StoredType::Number, "12.5"},
      {"flag", StoredType::Logical, "T"},
  };
  const std::string text = formatValues(values);
  // The first value has a line feed in both its name and its data, yet three values must give
  // three lines, so those two have to be escaped.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_EQ(parseValues(text), values);
  // The broken lines are an unknown type letter, an unknown escape, a line without data and a
  // cut-off last line. Each is dropped on its own, and the good lines between them still load.
  EXPECT_EQ(parseValues("X\tname\tdata\nC\tbad\\q\tx\nC\tno data\n" + text + "C\t"), values);
}

}  // namespace
}  // namespace gm::native
