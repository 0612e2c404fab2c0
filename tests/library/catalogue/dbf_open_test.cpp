/*
 * Opens tables with dbfOpen against real files in a temporary directory and checks what the open
 * creates, upgrades, refuses or reports. A test takes the descriptor from stock(), often varies
 * it, may lay down an older or damaged file first, and opens it with a string of option letters.
 * The outcome is read from the table in the area, the recorded dialogs and the files on disk. Only
 * refusals are queued as answers, since the dialogs otherwise accept.
 */
#include "library/catalogue/dbf_open.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/program_functions.h"
#include "catalogue_fixture.h"
#include "library/catalogue/catalogue.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/io_seam.h"
#include "platform/xbase/functions.h"
#include "support/fault_seam.h"

namespace gm::catalogue {
namespace {

using testing::CatalogueTest;
using xbase::Value;

// The descriptor's number is also the area the table opens in, so opened() looks here. Preparing
// the files uses area 300, which keeps that work apart.
constexpr int kArea = 71;

class DbfOpenTest : public CatalogueTest {
 protected:
  // Returned by value, so a test can change its copy freely. The lower-case file name is expected
  // on disk and in messages as KC.DBF.
  static TableDescriptor stock() {
    TableDescriptor d;
    d.number = kArea;
    d.alias = "KC";
    d.directory = "\\DATA\\";
    d.file = "kc.dbf";
    d.indexes = {{"KC1.NTX", "FIELD->SWW", {}, {}}};
    d.fields = {charField("SWW", 6), numField("STAN", 13, 2)};
    return d;
  }

  // Writes a table straight through the table layer; rows flagged true are deleted.
  void makeTable(const table::FieldList& fields, const std::vector<std::pair<std::vector<Value>, bool>>& rows) {
    table::WorkAreas::createTable(dataFile("KC.DBF"), fields);
    table::AreaSelection in(areas(), 300);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(areas().use({dataFile("KC.DBF"), "MAKE", true, false}));
    table::Table& t = areas().requireCurrent();
    for (const auto& [values, deleted] : rows) {
      t.appendBlank();
      // Values go in by position, so a row must follow the order of the fields.
      for (std::size_t i = 0; i < values.size(); ++i) t.setField(static_cast<int>(i), values[i]);
      if (deleted) t.deleteRecord();
    }
    // Closed so that the area no longer holds the file when the test opens it through dbfOpen.
    areas().close(300);
  }

  // Null when the area is empty, which the tests take as the sign of a refused or closed table.
  table::Table* opened() { return areas().table(kArea); }
  std::string lastMessage() const { return dialogs_.shown.empty() ? "" : dialogs_.shown.back(); }

  // The width and decimals bytes of a field descriptor read from the file.
  std::pair<int, int> widthOnDisk(int fieldIndex) {
    std::ifstream in(dataFile("KC.DBF"), std::ios::binary);
    // A DBF header has 32 bytes, followed by 32 for each field, with the width at byte 16 of these
    // and the decimals at 17. For field 1 this seeks to 80. The braces in the return make the
    // first get() run first, so the width is read before the decimals.
    in.seekg(32 + 32 * fieldIndex + 16);
    return {in.get(), in.get()};
  }
};

// Only the creation is asked about; the index is then built with no further question. The option
// letter is accepted in lower case.
TEST_F(DbfOpenTest, CreatesAMissingTableAfterAskingAndBuildsItsIndex) {
  EXPECT_TRUE(dbfOpen(stock(), "a"));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0], polish("Stworzyć brakujący zbiór ") + "\\DATA\\KC.DBF");
  ASSERT_TRUE(opened());
  EXPECT_EQ(opened()->alias(), "KC");
  EXPECT_EQ(opened()->orderCount(), 1);
  EXPECT_TRUE(std::filesystem::exists(dataFile("KC1.NTX")));
  EXPECT_EQ(areas().current(), kArea);
}

// The 2 declines the question, and the open then fails with a message of its own, hence two
// dialogs.
TEST_F(DbfOpenTest, RefusedCreationFailsAtTheOpen) {
  dialogs_.answers = {2};
  EXPECT_FALSE(dbfOpen(stock(), "A"));
  EXPECT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_FALSE(opened());
  EXPECT_FALSE(std::filesystem::exists(dataFile("KC.DBF")));
}

TEST_F(DbfOpenTest, UnknownTableIsReportedUnlessQuiet) {
  EXPECT_FALSE(dbfOpen(std::nullopt, ""));
  EXPECT_EQ(lastMessage(), polish("Próba otwarcia nieznanego zbioru !"));
  EXPECT_EQ(dialogs_.offered.back(), std::vector<std::string>{polish("Naciśnij ENTER lub ESC")});
  // With "E" the open still fails but shows nothing, so the count stays at one.
  EXPECT_FALSE(dbfOpen(std::nullopt, "E"));
  EXPECT_EQ(dialogs_.shown.size(), 1u);
}

TEST_F(DbfOpenTest, ATableOfAClassTheDataSetLacksIsNeitherOpenedNorCreated) {
  TableDescriptor d = stock();
  d.dataClass = "05_BA1";
  const TableDescriptor ready = prepare(d);  // no directory: the set has no such class
  ASSERT_EQ(ready.directory, "");
  // The refusal must come before a file is made. With an empty directory the bare name could land
  // in the working directory or under the root, so both are checked.
  EXPECT_FALSE(dbfOpen(ready, "A"));
  EXPECT_EQ(lastMessage(), polish("Błąd otwarcia zbioru KC.DBF;Bieżący zestaw danych nie ma katalogu klasy 05_BA1."));
  EXPECT_FALSE(opened());
  EXPECT_FALSE(std::filesystem::exists("KC.DBF"));
  EXPECT_FALSE(std::filesystem::exists(root_.file("KC.DBF")));

  catalogueState().classDirectories.set("05_BA1", "\\DATA\\");
  // prepare runs again because `ready` still holds the empty directory.
  EXPECT_TRUE(dbfOpen(prepare(d), "A"));
  EXPECT_TRUE(std::filesystem::exists(dataFile("KC.DBF")));
}

// A field of another type is an error, where a field of another width leads to an upgrade. The
// error exit also raises the public BLAD from 0 to 1.
TEST_F(DbfOpenTest, TypeMismatchFailsThroughTheErrorExit) {
  makeTable({{"SWW", 'C', 6, 0}, {"STAN", 'C', 10, 0}}, {});
  context_.memvars.declarePublic("BLAD", Value(0));
  EXPECT_FALSE(dbfOpen(stock(), ""));
  EXPECT_EQ(lastMessage(), polish("Błąd kontroli struktury zbioru \\DATA\\KC.DBF;Niezgodność typu pola STAN z wzorcem"));
  EXPECT_EQ(dialogs_.offered.back(), std::vector<std::string>{"   " + polish("Naciśnij ENTER lub ESC") + "   "});
  EXPECT_FALSE(opened());
  EXPECT_EQ(context_.memvars.find("BLAD")->num(), 1);
}

TEST_F(DbfOpenTest, UpgradeWidensAddsFillsDefaultsKeepsExtraFieldsAndDropsDeleted) {
  // 1234567890.25 fills all 13 characters of the old STAN, so it shows that no digit is lost on
  // the way to width 17 with 3 decimals.
  makeTable({{"EXTRA", 'C', 3, 0}, {"SWW", 'C', 6, 0}, {"STAN", 'N', 13, 2}},
            {{{Value("x1"), Value("A"), Value(1234567890.25)}, false},
             {{Value("x2"), Value("B"), Value(2.5)}, true},
             {{Value("x3"), Value("C"), Value(-3.75)}, false}});
  TableDescriptor d = stock();
  d.fields = {charField("SWW", 6), numField("STAN", 17, 3), numField("ILE", 4, 0, constantDefault(Value(7)))};
  EXPECT_TRUE(dbfOpen(d, "P"));
  EXPECT_TRUE(dialogs_.shown.empty());
  table::Table& t = *opened();
  // A field the descriptor does not know stays in its place and a new one follows at the end:
  // EXTRA 0, SWW 1, STAN 2, ILE 3. Three rows less the deleted one leave two records.
  ASSERT_EQ(t.layout().fieldCount(), 4);
  EXPECT_EQ(t.layout().field(0).name, "EXTRA");
  EXPECT_EQ(t.recordCount(), 2u);
  // Order 0 is record order, so first() stops at the row x1 whatever the index says.
  t.setOrder(0);
  t.first();
  EXPECT_EQ(t.field(0).str(), "x1 ");
  EXPECT_DOUBLE_EQ(t.field(2).num(), 1234567890.25);
  EXPECT_EQ(t.field(3).num(), 7);
  // Closed first, so the header is read from a finished file.
  areas().close(kArea);
  EXPECT_EQ(widthOnDisk(2), std::make_pair(17, 3));
  // A name beginning with $ would be a working file that the upgrade left behind.
  for (const auto& entry : std::filesystem::directory_iterator(root_.file("DATA")))
    EXPECT_NE(entry.path().filename().string().front(), '$') << entry.path();
}

TEST_F(DbfOpenTest, DeclinedUpgradeLeavesTheTableAsItWas) {
  makeTable({{"SWW", 'C', 6, 0}, {"STAN", 'N', 10, 2}}, {{{Value("A"), Value(1)}, false}});
  dialogs_.answers = {2};
  EXPECT_FALSE(dbfOpen(stock(), ""));
  // The question is still the last dialog: declining an upgrade brings no error message after it,
  // unlike declining a creation.
  EXPECT_EQ(dialogs_.shown.back(), polish("Nieaktualna struktura zbioru ") + "\\DATA\\KC.DBF");
  EXPECT_FALSE(opened());
  EXPECT_EQ(widthOnDisk(1), std::make_pair(10, 2));
}

// The structure already matches, so it is "R" that causes the deleted row to be dropped. The table
// then stays open unshared, where the reindexing open in a later test ends shared.
TEST_F(DbfOpenTest, RebuildModeDropsDeletedRecordsWithoutAChange) {
  makeTable({{"SWW", 'C', 6, 0}, {"STAN", 'N', 13, 2}},
            {{{Value("A"), Value(1)}, true}, {{Value("B"), Value(2)}, false}});
  EXPECT_TRUE(dbfOpen(stock(), "R"));
  EXPECT_EQ(opened()->recordCount(), 1u);
  EXPECT_FALSE(opened()->shared());
}

TEST_F(DbfOpenTest, FailedCopyLeavesThePreviousData) {
  makeTable({{"SWW", 'C', 6, 0}, {"STAN", 'N', 10, 2}}, {{{Value("A"), Value(1)}, false}});
  TableDescriptor d = stock();
  // The new field's default raises an error, so the upgrade breaks off in the middle. STAN still
  // being 10 wide on disk, not 13, shows that the old file was not replaced.
  d.fields.push_back(numField("ILE", 4, 0, nativeBlock([]() -> Value {
    xbase::raise(xbase::makeError(xbase::GenCode::Arg, "broken default"));
    return {};
  })));
  EXPECT_FALSE(dbfOpen(d, "P"));
  EXPECT_NE(lastMessage().find(polish("Błąd aktualizacj zbioru \\DATA\\KC.DBF;broken default")), std::string::npos);
  EXPECT_EQ(widthOnDisk(1), std::make_pair(10, 2));
  EXPECT_TRUE(std::filesystem::exists(dataFile("KC.DBF")));
  for (const auto& entry : std::filesystem::directory_iterator(root_.file("DATA")))
    EXPECT_NE(entry.path().filename().string().front(), '$') << entry.path();
}

TEST_F(DbfOpenTest, StructureIsComparedOncePerAreaAndTable) {
  app::registerProgramFunctions();
  makeTable({{"SWW", 'C', 6, 0}, {"STAN", 'N', 13, 2}}, {});
  ASSERT_TRUE(dbfOpen(stock(), ""));
  EXPECT_EQ(xbase::functions().call("ERRRETFILE", {Value(kArea)}).str(), "\\DATA\\KC.DBF");
  TableDescriptor wider = stock();
  wider.fields[1] = numField("STAN", 15, 2);
  // The first open marked this area and table as compared, so the wider pattern goes unnoticed and
  // STAN stays at 13. Only after ERASECHECKED does the same open widen it to 15.
  ASSERT_TRUE(dbfOpen(wider, "P"));
  EXPECT_EQ(opened()->layout().field(1).width, 13);
  xbase::functions().call("ERASECHECKED", xbase::ValueList{});
  ASSERT_TRUE(dbfOpen(wider, "P"));
  EXPECT_EQ(opened()->layout().field(1).width, 15);
}

TEST_F(DbfOpenTest, ReuseKeepsTheOpenTable) {
  makeTable({{"SWW", 'C', 6, 0}, {"STAN", 'N', 13, 2}}, {});
  ASSERT_TRUE(dbfOpen(stock(), ""));
  const table::Table* first = opened();
  EXPECT_TRUE(dbfOpen(stock(), "O"));
  // The same pointer shows that the table was kept and not closed and opened again. With "C"
  // added, the reused table is closed as well.
  EXPECT_EQ(opened(), first);
  EXPECT_TRUE(dbfOpen(stock(), "OC"));
  EXPECT_FALSE(opened());
}

TEST_F(DbfOpenTest, IndexKeysAreComparedIgnoringCase) {
  makeTable({{"SWW", 'C', 6, 0}, {"STAN", 'N', 13, 2}}, {{{Value("B"), Value(1)}, false}});
  {
    table::AreaSelection in(areas(), 300);
    ASSERT_TRUE(areas().use({dataFile("KC.DBF"), "MAKE", true, false}));
    areas().requireCurrent().buildOrder(table::OrderSpec(dataFile("KC1.NTX"), "field->sww"));
    areas().close(300);
  }
  ASSERT_TRUE(dbfOpen(stock(), ""));
  // The lower-case expression shows that the index was kept, since a rebuild would have written
  // the descriptor's spelling. A really different key, FIELD->STAN, does force the rebuild.
  EXPECT_EQ(opened()->orderDefinition(1).keyExpression, "field->sww");
  TableDescriptor byStock = stock();
  byStock.indexes[0].key = "FIELD->STAN";
  ASSERT_TRUE(dbfOpen(byStock, ""));
  EXPECT_EQ(opened()->orderDefinition(1).keyExpression, "FIELD->STAN");
  EXPECT_TRUE(opened()->shared());
}

TEST_F(DbfOpenTest, DamagedFilesFailWithAMessage) {
  {
    // These eleven bytes are fewer than the 32 a DBF header begins with.
    std::ofstream(dataFile("KC.DBF"), std::ios::binary) << "not a table";
  }
  EXPECT_FALSE(dbfOpen(stock(), ""));
  EXPECT_FALSE(lastMessage().empty());
  EXPECT_FALSE(opened());
  makeTable({{"SWW", 'C', 6, 0}, {"STAN", 'N', 13, 2}}, {});
  {
    std::ofstream(dataFile("KC1.NTX"), std::ios::binary) << std::string(2000, '\x7f');
  }
  EXPECT_FALSE(dbfOpen(stock(), ""));
  // Searching backwards from position 0 tests only the beginning; the reason after the semicolon
  // is checked in the next test.
  EXPECT_EQ(lastMessage().rfind(polish("Błąd otwierania indeksów zbioru \\DATA\\KC.DBF;"), 0), 0u) << lastMessage();
  EXPECT_FALSE(opened());
}

// A damaged table or index is reported in the program's words and by the
// file's name, never by the machine's path to it.
TEST_F(DbfOpenTest, DamagedFilesAreReportedInTheProgramsWordsByTheirNames) {
  const table::FieldList fields{{"SWW", 'C', 6, 0}, {"STAN", 'N', 13, 2}};
  const std::vector<Value> row{Value("A1"), Value(1)};
  const struct {
    const char* damage;
    std::function<void()> make;
    const char* message;
  } cases[] = {
      {"a header cut short", [&] { std::ofstream(dataFile("KC.DBF"), std::ios::binary) << "not a table"; },
       "Uszkodzony zbiór KC.DBF"},
      {"records cut off",
       [&] {
         makeTable(fields, {{row, false}, {row, false}, {row, false}});
         // A record takes 20 bytes: the deletion mark, 6 for SWW and 13 for STAN. Cutting 40
         // leaves room for one record while the header still counts three.
         std::filesystem::resize_file(dataFile("KC.DBF"), std::filesystem::file_size(dataFile("KC.DBF")) - 40);
       },
       "Uszkodzony zbiór KC.DBF"},
      {"an index of garbage",
       [&] {
         makeTable(fields, {{row, false}});
         std::ofstream(dataFile("KC1.NTX"), std::ios::binary) << std::string(2000, '\x7f');
       },
       "Błąd otwierania indeksów zbioru \\DATA\\KC.DBF;Uszkodzony zbiór indeksowy KC1.NTX"},
  };
  for (const auto& c : cases) {
    // An index left by an earlier case could bring its own error into this one. Removing a file
    // that is not there is no error.
    std::filesystem::remove(dataFile("KC1.NTX"));
    c.make();
    EXPECT_FALSE(dbfOpen(stock(), "")) << c.damage;
    EXPECT_EQ(lastMessage(), polish(c.message)) << c.damage;
    EXPECT_EQ(lastMessage().find(root_.path()), std::string::npos) << c.damage;
  }
}

// A creation that fails - here on a full disk, before or after the memo
// file - leaves nothing under the table's names nor beside them; the
// next one makes the table.
TEST_F(DbfOpenTest, ATableIsCreatedWholeOrNotAtAll) {
  TableDescriptor withMemo = stock();
  withMemo.fields.push_back(memoField("OPIS"));
  // The header of these three fields takes 32 + 3 * 32 = 128 bytes before its end mark, so 40 runs
  // out inside it and 200 only after that much has been written.
  for (const std::uint64_t room : {40u, 200u}) {
    {
      // The full disk is in force only within this block, so the listing and the final open below
      // work on the real one.
      gm::testing::FaultSeam disk;
      disk.fillDiskAfter(room);
      native::ScopedIoSeam seam(disk);
      EXPECT_FALSE(dbfOpen(withMemo, "AP")) << room;
    }
    EXPECT_EQ(lastMessage().rfind(polish("Błąd tworzenia zbioru \\DATA\\KC.DBF;"), 0), 0u) << lastMessage();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(root_.file("DATA")))
      left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << room << ": " << ::testing::PrintToString(left);
  }
  // The same call succeeds once there is room, so the two failed attempts left nothing that stands
  // in its way.
  EXPECT_TRUE(dbfOpen(withMemo, "AP"));
  ASSERT_TRUE(opened());
  EXPECT_EQ(opened()->layout().fieldCount(), 3);
}

// Both descriptors carry the alias KC, which can name only one open area at a time, so opening the
// second in 40 empties 36.
TEST_F(DbfOpenTest, OpeningATableClosesTheAreaHoldingItsAlias) {
  makeTable({{"SWW", 'C', 6, 0}, {"STAN", 'N', 13, 2}}, {});
  TableDescriptor first = stock();
  first.number = 36;
  ASSERT_TRUE(dbfOpen(first, ""));
  TableDescriptor second = stock();
  second.number = 40;
  ASSERT_TRUE(dbfOpen(second, ""));
  EXPECT_FALSE(areas().table(36));
  EXPECT_TRUE(areas().table(40));
}

// "C" closes the table only after it has been created and indexed, so the index file exists
// although the area is empty.
TEST_F(DbfOpenTest, CloseAfterOpenLeavesTheAreaEmpty) {
  EXPECT_TRUE(dbfOpen(stock(), "APC"));
  EXPECT_FALSE(opened());
  EXPECT_TRUE(std::filesystem::exists(dataFile("KC1.NTX")));
}

}  // namespace
}  // namespace gm::catalogue
