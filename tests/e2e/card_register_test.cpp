#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "entry_session.h"
#include "screen_boxes.h"
#include "working_documents.h"
#include "library/catalogue/catalogue_state.h"
#include "library/changes/change_register.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/record_map.h"
#include "library/currencies/rate_table.h"
#include "library/session/data_set.h"
#include "library/session/data_set_tables.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "support/form_files.h"
#include "support/print_file_lines.h"
#include "support/settings_dir_scope.h"
#include "warehouse/cards/card_records.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

constexpr int kCtrlY = 25;
constexpr int kProductsTable = 71;
constexpr int kStockCardsTable = 72;
constexpr int kWarehousesTable = 83;

// A warehouse of the organisational units and the users allowed in it.
struct Warehouse {
  std::string code, name, users;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code), f("NAZWA", r.name), f("UZYT", r.users);
  }
};

class CardRegisterTest : public ::testing::Test {
 protected:
  // The product file as "index|name" lines, read in a context of its own.
  std::vector<std::string> products() {
    xbase::Context context;
    xbase::ContextScope scope(context);
    catalogue::catalogueState().pathRoot = installation_.root();
    EXPECT_TRUE(catalogue::openTables({20, 21, 22, 23}, ""));
    auto reading = session::readDataSet(1, 1, nullptr);
    for (int n : {20, 21, 22, 23}) catalogue::closeTable(n);
    if (!reading) return {};
    session::DataSetState::current().makeCurrent(reading->record);
    std::vector<std::string> lines;
    catalogue::TableUse use(kProductsTable, "");
    if (!use) return {};
    table::Table& t = *use;
    for (t.first(); !t.eof(); t.skip(1))
      lines.push_back(trim(std::string(t.field(t.layout().find("SWW")).strOr(""))) + "|" +
                      trim(std::string(t.field(t.layout().find("NAZWA")).strOr(""))));
    return lines;
  }

  static std::string trim(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // Main menu "2 Obsługa Kartotek", then the card menu's item.
  static void openCardRegister(ProgramRun& run, const char* item) {
    run.type("2");
    run.key(Enter);
    run.type(item);
    run.key(Enter);
  }

  // From the register's menu: the register, the card menu and the main
  // menu closed, the end of work confirmed.
  static void leave(ProgramRun& run) {
    for (int i = 0; i < 3; ++i) run.key(Esc);
    run.key(Enter);
  }

  // Writes records into the installation's data set, in a context of its own.
  static void write(const Installation& installation, const std::function<void()>& records) {
    xbase::Context context;
    xbase::ContextScope scope(context);
    gm::testing::useFirstDataSet(installation.root());
    records();
  }
  static std::vector<cards::StockCard> stockCards(const Installation& installation) {
    std::vector<cards::StockCard> all;
    write(installation, [&] {
      catalogue::TableUse use(kStockCardsTable, "");
      if (!use) return;
      const catalogue::RecordMap<cards::StockCard> map(use->layout());
      for (use->first(); !use->eof(); use->skip(1)) all.push_back(map.read(*use));
    });
    return all;
  }

  // The product "A1", "Kabel", and its stock card `card`.
  void writeCableAndItsCard(const cards::StockCard& card) {
    cards::ProductCard product;
    product.index = "A1";
    product.name = "Kabel";
    product.goods = "T";
    write(installation_, [&] {
      gm::testing::appendRecord(kProductsTable, product);
      gm::testing::appendRecord(kStockCardsTable, card);
    });
  }

  Installation installation_;
};

TEST_F(CardRegisterTest, ProductIsRefusedAddedAndFoundByAFragmentWithPolishLetters) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "1");
  run.key(kSnapshot);
  run.type("D");
  run.key(Enter);
  run.type("AB C");
  run.key(Enter);
  run.key(kSnapshot);  // the refusal
  run.key(Enter);
  run.key(kCtrlY);
  run.type("KABEL1");
  for (int i = 0; i < 6; ++i) run.key(Enter);
  run.type(codepage::pl852("Kabel miedziany żółty"));
  run.key(PgDn);
  run.key(Esc);  // no second card
  run.key(console::key::shiftF(12));
  run.type(codepage::pl852("żółt"));
  run.key(Enter);
  run.key(kSnapshot);  // the list of names holding the fragment
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Szukaj Następny Poprzedni Dopisz Aktualizuj Kasuj F-spec Zakończ"));
  EXPECT_TRUE(holds(run.snapshots()[1], "Indeks nie może zawierać spacji")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "Nazwa produktu zawiera: ŻÓŁT")) << run.snapshots()[2];
  EXPECT_TRUE(holds(run.snapshots()[2], "KABEL1 KABEL MIEDZIANY ŻÓŁTY")) << run.snapshots()[2];
  EXPECT_EQ(products(), std::vector<std::string>{"KABEL1|" + codepage::pl852("KABEL MIEDZIANY ŻÓŁTY")});
}

TEST_F(CardRegisterTest, TheWritingEntriesOfTheStockCardRegisterFollowTheRightsLevel) {
  installation_.addUser(" 2", "LEVEL4", 4, "czwarty4");
  installation_.addUser(" 3", "LEVEL5", 5, "piaty55");
  write(installation_, [] { gm::testing::appendRecord(kWarehousesTable, Warehouse{"M  1", "Magazyn", "2 3"}); });
  const struct {
    const char* identifier;
    const char* password;
    bool writes;
  } cases[] = {{"LEVEL4", "czwarty4", true}, {"LEVEL5", "piaty55", false}};
  for (const auto& c : cases) {
    ProgramRun run(installation_);
    run.login(c.identifier, c.password);
    openCardRegister(run, "2");
    run.key(kSnapshot);
    leave(run);
    EXPECT_EQ(run.run({}), 0) << c.identifier;
    ASSERT_EQ(run.snapshots().size(), 1u) << c.identifier;
    const std::string& screen = run.snapshots()[0];
    EXPECT_TRUE(holds(screen, "Szukaj Następny Poprzedni")) << screen;
    for (const char* entry : {"Dopisz", "Aktualizuj", "Kasuj"}) EXPECT_EQ(holds(screen, entry), c.writes) << c.identifier << " " << entry;
  }
}

// "Szukaj" in the stock cards checks the warehouse typed as the warehouse
// code is checked: one the register does not hold is refused.
TEST_F(CardRegisterTest, TheSearchOfTheStockCardsRefusesAnUnknownWarehouse) {
  installation_.addUser(" 3", "LEVEL3", 3, "trzeci33");
  setDataSetParameter(installation_.root(), "GMMEM.MEM", "MEMJO", xbase::Value("T"));
  write(installation_, [] { gm::testing::appendRecord(kWarehousesTable, Warehouse{"M  1", "Magazyn", "3"}); });
  ProgramRun run(installation_);
  run.login("LEVEL3", "trzeci33");
  openCardRegister(run, "2");
  run.type("S");  // "Szukaj"
  run.key(Enter);
  run.type("9");
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);
  run.key(Esc);  // the search
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Brak takiego Magazynu")) << run.snapshots()[0];
}

// The cards' screens: each label and value whole - the product's withdrawn
// box under its label beside the GTU code's field; the stock card's opening date
// and location on their row, the factor and stock headings beside the
// base unit.
TEST_F(CardRegisterTest, TheCardsLabelsAndValuesDoNotOverlap) {
  cards::ProductCard product;
  product.index = "A1";
  product.name = "Kabel";
  product.goods = "T";
  product.unitOfMeasure = "szt";
  cards::StockCard card{"M", "  1", "A1"};
  card.unitOfMeasure = "szt";
  card.location = "REGAL7";
  card.openingDate = xbase::Date::fromYmd(2025, 12, 16);
  card.stock = 566;
  write(installation_, [&] {
    gm::testing::appendRecord(kProductsTable, product);
    gm::testing::appendRecord(kStockCardsTable, card);
  });
  const struct {
    const char* item;  // of the card menu
    std::vector<const char*> whole;
  } cases[] = {
      {"1", {"wycofany", "GTU    [ ]"}},
      {"2", {"Data b.o.  2025.12.16", "Lokalizacja REGAL7", "Jedn. miary szt     Przelicz.", "Ilość aktualna"}},
  };
  for (const auto& c : cases) {
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    openCardRegister(run, c.item);
    run.key(kSnapshot);
    leave(run);
    EXPECT_EQ(run.run({}), 0);
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    const std::string& screen = run.snapshots()[0];
    for (const char* whole : c.whole) EXPECT_TRUE(holds(screen, whole)) << whole << "\n" << screen;
  }
}

// F12 in the product register: the labels per page, the products marked in
// the list (the register's moves let go meanwhile), the printer; their
// labels on the label form "sww" + the count, the page completed with a
// blank label.
TEST_F(CardRegisterTest, F12PrintsTheMarkedProductsOnTheLabelFormOfTheirCount) {
  write(installation_, [] {
    for (const char* index : {"A1", "B2", "C3"}) {
      cards::ProductCard product;
      product.index = index;
      product.name = std::string("Farba ") + index;
      product.goods = "T";
      gm::testing::appendRecord(kProductsTable, product);
    }
  });
  installation_.allowPrinting("ADMIN");
  const std::string device = installDevicePrinter(installation_);
  // Three labels a page, on a line each: the index and the name.
  std::vector<gm::testing::TestFormField> fields;
  for (int label = 1; label <= 3; ++label) {
    const std::string slot = "TP[" + std::to_string(label) + "]";
    fields.push_back({"'<'+trim(" + slot + "[1])+'|'+trim(" + slot + "[2])+'>'", "", label, 1});
  }
  gm::testing::writeTestForm(formsFolder(installation_.root()), "sww3", 40, {{"", ""}, {"", ""}, {"", ""}}, fields);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "1");
  run.key(console::key::f(12));
  run.type("3");
  run.key(PgDn);
  run.key(kSnapshot);  // the list
  for (const int key : {int(' '), int(console::key::Down), int(console::key::Down), int(' '), int(Enter)})
    run.key(key);  // A1 and C3 marked
  run.key(kSnapshot);  // the printers
  run.key(Enter);
  // The print looks ahead for Esc: the keys that leave come after it.
  run.key(kSnapshot);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Lista indeksów")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "DRUKARKA")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "KARTOTEKA PRODUKTÓW")) << run.snapshots()[2];
  std::string printed = gm::testing::readFile(device);
  std::erase(printed, '\r');
  EXPECT_TRUE(holds(printed, "<A1|Farba A1>\n<C3|Farba C3>\n<|>")) << printed;
  EXPECT_FALSE(holds(printed, "B2")) << printed;
}

// F12 in the product register asks the demo's clerk for labels only once
// he may print; before, it tells him he has no right to it.
TEST_F(CardRegisterTest, F12OffersTheLabelsOnlyToAUserWhoMayPrint) {
  cards::ProductCard product;
  product.index = "A1";
  product.goods = "T";
  write(installation_, [&] { gm::testing::appendRecord(kProductsTable, product); });
  for (const bool allowed : {false, true}) {
    if (allowed) installation_.allowPrinting("OPERATOR");
    ProgramRun run(installation_);
    run.login("OPERATOR", installation_.password("OPERATOR"));
    openCardRegister(run, "1");
    run.key(console::key::f(12));
    run.key(kSnapshot);
    run.key(Esc);  // the message, or the labels' dialog
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    const std::string& shot = run.snapshots()[0];
    EXPECT_EQ(holds(shot, "Brak uprawnień do wykonania funkcji"), !allowed) << shot;
    EXPECT_EQ(holds(shot, "Ilość nalepek na str.:"), allowed) << shot;
  }
}

// F10 in the product register sets the recompute flags only for a user of
// rights level 2 or better; below it the function says so.
TEST_F(CardRegisterTest, TheRecomputeFlagsKeyAsksForRightsLevelTwo) {
  installation_.addUser(" 2", "LEVEL2", 2, "drugi222");
  installation_.addUser(" 3", "LEVEL3", 3, "trzeci33");
  cards::ProductCard product;
  product.index = "A1";
  product.name = "Kabel";
  product.goods = "T";
  write(installation_, [&] { gm::testing::appendRecord(kProductsTable, product); });
  const struct {
    const char* identifier;
    const char* password;
    const char* shown;
  } cases[] = {{"LEVEL2", "drugi222", "Nie wybrano żadnej ceny do naliczania"},
               {"LEVEL3", "trzeci33", "Brak uprawnień do wykonania funkcji."}};
  for (const auto& c : cases) {
    ProgramRun run(installation_);
    run.login(c.identifier, c.password);
    openCardRegister(run, "1");
    run.key(console::key::f(10));
    run.key(kSnapshot);
    run.key(Enter);
    leave(run);
    EXPECT_EQ(run.run({}), 0) << c.identifier;
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], c.shown)) << c.identifier << "\n" << run.snapshots()[0];
  }
}

// A stock card the Parts keep is refused with its reason and stays as it was.
TEST_F(CardRegisterTest, AStockCardThatHoldsStockLocksOrReservationsIsNotDeleted) {
  const struct {
    const char* shown;
    std::function<void(cards::StockCard&)> hold;
  } cases[] = {
      {"STANY NA KARTOTECE NIE SĄ ZEROWE !!!", [](cards::StockCard& c) { c.stock = 3; }},
      {"KARTOTEKA ZABLOKOWANA DO INWENTARYZACJI!!!", [](cards::StockCard& c) { c.stocktaking = c.repricing = true; }},
      {"KARTOTEKA MA REZERWACJE DOKUMENTÓW !!!", [](cards::StockCard& c) { c.reserved.issues = 2; }},
  };
  for (const auto& c : cases) {
    Installation installation;
    cards::ProductCard product;
    product.index = "A1";
    product.name = "Kabel";
    product.goods = "T";
    cards::StockCard card{"M", "  1", "A1"};
    c.hold(card);
    write(installation, [&] {
      gm::testing::appendRecord(kProductsTable, product);
      gm::testing::appendRecord(kStockCardsTable, card);
    });
    const std::vector<cards::StockCard> before = stockCards(installation);
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openCardRegister(run, "2");
    run.type("K");
    run.key(Enter);
    run.key(console::key::Up);  // "Kasowanie"
    run.key(Enter);
    run.key(kSnapshot);
    run.key(Enter);
    leave(run);
    EXPECT_EQ(run.run({}), 0) << c.shown;
    ASSERT_EQ(run.snapshots().size(), 1u) << c.shown;
    EXPECT_TRUE(holds(run.snapshots()[0], c.shown)) << run.snapshots()[0];
    EXPECT_EQ(stockCards(installation), before) << c.shown;
  }
}

// A stock card of an index the product file lacks: the quick form adds
// the product (the stock card's own form keeps its buffers meanwhile) and
// the stock card takes the new product's name.
TEST_F(CardRegisterTest, AStockCardOfANewIndexAddsItsProductThroughTheQuickForm) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "2");
  run.type("D");
  run.key(Enter);
  run.type("001");
  run.key(Enter);
  run.type("NOWY1");
  run.key(Enter);
  run.key(Enter);  // "Dopisać nowy indeks"
  run.key(kSnapshot);  // the quick form
  for (int i = 0; i < 5; ++i) run.key(Enter);
  run.type(codepage::pl852("Przewód"));
  run.key(PgDn);
  run.key(kSnapshot);  // back in the stock card's form
  run.key(PgDn);
  run.key(Esc);  // no second card
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "DOPISANIE NOWEGO INDEKSU")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "PRZEWÓD")) << run.snapshots()[1];
  const std::vector<std::string> all = products();
  EXPECT_NE(std::find(all.begin(), all.end(), "NOWY1|" + codepage::pl852("PRZEWÓD")), all.end());
  bool card = false;
  for (const cards::StockCard& c : stockCards(installation_)) card = card || (trim(c.index) == "NOWY1" && c.warehouse == "001");
  EXPECT_TRUE(card);
}

struct HistoryNote {
  std::string index, brief, symbol, text;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("SKROT", r.brief), f("SYMB", r.symbol), f("TRESC", r.text);
  }
};

// The product "A1" Kabel, goods.
void addCable(const Installation& installation) {
  cards::ProductCard product;
  product.index = "A1";
  product.name = "Kabel";
  product.goods = "T";
  inDataSet(installation.root(), [&] { gm::testing::appendRecord(kProductsTable, product); });
}

std::vector<HistoryNote> historyNotes(const Installation& installation) {
  return liveRecords<HistoryNote>(installation.root(), 89);
}

// Aktualizuj on a marked product: the form labels both of its check boxes
// beside them, the marker's label no longer under its box.
TEST_F(CardRegisterTest, TheProductFormLabelsItsCheckBoxesBesideThem) {
  addCable(installation_);
  write(installation_, [] {
    catalogue::TableUse use(kProductsTable, "");
    ASSERT_TRUE(use);
    table::Table& t = *use;
    t.first();
    ASSERT_TRUE(t.lockRecord(t.recno()));
    t.setField(t.layout().find("AKTYWNY"), xbase::Value(true));
    t.flush();
    t.unlockRecord(t.recno());
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "1");
  run.key(kSnapshot);  // the card shown
  run.type("A");
  run.key(Enter);
  run.key(kSnapshot);  // the form
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Znacznik")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Znacznik [X] Wsk.Mig. [ ]")) << run.snapshots()[1];
}

// Aktualizuj by the administrator enters every price level: each row of
// the form shows its price with its other tax form, also the rows the card
// itself does not show; those rows are gone again after the form.
TEST_F(CardRegisterTest, TheProductFormShowsEveryPriceLevelWithItsOtherForm) {
  cards::ProductCard product;
  product.index = "A1";
  product.name = "Kabel";
  product.goods = "T";
  product.levels[1] = 12.3;  // a level the card does not show
  inDataSet(installation_.root(), [&] { gm::testing::appendRecord(kProductsTable, product); });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "1");
  run.type("A");
  run.key(Enter);
  run.key(kSnapshot);  // the form
  run.key(Esc);
  run.key(kSnapshot);  // the card again
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  const std::vector<std::string> form = screenRows(run.snapshots()[0]);
  const auto level = std::find_if(form.begin(), form.end(), [](const std::string& r) { return holds(r, "12,30"); });
  ASSERT_NE(level, form.end()) << run.snapshots()[0];
  EXPECT_NE(level->find("12,30"), level->rfind("12,30")) << "net and gross: " << *level;
  EXPECT_FALSE(holds(run.snapshots()[1], "12,30")) << run.snapshots()[1];
}

// F8 on a product card: a note added to the product's history, its full
// text edited on F2; the register shows it under the frame.
TEST_F(CardRegisterTest, AProductHistoryNoteIsAddedAndItsTextEdited) {
  addCable(installation_);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "1");
  run.key(console::key::f(8));
  run.type("D");
  run.key(Enter);
  run.key(Enter);  // today
  run.type("Reklamacja");
  run.key(Enter);
  run.type("RK");
  run.key(Enter);
  run.key(Esc);  // no second note
  run.key(kSnapshot);  // the list of notes
  run.key(console::key::f(2));
  run.type("Uszkodzone opakowanie");
  run.key(23);  // Ctrl+W
  run.key(kSnapshot);
  run.key(Esc);  // the history
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  // The rows and the current row's mark stay inside the history's frame.
  const std::vector<FoundBox> boxes = boxesOn(screenGrid(run.snapshots()[0]));
  ASSERT_FALSE(boxes.empty()) << run.snapshots()[0];
  for (const FoundBox& found : boxes) EXPECT_TRUE(found.whole) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "HISTORIA PRODUKTU")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "Reklamacja")) << run.snapshots()[1];
  const std::vector<HistoryNote> notes = historyNotes(installation_);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(trim(notes[0].index), "A1");
  EXPECT_EQ(trim(notes[0].brief), "Reklamacja");
  EXPECT_EQ(trim(notes[0].symbol), "RK");
  EXPECT_EQ(notes[0].text, "Uszkodzone opakowanie");
}

// With the change register on, a note's update is recorded under the
// history's own field names.
TEST_F(CardRegisterTest, ANotesUpdateIsRecordedUnderTheHistorysNames) {
  addCable(installation_);
  write(installation_, [] {
    ASSERT_TRUE(changes::createChangeTable());
    HistoryNote note;
    note.index = "A1";
    note.brief = "Reklamacja";
    note.symbol = "RK";
    gm::testing::appendRecord(89, note);
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "1");
  run.key(console::key::f(8));
  run.type("A");  // "Aktualizuj"
  run.key(Enter);
  run.key(Enter);  // the date as it is
  run.key(kCtrlY);
  run.type("Zwrot");
  run.key(Enter);
  run.key(Enter);  // the symbol as it is
  run.key(Esc);    // the history
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  std::vector<std::string> rows;
  write(installation_, [&] {
    table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
    const table::AreaSelection in(areas, 300);
    ASSERT_TRUE(areas.use({changes::changeTablePath(), "READ", false, true}));
    table::Table& t = *areas.currentTable();
    const auto text = [&](const char* name) { return trim(std::string(t.field(t.layout().find(name)).strOr(""))); };
    for (t.first(); !t.eof(); t.skip()) rows.push_back(text("NAZWAZB") + "|" + text("SYMBOL") + "|" + text("POLE") + "|" +
                                                       text("PRZED") + "|" + text("PO"));
    areas.close(300);
  });
  EXPECT_EQ(rows, std::vector<std::string>{"hipro|A1|SKROT|Reklamacja|Zwrot"});
}

// F8 inside the product card's form - updating a card or adding a new one -
// opens the history straight in its "Dopisz"; the note is the card's and
// the form goes on after it.
TEST_F(CardRegisterTest, F8InTheProductCardsFormAddsANoteStraightAway) {
  const struct {
    const char* entry;  // of the register's menu
    const char* index;  // of the card in the form
    const char* formLine;
  } cases[] = {{"A", "A1", "rezygnacja z aktualizacji"}, {"D", "KABEL2", "rezygnacja z dopisywania"}};
  for (const auto& c : cases) {
    Installation installation;
    addCable(installation);
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openCardRegister(run, "1");
    const bool adding = c.entry == std::string("D");
    run.type(c.entry);
    run.key(Enter);
    if (adding) {
      run.type(c.index);
      run.key(Enter);
    }
    run.key(console::key::f(8));
    run.key(kSnapshot);  // the new note's row
    run.key(Enter);      // today
    run.type("Zmiana dostawcy");
    run.key(Enter);
    run.type("ZD");
    run.key(Enter);
    run.key(Esc);  // no second note
    run.key(Esc);  // the history
    run.key(kSnapshot);  // the card's form again
    if (adding) {
      for (int i = 0; i < 5; ++i) run.key(Enter);
      run.type("Kabel nowy");
      run.key(PgDn);
    }
    run.key(Esc);
    leave(run);
    EXPECT_EQ(run.run({}), 0);
    ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], "HISTORIA PRODUKTU")) << run.snapshots()[0];
    EXPECT_TRUE(holds(run.snapshots()[0], "rezygnacja z dopisywania")) << run.snapshots()[0];
    EXPECT_FALSE(holds(run.snapshots()[1], "HISTORIA PRODUKTU")) << run.snapshots()[1];
    EXPECT_TRUE(holds(run.snapshots()[1], c.formLine)) << run.snapshots()[1];
    const std::vector<HistoryNote> notes = historyNotes(installation);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(trim(notes[0].index), c.index);
    EXPECT_EQ(trim(notes[0].brief), "Zmiana dostawcy");
    EXPECT_EQ(trim(notes[0].symbol), "ZD");
    // the new card written after its note
    EXPECT_EQ(liveRecords<cards::ProductCard>(installation.root(), kProductsTable).size(), adding ? 2u : 1u);
  }
}

// A product counted in "szt" that also comes in packs "op" of 10, its
// stock card of warehouse 5 holding 30 and an approved receipt of 30, with
// the units in use.
void addCableInPacks(const Installation& installation) {
  setDataSetParameter(installation.root(), "kcmem.mem", "MKC_JM", xbase::Value("T"));
  cards::ProductCard product;
  product.index = "A1";
  product.name = "Kabel";
  product.goods = "T";
  product.unitOfMeasure = "szt";
  product.otherUnits[0] = "op";
  product.otherFactors[0] = 10;
  cards::StockCard card{"M", "  5", "A1"};
  card.stock = 30;
  inDataSet(installation.root(), [&] {
    gm::testing::appendRecord(kProductsTable, product);
    gm::testing::appendRecord(kStockCardsTable, card);
  });
  documents::DocumentHeader header;
  header.key = documents::DocumentKey{"M", "  5", "PZ", "+", "25/0000007", "", ""};
  header.contractor = "DOSTAWCA";
  header.date = xbase::today();
  addDocument(installation.root(), documents::DocumentSet::Approved, header, "A1", 30);
}

// The views of a product card with the units in use: Tab offers the
// product's units and the view shows its quantities in the one chosen -
// the document positions (F4) and the stocks per warehouse (F2).
TEST_F(CardRegisterTest, TabInTheViewsOfACardShowsThemInTheUnitChosen) {
  const struct {
    int key;
    const char *unitBefore, *quantityBefore;  // in the base unit
    const char *unitAfter, *quantityAfter;    // in packs
  } cases[] = {{console::key::f(4), "jedn.miary: szt", "30,000", "jedn.miary: op", "3,000"},
               {console::key::f(2), "ILOŚĆ w szt", "30                     30", "ILOŚĆ w op",
                " 3                     30"}};
  for (const auto& c : cases) {
    Installation installation;
    addCableInPacks(installation);
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openCardRegister(run, "1");
    run.key(c.key);
    run.key(kSnapshot);  // in the base unit
    run.key(console::key::Tab);
    run.key(kSnapshot);  // the units
    run.key(console::key::Down);
    run.key(Enter);
    run.key(kSnapshot);  // in packs of 10
    run.key(Esc);
    leave(run);
    EXPECT_EQ(run.run({}), 0);
    ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
    const std::vector<std::string>& shots = run.snapshots();
    EXPECT_TRUE(holds(shots[0], c.unitBefore)) << shots[0];
    EXPECT_TRUE(holds(shots[0], c.quantityBefore)) << shots[0];
    EXPECT_TRUE(holds(shots[1], "Jedn.   Przelicznik")) << shots[1];
    EXPECT_TRUE(holds(shots[1], "op         10.0000")) << shots[1];
    EXPECT_TRUE(holds(shots[2], c.unitAfter)) << shots[2];
    EXPECT_TRUE(holds(shots[2], c.quantityAfter)) << shots[2];
  }
}

// The product A1 with its stock card of warehouse 5, the currency table,
// and the approved documents of the card: a receipt of 1 (work order
// "ZL/77") posted in 2411 and an issue of 2.5 posted in 2412.
void addCardWithTwoDocuments(const Installation& installation) {
  inDataSet(installation.root(), [] {
    cards::ProductCard product;
    product.index = "A1";
    product.name = "Kabel";
    product.goods = "T";
    product.unitOfMeasure = "szt";
    gm::testing::appendRecord(kProductsTable, product);
    gm::testing::appendRecord(kStockCardsTable, cards::StockCard{"M", "  5", "A1"});
    gm::testing::appendRecord(currencies::kCurrencyTable, currencies::CurrencyRecord{"ZLN", "ZLOTY POLSKI", "PLN"});
  });
  const struct {
    const char *kind, *sign, *number, *order, *month;
    double quantity;
  } documentsOfTheCard[] = {{"PZ", "+", "24/0000001", "ZL/77", "2411", 1}, {"WZ", "-", "24/0000002", "", "2412", 2.5}};
  for (const auto& d : documentsOfTheCard) {
    documents::DocumentHeader header;
    header.key = documents::DocumentKey{"M", "  5", d.kind, d.sign, d.number, "", ""};
    header.contractor = "KONTRAHENT";
    header.workOrder = d.order;
    header.date = xbase::today();
    inDataSet(installation.root(), [&] {
      const documents::SetTables tables = documents::tablesOf(documents::DocumentSet::Approved);
      gm::testing::appendRecord(tables.headers, header);
      documents::DocumentPosition p;
      p.key = header.key;
      p.position = documents::positionNumber(1);
      p.date = header.date;
      p.postedMonth = d.month;
      p.index = "A1";
      p.quantity = d.quantity;
      gm::testing::appendRecord(tables.positions, p);
    });
  }
}

// F4 on a stock card lists its positions: the frame under the list shows
// the order number of the position in hand when it is a receipt or an
// internal issue (a line otherwise) and the currency; characters typed
// find the position by the text it shows. The frame of the turnover by
// contractor (F3) shows the currency too.
TEST_F(CardRegisterTest, TheCardViewsShowTheOrderNumberAndTheCurrencyOnTheFrameAndFindRowsByTheirText) {
  addCardWithTwoDocuments(installation_);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "2");
  run.key(console::key::f(4));
  run.key(kSnapshot);  // on the receipt
  run.type("2412");
  run.key(kSnapshot);  // on the issue of December
  run.key(Esc);
  run.key(console::key::f(3));  // the turnover by contractor
  run.key(kSnapshot);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[2], "Obroty zewnętrzne wg kontrahentów")) << run.snapshots()[2];
  EXPECT_TRUE(holds(run.snapshots()[2], " ZLOTY POLSKI ")) << run.snapshots()[2];
  EXPECT_TRUE(holds(run.snapshots()[0], "Nr zlec:ZL/77")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], " ZLOTY POLSKI ")) << run.snapshots()[0];
  EXPECT_FALSE(holds(run.snapshots()[1], "Nr zlec:")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], " ZLOTY POLSKI ")) << run.snapshots()[1];
}

// F9 in the views of a stock card prints them into a file from the output
// chooser, under their own layouts (the register's menu of card reports is
// not theirs): the positions (F4) name the index with its unit and the
// warehouse in their page header, the turnover by contractor (F3) lists its
// contractors; the columns stand under their titles.
TEST_F(CardRegisterTest, TheViewsOfACardPrintTheirOwnLayouts) {
  addCardWithTwoDocuments(installation_);
  installation_.allowPrinting("ADMIN");
  const testing::SettingsDirScope settings(installation_.root() + "/registry");
  const struct {
    int key;
    const char* file;
    std::vector<std::string> titles;
    const char* lastColumn;  // the title over the last column of the rows
  } views[] = {{4, "POZYCJE", {"Dokumenty obrotowe dla indeksu A1", "wg daty dokumentu j.m.:szt", "Magazyn:  5"}, "ROZCHÓD"},
               {3, "OBROTY", {"Obroty zewnętrzne wg kontrahentów", "dla indeksu:A1 magazyn:  5"}, "WARTOŚĆ"}};
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "2");
  for (const auto& view : views) {
    run.key(console::key::f(view.key));
    run.key(console::key::f(9));
    if (&view == views) run.key(Enter);  // the printers read at the first output: its closing message
    for (int i = 0; i < 2; ++i) run.key(console::key::Down);  // "Zbiór", under "Ekran" and "Drukarka"
    run.key(Enter);
    run.type(view.file);
    run.key(Enter);
    run.key(kSnapshot);  // printed: the chooser again
    run.key(Esc);
    run.key(Esc);  // the view
  }
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  const auto columnsOf = [](const std::string& text) {
    return std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
  };
  for (std::size_t i = 0; i < std::size(views); ++i) {
    EXPECT_TRUE(holds(run.snapshots()[i], "Zbiór XML")) << run.snapshots()[i];
    EXPECT_FALSE(holds(run.snapshots()[i], "Stan na kartotekach")) << run.snapshots()[i];
    std::vector<std::string> lines;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(installation_.root()))
      if (entry.path().filename() == std::string(views[i].file) + ".PRN") lines = testing::printFileLines(entry.path().string());
    const auto lineWith = [&lines](const std::string& text) -> std::string {
      for (const std::string& line : lines)
        if (holds(line, text)) return line;
      return {};
    };
    for (const std::string& title : views[i].titles)
      EXPECT_FALSE(lineWith(title).empty()) << title << "\n" << ::testing::PrintToString(lines);
    const std::string heading = lineWith(views[i].lastColumn);
    const std::string issue = lineWith("24/0000002");
    ASSERT_FALSE(heading.empty() || issue.empty()) << ::testing::PrintToString(lines);
    // the last number of the issue's row ends where its column's title ends
    const std::string last = views[i].lastColumn;
    EXPECT_EQ(columnsOf(issue.substr(0, issue.find_last_not_of(' ') + 1)),
              columnsOf(heading.substr(0, heading.find(last) + last.size())))
        << heading << "\n" << issue;
  }
}

// Enter in the positions of a stock card (F4) opens their filter in its
// double frame on rows 10 to 17, whole inside the screen; a month typed
// there keeps the list to that month, its quantities with the decimal
// comma of the amounts.
TEST_F(CardRegisterTest, ThePositionsFilterStandsInItsFrameAndKeepsTheListToTheMonthTyped) {
  addCardWithTwoDocuments(installation_);
  ProgramRun run(installation_);
  std::vector<std::string> lost;
  run.onDrawnPastEdges([&](const console::Rect&, const std::string& text) { lost.push_back(text); });
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "2");
  run.key(console::key::f(4));
  run.key(kSnapshot);  // both positions
  run.key(Enter);
  run.key(kSnapshot);  // the filter
  run.type("2412");
  run.key(PgDn);
  run.key(kSnapshot);  // the positions of December
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  EXPECT_TRUE(lost.empty()) << lost.front();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "1,000")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "2,500")) << run.snapshots()[0];
  const std::vector<std::string> filter = screenRows(run.snapshots()[1]);
  ASSERT_EQ(filter.size(), 25u);
  EXPECT_TRUE(filter[10].find("╔") != std::string::npos) << run.snapshots()[1];
  EXPECT_TRUE(filter[17].find("╚") != std::string::npos) << run.snapshots()[1];
  for (const char* prompt : {"M_c magazynowy:", "Uporządkowanie wg daty Dokumentu", "Aktualizacji stanów: (D/A)",
                             "data od:", "data do:", "Odbiorca zamiast Kontrahenta"})
    EXPECT_TRUE(holds(run.snapshots()[1], prompt)) << prompt << "\n" << run.snapshots()[1];
  EXPECT_FALSE(holds(run.snapshots()[1], "◙")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "2,500")) << run.snapshots()[2];
  EXPECT_FALSE(holds(run.snapshots()[2], "1,000")) << run.snapshots()[2];
}

struct Substitute {
  std::string index, substitute;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("SUBSTYTUT", r.substitute);
  }
};

// Tab in the index field of a new product card lists the products; the one
// that has substitutes is marked "S".
TEST_F(CardRegisterTest, TheProductListOfTheIndexFieldMarksProductsWithSubstitutes) {
  addCable(installation_);
  write(installation_, [] {
    cards::ProductCard other;
    other.index = "B2";
    other.name = "Przewod";
    other.goods = "T";
    gm::testing::appendRecord(kProductsTable, other);
    gm::testing::appendRecord(48, Substitute{"B2", "A1"});
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "1");
  run.type("D");  // "Dopisz"
  run.key(Enter);
  run.key(console::key::Tab);  // the first key of the form
  run.key(Enter);  // "Z Kartoteki Produktów"
  run.key(kSnapshot);
  for (int i = 0; i < 3; ++i) run.key(Esc);  // the list, then out of the add
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Podpowiedź z Kartoteki Produktów wg indeksu")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], " A1")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "SB2")) << run.snapshots()[0];
}

// Ctrl+F7 on a product card lists its substitutes with their stock and
// price; the clerk (level 3) sees no price there while the module hides
// prices below level 2.
TEST_F(CardRegisterTest, TheSubstitutesShowTheClerkNoHiddenPrice) {
  addCable(installation_);
  write(installation_, [] {
    cards::ProductCard other;
    other.index = "B2";
    other.name = "Przewod";
    other.goods = "T";
    other.price = 12.34;
    gm::testing::appendRecord(kProductsTable, other);
    gm::testing::appendRecord(48, Substitute{"A1", "B2"});
  });
  const struct {
    bool hidden;  // MEMBEZCEN
    bool priceShown;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hidden);
    setDataSetParameter(installation_.root(), "GMMEM.MEM", "MEMBEZCEN", xbase::Value(c.hidden));
    ProgramRun run(installation_);
    run.login("OPERATOR", installation_.password("OPERATOR"));
    openCardRegister(run, "1");
    run.key(console::key::ctrlF(7));
    run.key(kSnapshot);
    run.key(Esc);  // the substitutes
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    const std::string& screen = run.snapshots()[0];
    const std::size_t box = screen.find("S U B S T Y T U T Y");
    ASSERT_NE(box, std::string::npos) << screen;
    EXPECT_TRUE(holds(screen.substr(box), "B2")) << screen;
    EXPECT_EQ(holds(screen.substr(box), "12,34"), c.priceShown) << screen;
  }
}

// F2 on a product card lists its stock cards in every warehouse; a user
// below rights level 2 enters only his own warehouse's card, and Shift+F2
// there goes back to the product card.
TEST_F(CardRegisterTest, TheStocksOfAProductLeadToTheStockCardsOfTheUsersWarehouses) {
  installation_.addUser(" 2", "LEVEL4", 4, "czwarty4");
  cards::ProductCard product;
  product.index = "A1";
  product.name = "Kabel";
  product.goods = "T";
  write(installation_, [&] {
    gm::testing::appendRecord(kWarehousesTable, Warehouse{"M  1", "Magazyn glowny", "2"});
    gm::testing::appendRecord(kWarehousesTable, Warehouse{"M  2", "Magazyn obcy", ""});
    gm::testing::appendRecord(kProductsTable, product);
    for (const char* warehouse : {"  1", "  2"}) {
      cards::StockCard card;
      card.warehouse = warehouse;
      card.index = "A1";
      card.stock = warehouse[2] == '1' ? 7 : 9;
      gm::testing::appendRecord(kStockCardsTable, card);
    }
  });
  ProgramRun run(installation_);
  run.login("LEVEL4", "czwarty4");
  openCardRegister(run, "1");
  run.key(console::key::f(2));
  run.key(kSnapshot);  // both warehouses
  run.key(console::key::Down);
  run.key(Enter);
  run.key(kSnapshot);  // refused
  run.key(Enter);
  run.key(console::key::f(2));
  run.key(Enter);
  run.key(kSnapshot);  // the stock card of "  1"
  run.key(console::key::shiftF(2));
  run.key(kSnapshot);  // the product card again
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 4u) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  EXPECT_TRUE(holds(shots[0], "1 Magazyn glowny")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "  2")) << shots[0];
  EXPECT_FALSE(holds(shots[0], "Magazyn obcy")) << shots[0];  // not one of the user's
  EXPECT_TRUE(holds(shots[1], "Brak uprawnień do Kartoteki Magazynowej:  2")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "KARTOTEKI MAGAZYNOWE")) << shots[2];
  EXPECT_TRUE(holds(shots[2], "Mag.    1")) << shots[2];
  EXPECT_TRUE(holds(shots[3], "KARTOTEKA PRODUKTÓW")) << shots[3];
  EXPECT_TRUE(holds(shots[3], "A1")) << shots[3];
}

// Ctrl+End in a card's form moves to its last field: the form stays open
// and nothing is written until the user saves.
TEST_F(CardRegisterTest, CtrlEndInTheProductFormGoesToTheLastFieldAndWritesNothing) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "1");
  run.type("D");
  run.key(Enter);
  run.type("KABEL2");
  run.key(console::key::CtrlEnd);
  run.key(kSnapshot);  // still in the form
  run.key(Esc);
  run.key(kSnapshot);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "KABEL2")) << run.snapshots()[0];
  EXPECT_TRUE(products().empty()) << run.snapshots()[1];
}

// Prices and values of millions show whole in the session's own format
// (decimal comma, thousands point), before and after the main menu's
// data-set choice.
TEST_F(CardRegisterTest, AmountsKeepTheirFormatAcrossADataSetChoice) {
  cards::StockCard card{"M", "  1", "A1"};
  card.stock = 10;
  card.price = 1234567.89;
  card.value = 12345678.9;
  writeCableAndItsCard(card);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "2");
  run.key(kSnapshot);
  run.key(Esc);  // the register
  run.key(Esc);  // the card menu
  run.type("5");
  run.key(Enter);
  run.key(kSnapshot);  // the choice
  run.key(Enter);
  openCardRegister(run, "2");
  run.key(kSnapshot);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  for (std::size_t shot : {0u, 2u}) {
    EXPECT_TRUE(holds(run.snapshots()[shot], "1.234.567,89")) << run.snapshots()[shot];
    EXPECT_TRUE(holds(run.snapshots()[shot], "12.345.678,90")) << run.snapshots()[shot];
  }
}

// In the card run mode a search in the product register leaves the
// session's number format as it was.
TEST_F(CardRegisterTest, ASearchInTheProductRegisterKeepsTheNumberFormat) {
  cards::ProductCard product;
  product.index = "A1";
  product.name = "Kabel";
  product.goods = "T";
  product.price = 1234567.89;
  write(installation_, [&] { gm::testing::appendRecord(kProductsTable, product); });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  run.type("1");  // "1 Kartoteka Produktów"
  run.key(Enter);
  run.key(kSnapshot);
  run.type("S");  // "Szukaj"
  run.key(Enter);
  run.key(Esc);
  run.key(kSnapshot);
  run.key(Esc);
  run.key(Esc);
  run.key(Enter);
  run.run({"k"});
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  for (const std::string& shot : run.snapshots()) EXPECT_TRUE(holds(shot, "1.234.567,89")) << shot;
}

// The update form of a stock card as the demo's clerk (level 3) opens it:
// with prices hidden below level 2 its price field shows no price either,
// and without minimum and maximum kept from turnover the ordering figures,
// whose labels are not drawn, leave their row blank.
TEST_F(CardRegisterTest, TheStockCardsUpdateFormShowsTheClerkNoHiddenPriceAndNoFigureWithoutItsLabel) {
  cards::StockCard card{"M", "  1", "A1"};
  card.price = 12.34;
  writeCableAndItsCard(card);
  write(installation_, [] { gm::testing::appendRecord(kWarehousesTable, Warehouse{"M  1", "Magazyn", "1"}); });
  const struct {
    const char* hidden;  // MEMBEZCEN
    bool priceShown;
  } cases[] = {{"N", true}, {"T", false}};
  for (const auto& c : cases) {
    setDataSetParameter(installation_.root(), "GMMEM.MEM", "MEMBEZCEN", xbase::Value(c.hidden));
    ProgramRun run(installation_);
    run.login("OPERATOR", installation_.password("OPERATOR"));
    openCardRegister(run, "2");
    run.type("A");  // "Aktualizuj"
    run.key(Enter);
    run.key(kSnapshot);
    run.key(Esc);  // the form
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    const std::string& form = run.snapshots()[0];
    EXPECT_TRUE(holds(form, "Esc- rezygnacja z aktualizacji")) << form;
    EXPECT_EQ(holds(form, "12,34"), c.priceShown) << c.hidden << "\n" << form;
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < form.size();) {
      const std::size_t end = form.find('\n', at);
      rows.push_back(form.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end == std::string::npos ? form.size() : end + 1;
    }
    ASSERT_GT(rows.size(), 14u) << form;
    EXPECT_EQ(rows[14].find_first_not_of(" \xe2\x94\x82"), std::string::npos) << "the ordering row: " << rows[14];
  }
}

}  // namespace
}  // namespace gm::e2e
