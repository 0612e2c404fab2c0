/*
 * Runs the program's entry from the login to its exit status and checks what it showed and what it
 * left on disk. A test queues the login, menu keys and snapshot marks on a ProgramRun, calls run,
 * and then compares the snapshots with the Polish screen texts or reads the session, log and
 * report files under the installation's root. The queued keys must follow the path of screens
 * exactly, because one key too many or too few shifts all that come after it. Two tests run a
 * first session in a child process and use signals to hold it at a chosen screen while a second
 * session meets it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "entry_session.h"
#include "platform/console/keys.h"
#include "support/child_process.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "support/mem_file_values.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/card_records.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

std::string fileText(const std::filesystem::path& path) { return gm::testing::readFile(path.string()); }

// The log has one file for each month, named by local time when this is called: April 2031 gives
// RejLog203104.ini. The buffer takes the six digits and the closing null.
std::string monthlyLog(const Installation& installation) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char month[8];
  std::strftime(month, sizeof month, "%Y%m", &local);
  return fileText(std::filesystem::path(installation.root()) / "QD/INSTAL/LOGS" / (std::string("RejLog") + month + ".ini"));
}

// Row `row` of a snapshot.
std::string rowOf(const std::string& snapshot, int row) {
  std::size_t start = 0;
  // Each pass moves start just past one newline: for row 1 of "ab\ncd\n" it goes from 0 to 3, and
  // "cd" is returned. The row must exist in the snapshot.
  for (int r = 0; r < row && start != std::string::npos; ++r) start = snapshot.find('\n', start) + 1;
  return snapshot.substr(start, snapshot.find('\n', start) - start);
}

// Ends the session from a menu: Esc is its first item, Enter answers "Tak".
void endOfWork(ProgramRun& run) {
  // Fits only the top menu, so a test inside submenus first queues an Esc for each level it has to
  // leave.
  run.key(Esc);
  run.key(Enter);
}

// Each item typed and confirmed, menu after menu.
void chooseItems(ProgramRun& run, const std::vector<const char*>& items) {
  // An empty item types nothing and only confirms, which takes the entry already highlighted.
  for (const char* item : items) {
    run.type(item);
    run.key(Enter);
  }
}

// The product "A1" in the demo's data set.
void writeProduct(const Installation& installation) {
  // The record is written through a context of its own that ends here, before a ProgramRun enters
  // another.
  xbase::Context context;
  xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(installation.root());
  cards::ProductCard product;
  product.index = "A1";
  product.name = "Kabel";
  product.goods = "T";
  gm::testing::appendRecord(71, product);
}

// GoogleTest constructs the fixture anew for each test, so every test starts with a fresh demo
// installation as its current directory, and users or files changed by one test do not reach the
// next.
class EntryTest : public ::testing::Test {
 protected:
  Installation installation_;
};

TEST_F(EntryTest, MainMenuOffersTheItemsTheLevelAllows) {
  installation_.addUser(" 2", "LEVEL1", 1, "jeden1");
  installation_.addUser(" 3", "LEVEL5", 5, "piec5");
  installation_.addUser(" 4", "LEVEL6", 6, "szesc6");
  // Levels 5 and 6 stand on the two sides of the limit: 5 still sees the items checked below, 6
  // does not. ADMIN comes with the demo and is not added here.
  const struct {
    const char* identifier;
    bool seesAll;
  } cases[] = {{"LEVEL1", true}, {"LEVEL5", true}, {"LEVEL6", false}, {"ADMIN", true}};
  for (const auto& c : cases) {
    // Constructed inside the loop, so the context and console of one user's run are gone before
    // the next user logs in.
    ProgramRun run(installation_);
    run.login(c.identifier, installation_.password(c.identifier));
    run.key(kSnapshot);
    endOfWork(run);
    EXPECT_EQ(run.run({}), 0) << c.identifier;
    // An ASSERT, because the line after it indexes the snapshot; a run that ended early would have
    // none.
    ASSERT_EQ(run.snapshots().size(), 1u) << c.identifier;
    const std::string& menu = run.snapshots()[0];
    EXPECT_TRUE(holds(menu, "GOSPODARKA MATERIAŁOWA 8.50")) << c.identifier;
    const std::string header = rowOf(menu, 1);
    EXPECT_TRUE(header.starts_with("Zestaw danych:Magazyn demonstracyjny ")) << header;
    EXPECT_TRUE(header.ends_with(" Oddział:ODDZIAL DEMO")) << header;
    EXPECT_TRUE(holds(menu, "0 Zakończenie pracy modułu")) << c.identifier;
    for (const char* item : {"1 Bilans Otwarcia", "3 Obsługa Dokumentów", "5 Wybór oddziału/zestawu danych", "A Administracja"})
      EXPECT_EQ(holds(menu, item), c.seesAll) << c.identifier << ": " << item;
    EXPECT_TRUE(holds(menu, "Poziom uprawnień:")) << c.identifier;
  }
}

// The screens drawn without a status of their own show the module's in
// the header row: "M-C" and the warehouse month.
TEST_F(EntryTest, ScreensWithoutAStatusOfTheirOwnShowTheWarehouseMonthInTheHeader) {
  // The escapes are not the number of items: the stocktaking path confirms four times but needs
  // three Esc to return to the main menu.
  const struct {
    std::vector<const char*> menus;  // each typed and confirmed
    int escapes;                     // back to the main menu
    const char* title;
  } cases[] = {{{"A", "3"}, 2, "USTAWIANIE KOLORÓW"},
               {{"2", "1"}, 2, "KARTOTEKA PRODUKTÓW"},
               {{"2", "3"}, 2, "EWIDENCJA KLIENTÓW"},
               {{"4", "3", "2", ""}, 3, "INWENTARYZACJA - STANY FAKTYCZNE"},  // the stocktaking picked
               {{"4", "4", "2", ""}, 3, "WPROWADZANIE NOWYCH CEN"}};
  // Made after the fixture's installation, so its directory is the current one until the test
  // ends, and the fixture's stays unused.
  Installation installation({.products = 20, .positions = 100, .warehouses = 1});  // a stocktaking and a repricing open
  for (const auto& c : cases) {
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    chooseItems(run, c.menus);
    run.key(kSnapshot);
    for (int i = 0; i < c.escapes; ++i) run.key(Esc);
    endOfWork(run);
    EXPECT_EQ(run.run({}), 0) << c.title;
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    const std::string header = rowOf(run.snapshots()[0], 0);
    EXPECT_TRUE(holds(header, c.title)) << c.title << "\n" << run.snapshots()[0];
    // The status must begin in the first column and carry two pairs of digits with a point
    // between, such as "MAGAZYN M-C 31.04 ". The digits are left open because they depend on the
    // demo's month.
    EXPECT_TRUE(std::regex_search(header, std::regex("^MAGAZYN M-C [0-9]{2}\\.[0-9]{2} "))) << header;
  }
}

TEST_F(EntryTest, TextFileMenuItemOpensItsDialog) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  run.type("3");
  run.key(Enter);
  run.type("5");  // "5 Obsługa zbiorów tekstowych": its menu
  run.key(Enter);
  run.type("1");  // "1 Wczytanie  dokumentów ze zbioru tekstowego"
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Esc);  // "Adres zbioru" left
  // This Esc and the next leave the text-file menu and the documents menu, so that endOfWork
  // starts from the main menu.
  run.key(Esc);
  run.key(Esc);
  endOfWork(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 1u);
  EXPECT_TRUE(holds(run.snapshots()[0], "Konwersja dokumentów ze Zbiorów Tekstowych")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "Podaj nośnik i ścieżkę:")) << run.snapshots()[0];
}

TEST_F(EntryTest, FiveRefusedPasswordsEndTheProgram) {
  ProgramRun run(installation_);
  // Each round queues the identifier, the wrong password and one Enter for the message that
  // follows, so the identifier dialog is back for the next round.
  for (int attempt = 0; attempt < 5; ++attempt) {
    run.login("OPERATOR", "wrong");
    run.key(Enter);  // "Nie": not another user, try again
  }
  EXPECT_NE(run.run({}), 0);
  EXPECT_TRUE(holds(run.screenText(), "U W A G A !!! - Próba uruchomienia programu przez osobę nieupoważnioną")) << run.screenText();
  // RejStart.ini is where running sessions are entered, so a refused start must not have created
  // it.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(installation_.root()) / "QD/INSTAL/RejStart.ini"));
}

TEST_F(EntryTest, InactiveUserIsRefusedWithAMessage) {
  // The password is empty, so login queues only the identifier and its Enter, and the next thing
  // on the screen is the refusal.
  installation_.addUser(" 5", "GONE", 3, "", false);
  ProgramRun run(installation_);
  run.login("GONE", "");
  run.key(kSnapshot);
  // Closes the message; without it the Esc after it would be spent on the message instead of the
  // identifier dialog.
  run.key(Enter);
  run.key(Esc);  // the identifier dialog again: give up
  EXPECT_NE(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 1u);
  EXPECT_TRUE(holds(run.snapshots()[0], "nie jest aktywny"));
}

TEST_F(EntryTest, SecondLoginOfTheSameUserIsRefusedWhileTheFirstWorks) {
  testing::Signal firstInMenu;
  testing::Signal secondDone;
  // The first session needs a process of its own, since run does not return until its session
  // ends. The lambda's result is what first.wait() reports below.
  testing::ChildProcess first([&] {
    ProgramRun run(installation_);
    run.login("OPERATOR", installation_.password("OPERATOR"));
    run.key(kSnapshot);
    endOfWork(run);
    // The action runs inside the first program's wait for a key, so blocking here keeps that
    // session logged in with its menu open. The limit on the wait lets the child end even if the
    // parent never posts.
    run.onSnapshot([&] {
      firstInMenu.post();
      secondDone.wait(30000);
    });
    return run.run({}) == 0 && run.snapshots().size() == 1;
  });
  // The second login may start only now; any earlier and it could come before the first session
  // has been entered.
  ASSERT_TRUE(firstInMenu.wait(30000));

  ProgramRun second(installation_);
  second.login("OPERATOR", installation_.password("OPERATOR"));
  second.key(kSnapshot);
  second.key(Enter);
  second.key(Esc);
  EXPECT_NE(second.run({}), 0);
  // Posted before the ASSERT below, which could otherwise leave the test with the child still
  // waiting.
  secondDone.post();
  EXPECT_TRUE(first.wait());
  ASSERT_EQ(second.snapshots().size(), 1u);
  EXPECT_TRUE(holds(second.snapshots()[0], "Prawdopodobnie użytkownik już pracuje."));
}

TEST_F(EntryTest, ModeWShowsTheReportMenu) {
  ProgramRun run(installation_);
  run.login("OPERATOR", installation_.password("OPERATOR"));
  run.key(kSnapshot);
  endOfWork(run);
  EXPECT_EQ(run.run({"w"}), 0);
  ASSERT_EQ(run.snapshots().size(), 1u);
  const std::string& menu = run.snapshots()[0];
  EXPECT_TRUE(holds(menu, "RAPORTY:MAGAZYN 8.50")) << menu;
  EXPECT_TRUE(holds(menu, "1 Zestawienia z kartotek"));
  EXPECT_TRUE(holds(menu, "J Jednolity Plik Kontrolny"));
  // The first working item of the full module's menu, absent here, shows that this is another menu
  // and not the same one under a new title.
  EXPECT_FALSE(holds(menu, "1 Bilans Otwarcia"));
}

TEST_F(EntryTest, ModesAAndKStartTheirMenusWhoseFirstItemEndsTheWork) {
  const struct {
    const char* mode;
    std::vector<const char*> shown;
  } cases[] = {
      {"a", {"GM - ADMINISTRACJA SYSTEMU", "0 Zakończenie pracy modułu", "7 Obsługa kodów",
             "9 Wybór oddziału/zestawu danych", "Poziom uprawnień:"}},
      {"k", {"OBSŁUGA KARTOTEK", "0 Zakończenie pracy modułu", "2 Kartoteka Magazynowa", "Wybór oddziału/zestawu danych",
             "A Administracja systemu"}},
  };
  // The same endOfWork serves both modes because Esc picks the first item, and in both menus that
  // is item 0.
  for (const auto& c : cases) {
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    run.key(kSnapshot);
    endOfWork(run);
    EXPECT_EQ(run.run({c.mode}), 0) << c.mode << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 1u) << c.mode;
    for (const char* text : c.shown) EXPECT_TRUE(holds(run.snapshots()[0], text)) << c.mode << ": " << text << "\n" << run.snapshots()[0];
  }
}

// With the month's close checked, the full module says before its menu
// that the warehouse month is not the calendar's, or that the opening
// balance is still open.
TEST_F(EntryTest, TheFullModuleWarnsOfAWarehouseMonthOtherThanTheCalendarsBeforeItsMenu) {
  // The months are computed from today, so the mismatch with the calendar holds whenever the test
  // runs.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char earlier[8];
  char opening[8];
  // tm_mon counts from 0, so its plain value is already the number of the previous month: in April
  // 2031 it is 3 and gives "3103". January has no such value and takes month 12 of the year
  // before, "3012" in January 2031.
  std::snprintf(earlier, sizeof earlier, "%02d%02d", (local.tm_year - (local.tm_mon == 0 ? 1 : 0)) % 100,
                local.tm_mon == 0 ? 12 : local.tm_mon);
  // Month 00 of the current year means the opening balance, for example "3100".
  std::snprintf(opening, sizeof opening, "%02d00", local.tm_year % 100);
  const struct {
    const char* checked;
    const char* month;
    const char* warning;  // none: the menu at once
  } cases[] = {{"T", earlier, "MIESIĄC MAGAZYNOWY NIEZGODNY Z MIESIĄCEM KALENDARZOWYM!"},
               {"T", opening, "NIE ZAMKNIĘTO BILANSU OTWARCIA"},
               {"N", earlier, nullptr}};
  for (const auto& c : cases) {
    // Both files are written before the run is started, as the session reads them on its way to
    // the menu. The relative paths lead to the fixture's installation, which is the current
    // directory.
    setModuleParameters({{"MEMKMC", xbase::Value(c.checked)}});
    testing::setMemFileValues("DANE/F01/kcmem.mem", {{"MKCMC", xbase::Value(c.month)}});
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    run.key(kSnapshot);
    // Only a case with a warning has a message to close. Without one, both marks fall on the menu,
    // so two snapshots are expected in every case.
    if (c.warning != nullptr) run.key(Enter);
    run.key(kSnapshot);
    endOfWork(run);
    EXPECT_EQ(run.run({}), 0) << c.month;
    ASSERT_EQ(run.snapshots().size(), 2u) << c.month << run.screenText();
    if (c.warning != nullptr) {
      EXPECT_TRUE(holds(run.snapshots()[0], "OSTRZEŻENIE!")) << run.snapshots()[0];
      EXPECT_TRUE(holds(run.snapshots()[0], c.warning)) << run.snapshots()[0];
    } else {
      EXPECT_FALSE(holds(run.snapshots()[0], "OSTRZEŻENIE!")) << run.snapshots()[0];
    }
    EXPECT_TRUE(holds(run.snapshots()[1], "0 Zakończenie pracy modułu")) << c.month << "\n" << run.snapshots()[1];
    // The warning has to be gone from the second snapshot, which shows that a single Enter closed
    // it.
    EXPECT_FALSE(holds(run.snapshots()[1], "OSTRZEŻENIE!")) << run.snapshots()[1];
  }
}

// The character at a row and column of a snapshot (UTF-8).
std::string cellOf(const std::string& snapshot, int row, int column) {
  // Columns are characters while the row is UTF-8, so the position is found by stepping over whole
  // characters.
  const std::string line = rowOf(snapshot, row);
  std::size_t at = 0;
  // A byte of the form 10xxxxxx continues a character, so each step takes one byte and then all
  // such bytes after it. In "Łx" column 1 starts at byte 2, because "Ł" takes two bytes.
  for (int c = 0; c < column && at < line.size(); ++c)
    do ++at; while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80);
  std::size_t end = at;
  // Finds the end of that one character in the same way. Past the end of the row, whose trailing
  // blanks were removed, at equals the row's size and the result is empty.
  if (end < line.size()) do ++end; while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80);
  return line.substr(at, end - at);
}

// A submenu opens one row below and ten columns right of the menu whose
// item opened it, whichever item that was: the menus of the main menu at
// row 4, column 12, and theirs at row 5, column 22.
TEST_F(EntryTest, SubmenusOpenOneRowLowerAndTenColumnsRightOfTheMenuThatOpensThem) {
  // The items are typed from the mode's own top menu. One item gives a menu at row 4, column 12,
  // and a second item adds one row and ten columns.
  const struct {
    const char* mode;
    std::vector<const char*> items;
    int top;
    int left;
    const char* title;
  } cases[] = {{"", {"2"}, 4, 12, "0 Powrót"},
               {"", {"2", "4"}, 5, 22, "1 Kontrola stanów KP z KM"},
               {"", {"4", "3"}, 5, 22, "1 Wybór kartotek do inwentaryzacji"},
               {"", {"A", "7"}, 5, 22, "1 Ewidencja magazynów"},
               {"", {"3"}, 4, 12, "0 Powrót"},
               {"", {"3", "2"}, 5, 22, "1 wg Magazynu"},
               {"w", {"1"}, 4, 12, "1 Kartoteka Magazynowa"},
               {"w", {"A"}, 4, 12, "1 Parametry drukarki"}};
  for (const auto& c : cases) {
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    chooseItems(run, c.items);
    run.key(kSnapshot);
    // One Esc for each menu opened leads back to the top menu.
    for (std::size_t i = 0; i < c.items.size(); ++i) run.key(Esc);
    endOfWork(run);
    EXPECT_EQ(run.run({c.mode}), 0) << c.items.back();
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    const std::string& screen = run.snapshots()[0];
    // The upper left corner of the double frame pins the menu's exact place; a menu shifted by one
    // cell would show another character here.
    EXPECT_EQ(cellOf(screen, c.top, c.left), "╔") << c.mode << " " << c.items.back() << "\n" << screen;
    // The named item may stand on the first or the second row inside the frame, so both are
    // accepted.
    EXPECT_TRUE(holds(rowOf(screen, c.top + 2), c.title) || holds(rowOf(screen, c.top + 1), c.title))
        << c.items.back() << "\n" << screen;
  }
}

TEST_F(EntryTest, AnUnknownModeLetterEndsAtOnceWithoutAScreen) {
  ProgramRun run(installation_);
  // These keys are queued but should find no dialog to read them.
  run.login("ADMIN", installation_.password("ADMIN"));
  EXPECT_EQ(run.run({"x"}), 0);
  // screenText keeps blanks and newlines, so a screen never drawn on consists of nothing else.
  EXPECT_EQ(run.screenText().find_first_not_of(" \n"), std::string::npos);
  // A completed login leaves its identifier in LAST_ID.CFG, so its absence shows that no login
  // took place.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(installation_.root()) / "LAST_ID.CFG"));
}

TEST_F(EntryTest, EndOfWorkWritesTheLogoutAndClearsTheRunningSession) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  endOfWork(run);
  EXPECT_EQ(run.run({}), 0);
  const std::string running = fileText(std::filesystem::path(installation_.root()) / "QD/INSTAL/RejStart.ini");
  // The file itself may remain; only the user's entry in it has to be gone.
  EXPECT_FALSE(holds(running, "=ADMIN"));
  const std::string log = monthlyLog(installation_);
  // The monthly log keeps both ends of the session: the user, the module, the login and the
  // logout.
  EXPECT_TRUE(holds(log, "[ADMIN]"));
  EXPECT_TRUE(holds(log, "*MAGAZYN*"));
  EXPECT_TRUE(holds(log, "=Login-"));
  EXPECT_TRUE(holds(log, "-Logout-"));
  EXPECT_EQ(fileText(std::filesystem::path(installation_.root()) / "LAST_ID.CFG"), "ADMIN");
  // What the session remembered, written as it ends.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(installation_.root()) / "LAST_TRC.CFG"));
}

TEST_F(EntryTest, KeystrokeArgumentIsReplayedAfterTheLogin) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  // No endOfWork is queued, so the keys that end the session can come only from the argument. Each
  // \r is an Enter.
  EXPECT_EQ(run.run({"keyb=0\r\r"}), 0);  // item 0 and "Tak", typed by the replay
  EXPECT_TRUE(holds(monthlyLog(installation_), "-Logout-"));
}

TEST_F(EntryTest, ApprovalModeWithoutRightsFailsAndApprovesNothing) {
  // The two runs fail at different checks: LEVEL6 lacks the right to approve, while ADMIN has it
  // but names warehouse 5, which the demo does not have.
  installation_.addUser(" 4", "LEVEL6", 6, "szesc6");
  ProgramRun refused(installation_);
  refused.login("LEVEL6", "szesc6");
  refused.key(kSnapshot);
  refused.key(Enter);
  refused.key(Esc);
  EXPECT_NE(refused.run({"m", "5"}), 0);
  ASSERT_EQ(refused.snapshots().size(), 1u);
  EXPECT_TRUE(holds(refused.snapshots()[0], "BRAK UPRAWNIEŃ"));

  ProgramRun unknown(installation_);
  unknown.login("ADMIN", installation_.password("ADMIN"));
  unknown.key(kSnapshot);
  unknown.key(Enter);
  // The mode letter is given in upper case here and in lower case above, and both reach the
  // approval.
  EXPECT_NE(unknown.run({"M", "5"}), 0);
  ASSERT_EQ(unknown.snapshots().size(), 1u);
  EXPECT_TRUE(holds(unknown.snapshots()[0], "Nie ma takiego magazynu")) << unknown.snapshots()[0];
}

TEST_F(EntryTest, HandOverIsAcceptedOnlyWithTheRealPassword) {
  ProgramRun accepted(installation_);
  // No login is queued, so the menu in the snapshot can be reached only through the handed-over
  // pair.
  accepted.handOver("OPERATOR", installation_.password("OPERATOR"));
  accepted.key(kSnapshot);
  endOfWork(accepted);
  EXPECT_EQ(accepted.run({}), 0);
  ASSERT_EQ(accepted.snapshots().size(), 1u);
  EXPECT_TRUE(holds(accepted.snapshots()[0], "GOSPODARKA MATERIAŁOWA 8.50"));

  ProgramRun refused(installation_);
  refused.handOver("ADMIN", "594");  // a value anyone could read is not the secret
  refused.key(kSnapshot);
  // A refused hand-over falls back to the identifier dialog, and Esc there gives up.
  refused.key(Esc);
  EXPECT_NE(refused.run({}), 0);
  ASSERT_EQ(refused.snapshots().size(), 1u);
  EXPECT_TRUE(holds(refused.snapshots()[0], "Podaj identyfikator użytkownika"));
}

TEST_F(EntryTest, HotKeysWorkOnlyAfterTheLogin) {
  ProgramRun run(installation_);
  run.key(15);  // Ctrl+O in the identifier dialog: nothing
  run.key(kSnapshot);
  run.login("ADMIN", installation_.password("ADMIN"));
  run.key(15);  // Ctrl+O: the logged-in users
  run.key(kSnapshot);
  run.key(Enter);
  // Nothing is queued to answer it, as the report goes to a file without a message; the file is
  // read at the end.
  run.key(17);  // Ctrl+Q: the location report
  // Shift+F10 asks for the user's password before it gives the menu back, hence the wrong and then
  // the right one.
  run.key(console::key::shiftF(10));
  run.type("wrong");
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);  // "Nie": ask again
  run.type(installation_.password("ADMIN"));
  run.key(Enter);
  run.key(kSnapshot);
  endOfWork(run);
  EXPECT_EQ(run.run({}), 0);
  // In order: the identifier dialog, the list of users, the refused password, and the menu again.
  ASSERT_EQ(run.snapshots().size(), 4u);
  EXPECT_FALSE(holds(run.snapshots()[0], "Lista zalogowanych"));
  EXPECT_TRUE(holds(run.snapshots()[1], "Lista zalogowanych użytkowników -  1"));
  EXPECT_TRUE(holds(run.snapshots()[1], " 0 ADMIN Administrator MAGAZYN"));
  EXPECT_TRUE(holds(run.snapshots()[2], "Podałeś błędne dane !"));
  EXPECT_TRUE(holds(run.snapshots()[3], "GOSPODARKA MATERIAŁOWA 8.50"));  // the menu is back
  // Written by Ctrl+Q while the main menu was open, which is the place the Module line names.
  const std::string report = fileText(std::filesystem::path(installation_.root()) / "Gdzie.TXT");
  EXPECT_TRUE(holds(report, "Module: GM/MAGAZYN/MAGAZYN/M-C ")) << report;
  EXPECT_TRUE(holds(report, "cursorPos: "));
  EXPECT_TRUE(holds(report, "\r\n"));
}

// "5 Ustawianie hasła" of the administration menu: the password asked,
// the new one twice; the new password opens the next session, and a change
// refused keeps the old one.
TEST_F(EntryTest, ThePasswordChangeOfTheAdministrationMenuKeepsTheNewPasswordOrSaysWhyNot) {
  const char* const kOld = "";  // stands for the user's password
  const struct {
    std::vector<std::string> typed;  // each confirmed with Enter
    const char* said;
    bool changed;
  } cases[] = {{{kOld, "Nowe1234", "Nowe1234"}, "OPERATOR masz nowe hasło", true},
               {{"zle"}, "Nie jesteś uprawniony do zmiany hasła.", false},
               {{kOld, "Nowe1234", "Inne5678"}, "OPERATOR podałeś różne hasła,", false}};
  for (const auto& c : cases) {
    // A new installation for each case, because a change that succeeds would alter the password
    // the next case starts from.
    Installation installation;
    const std::string old = installation.password("OPERATOR");
    {
      // The inner block ends this run's context and console before the second login is made.
      ProgramRun run(installation);
      run.login("OPERATOR", old);
      run.type("A");
      run.key(Enter);
      run.type("5");
      run.key(Enter);
      // The wrong old password is the only text typed in its case, since the refusal comes before
      // the new password is asked.
      for (const std::string& text : c.typed) {
        run.type(text.empty() ? old : text);
        run.key(Enter);
      }
      run.key(kSnapshot);
      // Enter closes the message that was recorded, and the Esc after it leaves the administration
      // menu.
      run.key(Enter);
      run.key(Esc);
      endOfWork(run);
      EXPECT_EQ(run.run({}), 0) << c.said << run.screenText();
      ASSERT_EQ(run.snapshots().size(), 1u) << c.said;
      EXPECT_TRUE(holds(run.snapshots()[0], c.said)) << run.snapshots()[0];
    }
    // The message alone does not prove what was stored, so a second session logs in with the
    // password that should now be valid.
    ProgramRun again(installation);
    again.login("OPERATOR", c.changed ? "Nowe1234" : old);
    again.key(kSnapshot);
    endOfWork(again);
    EXPECT_EQ(again.run({}), 0) << c.said;
    ASSERT_EQ(again.snapshots().size(), 1u) << c.said << again.screenText();
    EXPECT_TRUE(holds(again.snapshots()[0], "0 Zakończenie pracy modułu")) << again.snapshots()[0];
  }
}

// A data-set choice that fails after the login (the module's parameter file
// is missing) ends the run as an error, in every run mode that chooses a
// set: status 1, the running session's entry gone, the logout written, and
// the user free to log in again.
TEST_F(EntryTest, AFailedDataSetChoiceEndsWithAnErrorAndLeavesNoSession) {
  const std::filesystem::path parameters = std::filesystem::path(installation_.root()) / "DANE/F01/GMMEM.MEM";
  // Renamed and not deleted, so the same parameters can be put back for the control login of each
  // round.
  const std::filesystem::path kept = parameters.string() + ".kept";
  // The empty list is the full module; the other three are the report, register and administration
  // modes.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{{}, {"w"}, {"k"}, {"a"}}) {
    const std::string mode = arguments.empty() ? "full" : arguments[0];
    std::filesystem::rename(parameters, kept);
    {
      ProgramRun failed(installation_);
      failed.login("ADMIN", installation_.password("ADMIN"));
      for (int i = 0; i < 3; ++i) failed.key(Enter);  // the messages on the way
      // Exactly 1 and not just nonzero: the failure has to come out as an error status.
      EXPECT_EQ(failed.run(arguments), 1) << mode << "\n" << failed.screenText();
    }
    // Put back before the second login, which needs the file to reach its menu.
    std::filesystem::rename(kept, parameters);
    const std::string running = fileText(std::filesystem::path(installation_.root()) / "QD/INSTAL/RejStart.ini");
    EXPECT_FALSE(holds(running, "=ADMIN")) << mode << "\n" << running;
    const std::string log = monthlyLog(installation_);
    // The log grows over all the modes, so the two counts are compared with each other and not
    // with a fixed number. In the second round it should hold three of each: two failed runs and
    // one good one.
    std::size_t logins = 0, logouts = 0;
    // Searching on from at + 1 finds the next occurrence without meeting the same one again.
    for (std::size_t at = log.find("=Login-"); at != std::string::npos; at = log.find("=Login-", at + 1)) ++logins;
    for (std::size_t at = log.find("-Logout-"); at != std::string::npos; at = log.find("-Logout-", at + 1)) ++logouts;
    EXPECT_EQ(logins, logouts) << mode << "\n" << log;
    // A session entry left behind would refuse this login as a user already at work.
    ProgramRun again(installation_);
    again.login("ADMIN", installation_.password("ADMIN"));
    again.key(kSnapshot);
    endOfWork(again);
    EXPECT_EQ(again.run({}), 0) << mode;
    ASSERT_EQ(again.snapshots().size(), 1u) << mode;
    EXPECT_TRUE(holds(again.snapshots()[0], "0 Zakończenie pracy modułu")) << mode << "\n" << again.snapshots()[0];
  }
}

// With LOGLOCKS "T" the session opens the lock registry (the first session
// creates it): a user who cannot get a record that another workstation
// holds learns who holds it.
TEST_F(EntryTest, ABlockedUserLearnsWhoHoldsTheRecordFromTheLockRegistry) {
  const std::filesystem::path values = std::filesystem::path(installation_.root()) / "QD/INSTAL/WPARVAL.INI";
  std::string ini = std::filesystem::exists(values) ? fileText(values) : std::string();
  const std::string system = "[SYSTEM]\r\n";
  // The setting has to stand inside the [SYSTEM] section, so it goes directly after that heading:
  // with the heading at 0 it is inserted at 10, the heading's length with its line end. If the
  // section is absent, it is added at the end.
  if (const std::size_t at = ini.find(system); at != std::string::npos) ini.insert(at + system.size(), "LOGLOCKS=T\r\n");
  else ini += system + "LOGLOCKS=T\r\n";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before a session reads it.
  std::ofstream(values, std::ios::binary | std::ios::trunc) << ini;
  // Both sessions need a product to open, and they collide on this record.
  writeProduct(installation_);
  // "2 Obsługa Kartotek", "1 Kartoteka Produktów", "Aktualizuj".
  const auto updateTheProduct = [](ProgramRun& run) {
    // The first two items lead through the menus to the product register; the third is the
    // register's own update action, which locks the record.
    for (const char* item : {"2", "1", "A"}) {
      run.type(item);
      run.key(Enter);
    }
  };
  testing::Signal firstHolds;
  testing::Signal secondDone;
  testing::ChildProcess first([&] {
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    run.key(kSnapshot);
    run.key(Enter);  // "Stworzyć brakujący zbiór LOCKS.DBF": Tak
    updateTheProduct(run);
    run.key(kSnapshot);  // the product's form: its record locked
    // The form, the register and its menu are left in turn; the fourth Esc asks for the end of
    // work and the Enter below confirms it.
    for (int i = 0; i < 4; ++i) run.key(Esc);
    run.key(Enter);
    run.onSnapshot([&] {
      // The first snapshot is the question about LOCKS.DBF, when no record is locked yet. Only at
      // the second, with the form open, may the other session start.
      if (run.snapshots().size() < 2) return;
      firstHolds.post();
      // Keeps the form open, and so the record locked, until the second session has met the lock.
      secondDone.wait(60000);
    });
    return run.run({}) == 0 && holds(run.snapshots()[0], "LOCKS.DBF");
  });
  // Without this wait the second session could reach the record first and find it free.
  ASSERT_TRUE(firstHolds.wait(60000));
  ProgramRun second(installation_);
  // No Enter for the LOCKS.DBF question follows this login, because the first session has already
  // created the registry.
  second.login("OPERATOR", installation_.password("OPERATOR"));
  updateTheProduct(second);
  second.key(kSnapshot);  // after the wait for the record
  for (int i = 0; i < 4; ++i) second.key(Esc);
  second.key(Enter);
  second.run({});
  // Releases the child before anything is asserted, so it can close its form and end in either
  // case.
  secondDone.post();
  EXPECT_TRUE(first.wait());
  ASSERT_EQ(second.snapshots().size(), 1u) << second.screenText();
  // The name in the message must be the first session's user, not merely a notice that the record
  // is locked.
  EXPECT_TRUE(holds(second.snapshots()[0], "jest blokowany przez ADMIN")) << second.snapshots()[0];
}

}  // namespace
}  // namespace gm::e2e
