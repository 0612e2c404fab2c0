// The code tables of run mode "A" as the user meets them: "7 Obsługa
// kodów", then the warehouse register, where a warehouse is added, changed
// and deleted, a missing or repeated code is refused, a warehouse with
// stock cards stays, a warehouse's user list is edited only by the
// administrator, the default warehouse moves to the chosen one and the
// list prints with the user lists; and the operation-kind register, where
// an issue kind is added with its direction forced to "-", a second default
// of the same kind and direction is refused, and the list printed by code
// leaves the register in its order by kind; a barcode typed into the
// barcode register is saved whole; the function keys of the code tables
// move between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/documents/operation_kinds.h"
#include "warehouse/documents/warehouses.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using catalogue::trimmed;
using console::key::Down;
using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;
using console::key::Space;
using console::key::Tab;

constexpr int kProductsTable = 71, kStockCardsTable = 72;

// A register menu entry by its first letter.
void choose(ProgramRun& run, const char* letter) {
  run.type(letter);
  run.key(Enter);
}

class CodeTablesTest : public ::testing::Test {
 protected:
  CodeTablesTest() {
    installation_.addUser(" 4", "LEVEL2", 2, "dwa2dwa2");
    inDataSet(installation_.root(), [] {
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  1", "1", false, "MAGAZYN 1"});
    });
  }

  // Mode "a" as the user: "7 Obsługa kodów" and the code-table entry, the
  // keys, then the register, the menus and the work ended.
  std::vector<std::string> inCodeTable(const std::string& user, const char* entry,
                                       const std::function<void(ProgramRun&)>& keys) {
    ProgramRun run(installation_);
    run.login(user, installation_.password(user));
    for (const char* choice : {"7", entry}) choose(run, choice);
    keys(run);
    for (int i = 0; i < 3; ++i) run.key(Esc);  // the register, the code tables, the administration menu
    run.key(Enter);                            // the end of work
    EXPECT_EQ(run.run({"a"}), 0) << run.screenText();
    return run.snapshots();
  }

  std::vector<documents::WarehouseRecord> warehouses() {
    return liveRecords<documents::WarehouseRecord>(installation_.root(), documents::kWarehousesTable);
  }

  std::vector<documents::OperationKindRow> operationKinds() {
    return liveRecords<documents::OperationKindRow>(installation_.root(), documents::kOperationKindsTable);
  }

  // Warehouse 5, second in the register's order after warehouse 1, with a
  // stock card or without: "Kasuj" in the register and the screen after;
  // whether the warehouse stays.
  bool deletionKeeps(bool withCard, std::string& screen) {
    inDataSet(installation_.root(), [withCard] {
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "", false, "PIATY"});
      if (withCard) testing::appendRecord(kStockCardsTable, cards::StockCard{"M", "  5", "A1"});
    });
    const auto shots = inCodeTable("ADMIN", "1", [withCard](ProgramRun& run) {
      run.key(Down);  // warehouse 5
      choose(run, "K");
      choose(run, "K");  // "Kasowanie"
      run.key(kSnapshot);
      if (withCard) run.key(Enter);  // the message
    });
    screen = shots.empty() ? std::string() : shots[0];
    const auto all = warehouses();
    return std::any_of(all.begin(), all.end(), [](const auto& w) { return w.code == "M  5"; });
  }

  Installation installation_;
};

TEST_F(CodeTablesTest, AWarehouseIsAddedAndChanged) {
  const auto shots = inCodeTable("ADMIN", "1", [](ProgramRun& run) {
    run.key(kSnapshot);
    choose(run, "D");
    run.type("7");
    run.key(Enter);
    run.type("NOWY");
    run.key(PgDn);
    run.key(Esc);  // no second warehouse
    run.key(kSnapshot);
    choose(run, "A");
    run.key(Down);
    run.type("ZMIENIONY");
    run.key(PgDn);
    run.key(kSnapshot);
  });
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(holds(shots[0], "EWIDENCJA MAGAZYNÓW")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Nazwa / Uwagi")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "NOWY")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "ZMIENIONY")) << shots[2];
  const auto all = warehouses();
  ASSERT_EQ(all.size(), 2u);
  const auto added = std::find_if(all.begin(), all.end(), [](const auto& w) { return w.code == "M  7"; });
  ASSERT_NE(added, all.end());
  EXPECT_EQ(trimmed(added->name), "ZMIENIONY");
}

// "5" and Tab in the packaging warehouse field take warehouse 5, whose key
// the register holds right-aligned ("M  5"), and show it so.
TEST_F(CodeTablesTest, ATypedPackagingWarehouseAndTabTakeThatWarehouse) {
  inDataSet(installation_.root(), [] {
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "", false, "PIATY"});
  });
  const auto shots = inCodeTable("ADMIN", "1", [](ProgramRun& run) {
    choose(run, "D");
    run.type("7");
    run.key(Enter);
    run.type("NOWY");
    run.key(Enter);
    run.type("5");
    run.key(Tab);
    run.key(kSnapshot);
    run.key(PgDn);
    run.key(Esc);  // no second warehouse
  });
  ASSERT_EQ(shots.size(), 1u);
  // The field at column 49 holds "  5" (typed, it held "5  ").
  EXPECT_TRUE(holds(shots[0], "NOWY" + std::string(40, ' ') + "5 ")) << shots[0];
}

TEST_F(CodeTablesTest, AMissingOrRepeatedCodeIsRefused) {
  const struct {
    const char* typed;
    const char* message;
  } cases[] = {{"", "Pole musi być wypełnione"}, {"1", "Taki Magazyn już jest"}};
  for (const auto& c : cases) {
    const auto shots = inCodeTable("ADMIN", "1", [&c](ProgramRun& run) {
      choose(run, "D");
      run.type(c.typed);
      run.key(Enter);
      run.key(kSnapshot);
      run.key(Enter);  // the message
      run.key(Esc);    // the form
    });
    ASSERT_EQ(shots.size(), 1u) << c.typed;
    EXPECT_TRUE(holds(shots[0], c.message)) << shots[0];
    EXPECT_EQ(warehouses().size(), 1u) << c.typed;
  }
}

// The PKWiU, CN and goods-kind registers: a record added with an empty key
// is refused as a field that must be filled, and nothing is written.
TEST_F(CodeTablesTest, AnEmptyKeyOfADictionaryRecordIsRefusedAsNotFilled) {
  const struct {
    const char* entry;
    int table;
  } cases[] = {{"5", 54}, {"6", 57}, {"9", 247}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto shots = inCodeTable("ADMIN", c.entry, [](ProgramRun& run) {
      choose(run, "D");
      run.key(Enter);  // the key left empty
      run.key(kSnapshot);
      run.key(Enter);  // the message
      run.key(Esc);    // the form
    });
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(holds(shots[0], "Pole musi być wypełnione!")) << shots[0];
    EXPECT_FALSE(holds(shots[0], "Pole nie może być puste")) << shots[0];
    std::size_t live = 0;
    inDataSet(installation_.root(), [&] {
      catalogue::TableUse use(c.table, "");
      ASSERT_TRUE(use);
      for (use->first(); use->valid(); use->next()) live += use->deleted() ? 0 : 1;
    });
    EXPECT_EQ(live, 0u);
  }
}

TEST_F(CodeTablesTest, AWarehouseWithoutStockCardsIsDeleted) {
  std::string screen;
  EXPECT_FALSE(deletionKeeps(false, screen)) << screen;
}

TEST_F(CodeTablesTest, AWarehouseWithStockCardsStays) {
  std::string screen;
  EXPECT_TRUE(deletionKeeps(true, screen));
  EXPECT_TRUE(holds(screen, "Magazyn ma kartoteki magazynowe - nie można go skasować!")) << screen;
}

TEST_F(CodeTablesTest, TheCodeOfAWarehouseWithStockCardsCannotChange) {
  inDataSet(installation_.root(), [] {
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "", false, "PIATY"});
    testing::appendRecord(kStockCardsTable, cards::StockCard{"M", "  5", "A1"});
  });
  const auto shots = inCodeTable("ADMIN", "1", [](ProgramRun& run) {
    run.key(Down);  // warehouse 5
    choose(run, "A");
    run.type("8");
    run.key(Enter);
    run.key(PgDn);
    run.key(kSnapshot);
    run.key(Enter);  // the message
    run.key(Esc);    // the form
  });
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(holds(shots[0], "Magazyn ma kartoteki lub dokumenty - nie można zmienić jego kodu!")) << shots[0];
  const auto all = warehouses();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const auto& w) { return w.code == "M  5"; }));
  EXPECT_FALSE(std::any_of(all.begin(), all.end(), [](const auto& w) { return w.code == "M  8"; }));
}

TEST_F(CodeTablesTest, OnlyTheAdministratorEditsAWarehousesUserList) {
  ASSERT_EQ(warehouses().size(), 1u);
  const std::string before = warehouses().front().users;
  const auto refused = inCodeTable("LEVEL2", "1", [](ProgramRun& run) {
    choose(run, "F");  // "F-spec"
    run.key(Enter);    // "Uprawnieni do magazynu"
    run.key(kSnapshot);
    run.key(Enter);  // the message
  });
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_TRUE(holds(refused[0], "Próba wejścia do funkcji przez osobę nieupoważnioną!!!")) << refused[0];
  EXPECT_EQ(warehouses().front().users, before);

  const auto edited = inCodeTable("ADMIN", "1", [](ProgramRun& run) {
    choose(run, "F");
    run.key(Enter);
    run.key(kSnapshot);
    run.key(Space);  // the first user, ADMIN
    run.key(Enter);
  });
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_TRUE(holds(edited[0], "Uprawnieni do magazynu:   1")) << edited[0];
  const std::string after = " " + warehouses().front().users + " ";
  EXPECT_NE(after.find(" 0 "), std::string::npos) << after;
  EXPECT_EQ((" " + before + " ").find(" 0 "), std::string::npos) << before;

  // A second user marked beside the first: one more listed, none lost.
  std::istringstream listedFirst(warehouses().front().users);
  const std::set<std::string> first{std::istream_iterator<std::string>(listedFirst), {}};
  const auto more = inCodeTable("ADMIN", "1", [](ProgramRun& run) {
    choose(run, "F");
    run.key(Enter);
    run.key(console::key::Down);
    run.key(Space);
    run.key(kSnapshot);
    run.key(Enter);
  });
  ASSERT_EQ(more.size(), 1u);
  EXPECT_FALSE(holds(more[0], "Zbyt dużo wybranych!")) << more[0];
  std::istringstream listed(warehouses().front().users);
  const std::set<std::string> users{std::istream_iterator<std::string>(listed), {}};
  EXPECT_EQ(users.size(), first.size() + 1) << warehouses().front().users;
  EXPECT_TRUE(std::includes(users.begin(), users.end(), first.begin(), first.end())) << warehouses().front().users;
}

TEST_F(CodeTablesTest, TheDefaultWarehouseMovesToTheChosenOne) {
  inDataSet(installation_.root(), [] {
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  2", "", false, "MAGAZYN 2", true});
    // A second default left by an older fault: the switch clears it too.
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  3", "", false, "MAGAZYN 3", true});
  });
  const auto shots = inCodeTable("ADMIN", "1", [](ProgramRun& run) {
    choose(run, "F");
    run.key(Down);
    run.key(Enter);  // "Magazyn domyślny"
    run.key(kSnapshot);
    run.key(Enter);  // the first warehouse
    run.key(kSnapshot);
  });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "MAGAZYN 1   ")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "MAGAZYN 2                                * ")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "  1*MAGAZYN 1")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "  2 MAGAZYN 2")) << shots[1];
  const auto all = warehouses();
  ASSERT_EQ(all.size(), 3u);
  for (const auto& w : all) EXPECT_EQ(w.isDefault, w.code == "M  1") << w.code;
}

// "Wydrukuj" into the print file KODY.PRN through the output chooser's
// "Zbiór" (no printers installed: the chooser says so first), `start`
// the keys the report's start asks for; the chooser after the printout,
// and the register after it.
void printList(ProgramRun& run, const std::vector<int>& start) {
  choose(run, "W");
  run.key(Enter);  // no printers
  run.key(Down);
  run.key(Enter);  // "Zbiór"
  run.type("KODY");
  run.key(Enter);
  for (int key : start) run.key(key);
  run.key(kSnapshot);  // the printout has ended: the chooser again
  run.key(Esc);
  run.key(kSnapshot);
}

TEST_F(CodeTablesTest, TheCodeTablesKeysMoveBetweenThemAndEscComesBack) {
  setModuleParameters({{"MEMOP", xbase::Value("T")}});
  const auto shots = inCodeTable("ADMIN", "1", [](ProgramRun& run) {
    run.key(console::key::f(4));  // the operation kinds
    run.key(kSnapshot);
    run.key(Esc);
    run.key(kSnapshot);
  });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "EWIDENCJA KODÓW RODZAJÓW OPERACJI")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "EWIDENCJA MAGAZYNÓW")) << shots[1];
}

// After the units list opened by F12 from the product kinds and left by
// Esc, Esc leaves the kinds and then the code tables as before.
TEST_F(CodeTablesTest, EscLeavesTheProductKindsAfterTheUnitsList) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  for (const char* choice : {"7", "9"}) choose(run, choice);
  run.key(console::key::f(12));  // the units list
  run.key(kSnapshot);
  for (int i = 0; i < 3; ++i) {  // the units list, the kinds, the code tables
    run.key(Esc);
    run.key(kSnapshot);
  }
  run.key(Esc);    // the administration menu
  run.key(Enter);  // the end of work
  EXPECT_EQ(run.run({"a"}), 0) << run.screenText();
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(holds(shots[0], "Jednostki Miary")) << shots[0];
  EXPECT_FALSE(holds(shots[1], "Jednostki Miary")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "Ewidencja Rodzajów Towaru")) << shots[1];
  EXPECT_FALSE(holds(shots[2], "Ewidencja Rodzajów Towaru")) << shots[2];
  EXPECT_TRUE(holds(shots[2], "9 Tabela rodzajów towarów")) << shots[2];
  EXPECT_FALSE(holds(shots[3], "9 Tabela rodzajów towarów")) << shots[3];
}

// Ins in the units editor ("10 Jednostki miary") takes the units of the
// product cards under its progress window; Esc writes them into the file.
TEST_F(CodeTablesTest, TheUnitsOfTheProductCardsAreAddedUnderAProgressWindow) {
  inDataSet(installation_.root(), [] {
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    product.unitOfMeasure = "kpl";
    product.otherUnits[0] = "opk";
    product.otherFactors[0] = 12;
    testing::appendRecord(kProductsTable, product);
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  run.watchFor("Dopisywanie jednostek miary wg Kartoteki Produktów...");
  choose(run, "7");
  run.key(console::key::End);  // "10 Jednostki miary"
  run.key(Enter);
  run.key(console::key::Ins);
  run.key(Enter);  // "Wykonaj"
  run.key(kSnapshot);
  run.key(Esc);    // the list written
  for (int i = 0; i < 2; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"a"}), 0) << run.screenText();
  EXPECT_TRUE(run.seen());
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  for (const char* unit : {"kpl", "opk"}) EXPECT_TRUE(holds(run.snapshots()[0], unit)) << unit << "\n" << run.snapshots()[0];
  const std::string file = testing::readFile(installation_.root() + "/DANE/F01/KCtjm.ini");
  for (const char* unit : {"kpl", "opk"}) EXPECT_NE(file.find(unit), std::string::npos) << unit << "\n" << file;
}

// The barcodes' special function takes a collector's ".csv" file of the
// import directory, says how many codes it added and shows them; the file
// is kept as read (".CS1").
TEST_F(CodeTablesTest, TheBarcodeImportSaysWhatItAddedAndTheRegisterShowsIt) {
  inDataSet(installation_.root(), [] {
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    testing::appendRecord(kProductsTable, product);
  });
  testing::writeFile(installation_.root() + "/KODY.CSV", "A1,5900000000004\r\nBRAK,5900000000011\r\n");
  const auto shots = inCodeTable("ADMIN", "4", [](ProgramRun& run) {
    choose(run, "F");
    run.key(kSnapshot);  // the files
    run.key(Enter);
    run.key(Enter);      // "Wykonanie"
    run.key(kSnapshot);
    run.key(Enter);
    run.key(kSnapshot);  // the register
  });
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(holds(shots[0], "KODY.CSV")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Dopisano kodów kreskowych: 1")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "5900000000004")) << shots[2];
  EXPECT_TRUE(std::filesystem::exists(installation_.root() + "/KODY.CS1"));
  EXPECT_FALSE(std::filesystem::exists(installation_.root() + "/KODY.CSV"));
}

// The text of the print file KODY.PRN.

std::string printFile(const std::string& root) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.path().filename() == "KODY.PRN") return codepage::utf8FromPl852(testing::readFile(entry.path()));
  return {};
}

TEST_F(CodeTablesTest, TheWarehousesArePrintedWithTheirUsers) {
  installation_.allowPrinting("ADMIN");
  inCodeTable("ADMIN", "1", [](ProgramRun& run) { printList(run, {}); });
  const std::string printed = printFile(installation_.root());
  EXPECT_TRUE(holds(printed, "Jednostki organizacyjne")) << printed;
  EXPECT_TRUE(holds(printed, "Kod   Nazwa                                    Użytkownicy")) << printed;
  EXPECT_TRUE(holds(printed, "  1   MAGAZYN 1                                1")) << printed;
}

TEST_F(CodeTablesTest, OperationKindsPrintedByCodeLeaveTheRegisterByKind) {
  setModuleParameters({{"MEMOP", xbase::Value("T")}});
  installation_.allowPrinting("ADMIN");
  inDataSet(installation_.root(), [] {
    testing::appendRecord(documents::kOperationKindsTable, documents::OperationKindRow{"WZ", "-", "AAA", "", "", "", "N"});
    testing::appendRecord(documents::kOperationKindsTable, documents::OperationKindRow{"PZ", "+", "ZZZ", "", "", "", "N"});
  });
  const auto shots = inCodeTable("ADMIN", "3", [](ProgramRun& run) {
    printList(run, {Down, Enter});  // "wg rodzaju operacji"
    run.key(Down);                      // the next record by kind
    run.key(kSnapshot);
  });
  const std::string printed = printFile(installation_.root());
  EXPECT_TRUE(holds(printed, "wg rodzaju operacji")) << printed;
  EXPECT_TRUE(holds(printed, "Rodzaj Operacja Konto przec.    Konto 4-ki    Opis                    Domyślny")) << printed;
  ASSERT_NE(printed.find("  WZ-  AAA"), std::string::npos) << printed;
  EXPECT_LT(printed.find("  WZ-  AAA"), printed.find("  PZ+  ZZZ")) << printed;
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_LT(shots[2].find("PZ   +   ZZZ"), shots[2].find("WZ   -   AAA")) << shots[2];
  EXPECT_TRUE(holds(shots[2], ">WZ")) << shots[2];
}

TEST_F(CodeTablesTest, AnIssueKindIsWrittenWithItsDirectionAndItsDefaultIsTheOnlyOne) {
  setModuleParameters({{"MEMOP", xbase::Value("T")}});
  // "WZ" from the kind list, the code, no accounts, the description and
  // the default mark.
  const auto add = [](ProgramRun& run, const char* code) {
    choose(run, "D");
    run.key(Tab);
    for (int i = 0; i < 3; ++i) run.key(Down);
    run.key(Enter);
    run.key(Enter);
    run.type(code);
    for (int i = 0; i < 3; ++i) run.key(Enter);
    run.type("SPRZEDAZ");
    run.key(Enter);
    run.type("T");
    run.key(Enter);
  };
  const auto shots = inCodeTable("ADMIN", "3", [&add](ProgramRun& run) {
    run.key(kSnapshot);
    add(run, "SPR");
    run.key(Esc);  // no second kind
    run.key(kSnapshot);
    add(run, "INNA");
    run.key(kSnapshot);
    run.key(Enter);  // the message
    run.key(Esc);    // the form
  });
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(holds(shots[0], "EWIDENCJA KODÓW RODZAJÓW OPERACJI")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "SPRZEDAZ")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "Już wybrano domyślny rodzaj operacji!")) << shots[2];
  const auto kinds = operationKinds();
  ASSERT_EQ(kinds.size(), 1u);
  EXPECT_EQ(kinds[0].kind, "WZ");
  EXPECT_EQ(kinds[0].sign, "-");
  EXPECT_EQ(trimmed(kinds[0].code), "SPR");
  EXPECT_EQ(kinds[0].isDefault, "T");
}

// A row of the PKWiU table.
struct PkwiuCode {
  std::string code, description, vat;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW_KU", r.code), f("OPIS", r.description), f("K_VAT", r.vat);
  }
};

TEST_F(CodeTablesTest, TabInThePkwiuFormListsTheCodesAndPutsTheChosenOneIntoTheField) {
  inDataSet(installation_.root(), [] {
    testing::appendRecord(54, PkwiuCode{"10.11", codepage::pl852("Mięso"), "23"});
    testing::appendRecord(54, PkwiuCode{"20.30", "Drewno", "23"});
  });
  const auto shots = inCodeTable("ADMIN", "5", [](ProgramRun& run) {
    choose(run, "D");
    run.key(Tab);
    run.key(kSnapshot);
    run.key(Down);
    run.key(Enter);
    run.key(kSnapshot);
    run.key(Esc);  // the form
  });
  ASSERT_EQ(shots.size(), 2u);
  // The list's heading: "   PKWiU" in the code's 14 columns and two more, " Opis".
  EXPECT_TRUE(holds(shots[0], "   PKWiU         Opis")) << shots[0];
  EXPECT_FALSE(holds(shots[1], "   PKWiU         Opis")) << shots[1];
  const auto count = [](const std::string& text, const std::string& fragment) {
    std::size_t n = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(shots[1], "20.30"), 2u) << "the register's row and the form's field\n" << shots[1];
}

// A record of a catalogue table with the fields by name.
void appendFields(int table, std::initializer_list<std::pair<const char*, xbase::Value>> fields) {
  catalogue::TableUse use(table, "AP");
  ASSERT_TRUE(use) << table;
  ASSERT_TRUE(use->appendBlank());
  for (const auto& [name, value] : fields) use->setField(use->layout().find(name), value);
  use->commit();
  use->unlockAll();
}

TEST_F(CodeTablesTest, TheVatFieldOfThePkwiuFormListsTheVatCodesAndAddsAMissingOneWithItsDescription) {
  inDataSet(installation_.root(), [] {
    appendFields(75, {{"KOD", xbase::Value("V23")}, {"PROCENT", xbase::Value(23.0)}, {"OPIS", xbase::Value("STAWKA 23")}});
  });
  const auto shots = inCodeTable("ADMIN", "5", [](ProgramRun& run) {
    choose(run, "D");
    run.type("10.11");
    run.key(Enter);
    run.type("OPIS");
    run.key(Enter);
    run.key(Tab);  // the VAT field's list
    run.key(kSnapshot);
    run.key(Esc);
    run.type("77");
    run.key(Enter);
    run.key(kSnapshot);  // the question
    run.key(Enter);      // "TAK"
    run.key(Enter);      // the code
    run.type("8");
    run.key(Enter);
    run.type("OSIEM");
    run.key(Enter);
    run.key(kSnapshot);  // the record written, the next one's form
    run.key(Esc);
  });
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(holds(shots[0], "KODY GRUP PODATKU VAT")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "STAWKA 23")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Podany kod nie istnieje. Czy dopisać nowy kod?")) << shots[1];
  std::vector<std::string> codes;
  inDataSet(installation_.root(), [&codes] {
    catalogue::TableUse use(75, "");
    ASSERT_TRUE(use);
    for (use->first(); !use->eof(); use->skip(1))
      codes.push_back(trimmed(use->field(use->layout().find("KOD")).strOr("")) + " " +
                      trimmed(use->field(use->layout().find("OPIS")).strOr("")));
  });
  EXPECT_NE(std::find(codes.begin(), codes.end(), "V77 OSIEM"), codes.end()) << shots[2];
}

TEST_F(CodeTablesTest, TheDictionaryListingsPrintTheirHeadingsAndRows) {
  installation_.allowPrinting("ADMIN");
  const std::string longText(80, 'x');
  inDataSet(installation_.root(), [&longText] {
    cards::ProductCard product;
    product.index = "A1";
    product.name = "KABEL";
    testing::appendRecord(71, product);
    appendFields(90, {{"SWW", xbase::Value("A1")}, {"KODPASKOWY", xbase::Value("5901234123457")}});
    appendFields(75, {{"KOD", xbase::Value("V23")}, {"PROCENT", xbase::Value(23.0)}});
    testing::appendRecord(54, PkwiuCode{"10.11", codepage::pl852("Mięso"), "23"});
    appendFields(57, {{"KODCN", xbase::Value("01012100")}, {"OPIS", xbase::Value(longText + "KONIEC")},
                      {"MASA", xbase::Value(true)}});
  });
  const struct {
    const char* entry;
    std::vector<int> start;  // the keys the listing's start asks for
    std::vector<std::string> printed;
  } cases[] = {
      {"4", {Esc}, {"KODY KRESKOWE", "Kod kreskowy", "5901234123457", "KABEL"}},
      {"5", {}, {"Tabela PKWiU", "%VAT", "10.11", "Mięso", "23,0"}},
      {"6", {}, {"TABELA KODÓW TOWARU", "Kod CN", "01012100", std::string(9, ' ') + std::string(11, 'x') + "KONIEC"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    inCodeTable("ADMIN", c.entry, [&c](ProgramRun& run) { printList(run, c.start); });
    const std::string printed = printFile(installation_.root());
    for (const std::string& fragment : c.printed) EXPECT_TRUE(holds(printed, fragment)) << printed;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(installation_.root()))
      if (entry.path().filename() == "KODY.PRN") files.push_back(entry.path());
    for (const auto& file : files) std::filesystem::remove(file);
  }
}

// A barcode of thirteen digits typed into the barcode register through its
// picture as the parameters hold it (padded "@X") is saved whole, listed,
// and shown again by "Aktualizuj".
struct BarcodeRow {
  std::string index, code;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("KODPASKOWY", r.code);
  }
};

TEST_F(CodeTablesTest, ABarcodeTypedIntoTheBarcodeRegisterIsSavedAndShown) {
  inDataSet(installation_.root(), [] {
    cards::ProductCard product;
    product.index = "000004";
    product.name = "KABEL";
    testing::appendRecord(71, product);
  });
  const std::vector<std::string> shots = inCodeTable("ADMIN", "4", [](ProgramRun& run) {
    choose(run, "D");
    choose(run, "000004");
    choose(run, "5900000000004");
    run.key(Enter);  // the unit
    run.key(Esc);    // no next barcode
    run.key(kSnapshot);
    choose(run, "A");
    run.key(kSnapshot);
    run.key(Esc);
  });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], ">000004 5900000000004")) << shots[0];
  EXPECT_TRUE(holds(shots[1], " 000004 5900000000004")) << shots[1];
  const auto codes = liveRecords<BarcodeRow>(installation_.root(), 90);
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(trimmed(codes[0].index), "000004");
  EXPECT_EQ(trimmed(codes[0].code), "5900000000004");
}

// A warehouse's code and its packaging warehouse.
struct PackagingRow {
  std::string code;
  std::string packaging;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
    f("MAGOP", r.packaging);
  }
};

// Tab in the packaging-warehouse field of the warehouse form lists the
// warehouses by code and puts the chosen code into the field; a code no
// warehouse begins with beeps. The register's search lists them on its
// code field under its own title and finds the chosen one.
TEST_F(CodeTablesTest, TheWarehouseFieldsLookUpTheWarehousesByCode) {
  inDataSet(installation_.root(), [] {
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  2", "", false, "DRUGI"});
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  3", "", false, "TRZECI"});
  });
  std::vector<int> beeps;  // heard by each snapshot
  const auto shots = inCodeTable("ADMIN", "1", [&beeps](ProgramRun& run) {
    run.onSnapshot([&run, &beeps] { beeps.push_back(run.beeps()); });
    run.key(Down);     // warehouse 2, after warehouse 1
    choose(run, "A");
    run.key(Down);
    run.key(Down);  // the packaging warehouse
    run.key(Tab);
    run.key(kSnapshot);
    run.key(Down);
    run.key(Enter);
    run.key(PgDn);
    choose(run, "A");
    run.key(Down);
    run.key(Down);
    run.type("9");
    run.key(Tab);
    run.key(kSnapshot);
    run.key(Esc);
    choose(run, "S");
    run.key(Tab);
    run.key(kSnapshot);
    run.key(console::key::Up);  // from warehouse 2 to warehouse 1
    run.key(Enter);
    run.key(PgDn);
    run.key(kSnapshot);
  });
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(holds(shots[0], "═ Podpowiedź dla ═")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Mag.Nazwa")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "  3 TRZECI")) << shots[0];
  EXPECT_EQ(beeps[0], beeps[1] - 1);  // "9": no list, a beep
  EXPECT_FALSE(holds(shots[1], "Mag.Nazwa")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "═ Podpowiedź dla pola Magazyn ═")) << shots[2];
  EXPECT_TRUE(holds(shots[3], ">   1 MAGAZYN 1")) << shots[3];
  EXPECT_FALSE(holds(shots[3], ">   2 DRUGI")) << shots[3];
  for (const PackagingRow& w : liveRecords<PackagingRow>(installation_.root(), documents::kWarehousesTable))
    EXPECT_EQ(trimmed(w.packaging), w.code == "M  2" ? "3" : "") << w.code;
}

// In a field without a lookup (the warehouse's name) Ctrl+F1 puts back
// the name the form came with, and Tab stays in the field.
TEST_F(CodeTablesTest, TheLookupKeysStayInAFieldWithoutALookup) {
  inDataSet(installation_.root(), [] {
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  3", "", false, "TRZECI"});
  });
  inCodeTable("ADMIN", "1", [](ProgramRun& run) {
    run.key(Down);     // warehouse 3, after warehouse 1
    choose(run, "A");
    run.key(Down);
    run.key(console::key::CtrlY);
    run.type("ZMIANA");
    run.key(console::key::ctrlF(1));
    run.key(Tab);
    run.key(Down);  // the packaging warehouse
    run.type("3");
    run.key(PgDn);
  });
  const auto all = liveRecords<PackagingRow>(installation_.root(), documents::kWarehousesTable);
  const auto third = std::find_if(all.begin(), all.end(), [](const auto& w) { return w.code == "M  3"; });
  ASSERT_NE(third, all.end());
  EXPECT_EQ(trimmed(third->packaging), "3");
  const auto named = warehouses();
  EXPECT_TRUE(std::any_of(named.begin(), named.end(), [](const auto& w) { return trimmed(w.name) == "TRZECI"; }));
}

}  // namespace
}  // namespace gm::e2e
