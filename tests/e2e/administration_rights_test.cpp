// Who may run the work that rewrites tables, and what it says, as the
// demo's users meet it: the level-3 clerk is refused every repair of
// "Naprawa kartotek" and the administration menu's repairs but the
// supplier change, which it is not shown; the administrator is asked first
// (an answer of no changes nothing) and told after what changed, in the
// card repairs, the administration repairs and the table maintenance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_records.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

constexpr int kCustomersTable = 33, kProductsTable = 71, kStockCardsTable = 72;
constexpr const char* kRefused = "Próba wejścia do funkcji przez osobę nieupoważnioną!!!";

void choose(ProgramRun& run, const char* item) {
  run.type(item);
  run.key(Enter);
}

// Runs in the installation's data set with a context of its own.
template <class Action>
void inDataSet(const Installation& installation, Action action) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(installation.root());
  action();
}

std::string fieldOfFirst(const Installation& installation, int table, const char* field) {
  std::string value;
  inDataSet(installation, [&] {
    catalogue::TableUse use(table, "");
    if (!use || use->recordCount() == 0) return;
    use->goTo(1);
    const xbase::Value v = use->field(use->layout().find(field));
    value = v.isNumber() ? std::to_string(static_cast<int>(v.num())) : catalogue::trimmed(v.strOr(""));
  });
  return value;
}

// A product whose stock cards hold minimum stocks of 2 and 3.
void productWithMinimums(const Installation& installation) {
  inDataSet(installation, [] {
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    gm::testing::appendRecord(kProductsTable, product);
    for (const char* warehouse : {"  1", "  2"}) {
      cards::StockCard card{"M", warehouse, "A1"};
      card.minimum = warehouse[2] == '1' ? 2 : 3;
      gm::testing::appendRecord(kStockCardsTable, card);
    }
  });
}

// The full module's card menu, "5 Naprawa kartotek".
void openCardRepairs(ProgramRun& run) {
  choose(run, "2");
  choose(run, "5");
}

void leaveFullModule(ProgramRun& run, int menus) {
  for (int i = 0; i < menus; ++i) run.key(Esc);
  run.key(Enter);  // the end of work
}

TEST(AdministrationRights, TheClerkIsRefusedEveryCardRepair) {
  Installation installation;
  productWithMinimums(installation);
  // Under lot valuation: stock and price from the lots, prices, units,
  // minimum and maximum.
  const std::vector<const char*> repairs{"1", "2", "3", "4", "6", "7", "9"};
  ProgramRun run(installation);
  run.login("OPERATOR", installation.password("OPERATOR"));
  openCardRepairs(run);
  for (const char* item : repairs) {
    choose(run, item);
    run.key(kSnapshot);
    run.key(Enter);  // the refusal
  }
  leaveFullModule(run, 3);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), repairs.size()) << run.screenText();
  for (std::size_t i = 0; i < repairs.size(); ++i)
    EXPECT_TRUE(holds(run.snapshots()[i], kRefused)) << repairs[i] << "\n" << run.snapshots()[i];
  EXPECT_EQ(fieldOfFirst(installation, kProductsTable, "STANMIN"), "0");
}

TEST(AdministrationRights, TheAdministratorIsAskedBeforeTheMinimumsAreSummedAndToldAfter) {
  Installation installation;
  productWithMinimums(installation);
  for (const bool agreed : {false, true}) {
    SCOPED_TRACE(agreed);
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openCardRepairs(run);
    choose(run, "7");  // "7 Naliczanie stanu min/max w KP wg KM"
    run.key(kSnapshot);
    if (agreed) {
      run.key(Enter);  // "TAK"
      run.key(kSnapshot);
      run.key(Enter);
    } else {
      run.key(Esc);
    }
    leaveFullModule(run, 3);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), agreed ? 2u : 1u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], "Funkcja naliczy stany min/max w Kartotece Produktów")) << run.snapshots()[0];
    if (agreed) {
      EXPECT_TRUE(holds(run.snapshots()[1], "Naliczono stany min/max")) << run.snapshots()[1];
    }
    EXPECT_EQ(fieldOfFirst(installation, kProductsTable, "STANMIN"), agreed ? "5" : "0");
  }
}

// Run mode "a": the administration menu's items, the keys, then the end of
// work.
std::vector<std::string> inAdministration(const Installation& installation, const std::string& user,
                                          const std::vector<const char*>& items,
                                          const std::function<void(ProgramRun&)>& keys, int menus) {
  ProgramRun run(installation);
  run.login(user, installation.password(user));
  for (const char* item : items) choose(run, item);
  keys(run);
  for (int i = 0; i < menus; ++i) run.key(Esc);
  run.key(Enter);  // the end of work
  EXPECT_EQ(run.run({"a"}), 0) << run.screenText();
  return run.snapshots();
}

TEST(AdministrationRights, TheClerkSeesOnlyTheSupplierChangeAmongTheRepairsAndIsRefusedIt) {
  Installation installation;
  const std::vector<std::string> shown = inAdministration(installation, "OPERATOR", {"F"}, [](ProgramRun& run) {
    run.key(kSnapshot);  // the repair menu
    choose(run, "Z");
    run.key(kSnapshot);
    run.key(Enter);
  }, 2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(holds(shown[0], "Z Zmiana symbolu dostawcy")) << shown[0];
  for (const char* hidden : {"N Uzupełnienie pola odbiorca", "W Wielkie litery", "K Kod kraju PL"})
    EXPECT_FALSE(holds(shown[0], hidden)) << shown[0];
  EXPECT_TRUE(holds(shown[1], kRefused)) << shown[1];
}

TEST(AdministrationRights, TheAdministrationRepairsAskFirstAndCountWhatTheyChanged) {
  Installation installation;
  inDataSet(installation, [] {
    catalogue::TableUse use(kCustomersTable, "AP");
    ASSERT_TRUE(use);
    ASSERT_TRUE(use->appendBlank());
    use->setField(use->layout().find("KLIENT"), xbase::Value("K1"));
    use->setField(use->layout().find("MIASTO"), xbase::Value("radom"));
    use->commit();
    use->unlockAll();
  });
  // "W": cancelled, then done; "K" done.
  const std::vector<std::string> shown = inAdministration(installation, "ADMIN", {"F"}, [](ProgramRun& run) {
    choose(run, "W");
    run.key(kSnapshot);  // the question
    run.key(Enter);      // "Rezygnacja"
    choose(run, "W");
    run.key(console::key::Right);  // "Wykonaj"
    run.key(Enter);
    run.key(kSnapshot);  // customers changed
    run.key(Enter);
    run.key(Enter);      // postal codes changed
  }, 2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(holds(shown[0], "Funkcja zamieni litery na wielkie")) << shown[0];
  EXPECT_TRUE(holds(shown[0], "Rezygnacja")) << shown[0];
  EXPECT_TRUE(holds(shown[1], "zmieniono w klientach:       1")) << shown[1];
  EXPECT_EQ(fieldOfFirst(installation, kCustomersTable, "MIASTO"), "RADOM");
}

TEST(AdministrationRights, TableMaintenanceNamesItsFilesAsksAndCountsWhatItRebuilt) {
  Installation installation;
  const std::vector<std::string> shown = inAdministration(installation, "ADMIN", {"8", "1"}, [](ProgramRun& run) {
    choose(run, "3");  // "3 Kartoteka Produktów"
    run.key(kSnapshot);  // the question
    run.key(Esc);
    choose(run, "3");
    run.key(Enter);  // "TAK"
    run.key(kSnapshot);  // what was done
    run.key(Enter);
  }, 3);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(holds(shown[0], "INDEKSOWANIE ZBIORÓW")) << shown[0];
  EXPECT_TRUE(holds(shown[0], "Funkcja przebuduje indeksy zbiorów:")) << shown[0];
  EXPECT_TRUE(holds(shown[0], "KC.DBF")) << shown[0];
  EXPECT_TRUE(holds(shown[1], "Przeindeksowano zbiorów: 1")) << shown[1];
}

TEST(AdministrationRights, TheFlatFileDownloadAsksBeforeItErasesOrFetchesAnything) {
  Installation installation;
  const std::filesystem::path folder = std::filesystem::path(installation.root()) / "QD" / "INSTAL" / "BL_PP";
  std::filesystem::create_directories(folder);
  const std::filesystem::path older = folder / "20200101.spc";
  std::ofstream(older) << "[]";
  const std::vector<std::string> shown = inAdministration(installation, "ADMIN", {"P"}, [](ProgramRun& run) {
    run.key(kSnapshot);  // the question
    run.key(Esc);
  }, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(holds(shown[0], "Funkcja pobierze plik płaski z serwera")) << shown[0];
  EXPECT_TRUE(std::filesystem::exists(older)) << "the folder was emptied without asking";
}

// The mail settings of the administration menu show the text's "Więcej"
// beside it, inside the screen.
TEST(AdministrationRights, TheMailSettingsShowTheTextsMoreButtonOnTheScreen) {
  Installation installation;
  ProgramRun run(installation);
  std::vector<std::string> lost;
  run.onDrawnPastEdges([&](const console::Rect&, const std::string& text) { lost.push_back(text); });
  run.login("ADMIN", installation.password("ADMIN"));
  choose(run, "S");  // "S Obsługa poczty"
  run.key(kSnapshot);
  run.key(Esc);
  run.key(Esc);
  run.key(Enter);  // the end of work
  EXPECT_EQ(run.run({"A"}), 0) << run.screenText();
  EXPECT_TRUE(lost.empty()) << lost.front();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(std::regex_search(run.snapshots()[0], std::regex("Treść: [^\\n]*Więcej"))) << run.snapshots()[0];
}

}  // namespace
}  // namespace gm::e2e
