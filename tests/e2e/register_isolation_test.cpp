// What one register starts or leaves behind does not change another, from
// the menus: the keys of the stock-card register stay with it while its
// lots or a product's history run (after the special functions opened and
// closed the substitutes), and the values a card register declares for its
// own use end with it - the customers' "Szukaj" searches the customers and
// the stocktaking and repricing reports keep to the warehouses typed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/keys.h"
#include "warehouse/cards/product_history.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Down;
using console::key::Enter;
using console::key::Esc;

// The demo with its customers, an open stocktaking and an open repricing
// (both of warehouse 2).
const warehouse::DemoDataSize kDemo{20, 200, 2};

class RegisterIsolationTest : public ::testing::Test {
 protected:
  RegisterIsolationTest() {
    installation_.allowPrinting("ADMIN");
    installDevicePrinter(installation_);  // no system printers looked for at the first report
  }

  static void choose(ProgramRun& run, const char* line) {
    run.type(line);
    run.key(Enter);
  }
  // The special functions of a card register, the entry `downs` below the
  // first chosen.
  static void specialFunction(ProgramRun& run, int downs) {
    choose(run, "F");
    for (int i = 0; i < downs; ++i) run.key(Down);
    run.key(Enter);
  }
  // The opening balance's register of the line ("1" products, "2" stock
  // cards), and in it the substitutes opened from the special functions
  // and closed.
  static void afterTheSubstitutes(ProgramRun& run, const char* registerLine) {
    choose(run, "1");
    choose(run, registerLine);
    specialFunction(run, 2);  // "Substytuty"
    choose(run, "Z");
  }
  // Esc `menus` times from where the keys have gone, then the end of work.
  static void leave(ProgramRun& run, int menus) {
    for (int i = 0; i < menus; ++i) run.key(Esc);
    run.key(Enter);
  }
  // The keys of `path` in a run of ADMIN that must end with status 0 and
  // leave no row in the error log; its snapshots.
  std::vector<std::string> runAsAdmin(const std::function<void(ProgramRun&)>& path) {
    const std::uint32_t logged = errorLogRows(installation_);
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    path(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    EXPECT_EQ(errorLogRows(installation_), logged);
    return run.snapshots();
  }

  Installation installation_{kDemo};
};

// The opening balance's stock cards: the substitutes opened from the
// special functions and closed, then a card's lots (F2), where Shift+F2 of
// the stock cards does nothing; back on the card, Shift+F2 goes to its
// product card.
TEST_F(RegisterIsolationTest, TheStockCardKeysStayWithTheStockCardRegister) {
  const std::vector<std::string> shots = runAsAdmin([](ProgramRun& run) {
    afterTheSubstitutes(run, "2");
    run.key(console::key::f(2));
    run.key(console::key::shiftF(2));
    run.key(kSnapshot);
    run.key(Esc);  // the lots
    run.key(console::key::shiftF(2));
    run.key(kSnapshot);
    leave(run, 3);
  });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "S p e c y f i k a c j a  d o s t a w")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "KARTOTEKI MAGAZYNOWE")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "KARTOTEKA PRODUKTÓW")) << shots[1];
}

// The opening balance's product cards: the substitutes opened from the
// special functions and closed, then the product's history (F8): a note
// added, a day that does not exist refused, the product register's F12
// doing nothing there, the note changed.
TEST_F(RegisterIsolationTest, TheProductHistoryTakesItsNotesAfterTheSubstitutes) {
  const std::vector<std::string> shots = runAsAdmin([](ProgramRun& run) {
    afterTheSubstitutes(run, "1");
    run.key(console::key::f(8));
    choose(run, "D");
    run.key(Enter);  // today
    choose(run, "Pierwsza");
    choose(run, "AB");
    choose(run, "20260231");  // refused: the next note is not added
    run.key(Esc);
    run.key(console::key::f(12));  // the product register's labels: not here
    choose(run, "A");
    run.key(Enter);
    choose(run, "Zmieniona");
    run.key(Enter);
    run.key(kSnapshot);
    run.key(Esc);  // the history
    leave(run, 3);
  });
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(holds(shots[0], "Zmieniona")) << shots[0];
  const auto notes = liveRecords<cards::HistoryNote>(installation_.root(), cards::kProductHistoryTable);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(catalogue::trimmed(notes[0].brief), "Zmieniona");
  EXPECT_EQ(catalogue::trimmed(notes[0].symbol), "AB");
}

// After the product register, the customers' "Szukaj" asks for the
// customer searched.
TEST_F(RegisterIsolationTest, TheCustomersSearchAfterTheProductRegisterSearchesTheCustomers) {
  const std::vector<std::string> shots = runAsAdmin([](ProgramRun& run) {
    choose(run, "2");
    choose(run, "1");
    run.key(Esc);  // the product register
    choose(run, "3");
    choose(run, "s");
    run.key(kSnapshot);
    leave(run, 4);
  });
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(holds(shots[0], "Podaj parametry wyszukiwania.")) << shots[0];
}

// After the product register, the stocktaking's and the repricing's
// reports on the screen keep to the warehouses typed: warehouse 1 holds
// neither, warehouse 2 both.
TEST_F(RegisterIsolationTest, TheStocktakingAndRepricingReportsKeepToTheWarehousesTyped) {
  const struct {
    const char* name;
    const char* menuLine;
    bool asksPricing;   // the repricing asks how new sale prices come
    int fieldsAfter;    // fields after the two warehouses
    const char* none;   // the message for a range without lines
    const char* listed;  // what the preview of warehouse 2 lists
  } reports[] = {{"stocktaking", "3", false, 0, "BRAK RÓŻNIC", "N A D W Y Ż K A"},
                 {"repricing", "4", true, 2, "BRAK DANYCH", "PRZECENA-KARTOTEKI MAGAZYNOWE - POZYCJE"}};
  for (const auto& r : reports) {
    for (const char* warehouse : {"1", "2"}) {
      SCOPED_TRACE(std::string(r.name) + " of warehouse " + warehouse);
      const std::vector<std::string> shots = runAsAdmin([&](ProgramRun& run) {
        choose(run, "2");
        choose(run, "1");
        run.key(Esc);  // the product register
        run.key(Esc);  // the card menu
        choose(run, "4");
        choose(run, r.menuLine);
        choose(run, "2");
        run.key(Enter);  // the only stocktaking or repricing
        if (r.asksPricing) run.key(Enter);
        choose(run, "W");
        run.key(Enter);  // "Ekran"
        choose(run, warehouse);
        choose(run, warehouse);
        for (int i = 0; i < r.fieldsAfter; ++i) run.key(Enter);
        run.key(Enter);  // the first report
        if (warehouse[0] == '2') run.key(Enter);  // its positions
        run.key(kSnapshot);
        run.key(Esc);  // the preview or the message
        run.key(Esc);  // the output chooser
        leave(run, 4);
      });
      ASSERT_EQ(shots.size(), 1u);
      EXPECT_TRUE(holds(shots[0], warehouse[0] == '1' ? r.none : r.listed)) << shots[0];
    }
  }
}

}  // namespace
}  // namespace gm::e2e
