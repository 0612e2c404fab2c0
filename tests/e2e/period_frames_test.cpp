// The screens of the stocktaking, repricing and opening balance menus: each
// function draws its frame under its title over the menu, which comes back
// whole after it (a cancellation of repricing, with no repricing to pick in
// the demo, ends at once); the opening balance's run mode offers the
// system's administration and its listings take their conditions in a
// box and list in their frame, the message row clear; the repricing
// report takes its range in a box that goes with it; the stocktaking's
// positions preview has its title in the header row, its own commands
// alone on the menu row and its frame, and gives the register back as it
// was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_session.h"
#include "platform/console/keys.h"
#include "support/settings_dir_scope.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

// Logged in, the menus typed and confirmed.
void through(ProgramRun& run, const Installation& installation, const std::vector<const char*>& menus) {
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* menu : menus) {
    run.type(menu);
    run.key(Enter);
  }
}

// From a menu below the main menu: back to it, the end of work confirmed.
void leave(ProgramRun& run, int menus) {
  for (int i = 0; i < menus + 1; ++i) run.key(Esc);
  run.key(Enter);
}

TEST(PeriodScreens, EachFunctionDrawsItsFrameOverTheMenuAndGivesTheMenuBack) {
  const struct {
    std::vector<const char*> menus;
    const char *title, *menuItem;
  } cases[] = {{{"4", "3", "1"}, "INWENTARYZACJA-WYBÓR KARTOTEK", "1 Wybór kartotek do inwentaryzacji"},
               {{"4", "4", "1"}, "PRZECENA - WYBÓR KARTOTEK", "1 Wybór kartotek do przeceny"},
               // the demo works in a month: the close of the opening balance
               // refuses in its own frame
               {{"1", "3"}, "ZAKOŃCZENIE BILANSU OTWARCIA", "3 Zakończenie B.O."}};
  for (const auto& c : cases) {
    Installation installation;
    ProgramRun run(installation);
    through(run, installation, c.menus);
    run.key(kSnapshot);  // the function's screen
    run.key(Esc);
    run.key(kSnapshot);  // the menu again
    leave(run, static_cast<int>(c.menus.size()) - 1);
    EXPECT_EQ(run.run({}), 0) << c.title;
    ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
    const std::vector<std::string> function = screenRows(run.snapshots()[0]);
    EXPECT_TRUE(holds(function[0], c.title)) << run.snapshots()[0];
    EXPECT_TRUE(function[3].starts_with("┌──")) << run.snapshots()[0];
    EXPECT_FALSE(holds(run.snapshots()[0], c.menuItem)) << run.snapshots()[0];
    EXPECT_TRUE(holds(run.snapshots()[1], c.menuItem)) << run.snapshots()[1];
    EXPECT_FALSE(holds(screenRows(run.snapshots()[1])[0], c.title)) << run.snapshots()[1];
  }
}

TEST(PeriodScreens, TheOpeningBalanceRunModeOffersTheSystemsAdministration) {
  Installation installation;
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  run.key(kSnapshot);
  run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"B"}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  for (const char* item : {"0 Zakończenie pracy modułu", "3 Zakończenie B.O.", "A Administracja systemu"})
    EXPECT_TRUE(holds(run.snapshots()[0], item)) << item << "\n" << run.snapshots()[0];
}

TEST(PeriodScreens, TheOpeningBalanceListingsTakeTheirConditionsInABoxAndListInTheirFrame) {
  const struct {
    const char* register_;
    int fields;  // before the summary's answer
    std::size_t boxTop;
    const char* title;
    std::vector<const char*> headings;
  } cases[] = {{"1", 2, 15, "B.O. - KARTOTEKA PRODUKTÓW WG INDEKSU", {"Indeks", "J.m.", "Konto", "Cena"}},
               {"2", 3, 13, "B.O.-Kartoteka Magazynowa - Pozycje", {"Mag.", "Indeks", "J.m.", "Cena"}}};
  for (const auto& c : cases) {
    Installation installation({.products = 20, .positions = 100, .warehouses = 1});
    installation.allowPrinting("ADMIN");
    const testing::SettingsDirScope settings(installation.root() + "/registry");
    ProgramRun run(installation);
    through(run, installation, {"1", c.register_, "W"});  // a card register of the opening balance, printed
    run.key(Enter);  // no printers installed
    run.key(Enter);  // "Ekran"
    run.key(Enter);  // its first listing
    run.key(kSnapshot);  // the conditions
    for (int i = 0; i < c.fields; ++i) run.key(Enter);
    run.type("T");
    run.key(Enter);  // with the total
    run.key(kSnapshot);
    run.key(Esc);  // the preview
    run.key(Esc);  // the output chooser
    leave(run, 2);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
    const std::vector<std::string> conditions = screenRows(run.snapshots()[0]);
    EXPECT_TRUE(holds(conditions[c.boxTop], "╔══")) << run.snapshots()[0];
    EXPECT_TRUE(holds(conditions[17], "║ Indeksy: od")) << run.snapshots()[0];
    EXPECT_TRUE(holds(conditions[22], "╚══")) << run.snapshots()[0];
    const std::vector<std::string> preview = screenRows(run.snapshots()[1]);
    EXPECT_TRUE(holds(preview[3], c.title)) << run.snapshots()[1];
    for (const char* heading : c.headings)
      EXPECT_TRUE(holds(preview[4], heading)) << heading << "\n" << run.snapshots()[1];
    EXPECT_TRUE(holds(preview[5], "Nazwa")) << run.snapshots()[1];
    EXPECT_FALSE(holds(preview[5], "Mag.")) << run.snapshots()[1];
    for (int row = 4; row <= 22; ++row)
      EXPECT_TRUE(preview[static_cast<std::size_t>(row)].starts_with("│")) << row << "\n" << run.snapshots()[1];
    EXPECT_TRUE(holds(preview[23], "Ogółem wartość kartotek")) << run.snapshots()[1];
    EXPECT_FALSE(holds(preview[24], "PROSZĘ CZEKAĆ")) << run.snapshots()[1];
  }
}

TEST(PeriodScreens, TheRepricingReportTakesItsRangeInABoxAndGivesTheRegisterBack) {
  Installation installation({.products = 20, .positions = 100, .warehouses = 1});  // a repricing open
  installation.allowPrinting("ADMIN");
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  through(run, installation, {"4", "4", "2", ""});  // the new prices of the repricing picked
  run.key(Enter);  // the selling prices as proposed
  run.type("W");
  run.key(Enter);
  run.key(Enter);  // no printers installed
  run.key(Enter);  // "Ekran"
  run.key(kSnapshot);  // the range
  run.key(Esc);
  run.key(Esc);  // the output chooser
  run.key(kSnapshot);
  leave(run, 3);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  const std::vector<std::string> range = screenRows(run.snapshots()[0]);
  EXPECT_TRUE(holds(range[6], "┌───")) << run.snapshots()[0];
  EXPECT_TRUE(holds(range[7], "│ Mag.    od ")) << run.snapshots()[0];
  EXPECT_TRUE(holds(range[8], "│ Indeks   od ")) << run.snapshots()[0];
  EXPECT_TRUE(holds(range[10], "└───")) << run.snapshots()[0];
  const std::vector<std::string> back = screenRows(run.snapshots()[1]);
  EXPECT_FALSE(holds(run.snapshots()[1], "Indeks   od")) << run.snapshots()[1];
  EXPECT_TRUE(holds(back[0], "WPROWADZANIE NOWYCH CEN")) << run.snapshots()[1];
}

TEST(PeriodScreens, TheStocktakingsPositionsPreviewKeepsToItsRowsAndGivesTheRegisterBack) {
  Installation installation({.products = 20, .positions = 100, .warehouses = 1});  // a stocktaking open
  installation.allowPrinting("ADMIN");
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  through(run, installation, {"4", "3", "2", ""});  // the count entry of the stocktaking picked
  run.type("W");
  run.key(Enter);
  run.key(Enter);  // no printers installed
  run.key(Enter);  // "Ekran"
  run.key(Enter);  // the warehouses from
  run.key(Enter);  // and to
  run.key(Enter);  // "1.Różnice inwentaryzacyjne"
  run.key(Enter);  // "1.Pozycje"
  run.key(kSnapshot);
  run.key(Esc);  // the preview
  run.key(Esc);  // the output chooser
  run.key(kSnapshot);
  leave(run, 3);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  const std::vector<std::string> preview = screenRows(run.snapshots()[0]);
  EXPECT_TRUE(holds(preview[0], "ZESTAWIENIE RÓŻNIC INWENTARYZACYJNYCH")) << run.snapshots()[0];
  EXPECT_TRUE(holds(preview[2], "Następny_ekr")) << run.snapshots()[0];
  EXPECT_FALSE(holds(preview[2], "Dopisz")) << run.snapshots()[0];
  EXPECT_EQ(preview[3].find_first_not_of("┌─┐"), std::string::npos) << run.snapshots()[0];
  EXPECT_TRUE(holds(preview[4], "MAG.")) << run.snapshots()[0];
  const std::vector<std::string> back = screenRows(run.snapshots()[1]);
  EXPECT_TRUE(holds(back[0], "INWENTARYZACJA - STANY FAKTYCZNE")) << run.snapshots()[1];
  EXPECT_TRUE(back[2].starts_with("Szukaj Następny Poprzedni Dopisz")) << run.snapshots()[1];
}

}  // namespace
}  // namespace gm::e2e
