// The keys of the document register from the main menu: Ctrl+F1 carrying
// the previous header's and position's values into the next; F4 to and
// from all kinds and F8 between the sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "entry_session.h"
#include "platform/console/keys.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "platform/xbase/clock.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Down;
using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

constexpr int kWorkingHeaders = 78, kWorkingPositions = 79;
constexpr int kCarry = console::key::ctrlF(1);

class DocumentRegisterKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Contractors are typed freely: the demo firm keeps no customer table.
    setModuleParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}});
  }

  // Main menu "3 Obsługa Dokumentów", "1 Dokumenty robocze", the kind's
  // line, then warehouse 1 in the warehouse box.
  static void openRegister(ProgramRun& run, const char* kindLine) {
    for (const char* choice : {"3", "1", kindLine, "1"}) {
      run.type(choice);
      run.key(Enter);
    }
  }

  // The register, the kind menu, the document menu and the main menu
  // closed, the end of work confirmed.
  static void leave(ProgramRun& run) {
    for (int i = 0; i < 4; ++i) run.key(Esc);
    run.key(Enter);
  }

  // F4, and the kind `downs` lines below "Wszystkie dokumenty" chosen.
  static void switchKind(ProgramRun& run, int downs) {
    run.key(console::key::f(4));
    run.key(console::key::Home);
    for (int i = 0; i < downs; ++i) run.key(Down);
    run.key(Enter);
  }

  // Keys typed into a field (none: the field passed as it is), then Enter.
  static void field(ProgramRun& run, const std::vector<int>& keys) {
    for (int k : keys) run.key(k);
    run.key(Enter);
  }
  static std::vector<int> text(const std::string& typed) { return {typed.begin(), typed.end()}; }

  // The last field reached: saved with PgDn and "Czy poprawnie?" - Tak.
  static void save(ProgramRun& run, const std::vector<int>& keys) {
    for (int k : keys) run.key(k);
    run.key(PgDn);
    run.key(Enter);
  }

  // A working document of warehouse "  1" dated today, without positions.
  void seed(const char* kind, const char* sign, const char* number) {
    documents::DocumentHeader h;
    h.key = documents::DocumentKey{"M", "  1", kind, sign, number, "", ""};
    h.date = xbase::today();
    addWorkingDocument(installation_.root(), h, "", 0);
  }

  Installation installation_{warehouse::DemoDataSize{3, 0, 1}};
};

// From the register of warehouse 1 its reports ("Wydruki", the screen,
// the first report) cover that warehouse: the range starts and ends at it.
TEST_F(DocumentRegisterKeysTest, TheReportsOfARegistersWarehouseStartWithItsRange) {
  seed("PZ", "+", "PZ/1");
  installation_.allowPrinting("ADMIN");
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  run.key(kSnapshot);
  run.type("W");
  run.key(Enter);
  run.key(Enter);  // no printers installed
  run.key(Enter);  // "Ekran"
  for (const char* choice : {"1", "1"}) {
    run.type(choice);
    run.key(Enter);
  }
  run.key(kSnapshot);
  for (int i = 0; i < 3; ++i) run.key(Esc);  // the form and the report menus
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Wydruki")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Magazyn od  1  do  1")) << run.snapshots()[1];
}

// An IN of warehouse 1 asks its sign first, the prompt standing where its
// number follows until the sign is given.
TEST_F(DocumentRegisterKeysTest, AnInDocumentAsksItsSignUnderItsPrompt) {
  setModuleParameters({{"MEMDIN", xbase::Value("T")}});
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "6");  // PZ, PW, WZ, RW, IN
  run.type("D");
  run.key(Enter);
  run.key(kSnapshot);
  run.type("-");
  run.key(Enter);
  run.key(kSnapshot);
  for (int i = 0; i < 2; ++i) run.key(Esc);  // the form and the register
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Dokument :IN  + Przychód/Rozchód -")) << run.snapshots()[0];
  EXPECT_FALSE(holds(run.snapshots()[1], "Przychód/Rozchód")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "Dokument :IN- ")) << run.snapshots()[1];
}

// Two receipts, each header and position after the first taking the
// previous one's date, counter account and prices with Ctrl+F1 alone; a
// new product added from a position takes the names of the product the
// index lookup chose last.
TEST_F(DocumentRegisterKeysTest, CtrlF1CarriesThePreviousEntrysValuesIntoTheNext) {
  const xbase::Date today = xbase::today();
  const xbase::Date dated = xbase::Date::fromYmd(today.year(), today.month(), today.day() == 1 ? 2 : 1);
  char typedDate[12];
  std::snprintf(typedDate, sizeof typedDate, "%04d%02d%02d", dated.year(), dated.month(), dated.day());
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  const auto header = [&](const std::vector<int>& date, const char* supplier) {
    run.type("D");
    run.key(Enter);
    field(run, {});  // the number drawn
    field(run, date);
    save(run, text(supplier));
  };
  const auto position = [&](const std::vector<int>& index, const char* quantity, const std::vector<int>& account,
                            const std::vector<int>& price, const std::vector<int>& salePrice) {
    field(run, {});  // the position number proposed
    field(run, {});  // no barcode
    for (int k : index) run.key(k);
    field(run, {});  // operation kind
    field(run, account);
    field(run, {});  // class-4 account
    field(run, {});  // no purchase code
    field(run, text(quantity));
    field(run, price);
    field(run, {});  // no discount per cent
    field(run, {});  // nor amount
    save(run, salePrice);
  };
  const auto typed = [](const char* index) {
    std::vector<int> keys = text(index);
    keys.push_back(Enter);
    return keys;
  };
  // Tab: "Kartoteka Magazynowa", the second card, taken.
  const std::vector<int> chosen{console::key::Tab, Enter, Down, Enter, Enter};
  // "Brak indeksu": "Dopisanie"; the quick card's fields down to the name,
  // Ctrl+F1 there, the card saved.
  std::vector<int> added = text("NOWY01");
  for (int k : std::initializer_list<int>{Enter, 'D', Enter, Enter, Enter, Enter, Enter, kCarry, PgDn}) added.push_back(k);
  header(text(typedDate), "DOST1");
  position(typed("000001"), "10", text("KP1"), text("5"), text("7"));
  position(chosen, "3", {kCarry}, {kCarry}, {kCarry});
  position(added, "2", {kCarry}, {kCarry}, {kCarry});
  run.key(Esc);  // no further position
  run.key(Esc);  // the header register
  header({kCarry}, "DOST2");
  run.key(Esc);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const auto headers = liveRecords<documents::DocumentHeader>(installation_.root(), kWorkingHeaders);
  ASSERT_EQ(headers.size(), 2u) << run.screenText();
  for (const documents::DocumentHeader& h : headers) EXPECT_EQ(h.date, dated) << h.contractor;
  const auto positions = liveRecords<documents::DocumentPosition>(installation_.root(), kWorkingPositions);
  ASSERT_EQ(positions.size(), 3u) << run.screenText();
  for (const documents::DocumentPosition& p : positions) {
    SCOPED_TRACE(p.index);
    EXPECT_EQ(p.counterAccount.substr(0, 3), "KP1");
    EXPECT_DOUBLE_EQ(p.price, 5);
    EXPECT_DOUBLE_EQ(p.salePrice, 7);
  }
  EXPECT_EQ(positions[1].index.substr(0, 6), "000002");
  EXPECT_DOUBLE_EQ(positions[1].quantity, 3);
  EXPECT_EQ(positions[2].index.substr(0, 6), "NOWY01");
  const auto products = liveRecords<cards::ProductCard>(installation_.root(), cards::kProductsTable);
  const auto named = [&](const char* index) {
    const auto found = std::ranges::find_if(products, [&](const cards::ProductCard& c) { return c.index.starts_with(index); });
    return found == products.end() ? std::pair<std::string, std::string>{} : std::pair{found->name, found->secondName};
  };
  ASSERT_FALSE(named("000002").first.empty() || named("000002").second.empty());
  EXPECT_EQ(named("NOWY01"), named("000002"));
}

// A change to or from all kinds keeps the highlighted header when it stays
// in the register's scope (one of another kind gives the new kind's first)
// and draws the menu of the kinds shown; the register's own search works
// afterwards.
TEST_F(DocumentRegisterKeysTest, KindSwitchToAndFromAllKindsKeepsThePlaceAndRedrawsTheMenu) {
  for (const char* number : {"26/0000011", "26/0000012", "26/0000013"}) seed("PZ", "+", number);
  seed("WZ", "-", "26/0000021");
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  const auto switchTo = [&](std::vector<int> keys) {
    run.key(console::key::f(4));
    run.key(console::key::Home);  // "Wszystkie dokumenty"
    for (int k : keys) run.key(k);
    run.key(Enter);
    run.key(kSnapshot);
  };
  run.key(Down);
  run.key(Down);
  switchTo({});      // all kinds, on 26/0000013
  switchTo({Down});  // PZ again
  switchTo({});
  run.key(Down);     // the WZ
  switchTo({Down});  // PZ: the WZ is not in it
  run.type("S");
  run.key(Enter);
  run.type("26/0000012");
  run.key(Enter);
  run.key(kSnapshot);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 5u) << run.screenText();
  const auto menuOffers = [](const std::string& shot) { return holds(shot, "Dopisz Aktualizuj"); };
  EXPECT_TRUE(holds(shots[0], ">M  1 PZ  26/0000013") && !menuOffers(shots[0])) << shots[0];
  EXPECT_TRUE(holds(shots[1], ">M  1 26/0000013") && menuOffers(shots[1])) << shots[1];
  EXPECT_TRUE(holds(shots[2], ">M  1 PZ  26/0000013") && !menuOffers(shots[2])) << shots[2];
  EXPECT_TRUE(holds(shots[3], ">M  1 26/0000011") && menuOffers(shots[3])) << shots[3];
  EXPECT_TRUE(holds(shots[4], "Dokument :PZ+ 26/0000012")) << shots[4];
}

// F8 switches to the approved set and back under "Proszę czekać trwa
// zmiana zbiorów", each time with the menu of the set shown.
TEST_F(DocumentRegisterKeysTest, SetSwitchShowsTheWaitNoticeAndTheMenuOfTheSet) {
  seed("PZ", "+", "26/0000011");
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  run.watchFor("Proszę czekać trwa zmiana zbiorów");
  std::vector<bool> noticeSeen;
  run.onSnapshot([&] { noticeSeen.push_back(run.seen()); });
  openRegister(run, "2");
  run.key(kSnapshot);
  run.key(console::key::f(8));
  run.key(kSnapshot);
  run.key(console::key::f(8));
  run.key(kSnapshot);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  EXPECT_EQ(noticeSeen, (std::vector<bool>{false, true, true}));
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 3u) << run.screenText();
  EXPECT_FALSE(holds(shots[0], "Proszę czekać")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "GM - Dokumenty zatwierdzone") && !holds(shots[1], "Dopisz")) << shots[1];
  EXPECT_FALSE(holds(shots[1], "26/0000011")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "GM - Dokumenty robocze") && holds(shots[2], "Dopisz")) << shots[2];
  EXPECT_TRUE(holds(shots[2], "26/0000011")) << shots[2];
}

// F4 in the header register, then "Dopisz": the new header has the kind
// switched to and its sign, in the working headers.
TEST_F(DocumentRegisterKeysTest, HeaderAddedAfterAKindSwitchHasTheNewKindAndSign) {
  const struct {
    const char* kindLine;  // the register opened on
    int downs;             // from "Wszystkie dokumenty" in the F4 box
    const char* key;       // unit, warehouse, kind and sign stored
  } cases[] = {
      {"2", 4, "M  1RW-"},  // PZ to RW
      {"5", 1, "M  1PZ+"},  // RW to PZ
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Installation installation{warehouse::DemoDataSize{3, 0, 1}};
    setModuleParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}});
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openRegister(run, c.kindLine);
    switchKind(run, c.downs);
    run.type("D");
    run.key(Enter);
    field(run, {});  // the number drawn
    field(run, {});  // today
    save(run, text("KLI1"));
    run.key(Esc);  // no position
    run.key(Esc);  // the header register
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    const auto headers = liveRecords<documents::DocumentHeader>(installation.root(), kWorkingHeaders);
    ASSERT_EQ(headers.size(), 1u) << run.screenText();
    EXPECT_EQ(headers[0].key.text().substr(0, 7), c.key);
  }
}

// F4 inside the positions register shows the first document of the kind
// switched to under that kind's title; "Dopisz" adds to that document, and
// with no document of the kind it is refused and nothing is written.
TEST_F(DocumentRegisterKeysTest, PositionsAfterAKindSwitchGoToTheDocumentShown) {
  seed("RW", "-", "26/0000031");
  seed("PZ", "+", "26/0000011");
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "5");  // RW
  run.key(console::key::f(2));
  switchKind(run, 1);  // PZ
  run.key(kSnapshot);
  run.type("D");
  run.key(Enter);
  field(run, {});  // the position number proposed
  field(run, {});  // no barcode
  field(run, text("000001"));
  field(run, {});  // operation kind
  field(run, {});  // counter account
  field(run, {});  // class-4 account
  field(run, {});  // no purchase code
  save(run, text("2"));
  run.key(Esc);      // no further position
  switchKind(run, 2);  // PW: none
  run.key(kSnapshot);
  run.type("D");
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);  // the refusal read
  run.key(Esc);    // the header register
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(shots[0], "Dokumenty robocze PZ") && holds(shots[0], "Dokument: PZ+ 26/0000011")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Dokumenty robocze PW")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "Brak dokumentu PW")) << shots[2];
  const auto positions = liveRecords<documents::DocumentPosition>(installation_.root(), kWorkingPositions);
  ASSERT_EQ(positions.size(), 1u) << run.screenText();
  EXPECT_EQ(positions[0].key.text().substr(0, 17), "M  1PZ+26/0000011");
  EXPECT_DOUBLE_EQ(positions[0].quantity, 2);
}

// Shift+F8 in the approved set switches to the archive and back, each
// time drawing at once the menu of what is shown: no "Kasuj" in the
// archive, the approved set's menu again after it.
TEST_F(DocumentRegisterKeysTest, ArchiveSwitchRedrawsTheMenuAtOnce) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  for (const char* choice : {"3", "3", "2", "1"}) {  // the approved PZ of warehouse 1
    run.type(choice);
    run.key(Enter);
  }
  run.key(kSnapshot);
  run.key(console::key::shiftF(8));
  run.key(kSnapshot);
  run.key(console::key::shiftF(8));
  run.key(kSnapshot);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 3u) << run.screenText();
  const auto menuRow = [](const std::string& shot) { return shot.substr(0, shot.find("\n┌")); };
  EXPECT_TRUE(holds(menuRow(shots[0]), "Aktualizuj Kasuj")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Obroty w archiwum") && !holds(menuRow(shots[1]), "Kasuj")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "GM Obroty z archiwum Obroty w archiwum")) << "a long title stands apart from the status";
  EXPECT_TRUE(holds(shots[2], "Obsługa zbioru Obrotów") && holds(menuRow(shots[2]), "Aktualizuj Kasuj")) << shots[2];
}

}  // namespace
}  // namespace gm::e2e
