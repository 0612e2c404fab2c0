/*
 * Runs chooseDataSet against a small installation built in a temporary directory, with catalogue
 * tables, class directories and parameter files. The fixture fills these before a test body
 * starts, then hands over a scripted chooser and a recording dialog port through the shared
 * session state. A test queues list positions, calls choose(), and reads the outcome from the
 * current record, the public variables, the class directories and the recorded lists and messages.
 * Tables have to be closed again after setup, because several tests check which ones the choice
 * leaves open.
 */
#include "library/session/data_set_choice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/system_tables.h"
#include "library/session/module_identity.h"
#include "library/session/parameter_files.h"
#include "platform/codepage/unicode.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/mem_file.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace gm::session {
namespace {

using xbase::Value;

using RecordingDialogs = gm::testing::ScriptedDialogs;

// Answers are one-based list positions handed out in queue order. With an empty queue it returns
// 0, which is no position in the list. The arguments are recorded first, so an unanswered call
// still shows up in titles.
class ScriptedChooser : public DataSetChooser {
 public:
  int choose(std::string_view title, const std::vector<std::string>& labels, int highlighted) override {
    titles.emplace_back(title);
    offered.push_back(labels);
    // The parameter hides the field of the same name, so this-> is needed to reach the vector.
    this->highlighted.push_back(highlighted);
    if (answers.empty()) return 0;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<int> answers;
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> offered;
  std::vector<int> highlighted;
};

// Runs the test inside the directory (the last choice is kept in the
// current directory).
class CurrentDirectory {
 public:
  // The working directory belongs to the whole process, so the old one is saved before the change
  // and put back on destruction.
  explicit CurrentDirectory(const std::string& path) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~CurrentDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

using Row = std::vector<std::pair<const char*, Value>>;

class DataSetChoiceTest : public ::testing::Test {
 protected:
  // The body runs after the members are built, so context_ is already the current context through
  // scope_ when the session state is filled in.
  DataSetChoiceTest() {
    context_.setDialogPort(&dialogs_);
    app::registerProgramFunctions();
    catalogue::catalogueState().pathRoot = root_.path();
    for (const char* dir : {"QD/INSTAL", "DANE/F10/KC", "DANE/F11", "DANE/F12"})
      std::filesystem::create_directories(root_.file(dir));
    moduleIdentity().longName = "MAGAZYN";
    DataSetState& state = DataSetState::current();
    state.site.moduleNumber = 5;
    // The number is two characters wide with a leading blank and has to equal NR_UZYTK of the user
    // row written by buildInstallation.
    state.site.userNumber = " 1";
    state.chooser = &chooser_;
    // The defaults "T" and "9100" differ from the values in the parameter files, so a test can
    // tell a reset variable from a restored one.
    ParameterFamilies::current().add({"MEM*", "GMMEM.MEM", "00_MAG", [this] { setPublic("MEMKM", Value("T")); }});
    ParameterFamilies::current().add({"MKC*", "kcmem.mem", "05_BA1", [this] { setPublic("MKCMC", Value("9100")); }});
    ParameterFamilies::current().resetAll();
    buildInstallation();
  }

  void setPublic(std::string_view name, Value value) {
    context_.memvars.declarePublic(name);
    context_.memvars.assign(name, std::move(value));
  }
  // The result of find is dereferenced unchecked, so the variable must have been declared before,
  // here through setPublic or a restored parameter file.
  std::string text(std::string_view name) { return context_.memvars.find(name)->str(); }
  table::WorkAreas& areas() { return context_.extension<table::WorkAreas>(); }

  // ASSERT_TRUE needs a function returning void, which is why the constructor leaves table work to
  // helpers like this. A failed assertion leaves just the helper, and the caller goes on.
  void addRow(int number, const Row& fields) {
    ASSERT_TRUE(catalogue::openTable(number, "AP")) << number;
    table::Table& t = *areas().table(number);
    ASSERT_TRUE(t.appendBlank());
    // Fields are found by name, so a row lists just the ones it needs and the others stay as
    // appendBlank left them.
    for (const auto& [name, value] : fields) t.setField(t.layout().find(name), value);
    t.commit();
    catalogue::closeTable(number);
  }
  void writeMemFile(const std::string& file, std::vector<xbase::MemVariable> variables) {
    std::ofstream(root_.file(file), std::ios::binary) << xbase::encodeMemFile(variables);
  }
  // Replaces the list of permitted sets of the first user row, which is the one user the
  // installation has.
  void setUserSets(const char* sets) {
    ASSERT_TRUE(catalogue::openTable(3, ""));
    table::Table& users = *areas().table(3);
    users.first();
    // Writing to a record without its lock raises an error, so the lock comes before setField.
    ASSERT_TRUE(users.lockRecord(users.recno()));
    users.setField(users.layout().find("SETS"), Value(sets));
    users.commit();
    catalogue::closeTable(3);
  }

  // Departments 1 ("A") and 2 ("B"); sets 10, 11 and 12 of A for the
  // module, 20 of B for module 1 only. Set 10 has its module parameters and
  // a stock-card month, set 11 no module parameter file, set 12 module
  // parameters only.
  void buildInstallation() {
    addRow(3, {{"NR_UZYTK", Value(" 1")}, {"IDENT", Value("JAN")}, {"GROUPS", Value("1 2")},
               {"SETS", Value("10 11 12 20")}, {"AKTYWNY", Value(true)}});
    addRow(23, {{"SETGROUP", Value("A")}, {"NAME", Value("ODDZIAL A")}, {"GROUP", Value(1)}, {"NAZWA1", Value("FIRMA")}});
    addRow(23, {{"SETGROUP", Value("B")}, {"NAME", Value("ODDZIAL B")}, {"GROUP", Value(2)}});
    // SYSTEMS holds the module numbers a set serves. For module 5 this leaves 10, 11 and 12, while
    // set 20 lists just module 1, which leaves department B without a set to offer.
    const struct {
      int set;
      const char* name;
      const char* systems;
      const char* group;
    } sets[] = {{10, "Firma 10", "5", "A"}, {11, "Firma 11", "1 5", "A"}, {12, "Firma 12", "5", "A"}, {20, "Firma 20", "1", "B"}};
    for (const auto& s : sets)
      addRow(20, {{"SET", Value(s.set)}, {"NAME", Value(s.name)}, {"SYSTEMS", Value(s.systems)}, {"SETGROUP", Value(s.group)}});
    // Table 22 describes a class and its directory, and table 21 ties it to a set. Set 10 gets
    // classes 1, 2, 4 and 6. Set 12 gets class 5 alone, so it has no 05_BA1 directory, and set 20
    // gets none.
    const struct {
      int number;
      const char* type;
      const char* path;
      int set;
    } classes[] = {{1, "00_MAG", "\\DANE\\F10\\", 10}, {2, "05_BA1", "\\DANE\\F10\\KC\\", 10}, {3, "00_MAG", "\\DANE\\F11\\", 11},
                   {4, "03_BA1", "\\DANE\\F10\\FA\\", 10}, {5, "00_MAG", "\\DANE\\F12\\", 12},
                   {6, "05_WAL", "\\DANE\\F10\\", 10}};
    for (const auto& c : classes) {
      addRow(22, {{"CLASS", Value(c.number)}, {"NAME", Value("klasa")}, {"TYPE", Value(c.type)}, {"PATH", Value(c.path)}});
      addRow(21, {{"SET", Value(c.set)}, {"CLASS", Value(c.number)}, {"TYPE", Value(c.type)}});
    }
    // The code points to class 4, which belongs to set 10, so it turns up in invoicingCodes() once
    // that set is chosen.
    addRow(24, {{"TYPE", Value("F")}, {"DEPT", Value("FV01")}, {"CLASS", Value(4)}, {"STATE", Value("A")}});
    // MKCMC belongs to the MKC* family, not to this file's MEM* family. Its value "0000" would
    // show if a restore took names outside the file's own family.
    writeMemFile("DANE/F10/GMMEM.MEM", {{"MEMKM", Value("N")}, {"MKCMC", Value("0000")}});
    writeMemFile("DANE/F10/KC/kcmem.mem", {{"MKCMC", Value("2401")}});
    writeMemFile("DANE/F12/GMMEM.MEM", {{"MEMKM", Value("N")}});
  }

  bool choose(bool remembered = false, bool quiet = false) {
    return chooseDataSet({"00_MAG", remembered, quiet});
  }
  double currentSet() const { return DataSetState::current().record().number; }

  gm::testing::TempDir root_;
  // Declared after root_ and so destroyed before it: the process leaves the temporary directory
  // before that object goes away.
  CurrentDirectory cwd_{root_.path()};
  xbase::Context context_;
  xbase::ContextScope scope_{context_};
  RecordingDialogs dialogs_;
  ScriptedChooser chooser_;
};

TEST_F(DataSetChoiceTest, ChosenSetBecomesCurrentWithItsParametersAndDirectories) {
  chooser_.answers = {1};
  ASSERT_TRUE(choose());
  // Department B has no set for module 5: department A is taken without asking.
  ASSERT_EQ(chooser_.titles.size(), 1u);
  EXPECT_EQ(chooser_.titles[0], "Wybierz zestaw danych");
  EXPECT_EQ(chooser_.offered[0], (std::vector<std::string>{"Firma 10", "Firma 11", "Firma 12"}));

  const DataSetState& state = DataSetState::current();
  EXPECT_EQ(currentSet(), 10);
  EXPECT_EQ(state.record().departmentNumber, 1);
  EXPECT_EQ(state.record().text(7).substr(0, 5), "FIRMA");
  EXPECT_EQ(state.record().directoryOf("05_BA1"), "\\DANE\\F10\\KC\\");
  EXPECT_EQ(catalogue::catalogueState().classDirectories.directoryOf("00_MAG"), "\\DANE\\F10\\");
  // Comparing the first four characters keeps the check independent of any padding in the field.
  EXPECT_EQ(state.invoicingCodes()[0].dept.substr(0, 4), "FV01");
  EXPECT_EQ(text("MEMKM"), "N");
  EXPECT_EQ(text("MKCMC"), "2401");  // from kcmem.mem, not from the module file's foreign name
  EXPECT_TRUE(std::filesystem::exists(root_.file("LAST_005.CFG")));
  EXPECT_FALSE(areas().table(20));  // the data-set tables are closed again
  EXPECT_FALSE(areas().table(3));
}

// Set 11 has a class directory but no GMMEM.MEM in it. The refusal must come before the families
// are reset, or MKCMC would read "9100" instead of the "2401" restored for set 10.
TEST_F(DataSetChoiceTest, SetWithoutModuleParameterFileIsRefusedAndThePreviousStays) {
  chooser_.answers = {1, 2};
  ASSERT_TRUE(choose());
  EXPECT_FALSE(choose());
  EXPECT_EQ(dialogs_.shown.back(), codepage::pl852("Brak zbioru parametrów modułu: MAGAZYN"));
  EXPECT_EQ(currentSet(), 10);
  EXPECT_EQ(text("MKCMC"), "2401");
}

TEST_F(DataSetChoiceTest, SwitchClosesTablesAndResetsFamiliesBeforeRestoring) {
  chooser_.answers = {1, 3};
  ASSERT_TRUE(choose());
  ASSERT_TRUE(catalogue::openTable(15, "AP"));  // a table of the previous set
  ASSERT_TRUE(choose());
  EXPECT_EQ(currentSet(), 12);
  EXPECT_EQ(text("MKCMC"), "9100");  // set 12 has no card parameters: the default, not set 10's month
  EXPECT_FALSE(areas().table(15));
  EXPECT_EQ(catalogue::catalogueState().classDirectories.directoryOf("05_BA1"), "");
}

TEST_F(DataSetChoiceTest, RememberedChoiceCountsOnlyOnTheDayItWasWritten) {
  chooser_.answers = {3};
  ASSERT_TRUE(choose());
  // Clears the current set, so that 12 afterwards can come only from the remembered choice.
  DataSetState::current().makeCurrent({});
  ASSERT_TRUE(choose(true));
  EXPECT_EQ(currentSet(), 12);
  EXPECT_EQ(chooser_.titles.size(), 1u);  // no list the second time

  // The day is judged by the file's modification time, so moving it back 24 hours makes the choice
  // outdated without touching the content.
  const auto yesterday = std::filesystem::last_write_time(root_.file("LAST_005.CFG")) - std::chrono::hours(24);
  std::filesystem::last_write_time(root_.file("LAST_005.CFG"), yesterday);
  chooser_.answers = {1};
  ASSERT_TRUE(choose(true));
  EXPECT_EQ(chooser_.titles.size(), 2u);
  // The value is a list position, not a set number: set 12 stands third among 10, 11 and 12.
  EXPECT_EQ(chooser_.highlighted.back(), 3);  // starting from the remembered set
  EXPECT_EQ(currentSet(), 10);
}

TEST_F(DataSetChoiceTest, SingleSetIsTakenWithoutAskingAndAnnouncedUnlessRemembered) {
  setUserSets("10");
  ASSERT_TRUE(choose());
  EXPECT_TRUE(chooser_.titles.empty());
  EXPECT_TRUE(DataSetState::current().singleDataSet);
  EXPECT_EQ(dialogs_.shown.back(),
            codepage::pl852("W module: MAGAZYN;masz dostęp do jednego zestawu danych:;Firma 10 (ODDZIAL A)"));
  dialogs_.shown.clear();
  // Without the file there is no earlier choice to read, so the silence that follows comes from
  // the remembered flag itself.
  std::filesystem::remove(root_.file("LAST_005.CFG"));
  ASSERT_TRUE(choose(true));
  EXPECT_TRUE(dialogs_.shown.empty());
}

// Set 20 lists just module 1 and is still offered, so module 0 lifts the module filter while the
// marker lifts the user's own list. One recorded title shows that B's single set was taken without
// a second list.
TEST_F(DataSetChoiceTest, AllMarkerAndModuleZeroOfferEveryDepartment) {
  setUserSets("\x01\x94\x02");
  DataSetState::current().site.moduleNumber = 0;
  chooser_.answers = {2};  // department B: its only set is taken
  ASSERT_TRUE(catalogue::openTable(3, "O"));
  std::filesystem::create_directories(root_.file("DANE/F20"));
  EXPECT_FALSE(choose());  // set 20 has no class 00_MAG: no module parameter file
  ASSERT_EQ(chooser_.titles.size(), 1u);
  EXPECT_EQ(chooser_.titles[0], codepage::pl852("Wybierz oddział"));
  EXPECT_EQ(chooser_.offered[0], (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(areas().table(3));  // the users table was open before: it stays open
}

TEST_F(DataSetChoiceTest, RefusedWithRegisterWindowsOpenOrWithoutRights) {
  DataSetState::current().site.openRegisterWindows = [] { return std::vector<std::string>{"Kontrahenci"}; };
  EXPECT_FALSE(choose());
  EXPECT_EQ(dialogs_.shown.back(), codepage::pl852("Przed zmianą zestawu należy zamknąć wszystkie ewidencje"));
  // Cleared so that the refusals below come from the user's rights and not from the open window.
  DataSetState::current().site.openRegisterWindows = nullptr;

  // No set has the number 77, so nothing is left to offer in either department.
  setUserSets("77");
  EXPECT_FALSE(choose());
  EXPECT_EQ(dialogs_.shown.back(), codepage::pl852("Nie jesteś uprawniony;do pracy w żadnym oddziale!"));
  EXPECT_EQ(currentSet(), 0);

  DataSetState::current().site.userNumber = " 9";  // no such user: false without a message
  dialogs_.shown.clear();
  EXPECT_FALSE(choose());
  EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace
}  // namespace gm::session
