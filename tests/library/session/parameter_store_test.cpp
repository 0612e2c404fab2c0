/*
 * Drives the parameter store through its INI files, where WPARDEF.INI says which names exist and
 * at what level, and WPARVAL.INI holds values in system, user and data set sections. A typical
 * test puts file text first, loads it with initDefinitions, lays a user's or data set's values
 * over the system ones with readValues, then checks both the value in memory and the bytes on
 * disk. The store belongs to the current context, so a second context over the same directory acts
 * as a new session. Refusals and damaged files are checked through the recorded messages.
 */
#include "library/session/parameter_store.h"

#include <gtest/gtest.h>

#include "library/session/ini_file.h"
#include "parameter_store_fixture.h"
#include "platform/codepage/unicode.h"
#include "platform/native/registry.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/serialise.h"
#include "support/child_process.h"

namespace gm::session {
namespace {

// Builds the array form that parameters such as MAIL, CARD and PRINTERS take.
xbase::Value texts(std::initializer_list<const char*> items) {
  xbase::ValueList list;
  for (const char* item : items) list.emplace_back(item);
  return xbase::Value::makeArray(std::move(list));
}

// Gives the stored text of such an array: the item count, then each text with its length, so {"x"}
// becomes "A1 C1 x".
std::string typed(std::initializer_list<const char*> items) { return xbase::a2s(texts(items)); }

std::string firstText(const xbase::Value& array) {
  return array.isArray() && !array.array().empty() ? array.array()[0].str() : "<none>";
}

TEST_F(ParameterStoreTest, DefinitionsFileIsWrittenFromTheBuiltInTableAndRecreated) {
  store().initDefinitions();
  EXPECT_TRUE(contains("WPARDEF.INI", "[LOGLOCKS]\r\nPOZIOM=S\r\nUPRAWNIENIA=0\r\nTYP_DANYCH=C\r\nWARTOSC=\r\n"));
  // One section per built-in parameter, so none is left out.
  EXPECT_EQ(IniFile(file("WPARDEF.INI")).readSections().size(), builtInParameters().size());
  // The lookup ignores case, and an unknown name gives an empty level instead of an error.
  EXPECT_EQ(store().level("prnrap"), "UH");
  EXPECT_EQ(store().level("NOPE"), "");

  std::filesystem::remove(file("WPARDEF.INI"));
  store().initDefinitions();
  EXPECT_TRUE(contains("WPARDEF.INI", "[PRNRAP]\r\nPOZIOM=UH\r\n"));
  // Creating a missing definitions file is normal and shows no message.
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ParameterStoreTest, OwnDefinitionsAreKeptAndMissingBuiltInsAdded) {
  put("WPARDEF.INI", "[KURS]\r\nPOZIOM=SH\r\nTYP_DANYCH=N\r\n[MAIL]\r\nPOZIOM=S\r\n");
  store().initDefinitions();
  const ParameterDefinition* own = store().find("kurs");
  ASSERT_NE(own, nullptr);
  // The KURS section names no UPRAWNIENIA, and the right then reads as 9.
  EXPECT_EQ(own->right, "9");
  EXPECT_EQ(own->type, 'N');
  EXPECT_TRUE(own->perDataSet());
  // MAIL is also a built-in name, but the section already in the file wins: its level stays S, and
  // the type it leaves out reads as C.
  EXPECT_EQ(store().level("MAIL"), "S");
  EXPECT_EQ(store().find("MAIL")->type, 'C');
  // Sections already present stay first and in their order; the missing built-in ones are appended
  // after them, beginning with CARD.
  EXPECT_TRUE(contains("WPARDEF.INI", "[KURS]\r\nPOZIOM=SH\r\nTYP_DANYCH=N\r\n\r\n[MAIL]\r\nPOZIOM=S\r\n\r\n[CARD]"));
}

TEST_F(ParameterStoreTest, UserValueOverridesTheSystemValue) {
  put("WPARVAL.INI", "[SYSTEM]\r\nMAIL=" + typed({"system"}) + "\r\n[UZYTK_JAN]\r\nMAIL=" + typed({"jan"}) + "\r\n");
  store().initDefinitions();
  EXPECT_EQ(firstText(store().value("MAIL")), "system");
  // The trailing blank is ignored, so "JAN " still finds the section UZYTK_JAN.
  store().readValues("JAN ", "");
  EXPECT_EQ(firstText(store().value("MAIL")), "jan");
  // EWA has no section, so the system value must return; keeping JAN's value here would leak it to
  // the next user.
  store().readValues("EWA", "");
  EXPECT_EQ(firstText(store().value("MAIL")), "system");
}

TEST_F(ParameterStoreTest, ValuesOfEveryTypeRoundTrip) {
  put("WPARDEF.INI",
      "[N1]\r\nPOZIOM=S\r\nTYP_DANYCH=N\r\n[D1]\r\nPOZIOM=U\r\nTYP_DANYCH=D\r\n[B1]\r\nPOZIOM=U\r\nTYP_DANYCH=B\r\n");
  store().initDefinitions();
  const xbase::Date day = xbase::Date::fromYmd(2025, 1, 31);
  // The value carries its own two decimals, which is why 12.5 is written as 12.50.
  EXPECT_TRUE(store().updateValue("N1", "JAN", xbase::Value::number(12.5, 6, 2)));
  EXPECT_TRUE(store().updateValue("D1", "JAN", xbase::Value(day)));
  EXPECT_TRUE(store().updateValue("B1", "JAN", xbase::Value(true)));
  EXPECT_TRUE(store().updateValue("LOGLOCKS", "JAN", xbase::Value("T")));
  EXPECT_TRUE(store().updateValue("CARD", "JAN", texts({"a", "b"})));
  // The level picks the section, not the user argument: N1 and LOGLOCKS have level S and go to
  // SYSTEM although JAN was passed.
  EXPECT_TRUE(contains("WPARVAL.INI", "[SYSTEM]\r\nN1=12.50\r\nLOGLOCKS=T\r\n"));
  EXPECT_TRUE(contains("WPARVAL.INI", "[UZYTK_JAN]\r\nD1=20250131\r\nB1=.t.\r\nCARD=A2 "));

  // The new context has a store of its own, so whatever it returns below was read from the files
  // and not left in memory.
  xbase::Context session;
  xbase::ContextScope otherSession(session);
  ParameterStore& fresh = ParameterStore::current();
  fresh.site.installDirectory = install_;
  fresh.initDefinitions();
  // A user-level value is not loaded until readValues names the user; before that B1 is the empty
  // value of its type.
  EXPECT_EQ(fresh.value("B1").logical(), false);
  fresh.readValues("JAN", "");
  EXPECT_DOUBLE_EQ(fresh.value("N1").num(), 12.5);
  EXPECT_EQ(fresh.value("D1").date(), day);
  EXPECT_TRUE(fresh.value("B1").logical());
  EXPECT_EQ(fresh.value("LOGLOCKS").str(), "T");
  EXPECT_EQ(fresh.value("CARD").array().size(), 2u);
}

TEST_F(ParameterStoreTest, DataSetValuesAreKeptPerSetAndEmptyOnesDoNotOverride) {
  put("WPARDEF.INI", "[KURS]\r\nPOZIOM=SH\r\nTYP_DANYCH=N\r\n");
  put("WPARVAL.INI", "[SYSTEM]\r\nKURS=1\r\nLOGLOCKS=T\r\n[SYSTEM7]\r\nKURS=5\r\nLOGLOCKS=N\r\n[SYSTEM8]\r\nKURS=0\r\n");
  store().initDefinitions();
  EXPECT_DOUBLE_EQ(store().value("KURS").num(), 1);
  store().readValues("", "7");
  EXPECT_DOUBLE_EQ(store().value("KURS").num(), 5);
  // LOGLOCKS is not kept per data set, so the N in SYSTEM7 is ignored.
  EXPECT_EQ(store().value("LOGLOCKS").str(), "T");
  store().readValues("", "8");
  // Zero counts as empty and does not override, so KURS keeps the 5 read for set 7 rather than
  // going back to the system's 1.
  EXPECT_DOUBLE_EQ(store().value("KURS").num(), 5);

  // updateValue has no data set argument; it takes the number from the site settings and appends
  // it to the section name.
  store().site.dataSet = "9";
  EXPECT_TRUE(store().updateValue("KURS", "", xbase::Value(3)));
  EXPECT_TRUE(contains("WPARVAL.INI", "[SYSTEM9]\r\nKURS=3\r\n"));
}

TEST_F(ParameterStoreTest, UnknownNamesAreRefusedAndBuiltInOnesDefinedOnSave) {
  // No initDefinitions ran, so the save itself must add the definition of CARD. With an empty
  // user, the user-level value goes to SYSTEM.
  EXPECT_TRUE(store().updateValue("CARD", "", texts({"x"})));
  EXPECT_TRUE(contains("WPARDEF.INI", "[CARD]\r\nPOZIOM=U\r\n"));
  EXPECT_TRUE(contains("WPARVAL.INI", "[SYSTEM]\r\nCARD=A1 C1 x\r\n"));

  // Kept to show that the refused calls leave the values file unchanged.
  const std::string values = content("WPARVAL.INI");
  EXPECT_FALSE(store().updateValue("NOPE", "JAN", xbase::Value(1)));
  EXPECT_FALSE(store().setValue("nope", xbase::Value(1)));
  EXPECT_TRUE(store().value("NOPE").isNil());
  EXPECT_EQ(content("WPARVAL.INI"), values);
  // Only the two refused writes give a message, each repeating the name as the caller spelled it;
  // reading an unknown name quietly returns NIL.
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[0], codepage::pl852("Próba zapisu niezdefiniowanego parametru: NOPE"));
  EXPECT_EQ(dialogs_.shown[1], codepage::pl852("Próba ustawienia niezdefiniowanego parametru: nope"));
}

TEST_F(ParameterStoreTest, UserPrintersLiveInTheSettingsStore) {
  store().initDefinitions();
  EXPECT_TRUE(store().updateValue("PRINTERS", "JAN", texts({"HP"})));
  EXPECT_EQ(native::registry::read(ParameterStore::printersPath("")).str(), typed({"HP"}));
  EXPECT_FALSE(contains("WPARVAL.INI", "PRINTERS"));
  // setValue changes memory only. Emptying the list first means that the HP found after readValues
  // can only come from the settings store.
  store().setValue("PRINTERS", xbase::Value::makeArray());
  store().readValues("JAN", "");
  EXPECT_EQ(firstText(store().value("PRINTERS")), "HP");
}

TEST_F(ParameterStoreTest, OldRegistryStoreMovesIntoTheValuesFile) {
  const std::string old = "HKLM\\SOFTWARE\\RUVIZIZ\\";
  // An entry under the bare parameter key becomes a system value, while an entry named after a
  // user, as JAN below, goes to that user's section.
  ASSERT_TRUE(native::registry::write(old + "LOGLOCKS\\", xbase::Value("T")));
  ASSERT_TRUE(native::registry::write(old + "MAIL\\JAN", xbase::Value(typed({"1", "smtp", "me", "secret"}))));
  ASSERT_TRUE(native::registry::write(old + "PRINTERS\\", xbase::Value(typed({"HP"}))));
  // Only the fourth MAIL item passes through this hook during the move, which shows as the added
  // "~".
  store().site.scrambleMailPassword = [](std::string_view plain) { return "~" + std::string(plain); };
  store().initDefinitions();
  EXPECT_TRUE(contains("WPARVAL.INI", "[SYSTEM]\r\nLOGLOCKS=T\r\n"));
  EXPECT_TRUE(contains("WPARVAL.INI", "[UZYTK_JAN]\r\nMAIL=" + typed({"1", "smtp", "me", "~secret"}) + "\r\n"));
  EXPECT_EQ(native::registry::read(ParameterStore::printersPath("")).str(), typed({"HP"}));
  EXPECT_EQ(store().value("LOGLOCKS").str(), "T");

  // Only a missing values file is migrated.
  ASSERT_TRUE(native::registry::write(old + "LOGLOCKS\\", xbase::Value("N")));
  store().initDefinitions();
  EXPECT_EQ(store().value("LOGLOCKS").str(), "T");
}

TEST_F(ParameterStoreTest, EmptyPrintersTakeTheMachineWideList) {
  store().initDefinitions();
  // There is no machine-wide list yet, so there is nothing to adopt.
  EXPECT_FALSE(store().adoptMachinePrinters());
  ASSERT_TRUE(native::registry::write("HKLM\\SOFTWARE\\RUVIZIZ\\PRINTERS\\", xbase::Value(typed({"LPT"}))));
  EXPECT_TRUE(store().adoptMachinePrinters());
  EXPECT_EQ(firstText(store().value("PRINTERS")), "LPT");
  EXPECT_EQ(native::registry::read(ParameterStore::printersPath("")).str(), typed({"LPT"}));
  // The list is no longer empty, so a second call takes nothing and returns false.
  EXPECT_FALSE(store().adoptMachinePrinters());
}

TEST_F(ParameterStoreTest, DamagedFilesGiveAMessageAndTheDefaults) {
  put("WPARDEF.INI", "[X1]\r\nPOZIOM=S\r\nTYP_DANYCH=Q\r\n");
  // The MAIL text announces nine items but holds one; the result is an empty array, not a partial
  // one.
  put("WPARVAL.INI", "[SYSTEM]\r\nMAIL=A9 C1 x\r\nX1=abc\r\n\x01\xff[\r\n");
  store().initDefinitions();
  EXPECT_EQ(store().find("X1")->type, 'C');
  ASSERT_TRUE(store().value("MAIL").isArray());
  EXPECT_TRUE(store().value("MAIL").array().empty());
  EXPECT_EQ(dialogs_.shown.size(), 2u);

  std::filesystem::remove(file("WPARVAL.INI"));
  // A directory under the file's name makes both reading and saving fail.
  std::filesystem::create_directory(file("WPARVAL.INI"));
  dialogs_.shown.clear();
  store().readValues("JAN", "");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_NE(dialogs_.shown[0].find("WPARVAL.INI"), std::string::npos);
  EXPECT_TRUE(store().value("MAIL").array().empty());
  EXPECT_FALSE(store().updateValue("MAIL", "JAN", texts({"x"})));
}

TEST_F(ParameterStoreTest, WorkstationsSavingAtOnceLoseNoValue) {
  constexpr int kUsers = 15;
  store().initDefinitions();
  auto saveUsers = [this](const std::string& prefix) {
    for (int i = 0; i < kUsers; ++i) {
      // Both processes rewrite the same file. A save based on a stale copy would drop a section
      // the other process had just added.
      if (!store().updateValue("MAIL", prefix + std::to_string(i), texts({"m"}))) return false;
    }
    return true;
  };
  gm::testing::Signal start;
  // The child waits for the signal so that its loop overlaps the parent's.
  gm::testing::ChildProcess child([&] { return start.wait() && saveUsers("CHILD"); });
  start.post();
  EXPECT_TRUE(saveUsers("PARENT"));
  ASSERT_TRUE(child.wait());
  const std::vector<std::string> sections = IniFile(file("WPARVAL.INI")).readSections();
  // The prefixes keep the user names distinct, so 2 * 15 saves must leave exactly 30 sections.
  EXPECT_EQ(sections.size(), 2u * kUsers);
}

TEST_F(ParameterStoreTest, FunctionsByName) {
  xbase::FunctionTable table;
  registerParameterStoreFunctions(table);
  table.call("INITDEFPRMS", xbase::ValueList{});
  EXPECT_TRUE(table.call("UPDATEVALPRM", {xbase::Value("LOGLOCKS"), xbase::Value(""), xbase::Value("T")}).logical());
  EXPECT_EQ(table.call("GETPARVAL", {xbase::Value("LOGLOCKS")}).str(), "T");
  EXPECT_EQ(table.call("GETPARLEVEL", {xbase::Value("LOGLOCKS")}).str(), "S");
  // SETPARVAL changes memory only. READVALPRMS leaves the system-level LOGLOCKS at N, while
  // INITVALPRMS brings back the T saved in the file.
  table.call("SETPARVAL", {xbase::Value("LOGLOCKS"), xbase::Value("N")});
  table.call("READVALPRMS", {xbase::Value("JAN"), xbase::Value(7)});
  EXPECT_EQ(table.call("GETPARVAL", {xbase::Value("LOGLOCKS")}).str(), "N");
  table.call("INITVALPRMS", {xbase::Value("JAN")});
  EXPECT_EQ(table.call("GETPARVAL", {xbase::Value("LOGLOCKS")}).str(), "T");
  EXPECT_TRUE(table.call("WRITEVALPRMS", {xbase::Value("JAN")}).logical());
  EXPECT_TRUE(table.call("WRITEVALPRM", {xbase::Value("MAIL"), xbase::Value("JAN")}).logical());
  EXPECT_FALSE(table.call("VALPRNTOINI", xbase::ValueList{}).logical());
}

}  // namespace
}  // namespace gm::session
