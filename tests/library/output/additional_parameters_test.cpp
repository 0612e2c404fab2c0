// The workstation's additional parameters in "DODPAR.MEM": defaults, the
// file's values, their dialog and the export settings' dialog.
#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "library/output/additional_parameters.h"
#include "library/output/mail_settings.h"
#include "output_fixture.h"
#include "platform/native/mem_file_io.h"
#include "platform/xbase/mem_file.h"
#include "support/file_contents.h"

namespace gm::output {
namespace {

using xbase::Value;
namespace key = console::key;

// The parameters live in two places under different names: public variables of the xbase context,
// such as PRNTR, and variables of the file, such as DODTR. valueOf() and set() work on the first,
// stored() and writeFile() on the second, so a test can change one side and see what reaches the
// other. The dialog tests load first, because the load gives the variables that the dialogs edit
// their defaults.
class AdditionalParameters : public test::OutputTest {
 protected:
  // An undeclared variable reads as NIL, so a missing one fails the comparison instead of
  // dereferencing null.
  static Value valueOf(const char* name) {
    const Value* found = xbase::context().memvars.find(name);
    return found != nullptr ? *found : Value();
  }
  static void set(const char* name, Value value) {
    if (Value* found = xbase::context().memvars.find(name)) *found = std::move(value);
    else xbase::context().memvars.declarePublic(name, std::move(value));
  }
  // A stored variable of the file, NIL when it holds none.
  Value stored(const char* name) {
    // A file that cannot be read gives NIL too. Of variables sharing a name the first one wins,
    // which matters for the mouse codes, stored in pairs under one name.
    const auto variables = native::readMemFile(kAdditionalParametersFile);
    if (variables)
      for (const xbase::MemVariable& variable : *variables)
        if (variable.name == name) return variable.value;
    return Value();
  }
  // A "DODPAR.MEM" holding just these variables, as names the file keeps.
  void writeFile(const std::vector<xbase::MemVariable>& variables) {
    testing::writeFile(file(kAdditionalParametersFile), xbase::encodeMemFile(variables));
  }
  // The screen column of the text in a row (UTF-8).
  static std::size_t column(const std::string& row, const std::string& text) {
    // Continuation bytes (10xxxxxx) are skipped so that a Polish letter counts as one column:
    // "Pobierać" is 9 bytes but 8 columns. rfind() takes the last occurrence in the row.
    const std::string before = row.substr(0, row.rfind(text));
    return static_cast<std::size_t>(std::count_if(before.begin(), before.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  }
  // The code a press of the physical button comes as.
  int pressed(int physical) {
    // The event enters through the script, as from a real mouse, and so passes the swapping of
    // buttons. A code put straight into the keyboard's queue does not.
    script().push(console::InputEvent::mouse(physical, 3, 4));
    return console().keyboard().wait(0);
  }
};

TEST_F(AdditionalParameters, WithoutTheFileTheSessionKeepsItsWaitsAndTheRestTakeDefaults) {
  set("PRNTF", Value(12));
  set("VATKL", Value(true));
  set("FLAGPRNDFLT", Value(false));
  // PRNTF was set to 12 and stays, while VATKL and FLAGPRNDFLT were also set beforehand and are
  // overwritten by their defaults.
  loadAdditionalParameters();
  EXPECT_EQ(valueOf("PRNTF").num(), 12);
  EXPECT_EQ(valueOf("PRNBELL").num(), 1);
  EXPECT_FALSE(valueOf("VATKL").logical());
  EXPECT_TRUE(valueOf("FLAGPRNDFLT").logical());
  EXPECT_EQ(valueOf("DODMOUSEBTN").num(), 1002);
  EXPECT_EQ(valueOf("DODCALCFRM").str(), "yy-mm-dd");
}

TEST_F(AdditionalParameters, TheFileSetsTheSession) {
  loadAdditionalParameters();
  set("PRNTR", Value(9));
  set("GUSKL", Value(true));
  ASSERT_TRUE(saveAdditionalParameters());
  EXPECT_EQ(stored("DODTR").num(), 9);
  EXPECT_EQ(stored("DODCALCFRM").str(), "yy-mm-dd");

  set("PRNTR", Value(5));
  set("GUSKL", Value(false));
  // The session was changed to 5 and false after the save, so 9 and true can come just from the
  // file.
  loadAdditionalParameters();
  EXPECT_EQ(valueOf("PRNTR").num(), 9);
  EXPECT_TRUE(valueOf("GUSKL").logical());
}

TEST_F(AdditionalParameters, TheDialogSetsTheSessionAndSavesEscChangesNothing) {
  loadAdditionalParameters();
  // The snapshot is taken before any change, hence the empty box expected below. Four Downs reach
  // the NIP box, Space ticks it, and four Ups return to the first field, where the 3 typed next
  // becomes PRNBELL. PgDn then accepts the dialog.
  keys({kSnapshot, key::Down, key::Down, key::Down, key::Down, key::Space, key::Up, key::Up, key::Up, key::Up});
  type("3");
  keys({key::PgDn});
  xbase::functions().call("SETUPN", xbase::ValueList{});
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_FALSE(rowWith(0, "Podaj parametry dodatkowe").empty());
  EXPECT_FALSE(rowWith(0, "Drukować wynik kontroli NIP [ ]").empty());
  EXPECT_TRUE(rowWith(0, "Ewidencje wielowątkowe").empty());  // not a module of threaded registers
  EXPECT_EQ(valueOf("PRNBELL").num(), 3);
  EXPECT_EQ(valueOf("PRNNIP").num(), 1);
  EXPECT_EQ(stored("DODBELL").num(), 3);
  EXPECT_EQ(stored("DODPRNNIP").num(), 1);

  // The same walk as before, so Space would turn PRNNIP from 1 to 0, but Esc drops the change.
  keys({key::Down, key::Down, key::Down, key::Down, key::Space, key::Esc});
  xbase::functions().call("SETUPN", xbase::ValueList{});
  EXPECT_EQ(valueOf("PRNNIP").num(), 1);
}

TEST_F(AdditionalParameters, ConfirmationOfFetchedDataSitsUnderItsBoxAndOnlyWhileFetching) {
  loadAdditionalParameters();
  // Down to the fetch box, which is off: the confirmation is skipped, so
  // Space lands on the printer synchronisation.
  for (int field = 0; field < 7; ++field) keys({key::Down});
  // The fetch box stays off in this run, and the snapshot shows the confirmation's row is drawn
  // even while the cursor passes over it.
  keys({kSnapshot, key::Down, key::Space, key::PgDn});
  xbase::functions().call("SETUPN", xbase::ValueList{});
  const std::string fetch = rowWith(0, "Pobierać dane klienta z GUS [ ]");
  const std::string confirm = rowWith(0, "z dodatkowym potwierdzeniem [ ]");
  // Both rows must be found before their columns are compared, since two empty rows would give
  // equal columns and prove nothing.
  ASSERT_FALSE(fetch.empty());
  ASSERT_FALSE(confirm.empty());
  EXPECT_EQ(column(fetch, "[ ]"), column(confirm, "[ ]")) << fetch << "\n" << confirm;
  EXPECT_FALSE(valueOf("GUSQ").logical());
  EXPECT_TRUE(valueOf("FLAGPRNSNCHR").logical());

  // With the fetch on, the confirmation takes the key.
  for (int field = 0; field < 7; ++field) keys({key::Down});
  // Space ticks the fetch box before Down is pressed, so the confirmation opens within the same
  // run of the dialog, without saving first.
  keys({key::Space, key::Down, key::Space, key::PgDn});
  xbase::functions().call("SETUPN", xbase::ValueList{});
  EXPECT_TRUE(valueOf("GUSKL").logical());
  EXPECT_TRUE(valueOf("GUSQ").logical());
  EXPECT_TRUE(stored("DODGUSQ").logical());
}

TEST_F(AdditionalParameters, RightButtonActiveSwapsTheCodesAndTheConsoleButtons) {
  loadAdditionalParameters();
  // The baseline: with the default settings a physical press keeps its own code.
  EXPECT_EQ(pressed(key::LeftDown), key::LeftDown);
  EXPECT_EQ(pressed(key::RightDouble), key::RightDouble);

  // Names in a memory file are cut to ten characters, so DODMOUSEBTN and DODMOUSEBTNREV both
  // become DODMOUSEBT, and the double-click pair likewise. Just their order tells them apart: the
  // first is the active button, the second the reverse.
  writeFile({{"DODMOUSEBT", Value(1004)}, {"DODMOUSEBT", Value(1002)}, {"DODMOUSEDB", Value(1007)},
             {"DODMOUSEDB", Value(1006)}, {"DODTF", Value(7)}});
  // Twice: what the load saves must load the same again.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    loadAdditionalParameters();
    EXPECT_EQ(valueOf("DODMOUSEBTN").num(), 1004);
    EXPECT_EQ(valueOf("DODMOUSEBTNREV").num(), 1002);
    EXPECT_EQ(valueOf("DODMOUSEDBL").num(), 1007);
    EXPECT_EQ(valueOf("DODMOUSEDBLREV").num(), 1006);
    EXPECT_EQ(valueOf("PRNTF").num(), 7);
    // With 1004 stored ahead of 1002 the right button acts as the left one. The double click and
    // the move with a button held are swapped too, while the wheel has no side and passes
    // unchanged.
    EXPECT_EQ(pressed(key::RightDown), key::LeftDown);
    EXPECT_EQ(pressed(key::LeftDouble), key::RightDouble);
    EXPECT_EQ(pressed(key::MoveRightDown), key::MoveLeftDown);
    EXPECT_EQ(pressed(key::WheelForward), key::WheelForward);
    // This overwrites the hand-made file, so the second pass reads what the save wrote and fails
    // if the two equal names were merged or changed places.
    ASSERT_TRUE(saveAdditionalParameters());
  }
  // Keys the program puts in the queue are its own codes.
  console().keyboard().put(key::LeftDown);
  EXPECT_EQ(console().keyboard().wait(0), key::LeftDown);

  // The pair in its usual order takes the swap back, so a load must also undo what an earlier load
  // had set.
  writeFile({{"DODMOUSEBT", Value(1002)}, {"DODMOUSEBT", Value(1004)}});
  loadAdditionalParameters();
  EXPECT_EQ(valueOf("DODMOUSEBTN").num(), 1002);
  EXPECT_EQ(pressed(key::RightDown), key::RightDown);
}

TEST_F(AdditionalParameters, WaitsOutsideWhatTheDialogStoresKeepTheSessionsOwn) {
  // The accepted waits run from 0 to 99, both ends included. Numbers outside that range and values
  // of another type, even the text "30", leave the session's 12.
  const struct {
    Value stored;
    int expected;
  } cases[] = {{Value(30), 30}, {Value(0), 0}, {Value(99), 99}, {Value(-1), 12},
               {Value(100), 12}, {Value(1e9), 12}, {Value("30"), 12}, {Value(true), 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.strOr("?"));
    set("PRNTF", Value(12));
    set("PRNTR", Value(12));
    // DODBELL is valid in each case, to show that a refused wait does not stop the rest of the
    // file from loading.
    writeFile({{"DODTF", c.stored}, {"DODTR", c.stored}, {"DODBELL", Value(3)}});
    loadAdditionalParameters();
    EXPECT_EQ(valueOf("PRNTF").num(), c.expected);
    EXPECT_EQ(valueOf("PRNTR").num(), c.expected);
    EXPECT_EQ(valueOf("PRNBELL").num(), 3);
    ASSERT_TRUE(saveAdditionalParameters());
    // The save writes the wait in force, so a refused -1 is replaced in the file by 12.
    EXPECT_EQ(stored("DODTF").num(), c.expected);
  }
}

TEST_F(AdditionalParameters, ShopLoginIsSavedAndItsPasswordScrambled) {
  loadAdditionalParameters();
  // The default is twenty blanks, which gives the dialog's field its width. A typed login stays
  // padded, so the checks below compare its first five characters.
  EXPECT_EQ(valueOf("IDOLOG").str(), std::string(20, ' '));
  for (int field = 0; field < 10; ++field) keys({key::Down});
  type("sklep");
  // The password is typed after an Enter on its field and closed with another Enter, unlike the
  // login, which is typed straight in.
  keys({key::Down, key::Enter});
  type("tajne");
  keys({key::Enter, key::PgDn});
  xbase::functions().call("SETUPN", xbase::ValueList{});
  EXPECT_EQ(valueOf("IDOLOG").str().substr(0, 5), "sklep");
  EXPECT_EQ(stored("DODIDOLOG").str().substr(0, 5), "sklep");
  const std::string password(stored("DODIDOPSW").strOr(""));
  ASSERT_FALSE(password.empty());
  EXPECT_EQ(password.find("tajne"), std::string::npos) << "never stored in the clear";
  const std::optional<std::string> key = mailKey();
  ASSERT_TRUE(key);
  // Applying codePassword a second time with the same key gives the plain text back, still padded
  // with blanks, hence the trimming.
  EXPECT_EQ(catalogue::trimmed(codePassword(password, *key)), "tajne");
}

TEST_F(AdditionalParameters, ExportSettingsAreTrimmedAndSaved) {
  loadAdditionalParameters();
  // CtrlY empties the field first; otherwise the typed text would mix with the value already
  // there.
  keys({key::Down, key::Down, key::Space, key::Down, key::CtrlY});
  type("xmlviewer");
  keys({key::Down, key::Down, key::Down, key::CtrlY});
  type("dd.mm.yyyy");
  keys({key::PgDn});
  xbase::functions().call("ARVOPARSEXC", xbase::ValueList{});
  EXPECT_TRUE(valueOf("DODXMLOPEN").logical());
  EXPECT_EQ(valueOf("DODXMLEXE").str(), "xmlviewer");
  // This field was passed over, so it keeps its default.
  EXPECT_EQ(valueOf("DODXMLPAR").str(), "%F%");
  EXPECT_EQ(valueOf("DODCALCFRM").str(), "dd.mm.yyyy");
  EXPECT_EQ(stored("DODXMLEXE").str(), "xmlviewer");
  // DODBELL is not in this dialog, yet it is in the file: saving the export settings writes the
  // other parameters along with them.
  EXPECT_EQ(stored("DODBELL").num(), 1);
}

}  // namespace
}  // namespace gm::output
