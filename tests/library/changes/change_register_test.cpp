// The change register on tables of cards (KC, KM) in a temporary
// installation: when it records, which rows an add, an update, a delete and
// a memo change leave, how the lists choose the tables, what is never
// recorded, the upgrade of an older table and the report of a row that
// could not be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/catalogue/catalogue_state.h"
#include "library/changes/change_register.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "support/file_contents.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace gm::changes {
namespace {

using xbase::Value;

// Drives the change register against tables in a temporary directory and reads its output back
// from REJZMIA.dbf. The fixture opens kc.dbf and km.dbf in fixed work areas and gives the register
// a user and a failure callback; a test then normally creates the register table, calls
// initialise() and only afterwards changes records. The helpers update() and added() make the
// register calls in their required order for whichever area is selected. Stored rows come back
// through rows() as Row values, in table order, for comparison.
struct Row {
  std::string table, symbol, warehouse, field, info, before, after, user;
  double recno = 0;
};

class ChangeRegisterTest : public ::testing::Test {
 protected:
  static constexpr int kCards = 17;
  static constexpr int kStock = 18;

  // DIRINST carries no temporary root, only a path from the installation's root; together with
  // pathRoot it has to lead to the same INSTAL directory that installFile() names. Neither the
  // register table nor a list exists yet, so each test decides which of them are there.
  ChangeRegisterTest() {
    context_.setDialogPort(&dialogs_);
    catalogue::catalogueState().pathRoot = root_.path();
    std::filesystem::create_directory(root_.file("INSTAL"));
    context_.memvars.declarePublic("DIRINST", Value("\\INSTAL\\"));
    // The field order matters because append() and the tests' setField() calls go by position: in
    // this table 1 is the name, 2 the price and 3 the stock, while in km.dbf the stock is field 2.
    table::WorkAreas::createTable(root_.file("kc.dbf"), {{"SWW", 'C', 6, 0},
                                                         {"NAZWA", 'C', 10, 0},
                                                         {"CENAAKT", 'N', 10, 2},
                                                         {"STANAKT", 'N', 10, 4}});
    table::WorkAreas::createTable(root_.file("km.dbf"),
                                  {{"SWW", 'C', 6, 0}, {"MAGAZYN", 'C', 3, 0}, {"STANAKT", 'N', 10, 4}});
    open(kCards, "kc.dbf", "KC");
    open(kStock, "km.dbf", "KM");
    // The user is two characters, padded on the left, which is the width of the UZYTKC column.
    changeRegister().setUser(" 7");
    changeRegister().setFailureReport([this](const std::string& what) { failures_.push_back(what); });
  }
  ~ChangeRegisterTest() override { areas().closeAll(); }

  table::WorkAreas& areas() { return context_.extension<table::WorkAreas>(); }
  std::string installFile(const std::string& name) { return root_.file("INSTAL/" + name); }
  // Leaves the opened area selected, so KM is current once the constructor ends and a test must
  // select its own area. A failed ASSERT_TRUE returns only from this helper: the test is marked as
  // failed but its body still runs.
  void open(int area, const std::string& file, const std::string& alias) {
    areas().select(area);
    ASSERT_TRUE(areas().use({root_.file(file), alias, false, false}));
  }
  void createChangeTable(bool oldUserField = false) {
    table::FieldList fields = {{"NAZWAZB", 'C', 8, 0}, {"SYMBOL", 'C', 20, 0}, {"MAG", 'C', 3, 0},
                               {"POZYCJA", 'C', 5, 0}, {"DATA_ZM", 'D', 8, 0},  {"GODZ_ZM", 'C', 8, 0},
                               {"POLE", 'C', 20, 0},   {"INFO", 'C', 40, 0},    {"PRZED", 'C', 40, 0},
                               {"PO", 'C', 40, 0},     {"NRREK", 'N', 8, 0}};
    // The user column comes last in both layouts, numeric UZYTK in the older one and character
    // UZYTKC in the current one. Since rows() looks up UZYTKC by name, rows of an older table can
    // be read only after the upgrade.
    fields.push_back(oldUserField ? table::FieldDef{"UZYTK", 'N', 2, 0} : table::FieldDef{"UZYTKC", 'C', 2, 0});
    table::WorkAreas::createTable(installFile("REJZMIA.dbf"), fields);
  }
  void writeList(const std::string& name, const std::string& text) { gm::testing::writeFile(installFile(name), text); }

  // Appends a record to the current area's table, locked, with the values.
  void append(const std::vector<Value>& values) {
    table::Table& t = *areas().currentTable();
    ASSERT_TRUE(t.appendBlank());
    // Values fill the fields from the first one on; fields beyond the end of the list keep the
    // blanks of the new record. The record stays current, so a following update() or added() works
    // on it.
    for (std::size_t i = 0; i < values.size(); ++i) t.setField(static_cast<int>(i), values[i]);
    t.flush();
  }
  // Runs a write on the current record as the register engine does.
  void update(const std::function<void(table::Table&)>& change) {
    Snapshot before;
    // The snapshot has to be taken before the change runs, because end() finds the changed fields
    // by comparing the record with it. An empty ChangeList then makes record() write nothing for
    // code 'A'.
    changeRegister().start(before, 'A');
    change(*areas().currentTable());
    ChangeList changes;
    changeRegister().end(before, changes);
    changeRegister().record(changes, 'A');
  }
  // Expects the new record to be appended already and still current. There is no earlier state to
  // compare with, so end() is left out and record() gets an empty list; code 'D' alone yields the
  // DOPISANO row.
  void added() {
    Snapshot snapshot;
    changeRegister().start(snapshot, 'D');
    changeRegister().record({}, 'D');
  }

  std::vector<Row> rows() {
    std::vector<Row> found;
    const table::AreaSelection in(areas(), 300);
    // A register table that is missing or cannot be opened gives an empty result, just like one
    // without rows. Area 300 is used because no test keeps a card table there.
    if (!areas().use({installFile("REJZMIA.dbf"), "READ", false, true})) return found;
    table::Table& t = *areas().currentTable();
    const auto text = [&](std::string_view name) {
      std::string value = t.field(t.layout().find(name)).str();
      // Only trailing blanks go, so the left padding of formatted numbers stays visible to the
      // tests. For an all-blank field find_last_not_of gives npos, npos + 1 wraps to 0 and the
      // result is an empty string.
      return value.substr(0, value.find_last_not_of(' ') + 1);
    };
    for (t.first(); !t.eof(); t.skip())
      found.push_back({text("NAZWAZB"), text("SYMBOL"), text("MAG"), text("POLE"), text("INFO"), text("PRZED"),
                       text("PO"), t.field(t.layout().find("UZYTKC")).str(), t.field(t.layout().find("NRREK")).num()});
    areas().close(300);
    return found;
  }

  // Members are destroyed in reverse order, so the directory goes last, after the context whose
  // work areas had files open in it.
  gm::testing::TempDir root_;
  xbase::Context context_;
  xbase::ContextScope scope_{context_};
  gm::testing::ScriptedDialogs dialogs_;
  std::vector<std::string> failures_;
};

TEST_F(ChangeRegisterTest, WithoutTheTableNothingIsRecorded) {
  // A missing register table makes initialise() return false. The later calls must then do nothing
  // at all: no table is created and no failure is reported.
  EXPECT_FALSE(changeRegister().initialise());
  areas().select(kCards);
  append({Value("A1"), Value("Mleko")});
  added();
  update([](table::Table& t) { t.setField(1, Value("Ser")); });
  EXPECT_FALSE(std::filesystem::exists(installFile("REJZMIA.dbf")));
  EXPECT_TRUE(failures_.empty());
}

TEST_F(ChangeRegisterTest, AnUpdateWritesOneRowPerChangedField) {
  createChangeTable();
  ASSERT_TRUE(changeRegister().initialise());
  areas().select(kCards);
  append({Value("A1"), Value("Mleko"), Value(2.5), Value(12)});
  append({Value("B2"), Value("Ser"), Value(7), Value(3)});
  // The second append left record 2 current, so this changes card B2. Two changed fields give two
  // rows in field order, both with the card's symbol.
  update([](table::Table& t) {
    t.setField(1, Value("Kefir"));
    t.setField(2, Value(8.25));
  });
  const std::vector<Row> found = rows();
  ASSERT_EQ(found.size(), 2u);
  // The table is named after its file, without the extension, and not after the alias KC.
  EXPECT_EQ(found[0].table, "kc");
  EXPECT_EQ(found[0].symbol, "B2");
  // INFO holds the card's stock, 3, written 10 wide with 4 decimals.
  EXPECT_EQ(found[0].info, "    3.0000");
  EXPECT_EQ(found[0].field, "NAZWA");
  EXPECT_EQ(found[0].before, "Ser");
  EXPECT_EQ(found[0].after, "Kefir");
  EXPECT_EQ(found[0].user, " 7");
  EXPECT_EQ(found[0].recno, 2);
  EXPECT_EQ(found[1].field, "CENAAKT");
  // Numbers before and after a change are written 15 wide with 4 decimals, although the price
  // field itself has only 2.
  EXPECT_EQ(found[1].before, "         7.0000");
  EXPECT_EQ(found[1].after, "         8.2500");
}

TEST_F(ChangeRegisterTest, AnUpdateThatChangesNothingWritesNoRow) {
  createChangeTable();
  changeRegister().initialise();
  areas().select(kCards);
  append({Value("A1"), Value("Mleko")});
  // The field is written, but with the value it already had. What counts is the difference from
  // the snapshot, not the fact of a write.
  update([](table::Table& t) { t.setField(1, Value("Mleko")); });
  EXPECT_TRUE(rows().empty());
}

TEST_F(ChangeRegisterTest, TheListsChooseTheTablesBySubstring) {
  createChangeTable();
  // listaZbD governs adds and listaZbA governs updates. A table is chosen when its name occurs
  // anywhere in the list's text, so "km" is found inside "kmp". Hence the add to km and the update
  // of kc leave nothing, while the update of km and the add to kc leave one row each.
  writeList("listaZbD.txt", "kc\r\n");
  writeList("listaZbA.txt", "kmp\r\n");
  changeRegister().initialise();
  areas().select(kStock);
  append({Value("A1"), Value("  1")});
  added();
  update([](table::Table& t) { t.setField(2, Value(5)); });
  areas().select(kCards);
  append({Value("A1"), Value("Mleko")});
  added();
  update([](table::Table& t) { t.setField(1, Value("Ser")); });
  const std::vector<Row> found = rows();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].table, "km");
  EXPECT_EQ(found[0].field, "STANAKT");
  EXPECT_EQ(found[0].warehouse, "  1");
  EXPECT_EQ(found[1].table, "kc");
  EXPECT_EQ(found[1].field, "DOPISANO");
}

TEST_F(ChangeRegisterTest, ADeleteIsOneRowWithTheCardsKeys) {
  createChangeTable();
  changeRegister().initialise();
  areas().select(kStock);
  append({Value("A1"), Value("  2")});
  // A delete needs no snapshot: the keys are read from the current record, so the call has to come
  // while that record is still the current one.
  changeRegister().record({}, 'K');
  const std::vector<Row> found = rows();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].field, "SKASOWANO");
  EXPECT_EQ(found[0].symbol, "A1");
  EXPECT_EQ(found[0].warehouse, "  2");
}

TEST_F(ChangeRegisterTest, WorkTablesAndCredentialsAreNeverRecorded) {
  createChangeTable();
  changeRegister().initialise();
  // No list is written in this test, so the tables below are left out by the register's own rules
  // and not by a list.
  table::WorkAreas::createTable(root_.file("UZYTK.DBF"), {{"NR_UZYTK", 'C', 2, 0}, {"HASLO", 'N', 10, 0}});
  open(3, "UZYTK.DBF", "UZ");
  append({Value(" 1"), Value(1234)});
  update([](table::Table& t) { t.setField(1, Value(999)); });
  added();
  table::WorkAreas::createTable(root_.file("PASS.DBF"), {{"KOD", 'C', 2, 0}, {"HASLO", 'C', 10, 0}});
  open(40, "PASS.DBF", "PASS");
  append({Value("A"), Value("sekret")});
  update([](table::Table& t) { t.setField(1, Value("nowe")); });
  // This is the same kc.dbf that is recorded from area 17. Opened as ROB in area 502 it leaves no
  // rows, so the file name alone does not decide.
  open(502, "kc.dbf", "ROB");
  append({Value("A1"), Value("Mleko")});
  update([](table::Table& t) { t.setField(1, Value("Ser")); });
  added();
  EXPECT_TRUE(rows().empty());
}

TEST_F(ChangeRegisterTest, AMemoChangeIsOneRowCutToTheFieldWidth) {
  createChangeTable();
  changeRegister().initialise();
  table::WorkAreas::createTable(root_.file("klienci.dbf"), {{"KLIENT", 'C', 6, 0}, {"OPIS", 'M', 10, 0}});
  open(33, "klienci.dbf", "KL");
  append({Value("K1"), Value::memo("stary opis")});
  // The argument is the new text and the record still holds the old one, so the call belongs
  // before the memo is written. Of the 60 characters 40 are kept, the width of the PO field.
  changeRegister().recordMemo(33, std::string(60, 'x'));
  // Equal to the stored memo, therefore no second row.
  changeRegister().recordMemo(33, "stary opis");
  const std::vector<Row> found = rows();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].field, "OPIS-memo");
  EXPECT_EQ(found[0].symbol, "K1");
  EXPECT_EQ(found[0].before, "stary opis");
  EXPECT_EQ(found[0].after, std::string(40, 'x'));
  // Memo rows carry 0 in place of a record number, unlike the rows of an ordinary field change.
  EXPECT_EQ(found[0].recno, 0);
}

TEST_F(ChangeRegisterTest, AnOlderTableKeepsItsUsersAsTwoCharacterNumbers) {
  createChangeTable(true);
  {
    // The block ends before initialise(), so the older table is closed again by the time the
    // register upgrades it.
    const table::AreaSelection in(areas(), 300);
    ASSERT_TRUE(areas().use({installFile("REJZMIA.dbf"), "OLD", false, false}));
    append({Value("kc"), Value("A1")});
    areas().currentTable()->setField(areas().currentTable()->layout().find("UZYTK"), Value(7));
    areas().close(300);
  }
  changeRegister().initialise();
  areas().select(kCards);
  append({Value("A1"), Value("Mleko")});
  update([](table::Table& t) { t.setField(1, Value("Ser")); });
  const std::vector<Row> found = rows();
  ASSERT_EQ(found.size(), 2u);
  // The first row is the one stored as the number 7 and the second was written after the upgrade.
  // Both must read as the same two characters, or one user would appear under two spellings.
  EXPECT_EQ(found[0].user, " 7");
  EXPECT_EQ(found[1].user, " 7");
}

TEST_F(ChangeRegisterTest, ARowThatCannotBeWrittenIsReported) {
  createChangeTable();
  changeRegister().initialise();
  // The damage comes after initialise() has succeeded, so the failure arises while a row is being
  // written and not at the start.
  gm::testing::writeFile(installFile("REJZMIA.dbf"), "damaged");
  areas().select(kCards);
  append({Value("A1"), Value("Mleko")});
  update([](table::Table& t) { t.setField(1, Value("Ser")); });
  // One changed field means one row and so one report. It goes to the callback and not to a
  // dialog, and the caller's work area is selected again in spite of the failure.
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_NE(failures_[0].find("REJZMIA"), std::string::npos);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(areas().current(), kCards);
}

}  // namespace
}  // namespace gm::changes
