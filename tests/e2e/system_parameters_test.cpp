// The system-parameter form as the user meets it: the administration
// menu's "1 Parametry systemu" opens it, a changed value is saved into its
// own family's file with the form's conversion, giving up leaves every
// file as it was, and a user below access level 0 only pages through.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "entry_session.h"
#include "platform/console/keys.h"
#include "platform/native/posix_file.h"
#include "platform/xbase/mem_file.h"
#include "support/child_process.h"
#include "warehouse/module/system_parameter_pages.h"

namespace gm::e2e {
namespace {

using console::key::Down;
using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;
using console::key::Up;
using xbase::Value;

// All three paths are relative, so they resolve against the working directory of the process, as
// does the DANE/F01 directory that one test locks. The letter case is part of the name: the
// module's file is in capitals, the other two are not.
constexpr const char* kModuleFile = "DANE/F01/GMMEM.MEM";
constexpr const char* kCardFile = "DANE/F01/kcmem.mem";
constexpr const char* kCustomerFile = "DANE/F01/klmem.mem";

// A file that cannot be opened reads as an empty string, not as a failure. The binary mode and the
// stream buffer iterators keep each byte, whitespace and line ends included, so two results can be
// compared as whole files.
std::string fileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Decodes the file anew at each call, so it sees what is on disk at that moment. The name has to
// match exactly; a name the file lacks gives a default Value, and the caller's comparison decides
// what that means.
Value storedValue(const std::string& file, const std::string& name) {
  const std::vector<xbase::MemVariable> variables = xbase::decodeMemFile(fileBytes(file), file).value();
  for (const xbase::MemVariable& variable : variables)
    if (variable.name == name) return variable.value;
  return Value();
}

void keys(ProgramRun& run, const std::vector<int>& codes) {
  for (int code : codes) run.key(code);
}

// "A Administracja", "1 Parametry systemu".
void openForm(ProgramRun& run) {
  run.type("A");
  run.key(Enter);
  run.type("1");
  run.key(Enter);
}

// On page 2 from the kind of level 2: levels 2 and 6 made retail, then on
// page 11 the raise box of level 2 and the lower box of level 6.
std::vector<int> priceFlagKeys() {
  // Space opens the choice, three Ups reach the retail kind and Enter takes it. The table below
  // uses the same keys on another kind field and expects the letter D stored in "DM".
  const std::vector<int> retail{' ', Up, Up, Up, Enter};
  std::vector<int> keys = retail;
  keys.insert(keys.end(), 12, Down);  // the kind of level 6
  keys.insert(keys.end(), retail.begin(), retail.end());
  // Nine PgDn lead from page 2 to page 11, since 2 + 9 = 11. The kinds must be set before this, as
  // the boxes pressed next depend on both levels being computed.
  keys.insert(keys.end(), 9, PgDn);
  keys.insert(keys.end(), {int{' '}, Down, Down, Down, int{' '}});
  return keys;
}

// From the administration menu: the main menu, the end of work confirmed.
void endWork(ProgramRun& run) { keys(run, {Esc, Esc, Enter}); }

// Each row is one whole session: walk to a field, change it, save, leave, then read the file back.
// The position is counted in keys, so a field added to or removed from a page shifts the numbers
// of the rows that pass it.
TEST(SystemParameters, AChangedValueIsSavedIntoItsFamilysFileInItsStoredForm) {
  const struct {
    const char* what;
    int pages;  // PgDn from page 1
    int field;  // Down to the field on that page
    // Typed once the cursor stands on the field. The keys must end where a single Esc leads to the
    // closing menu, so a value being typed or a list being open has to be finished with its own
    // Enter.
    std::vector<int> change;
    const char* file;
    const char* name;
    Value expected;
  } cases[] = {
      {"a T/N box of the card family", 0, 9, {' '}, kCardFile, "MKCRODZT", Value("T")},
      {"a logical box of the customer family", 0, 11, {' '}, kCustomerFile, "MKLKPK", Value(false)},
      {"the upper-case box unchecked", 0, 14, {' '}, kCardFile, "MKCPICN", Value("@X")},
      {"the mixed-case box unchecked", 0, 15, {' '}, kModuleFile, "MEMPICNKOD", Value("@X")},
      {"a box of the module family", 0, 16, {' '}, kModuleFile, "MEMOP", Value("T")},
      {"the unit length as that many X", 4, 5, {'4', Enter}, kCardFile, "MKCPICJM", Value("XXXX")},
      {"the inverted one-unit box unchecked", 4, 7, {' '}, kCardFile, "MKC_JM", Value("T")},
      {"an inverted hidden-price box checked", 1, 1, {' '}, kModuleFile, "MEMCENAZ", Value("N")},
      {"the kind letter of a two-letter setting", 1, 3, {' ', Up, Up, Up, Enter}, kCardFile, "MKCMAR1",
       Value("DM")},
      {"a kind list rebuilt", 1, 22, {' '}, kModuleFile, "MEMCEZKP", Value(" PZ MM")},
      {"skipped header fields chosen", 8, 6, {' ', ' ', Down, Down, Down, Down, Down, Down, Down, ' ', Enter},
       kModuleFile, "MEMSZBLNWZ", Value("NRDOK UWAGI")},
      {"one skipped header field chosen", 8, 6, {' ', ' ', Enter}, kModuleFile, "MEMSZBLNWZ", Value("NRDOK")},
      {"raising level 2 and lowering level 6 once both are computed", 1, 7, priceFlagKeys(), kModuleFile,
       "MEMZMCEN", Value("0100000001")},
      {"the fifth price level for the currency price by its own number", 6, 9,
       {' ', Down, Down, Down, Down, Down, Enter}, kCardFile, "MKCCENW", Value("6")},
      {"a refused rounding typed again over the refused one", 2, 7, {'5', Enter, Enter, '1', '0', '0', Enter},
       kModuleFile, "MEMZAOK", Value(100.0)},
      {"a directory in upper case, trimmed", 9, 0, {'c', ':', '\\', 'i', Enter}, kModuleFile, "MEMPZPATHI",
       Value("C:\\I")},
  };
  // A fresh installation for each row keeps one row's saved value from becoming the next row's
  // starting value; several rows change the same files.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Installation installation;
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openForm(run);
    // Parentheses make a vector of that many equal keys, where braces would list two elements.
    // With 4 pages and field 5 this sends four PgDn and then five Down; a count of 0 sends
    // nothing.
    keys(run, std::vector<int>(static_cast<std::size_t>(c.pages), PgDn));
    keys(run, std::vector<int>(static_cast<std::size_t>(c.field), Down));
    keys(run, c.change);
    run.key(Esc);  // to the closing menu
    run.type("Z");  // "Zapis parametrów"
    keys(run, {Enter, Enter});  // chosen; "Parametry zapisane!!" seen
    endWork(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    EXPECT_TRUE(storedValue(c.file, c.name).sameAs(c.expected)) << run.screenText();
    // Checked after each row whatever it changed, because saving the form also writes settings
    // that the row did not touch.
    EXPECT_TRUE(storedValue(kModuleFile, "MEMSTUJ").sameAs(Value("N")));
    EXPECT_TRUE(storedValue(kModuleFile, "MEMIL").sameAs(Value(std::string(13, '9')))) << "pictures kept without their prefix";
  }
}

// In the open form: "MEMOP" on page 1 switched, "Z" saves; the answer to
// the save is kept as a snapshot; then the work ends.
void switchMemopSaveAndEnd(ProgramRun& run) {
  // Sixteen Downs reach the same box as the "a box of the module family" row above, whose expected
  // stored value after one Space is "T".
  keys(run, std::vector<int>(16, Down));
  run.key(' ');  // "MEMOP" on page 1
  run.key(Esc);
  run.type("Z");
  run.key(Enter);
  // Taken between the two Enters: the first chooses the save and the second dismisses its answer,
  // so a snapshot on either side of them would miss the message. The same keys serve a save that
  // succeeds and one that is refused.
  run.key(kSnapshot);
  run.key(Enter);
  endWork(run);
}

TEST(SystemParameters, AValueWrittenElsewhereWhileTheFormIsOpenStaysWhenTheFormSaves) {
  Installation installation;
  ProgramRun run(installation);
  constexpr int kWrittenElsewhere = console::key::altF(9);
  // The bound function writes the file when the key is reached during the session, which places
  // the foreign write between the opening of the form and its save.
  run.bindKey(kWrittenElsewhere, [] { setModuleParameters({{"MEMDPZ", Value("N")}}); });
  run.login("ADMIN", installation.password("ADMIN"));
  openForm(run);
  // Has to follow openForm. Written earlier, the value would already be there when the form opens,
  // and a form that saves back everything it read at opening would pass too.
  run.key(kWrittenElsewhere);
  switchMemopSaveAndEnd(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  // An ASSERT, since the next line indexes the snapshot and must not run without one.
  ASSERT_EQ(run.snapshots().size(), 1u);
  EXPECT_TRUE(holds(run.snapshots()[0], "Parametry zapisane!!")) << run.snapshots()[0];
  EXPECT_TRUE(storedValue(kModuleFile, "MEMOP").sameAs(Value("T")));
  EXPECT_TRUE(storedValue(kModuleFile, "MEMDPZ").sameAs(Value("N"))) << "the other session's value was undone";
}

TEST(SystemParameters, WhileAnotherWriterHoldsTheParameterStoreTheFormSaysSoAndWritesNothing) {
  Installation installation;
  const std::string before = fileBytes(kModuleFile);
  testing::Signal held, release;
  // The lock lives in the child's function, so it is held until that function returns. Waiting for
  // the release signal is what keeps it in place during the whole session below.
  testing::ChildProcess writer([&] {
    // Without waiting, a lock that cannot be had ends the child at once with false, and the child
    // never posts that it holds it.
    const native::DirectoryLock lock("DANE/F01", native::DirectoryLock::Wait::No);
    if (lock.status() != 0) return false;
    held.post();
    return release.wait(60000);
  });
  // The session may start only when the child reports the lock as held; otherwise the form could
  // save before there is anything to refuse it.
  ASSERT_TRUE(held.wait());
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openForm(run);
  switchMemopSaveAndEnd(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  // Released only after the session has ended, so the save met the lock. The child then returns
  // the result of its wait, which is checked next.
  release.post();
  EXPECT_TRUE(writer.wait());
  ASSERT_EQ(run.snapshots().size(), 1u);
  EXPECT_TRUE(holds(run.snapshots()[0], "Parametry zapisuje inny użytkownik - nic nie zapisano!")) << run.snapshots()[0];
  EXPECT_TRUE(fileBytes(kModuleFile) == before) << "the module's parameters were written";
}

TEST(SystemParameters, TheSettingsTheFormKeepsToItselfAreSavedInTheirFixedForm) {
  Installation installation;
  // The first two start with values other than the expected ones, so finding "K" and "N"
  // afterwards shows that the save wrote them although no field was touched. The price flags are
  // set in the module's file and expected in the card file under another name.
  setModuleParameters({{"MEMFPZC", Value("Z")}, {"MEMSTUJ", Value("T")}, {"MEMZMCEN", Value("0100000001")}});
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openForm(run);
  run.key(Esc);
  run.type("Z");
  keys(run, {Enter, Enter});
  endWork(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  EXPECT_TRUE(storedValue(kModuleFile, "MEMFPZC").sameAs(Value("K")));
  EXPECT_TRUE(storedValue(kModuleFile, "MEMSTUJ").sameAs(Value("N")));
  EXPECT_TRUE(storedValue(kCardFile, "MKCZMCEN").sameAs(Value("0100000001")));
  EXPECT_TRUE(storedValue(kModuleFile, "MEMPICMAG").strOr("").starts_with("@K 9"));
}

TEST(SystemParameters, GivingUpLeavesEveryFileAsItWas) {
  Installation installation;
  const std::vector<std::string> before{fileBytes(kModuleFile), fileBytes(kCardFile), fileBytes(kCustomerFile)};
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openForm(run);
  // Nine Downs and a Space switch the box that the first row of the table above saves as "T". With
  // a real change pending, unchanged files show that giving up dropped it.
  keys(run, {Down, Down, Down, Down, Down, Down, Down, Down, Down, ' ', Esc});
  run.key(kSnapshot);
  run.type("R");  // "Rezygnacja"
  run.key(Enter);
  endWork(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  for (const char* item : {"Ustawianie", "Rezygnacja", "Zapis parametrów", "Wydruk"})
    EXPECT_TRUE(holds(run.snapshots()[0], item)) << item << "\n" << run.snapshots()[0];
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<std::string>{fileBytes(kModuleFile), fileBytes(kCardFile), fileBytes(kCustomerFile)}),
            before);
}

// Enter on the menu after the pages takes its first item the first time
// ("Ustawianie", or "Przeglądanie" below level 0): the pages again, nothing
// printed, saved or given up.
TEST(SystemParameters, TheFirstClosingMenuOffersItsFirstItem) {
  for (const bool administrator : {true, false}) {
    SCOPED_TRACE(administrator ? "level 0" : "level 4");
    Installation installation;
    installation.addUser(" 2", "LEVEL4", 4, "czwarty4");
    const std::vector<std::string> before{fileBytes(kModuleFile), fileBytes(kCardFile), fileBytes(kCustomerFile)};
    ProgramRun run(installation);
    if (administrator)
      run.login("ADMIN", installation.password("ADMIN"));
    else
      run.login("LEVEL4", "czwarty4");
    openForm(run);
    // PgDn leaves page 1 first, so "Str.1" in the snapshot can only come from pages begun again.
    // The first Esc opens the menu, Enter takes the item it stands on, and the last Esc returns to
    // the menu to give up.
    keys(run, {PgDn, Esc, Enter, kSnapshot, Esc});
    run.type("R");  // "Rezygnacja"
    run.key(Enter);
    endWork(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], "Format ilości     ekran:")) << run.snapshots()[0];
    EXPECT_TRUE(holds(run.snapshots()[0], "Str.1")) << run.snapshots()[0];
    EXPECT_FALSE(holds(run.snapshots()[0], "Brak zdefiniowanej drukarki")) << run.snapshots()[0];
    EXPECT_EQ((std::vector<std::string>{fileBytes(kModuleFile), fileBytes(kCardFile), fileBytes(kCustomerFile)}),
              before);
  }
}

TEST(SystemParameters, AUserBelowLevelZeroPagesThroughWithoutChanging) {
  Installation installation;
  installation.addUser(" 2", "LEVEL4", 4, "czwarty4");
  const std::vector<std::string> before{fileBytes(kModuleFile), fileBytes(kCardFile), fileBytes(kCustomerFile)};
  ProgramRun run(installation);
  run.login("LEVEL4", "czwarty4");
  openForm(run);
  run.key(kSnapshot);
  keys(run, {' ', Down, ' '});  // no field takes them
  // One PgDn for each page: the last of them goes past the final page and opens the closing menu,
  // which the second snapshot shows.
  for (std::size_t page = 0; page < warehouse::systemParameterPages().size(); ++page) run.key(PgDn);
  run.key(kSnapshot);
  run.type("R");
  run.key(Enter);
  endWork(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "PARAMETRY SYSTEMU")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "Format ilości     ekran:")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Przeglądanie")) << run.snapshots()[1];
  EXPECT_FALSE(holds(run.snapshots()[1], "Zapis parametrów")) << run.snapshots()[1];
  EXPECT_EQ((std::vector<std::string>{fileBytes(kModuleFile), fileBytes(kCardFile), fileBytes(kCustomerFile)}),
            before);
}

// Every page but the last names itself on its first row: "Str.1" to
// "Str.9" at column 74, "Str.10" one column sooner.
TEST(SystemParameters, EveryPageNamesItsNumberAtColumn74) {
  Installation installation;
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openForm(run);
  const std::size_t pages = warehouse::systemParameterPages().size();
  // The snapshot comes before PgDn, so snapshot 0 shows page 1 and so on. The PgDn after the last
  // page opens the closing menu, where "R" is typed.
  for (std::size_t page = 0; page < pages; ++page) {
    run.key(kSnapshot);
    run.key(PgDn);
  }
  run.type("R");  // "Rezygnacja"
  run.key(Enter);
  endWork(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), pages) << run.screenText();
  // Stops before the last page, which carries no mark; page numbers start at 1 and snapshots at 0.
  for (std::size_t page = 1; page < pages; ++page) {
    std::istringstream rows(run.snapshots()[page - 1]);
    std::string row;
    // Five reads leave the fifth screen row in the variable, the one where a page's first row
    // stands.
    for (int n = 0; n <= 4; ++n) std::getline(rows, row);
    const std::string mark = "Str." + std::to_string(page);
    // This is a byte offset, which runs ahead of the screen column wherever a Polish letter takes
    // two bytes.
    const std::size_t at = row.find(mark);
    ASSERT_NE(at, std::string::npos) << row;
    // The screen column: the characters (not the UTF-8 bytes) before it.
    const auto column = std::count_if(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(at),
                                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    // The mark ends in the same column for each page: "Str.1" has 5 characters and starts at 79 -
    // 5 = 74, "Str.10" has 6 and starts at 73.
    EXPECT_EQ(static_cast<std::size_t>(column), 79 - mark.size()) << row;
  }
}

}  // namespace
}  // namespace gm::e2e
