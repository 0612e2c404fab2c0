#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/output/mail_settings.h"
#include "support/fake_smtp_server.h"
#include "working_documents.h"
#include "warehouse/documents/customer_checks.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/open_api.h"
#include "library/session/data_set.h"
#include "library/session/data_set_tables.h"
#include "support/data_set_builder.h"
#include "platform/console/keys.h"
#include "platform/table/table.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/mem_file.h"
#include "warehouse/cards/card_records.h"

namespace gm::e2e {
namespace {

using console::key::Down;
using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;
using console::key::Up;

constexpr int kWorkingHeaders = 78, kWorkingPositions = 79, kApprovedHeaders = 76, kApprovedPositions = 77;
constexpr int kProductCards = 71, kStockCards = 72, kLots = 73, kBarcodes = 90;
// Three products with a stock card each in warehouse "  1", none in stock.
const warehouse::DemoDataSize kProducts{3, 0, 1};

class DocumentEntryTest : public ::testing::Test {
 protected:
  // Ctrl+F11 in the run switches mail on, to the server, with attachments
  // from the folder ("" the current one).
  static constexpr int kMailOn = console::key::ctrlF(11);
  static void bindMailOn(ProgramRun& run, const testing::FakeSmtpServer& server, const std::string& folder) {
    run.bindKey(kMailOn, [&server, folder] {
      output::MailSettings settings;
      settings.active = true;
      settings.server = "127.0.0.1";
      settings.port = server.port();
      settings.sender = "magazyn@firma.pl";
      settings.copyToSender = false;
      settings.deleteSent = false;
      settings.folder = folder;
      output::SessionMail::current().settings = settings;
    });
  }

  void SetUp() override {
    // Contractors are typed freely: the demo firm keeps no customer table.
    setModuleParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}});
  }

  // The live records of a table as the fields' trimmed texts joined by
  // "|", read in a context of their own.
  std::vector<std::string> rows(int table, const std::vector<const char*>& fields) {
    xbase::Context context;
    xbase::ContextScope scope(context);
    catalogue::catalogueState().pathRoot = installation_.root();
    EXPECT_TRUE(catalogue::openTables({20, 21, 22, 23}, ""));
    auto reading = session::readDataSet(1, 1, nullptr);
    for (int n : {20, 21, 22, 23}) catalogue::closeTable(n);
    if (!reading) return {};
    session::DataSetState::current().makeCurrent(reading->record);
    std::vector<std::string> lines;
    catalogue::TableUse use(table, "");
    if (!use) return {};
    table::Table& t = *use;
    for (t.first(); !t.eof(); t.skip(1)) {
      if (t.deleted()) continue;
      std::string line;
      for (const char* field : fields) {
        const xbase::Value value = t.field(t.layout().find(field));
        char number[32];
        std::snprintf(number, sizeof number, "%.2f", value.numOr(0));
        std::string text = value.isNumber() ? std::string(number) : std::string(value.strOr(""));
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        line += (line.empty() ? "" : "|") + text;
      }
      lines.push_back(line);
    }
    return lines;
  }

  std::vector<std::string> headers() { return rows(kWorkingHeaders, {"RODZDOK", "NRDOK", "OPIS"}); }
  std::vector<std::string> positions() {
    return rows(kWorkingPositions, {"RODZDOK", "POZYCJA", "SWW", "ILOSC", "CENA", "WSK_REZ"});
  }
  std::vector<std::string> reserved() { return rows(kStockCards, {"MAGAZYN", "SWW", "REZWZ"}); }

  // Main menu "3 Obsługa Dokumentów", "1 Dokumenty robocze", the kind's
  // line, then warehouse 1 in the warehouse box.
  static void openRegister(ProgramRun& run, const char* kindLine, const char* warehouse = "1") {
    for (const char* choice : {"3", "1", kindLine, warehouse}) {
      run.type(choice);
      run.key(Enter);
    }
  }

  static void add(ProgramRun& run) {
    run.type("D");
    run.key(Enter);
  }

  // From the register: the register, the kind menu, the document menu and
  // the main menu closed, the end of work confirmed.
  static void leave(ProgramRun& run) {
    for (int i = 0; i < 4; ++i) run.key(Esc);
    run.key(Enter);
  }

  // The header of a PZ or WZ saved from its contractor on.
  static void addHeader(ProgramRun& run, const char* contractor, int fieldsBefore) {
    add(run);
    for (int i = 0; i < fieldsBefore; ++i) run.key(Enter);
    run.type(contractor);
    run.key(PgDn);
    run.key(Enter);  // "Czy poprawnie?" - Tak
  }

  // From the position number to the quantity of a new position.
  static void positionUpToQuantity(ProgramRun& run, const char* index) {
    run.key(Enter);  // the position number proposed
    run.key(Enter);  // no barcode
    run.type(index);
    run.key(Enter);
    for (int i = 0; i < 4; ++i) run.key(Enter);  // operation kind, accounts and the purchase or sale code
  }

  // The quantity and the price of the position form, then its save.
  static void quantityPriceAndSave(ProgramRun& run, const char* quantity, const char* price) {
    run.type(quantity);
    run.key(Enter);
    run.type(price);
    run.key(PgDn);
    run.key(Enter);  // "Czy poprawnie?" - Tak
  }

  // A WZ of warehouse 1 with one position of 5 of "000002", more than
  // its card can reserve: the question answered "Nie", the position saved
  // and the next one not wanted; a snapshot of the question when asked for.
  static void enterReservedIssue(ProgramRun& run, bool showQuestion) {
    setModuleParameters({{"MEMKSTUJ", xbase::Value("N")}, {"MEMSTUJ", xbase::Value("T")}});
    openRegister(run, "4");
    addHeader(run, "KL1", 3);  // the number drawn, today, no consignment note
    positionUpToQuantity(run, "000002");
    run.type("5");
    run.key(Enter);  // more than the card can reserve
    if (showQuestion) run.key(kSnapshot);
    run.key(Enter);  // "Czy chcesz poprawić ilość?" - Nie
    run.key(PgDn);
    run.key(Enter);  // "Czy poprawnie?" - Tak
    run.key(Esc);    // the next position not wanted
  }

  // A working document of warehouse "  1" dated today with its remark and
  // one position of 4 of the index (none for an empty index).
  void seed(const char* kind, const char* sign, const char* number, const char* index = "000002",
            const char* remark = "") {
    documents::DocumentHeader h;
    h.key = documents::DocumentKey{"M", "  1", kind, sign, number, "", ""};
    h.date = xbase::today();
    h.remarks = remark;
    addWorkingDocument(installation_.root(), h, index, 4);
  }

  // An approved document dated today with its one position, as `fill`
  // makes it.
  void seedApproved(const documents::DocumentKey& key, const std::function<void(documents::DocumentPosition&)>& fill) {
    inDataSet(installation_.root(), [&] {
      documents::DocumentHeader h;
      h.key = key;
      h.date = xbase::today();
      testing::appendRecord(kApprovedHeaders, h);
      documents::DocumentPosition p;
      p.key = key;
      p.position = documents::positionNumber(1);
      p.date = h.date;
      fill(p);
      testing::appendRecord(kApprovedPositions, p);
    });
  }

  // The header of a working WZ 26/0000011 of warehouse "  1" for KL1.
  static documents::DocumentHeader workingIssue(xbase::Date date) {
    documents::DocumentHeader h;
    h.key = documents::DocumentKey{"M", "  1", "WZ", "-", "26/0000011", "", ""};
    h.date = date;
    h.contractor = "KL1";
    return h;
  }

  // Today's working WZ under `parameter` "T" (contractors typed freely),
  // printed twice when `printed`.
  static documents::DocumentHeader issueUnder(const char* parameter, bool printed) {
    setModuleParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}, {parameter, xbase::Value("T")}});
    documents::DocumentHeader h = workingIssue(xbase::today());
    h.printed = printed;
    h.copies = printed ? 2 : 0;
    return h;
  }

  // The search form of the header register in place of the key search.
  static void useSearchForms(ProgramRun& run) {
    run.bindKey(kSwitchLookups, [] { xbase::functions().call("PODPZMIEN", xbase::ValueList{}); });
    run.key(kSwitchLookups);
  }

  static constexpr int kSwitchLookups = console::key::ctrlF(11);
  Installation installation_{kProducts};
};

TEST_F(DocumentEntryTest, ReceiptIsEnteredFromTheMainMenu) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  addHeader(run, "DOST1", 2);  // the number drawn, today
  // The positions open at once for the new header.
  run.key(Enter);
  run.key(Enter);
  run.type("999999");  // no such product
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);
  run.type("000001");
  run.key(Enter);
  for (int i = 0; i < 4; ++i) run.key(Enter);
  run.type("10");
  run.key(Enter);
  run.type("5");
  run.key(PgDn);
  run.key(Enter);  // "Czy poprawnie?" - Tak
  run.key(kSnapshot);  // the next position's form
  run.key(Esc);
  run.key(Esc);  // the positions register left
  run.key(kSnapshot);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Brak indeksu w Kartotece Produktów.")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "DOK.RAZEM:")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "   1 000001")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "M  1 26/0000001")) << run.snapshots()[2];
  EXPECT_EQ(headers(), std::vector<std::string>{"PZ|26/0000001|DOST1"});
  EXPECT_EQ(positions(), std::vector<std::string>{"PZ|1|000001|10.00|5.00|"});
}

// Prices hidden from the clerk (below level 2): the receipt's price is
// still typed into the position form - the only place it is entered - and
// saved, while the values line under the form and the positions list show
// no price or value.
TEST_F(DocumentEntryTest, WithPricesHiddenTheClerkTypesAReceiptsPriceAndSeesNoValue) {
  setModuleParameters({{"MEMBEZCEN", xbase::Value(true)}});
  ProgramRun run(installation_);
  run.login("OPERATOR", installation_.password("OPERATOR"));
  openRegister(run, "2");
  addHeader(run, "DOST1", 2);
  positionUpToQuantity(run, "000001");
  run.type("10");
  run.key(Enter);
  run.key(kSnapshot);  // the price field
  run.type("5,25");
  run.key(PgDn);
  run.key(kSnapshot);  // "Czy poprawnie?"
  run.key(Enter);
  run.key(Esc);  // the next position not wanted
  run.key(kSnapshot);  // the positions list
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Cena  :")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Czy poprawnie?")) << run.snapshots()[1];
  EXPECT_FALSE(holds(run.snapshots()[1], "Wartość:")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "   1 000001")) << run.snapshots()[2];
  for (const char* amount : {"5,25", "52,50"})
    EXPECT_FALSE(holds(run.snapshots()[2], amount)) << amount << "\n" << run.snapshots()[2];
  EXPECT_EQ(positions(), std::vector<std::string>{"PZ|1|000001|10.00|5.25|"});
}

// The three-character code after the operation kind and accounts: the
// kind of purchase of a PZ, the technical number of a PW, the kind of sale
// of a WZ; typed in lower case, saved in upper case.
TEST_F(DocumentEntryTest, PositionsOfReceiptsProductionAndIssuesTakeTheirCode) {
  setModuleParameters({{"MEMKSTUJ", xbase::Value("N")}, {"MEMSTUJ", xbase::Value("T")}});
  struct Case {
    const char *kindLine, *contractor;
    int headerFields, answersAfterQuantity;
    const char *label, *typed, *price;
  };
  const Case cases[] = {{"2", "DOST1", 2, 0, "R.Zak:", "z1", "5"},
                        {"3", "", 1, 0, "Nr tech.:", "t7", "5"},
                        {"4", "KL1", 3, 1, "R.Sp:", "s2", ""}};  // "Czy chcesz poprawić ilość?" - Nie
  for (const Case& c : cases) {
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    openRegister(run, c.kindLine);
    addHeader(run, c.contractor, c.headerFields);
    run.key(Enter);  // the position number proposed
    run.key(Enter);  // no barcode
    run.type("000001");
    run.key(Enter);
    for (int i = 0; i < 3; ++i) run.key(Enter);  // operation kind and accounts
    run.type(c.typed);
    run.key(kSnapshot);
    run.key(Enter);
    run.type("1");
    run.key(Enter);
    for (int i = 0; i < c.answersAfterQuantity; ++i) run.key(Enter);
    run.type(c.price);
    run.key(PgDn);
    run.key(Enter);  // "Czy poprawnie?" - Tak
    run.key(Esc);    // the next position not wanted
    run.key(Esc);    // the positions register
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], c.label)) << run.snapshots()[0];
  }
  std::vector<std::string> codes = rows(kWorkingPositions, {"RODZDOK", "NRTECH"});
  std::ranges::sort(codes);
  EXPECT_EQ(codes, (std::vector<std::string>{"PW|T7", "PZ|Z1", "WZ|S2"}));
}

TEST_F(DocumentEntryTest, IssueReservesItsQuantityUntilThePositionIsDeleted) {
  ProgramRun run(installation_);
  std::vector<std::string> reservedAtSave;
  run.onSnapshot([&] {
    if (run.snapshots().size() == 2) reservedAtSave = reserved();
  });
  run.login("ADMIN", installation_.password("ADMIN"));
  enterReservedIssue(run, true);
  run.key(kSnapshot);
  run.type("U");   // "Usuń"
  run.key(Enter);
  run.key(Up);     // "Kasowanie"
  run.key(Enter);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Ta pozycja przekroczy ilość możliwą do zarezerwowania")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "Do wydania   : 0")) << run.snapshots()[0];
  EXPECT_EQ(reservedAtSave, (std::vector<std::string>{"1|000001|0.00", "1|000002|5.00", "1|000003|0.00"}));
  EXPECT_TRUE(positions().empty());
  EXPECT_EQ(reserved(), (std::vector<std::string>{"1|000001|0.00", "1|000002|0.00", "1|000003|0.00"}));
}

// Ctrl+Tab on the price of a position being added offers the prices of
// the product card.
TEST_F(DocumentEntryTest, CtrlTabOnThePriceOffersThePricesOfTheProductCard) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  setModuleParameters({{"MEMKSTUJ", xbase::Value("N")}, {"MEMSTUJ", xbase::Value("T")}});
  openRegister(run, "4");
  addHeader(run, "KL1", 3);
  positionUpToQuantity(run, "000001");
  run.type("1");
  run.key(Enter);
  run.key(Enter);  // "Czy chcesz poprawić ilość?" - Nie
  run.key(console::key::CtrlTab);
  run.key(kSnapshot);
  run.key(Esc);  // the list
  run.key(Esc);  // the form
  run.key(Esc);  // the positions register
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Ceny z Kartoteki Produktów")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "Cena kartotekowa:")) << run.snapshots()[0];
}

TEST_F(DocumentEntryTest, IssueWithoutCustomerIsNotSaved) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "4");
  add(run);
  run.key(Enter);  // the number drawn
  run.key(PgDn);   // saved from the date, the customer left empty
  run.key(kSnapshot);
  run.key(Enter);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Nie wypełnione pole klient")) << run.snapshots()[0];
  EXPECT_TRUE(headers().empty());
}

TEST_F(DocumentEntryTest, AnIssuesUnknownCustomerIsAddedThroughTheCustomerCard) {
  setModuleParameters({{"MEMKL", xbase::Value("T")}});
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "4");
  add(run);
  for (int i = 0; i < 3; ++i) run.key(Enter);  // the number drawn, today, no consignment note
  run.type("NOWY");
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);  // "TAK"
  run.key(kSnapshot);
  run.key(PgDn);   // the card saved as preset
  run.key(PgDn);
  run.key(Enter);  // "Czy poprawnie?" - Tak
  run.key(Esc);    // no position
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Brak takiego klienta.")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "EWIDENCJA KLIENTÓW")) << run.snapshots()[1];
  EXPECT_EQ(headers(), std::vector<std::string>{"WZ|26/0000001|NOWY"});
  std::optional<documents::Customer> added;
  inDataSet(installation_.root(), [&] { added = documents::findCustomer("NOWY", documents::customerCodeWidth()); });
  EXPECT_TRUE(added.has_value());
}

TEST_F(DocumentEntryTest, DeletingAnIssueTakesItsPositionsAndReservationsAndGivesItsNumberBack) {
  ProgramRun run(installation_);
  std::vector<std::string> reservedBefore;
  run.onSnapshot([&] {
    if (run.snapshots().size() == 1) reservedBefore = reserved();
  });
  run.login("ADMIN", installation_.password("ADMIN"));
  enterReservedIssue(run, false);
  run.key(Esc);  // back in the header register
  run.key(kSnapshot);
  run.type("U");
  run.key(Enter);
  run.key(Up);  // "Kasowanie"
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);  // "TAK"
  add(run);
  run.key(kSnapshot);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(shots[1], "Dokument posiada pozycje. Czy skasować cały dokument?")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "Dokument :WZ- 26/0000001")) << "the number given back: " << shots[2];
  EXPECT_EQ(reservedBefore, (std::vector<std::string>{"1|000001|0.00", "1|000002|5.00", "1|000003|0.00"}));
  EXPECT_TRUE(headers().empty());
  EXPECT_TRUE(positions().empty());
  EXPECT_EQ(reserved(), (std::vector<std::string>{"1|000001|0.00", "1|000002|0.00", "1|000003|0.00"}));
}

// An update or deletion of a working WZ with one position, on a fresh
// installation each: refused when part of it is approved already or when
// its positions must go first, warned of when it was printed.
TEST_F(DocumentEntryTest, HeaderChangesRefusedOrWarnedAsTheDocumentStands) {
  struct Case {
    const char* parameter;
    bool printed, partlyApproved;
    std::vector<int> choice;  // from the register's menu to the message
    std::vector<int> after;   // from the message back to the register
    const char* shown;
  };
  const int a = 'A', u = 'U';
  const Case cases[] = {
      {"MEMDRUK", false, true, {a, Enter}, {Enter}, "Dokument jest częściowo zatwierdzony - aktualizacja niemożliwa"},
      {"MEMDRUK", true, false, {a, Enter}, {Enter, Esc}, "Dokument był już drukowany: 2 razy"},
      {"MEMDNKAS", false, false, {u, Enter, Up, Enter}, {Enter}, "Dokument posiada pozycje. Skasuj najpierw pozycje specyfikacji"},
  };
  for (const Case& c : cases) {
    Installation installation{kProducts};
    documents::DocumentHeader h = issueUnder(c.parameter, c.printed);
    addWorkingDocument(installation.root(), h, "000002", 4);
    if (c.partlyApproved) addDocument(installation.root(), documents::DocumentSet::Approved, h, "000002", 1);
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openRegister(run, "4");
    for (int k : c.choice) run.key(k);
    run.key(kSnapshot);
    for (int k : c.after) run.key(k);
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], c.shown)) << run.snapshots()[0];
    EXPECT_EQ(liveRecords<documents::DocumentHeader>(installation.root(), kWorkingHeaders).size(), 1u) << c.shown;
    EXPECT_EQ(liveRecords<documents::DocumentPosition>(installation.root(), kWorkingPositions).size(), 1u) << c.shown;
  }
}

TEST_F(DocumentEntryTest, AHeadersNewDateIsWrittenIntoItsPositions) {
  const xbase::Date today = xbase::today();
  addWorkingDocument(installation_.root(), workingIssue(today), "000002", 4);
  const xbase::Date changed = xbase::Date::fromYmd(today.year(), today.month(), today.day() == 1 ? 2 : 1);
  char typed[12];
  std::snprintf(typed, sizeof typed, "%04d%02d%02d", changed.year(), changed.month(), changed.day());
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "4");
  run.type("A");   // "Aktualizuj": the form opens at the date
  run.key(Enter);
  run.type(typed);
  run.key(PgDn);
  run.key(Enter);  // "Czy poprawnie?" - Tak
  run.key(kSnapshot);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  const auto headers = liveRecords<documents::DocumentHeader>(installation_.root(), kWorkingHeaders);
  const auto positions = liveRecords<documents::DocumentPosition>(installation_.root(), kWorkingPositions);
  ASSERT_EQ(headers.size(), 1u);
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(headers[0].date, changed) << run.snapshots()[0];
  EXPECT_EQ(positions[0].date, changed) << run.snapshots()[0];
}

// A position of a working WZ added or updated from its positions register,
// on a fresh installation each: refused before the form when the document
// holds as many positions as allowed, or is dated in a closed month.
TEST_F(DocumentEntryTest, PositionFormsRefusedByTheLimitOrAClosedMonth) {
  struct Case {
    xbase::MemVariable parameter;
    bool lastMonth;
    const char* letter;
    std::vector<const char*> shown;
  };
  const Case cases[] = {
      {{"MEMEMILP", xbase::Value(1.0)}, false, "D", {"Zbyt duża ilość pozycji na dokumencie. Nie można dopisać."}},
      {{"MEMDOPMC", xbase::Value("T")}, true, "A",
       {"Data dokumentu jest z zamkniętego miesiąca magazynowego", "Nie można aktalizować pozycji"}},
  };
  for (const Case& c : cases) {
    Installation installation{kProducts};
    setModuleParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}, c.parameter});
    const xbase::Date today = xbase::today();
    const xbase::Date lastMonth = xbase::Date::fromYmd(today.year(), today.month(), 1).plusDays(-1);
    addWorkingDocument(installation.root(), workingIssue(c.lastMonth ? lastMonth : today), "000002", 4);
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openRegister(run, "4");
    run.key(console::key::f(2));
    run.type(c.letter);
    run.key(Enter);
    run.key(kSnapshot);
    run.key(Enter);
    run.key(Esc);  // the positions register
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    for (const char* text : c.shown) EXPECT_TRUE(holds(run.snapshots()[0], text)) << run.snapshots()[0];
    EXPECT_EQ(liveRecords<documents::DocumentPosition>(installation.root(), kWorkingPositions).size(), 1u);
  }
}

TEST_F(DocumentEntryTest, PositionFormsOfAPrintedOrInvoicedIssueWarnFirst) {
  struct Case {
    const char* parameter;
    bool printed;
    const char* invoice;
    const char* shown;
  };
  const Case cases[] = {
      {"MEMDRUK", true, "", "Dokument był już drukowany: 2 razy"},
      {"MEMNRFA", false, "FV 7/26", "Dokument ma wpisany nr faktury"},
  };
  for (const Case& c : cases) {
    Installation installation{kProducts};
    documents::DocumentHeader h = issueUnder(c.parameter, c.printed);
    h.invoice = c.invoice;
    addWorkingDocument(installation.root(), h, "000002", 4);
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openRegister(run, "4");
    run.key(console::key::f(2));
    run.type("A");  // "Aktualizuj" the position
    run.key(Enter);
    run.key(kSnapshot);
    run.key(Enter);  // the warning read: the form opens
    run.key(kSnapshot);
    run.key(Esc);    // the form
    run.key(Esc);    // the positions register
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], c.shown)) << run.snapshots()[0];
    EXPECT_TRUE(holds(run.snapshots()[1], "Indeks :000002")) << run.snapshots()[1];
    EXPECT_EQ(liveRecords<documents::DocumentPosition>(installation.root(), kWorkingPositions).size(), 1u);
  }
}

TEST_F(DocumentEntryTest, F6OpensTheQuickCardOfThePositionsProductForUpdate) {
  seed("WZ", "-", "26/0000011");
  documents::DocumentHeader unknown;
  unknown.key = documents::DocumentKey{"M", "  1", "WZ", "-", "26/0000012", "", ""};
  unknown.date = xbase::today();
  addWorkingDocument(installation_.root(), unknown, "XYZ", 1);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "4");
  run.key(console::key::f(2));
  run.key(console::key::f(6));
  run.key(kSnapshot);
  run.key(Esc);   // the quick card left
  run.type("N");  // "Nast.dok": the position of an index without a product card
  run.key(Enter);
  run.key(console::key::f(6));
  run.key(kSnapshot);
  run.key(Enter);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "AKTUALIZACJA INDEKSU")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "000002")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Brak towaru w Kartotece Produktów")) << run.snapshots()[1];
}

TEST_F(DocumentEntryTest, ABarcodeTiedToAnIndexOnceGivesItsIndexAfterwards) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  addHeader(run, "DOST1", 2);  // its positions open at once
  for (int position = 0; position < 2; ++position) {
    run.key(Enter);  // the position number proposed
    run.type("5900000000017");
    run.key(Enter);
    if (position == 0) {
      run.key(kSnapshot);
      run.key(Enter);  // "Czy powiązać z indeksem materiałowym?" - TAK
      run.type("000003");
      run.key(Enter);
    }
    for (int i = 0; i < 4; ++i) run.key(Enter);  // operation kind, accounts and the purchase or sale code
    quantityPriceAndSave(run, "2", "5");
  }
  run.key(Esc);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Czy powiązać z indeksem materiałowym?")) << run.snapshots()[0];
  EXPECT_EQ(positions(), (std::vector<std::string>{"PZ|1|000003|2.00|5.00|", "PZ|2|000003|2.00|5.00|"}));
  EXPECT_EQ(rows(kBarcodes, {"KODPASKOWY", "SWW"}), std::vector<std::string>{"5900000000017|000003"});
}

TEST_F(DocumentEntryTest, ADocumentEndsAtItsLastFourDigitPosition) {
  documents::DocumentHeader h;
  h.key = documents::DocumentKey{"M", "  1", "PZ", "+", "26/0000011", "", ""};
  h.date = xbase::today();
  addWorkingDocument(installation_.root(), h, "", 0);
  inDataSet(installation_.root(), [&] {
    documents::DocumentPosition p;
    p.key = h.key;
    p.position = documents::positionNumber(9999);
    p.date = h.date;
    p.index = "000001";
    p.quantity = 1;
    testing::appendRecord(kWorkingPositions, p);
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  run.key(console::key::f(2));
  add(run);
  run.key(kSnapshot);
  run.key(Enter);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Zbyt duża ilość pozycji na dokumencie. Nie można dopisać.")) << run.snapshots()[0];
  EXPECT_EQ(positions(), std::vector<std::string>{"PZ|9999|000001|1.00|0.00|"});
}

TEST_F(DocumentEntryTest, ApprovedReceiptGetsItsDeliveryNumberAndLosesItsAccountingMark) {
  seedApproved({"M", "  1", "PZ", "+", "26/0000021", "", ""}, [](documents::DocumentPosition& p) {
    p.index = "000001";
    p.quantity = 1;
    p.accounted = "X";
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  for (const char* choice : {"3", "3", "2", "1"}) {  // documents, approved, PZ, warehouse 1
    run.type(choice);
    run.key(Enter);
  }
  run.type("F");  // "F-spec"
  run.key(Enter);
  run.key(kSnapshot);
  run.key(console::key::End);  // "Procedury JPK"
  run.key(Up);
  run.key(Up);                 // "Zmień nr dostawy"
  run.key(Enter);
  run.type("FV/1");
  run.key(Enter);
  run.key(console::key::f(2));
  for (int i = 0; i < 2; ++i) {
    run.key(console::key::altF(11));
    run.key(kSnapshot);
    run.key(Enter);
  }
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(shots[0], "Zmień nr dostawy") && !holds(shots[0], "Konsolidacja pozycji")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Znacznik FK usunięto")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "Znacznik FK pusty!")) << shots[2];
  EXPECT_EQ(rows(kApprovedHeaders, {"NRDOK", "NRFAKTURY"}), std::vector<std::string>{"26/0000021|FV/1"});
  EXPECT_EQ(rows(kApprovedPositions, {"NRDOK", "FK"}), std::vector<std::string>{"26/0000021|"});
}

// F2 on an approved document: its positions inside the frame, the price
// and the totals in the session's amount pictures, the totals whole.
TEST_F(DocumentEntryTest, ApprovedPositionsShowInTheFrameWithAmountsInTheSessionsPictures) {
  seedApproved({"M", "  1", "PZ", "+", "26/0000021", "", ""}, [](documents::DocumentPosition& p) {
    p.index = "000001";
    p.quantity = 66;
    p.price = 270.96;
    p.salePrice = 300;
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  for (const char* choice : {"3", "3", "2", "1"}) {  // documents, approved, PZ, warehouse 1
    run.type(choice);
    run.key(Enter);
  }
  run.key(console::key::f(2));
  run.key(kSnapshot);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  const std::string& shot = run.snapshots()[0];
  std::string row, totals;
  for (std::size_t from = 0; from < shot.size();) {
    const std::size_t end = std::min(shot.find('\n', from), shot.size());
    const std::string line = shot.substr(from, end - from);
    if (holds(line, "000001")) row = line;
    if (holds(line, "DOK.RAZEM:")) totals = line;
    from = end + 1;
  }
  EXPECT_EQ(row.rfind("│", 0), 0u) << shot;
  EXPECT_TRUE(holds(row, "270,96")) << row;
  EXPECT_TRUE(holds(row, "66,000")) << "a quantity in the decimal comma of the amounts: " << row;
  EXPECT_TRUE(holds(totals, "17.883,36 19.800,00")) << totals;
}

// A new header shows nothing of the header highlighted before it: not its
// invoice value, not the other warehouse of a transfer; the transfer's
// other warehouse is asked after its arrow, and the consignment note of an
// issue or a transfer beside its label on the date's row.
TEST_F(DocumentEntryTest, ANewHeaderShowsNothingOfThePreviousOneAndLabelsItsFields) {
  setModuleParameters({{"MEMDMM", xbase::Value("T")}});
  const struct {
    const char *kindLine, *kind, *sign, *stale;
  } cases[] = {{"4", "WZ", "-", "779,16"}, {"6", "MM", " ", "->   2"}};
  for (const auto& c : cases) {
    documents::DocumentHeader h;
    const bool transfer = std::string(c.kind) == "MM";
    h.key = documents::DocumentKey{"M", "  1", c.kind, c.sign, "26/0000077", transfer ? "M" : "", transfer ? "  2" : ""};
    h.date = xbase::today();
    h.contractor = "KL1";
    h.invoiceValue = 779.16;
    addWorkingDocument(installation_.root(), h, "", 0);
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    openRegister(run, c.kindLine);
    run.key(kSnapshot);  // the document of before
    add(run);
    if (transfer) run.key(Enter);  // two-sided
    run.key(kSnapshot);  // the new one's form
    run.key(Esc);
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], c.stale)) << run.snapshots()[0];
    EXPECT_FALSE(holds(run.snapshots()[1], c.stale)) << run.snapshots()[1];
    EXPECT_TRUE(holds(run.snapshots()[1], "Przew.:")) << run.snapshots()[1];
    if (transfer) {
      EXPECT_TRUE(holds(run.snapshots()[1], " -> ")) << run.snapshots()[1];
    }
  }
}

TEST_F(DocumentEntryTest, AReceiptPositionSetsTheLocationOfItsStockCard) {
  seed("PZ", "+", "26/0000011");
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  run.key(console::key::f(2));
  run.key(console::key::shiftF(6));
  run.key(kSnapshot);
  run.type("A-01");
  run.key(Enter);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Zmiana lokalizacji w Kartotece Magazynowej")) << run.snapshots()[0];
  EXPECT_EQ(rows(kStockCards, {"SWW", "LOKALIZ"}), (std::vector<std::string>{"000001|", "000002|A-01", "000003|"}));
}

TEST_F(DocumentEntryTest, WithScanningOnABarcodeSavesItsPositionAtOnce) {
  setModuleParameters({{"MEMPGDN", xbase::Value(true)}, {"MEMDILOSC", xbase::Value(1)}});
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  addHeader(run, "DOST1", 2);  // its positions open at once
  run.key(Enter);  // the position number proposed
  run.type("5900000000017");
  run.key(Enter);
  run.key(Enter);  // "Czy powiązać z indeksem materiałowym?" - TAK
  run.type("000003");
  run.key(Enter);  // the form saved at once: "Czy poprawnie?"
  run.key(kSnapshot);
  run.key(Enter);
  run.key(Esc);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Czy poprawnie?")) << run.snapshots()[0];
  EXPECT_EQ(rows(kWorkingPositions, {"POZYCJA", "SWW", "ILOSC"}), std::vector<std::string>{"1|000003|1.00"});
}

TEST_F(DocumentEntryTest, AClassFourAccountAskedForAPositionMayGoOnTheProductToo) {
  setModuleParameters({{"MEMMAWENT", xbase::Value(true)}});
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  addHeader(run, "DOST1", 2);  // its positions open at once
  positionUpToQuantity(run, "000001");
  run.key(Enter);  // "Konto rodz." left empty: the product has none
  run.key(kSnapshot);
  run.type("401");
  run.key(Enter);
  run.key(console::key::Space);  // "dopisać także do KP "
  run.key(Enter);
  quantityPriceAndSave(run, "2", "5");
  run.key(Esc);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Podaj konto rodzajowe dla indeksu:000001")) << run.snapshots()[0];
  EXPECT_EQ(rows(kWorkingPositions, {"SWW", "KCKONTO4"}), std::vector<std::string>{"000001|401"});
  EXPECT_EQ(rows(kProductCards, {"SWW", "KCKONTO4"}),
            (std::vector<std::string>{"000001|401", "000002|", "000003|"}));
}

TEST_F(DocumentEntryTest, RegisterSwitchesKindSetAndArchive) {
  seed("PZ", "+", "26/0000011", "");
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  run.key(kSnapshot);
  run.key(console::key::f(4));  // the kind box stands on PZ
  run.key(Down);
  run.key(Down);
  run.key(Enter);               // WZ
  run.key(kSnapshot);
  run.key(console::key::f(4));
  run.key(console::key::Home);
  run.key(Enter);               // "Wszystkie dokumenty"
  run.key(kSnapshot);
  run.key(console::key::f(8));  // the approved set
  run.key(kSnapshot);
  run.key(console::key::shiftF(8));  // its archive
  run.key(kSnapshot);
  run.key(console::key::shiftF(8));
  run.key(console::key::f(8));  // the working set again
  run.key(kSnapshot);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 6u) << run.screenText();
  const auto lists = [&](std::size_t i, bool shown) { return holds(shots[i], "26/0000011") == shown; };
  EXPECT_TRUE(lists(0, true)) << shots[0];
  EXPECT_TRUE(lists(1, false)) << shots[1];
  EXPECT_TRUE(lists(2, true)) << shots[2];
  EXPECT_TRUE(lists(3, false) && holds(shots[3], "Dokumenty zatwierdzone")) << shots[3];
  EXPECT_TRUE(holds(shots[4], "GM Obroty z archiwum") && holds(shots[4], "Obroty w archiwum")) << shots[4];
  EXPECT_TRUE(lists(5, true) && holds(shots[5], "Dokumenty robocze")) << shots[5];
}

TEST_F(DocumentEntryTest, SearchFormFindsTheRemarkHoldingTheTypedTextAsData) {
  seed("PZ", "+", "26/0000011", "", "pilne");
  seed("PZ", "+", "26/0000012", "", "od O'Briena");
  seed("PZ", "+", "26/0000013", "", "zwykla");
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  useSearchForms(run);
  run.type("S");
  run.key(Enter);
  for (int i = 0; i < 4; ++i) run.key(Enter);  // customer, warehouse, kind, number
  run.type("o'brien");
  run.key(PgDn);
  run.key(kSnapshot);
  run.type("S");
  run.key(Enter);
  run.key(kSnapshot);  // the last values offered again
  run.key(Esc);
  run.key(Esc);           // "Zmiana systemu podpowiedzi" left as it is
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(shots[0], "26/0000012") && !holds(shots[0], "26/0000011")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Uwaga zawiera :O'BRIEN")) << shots[1];
}

TEST_F(DocumentEntryTest, TheKeySearchFindsANumberOrLeavesThePreviousDocumentCurrent) {
  seed("PZ", "+", "26/0000011");
  seed("PZ", "+", "26/0000012");
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  run.key(kSnapshot);
  for (const char* number : {"99/9999999", "26/0000012"}) {
    run.type("S");
    run.key(Enter);
    run.type(number);
    run.key(Enter);
    run.key(kSnapshot);
    if (number[0] == '9') run.key(Enter);  // the message of a number not found
  }
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 3u) << run.screenText();
  const auto current = [](const std::string& shot) { return shot.substr(shot.find("Dokument :"), 30); };
  EXPECT_TRUE(holds(shots[1], "Brak takiego dokumentu.")) << shots[1];
  EXPECT_EQ(current(shots[1]), current(shots[0])) << shots[1];
  EXPECT_TRUE(holds(shots[2], "Dokument :PZ+ 26/0000012")) << shots[2];
}

// Esc in a new header's form gives its number back; Esc in an update
// gives back nothing, so the counter keeps the number last saved.
TEST_F(DocumentEntryTest, EscGivesBackTheNumberOfANewHeaderOnly) {
  ProgramRun run(installation_);
  std::vector<std::string> counterAfterUpdate;
  run.onSnapshot([&] {
    if (run.snapshots().size() == 2) counterAfterUpdate = rows(documents::kCountersTable, {"RODZDOK", "NUMER"});
  });
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "4");
  add(run);
  run.key(kSnapshot);
  run.key(Esc);  // the new header left
  addHeader(run, "KL1", 3);
  run.key(Esc);  // no position
  run.key(Esc);  // the header register
  run.type("A");
  run.key(Enter);
  run.key(Esc);  // the update left
  run.key(kSnapshot);
  add(run);
  run.key(kSnapshot);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], " 26/0000001")) << run.snapshots()[0];
  EXPECT_EQ(headers(), std::vector<std::string>{"WZ|26/0000001|KL1"}) << "the number given back is drawn again";
  EXPECT_EQ(counterAfterUpdate, std::vector<std::string>{"WZ|26/0000001"});
  EXPECT_TRUE(holds(run.snapshots()[2], " 26/0000002")) << run.snapshots()[2];
}

TEST_F(DocumentEntryTest, PositionsRegisterMovesBetweenDocumentsAndFindsAPosition) {
  seed("PZ", "+", "26/0000011", "000001");
  seed("PZ", "+", "26/0000012", "000002");
  seed("WZ", "-", "26/0000013", "000003");
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  run.key(console::key::f(2));
  run.type("N");  // "Nast.dok"
  run.key(Enter);
  run.key(kSnapshot);
  run.type("N");  // the last PZ: the WZ is outside the register's kind
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);
  run.type("S");
  run.key(Enter);
  for (int i = 0; i < 4; ++i) run.key(Enter);  // warehouse, kind, number, remark
  run.type("000001");
  run.key(PgDn);  // the register under the search form lets go of PgDn
  run.key(kSnapshot);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(shots[0], "26/0000012") && holds(shots[0], "000002")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Koniec zbioru.")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "26/0000011") && holds(shots[2], "000001")) << shots[2];
}

TEST_F(DocumentEntryTest, AStocktakingPositionTakesANewOperationKind) {
  seed("IW", " ", "26/0000031");
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "1");  // all kinds
  run.key(console::key::f(2));
  run.key(console::key::shiftF(7));
  run.key(kSnapshot);
  run.type("Z09");
  run.key(Enter);
  run.type("330");
  run.key(Enter);
  run.type("401");
  run.key(Enter);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Aktualizacja rodzaju operacji")) << run.snapshots()[0];
  EXPECT_EQ(rows(kWorkingPositions, {"NRDOK", "RODZOP", "KONTOPRZEC", "KONTO4"}),
            std::vector<std::string>{"26/0000031|Z09|330|401"});
}

TEST_F(DocumentEntryTest, F3OnAnIssueShowsItsInvoiceData) {
  documents::DocumentHeader h;
  h.key = documents::DocumentKey{"M", "  1", "WZ", "-", "26/0000041", "", ""};
  h.date = xbase::today();
  h.invoice = "FV/7";
  addWorkingDocument(installation_.root(), h, "", 0);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "4");
  run.key(console::key::f(3));
  run.key(kSnapshot);
  run.key(Enter);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Faktura: FV/7")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "Forma płatności:")) << run.snapshots()[0];
}

TEST_F(DocumentEntryTest, AltF10MailsAPrintFileWithTheDocumentAsSubject) {
  testing::FakeSmtpServer server;
  seed("WZ", "-", "26/0000051");
  std::ofstream(installation_.root() + "/WZ51.PRN") << "WZ 26/0000051\r\n";
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  bindMailOn(run, server, "");
  openRegister(run, "4");
  run.key(kMailOn);
  run.key(console::key::altF(10));
  run.key(console::key::End);  // the print file, last of the files of the folder, marked
  run.key(' ');
  run.key(Enter);
  run.type("klient@example.com");
  run.key(kSnapshot);
  run.key(PgDn);
  run.key(kSnapshot);
  run.key(Enter);  // "Poczta została wysłana."
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Temat: WZ 26/0000051")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Poczta została wysłana.")) << run.snapshots()[1];
  const auto mails = server.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"klient@example.com"});
  EXPECT_NE(mails[0].data.find("filename=\"WZ51.PRN\""), std::string::npos) << mails[0].data;
}

// The attachments chosen from the mail folder: several marked, each sent,
// the one left unmarked not.
TEST_F(DocumentEntryTest, AltF10MailsEveryAttachmentMarked) {
  testing::FakeSmtpServer server;
  seed("WZ", "-", "26/0000051");
  const std::string folder = installation_.root() + "/wysylka";
  std::filesystem::create_directories(folder);
  for (const char* name : {"A.PRN", "B.PRN", "C.PRN"}) std::ofstream(folder + "/" + name) << name << "\r\n";
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  bindMailOn(run, server, folder);
  openRegister(run, "4");
  run.key(kMailOn);
  run.key(console::key::altF(10));
  run.key(kSnapshot);
  run.key(' ');  // A
  run.key(console::key::Down);
  run.key(console::key::Down);
  run.key(' ');  // C
  run.key(Enter);
  run.type("klient@example.com");
  run.key(PgDn);
  run.key(Enter);  // "Poczta została wysłana."
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Wybór załączników do wysyłki")) << run.snapshots()[0];
  const auto mails = server.mails();
  ASSERT_EQ(mails.size(), 1u);
  for (const char* name : {"A.PRN", "C.PRN"})
    EXPECT_NE(mails[0].data.find(std::string("filename=\"") + name + "\""), std::string::npos) << name;
  EXPECT_EQ(mails[0].data.find("filename=\"B.PRN\""), std::string::npos);
}

// Under lot valuation the receipt's lot takes the new price with the card's value.
TEST_F(DocumentEntryTest, ShiftF12ChangesThePriceOfAnApprovedStocktakingReceipt) {
  inDataSet(installation_.root(), [] {
    cards::Lot lot{"M", "  1", "000002", "R3A  1"};
    lot.stock = 4;
    lot.purchasePrice = 2.5;
    testing::appendRecord(kLots, lot);
  });
  seedApproved({"M", "  1", "IN", "+", "26/0000061", "", ""}, [](documents::DocumentPosition& p) {
    p.index = "000002";
    p.quantity = 4;
    p.price = 2.5;
    p.lot = "R3A  1";
    p.postedMonth = xbase::localTimeText("%y%m");  // the demo's warehouse month
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  for (const char* choice : {"3", "3", "1", "1"}) {  // documents, approved, all kinds, warehouse 1
    run.type(choice);
    run.key(Enter);
  }
  run.key(console::key::f(2));
  run.key(console::key::shiftF(12));
  run.key(kSnapshot);
  run.type("3");
  run.key(Enter);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Zmiana ceny i wart.obrotów w KM")) << run.snapshots()[0];
  EXPECT_EQ(rows(kApprovedPositions, {"NRDOK", "CENA"}), std::vector<std::string>{"26/0000061|3.00"});
  EXPECT_EQ(rows(kStockCards, {"SWW", "WARTAKT", "PRZYM_WAR"}),
            (std::vector<std::string>{"000001|0.00|0.00", "000002|2.00|2.00", "000003|0.00|0.00"}));
  EXPECT_EQ(rows(kLots, {"SWW", "CENAZA"}), std::vector<std::string>{"000002|3.00"});
}

}  // namespace
}  // namespace gm::e2e
