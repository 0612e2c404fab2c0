// A working document printed from its register onto the form of its kind
// (F9, "1 Pełny dokument"), on a text printer whose target is a device
// file: the form's text and fields, the item list with the position's
// product and its maker's index, the total weight, and the header marked
// printed. A range of approved documents
// printed by Ctrl+F9: those of the warehouse, kind and numbers asked.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "document_register_run.h"
#include "entry_session.h"
#include "working_documents.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/clock.h"
#include "platform/native/io_seam.h"
#include "library/catalogue/catalogue_table.h"
#include "support/child_process.h"
#include "support/data_set_builder.h"
#include "support/fault_seam.h"
#include "support/file_contents.h"
#include "support/form_files.h"
#include "support/settings_dir_scope.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

class DocumentPrintTest : public ::testing::Test {
 protected:
  DocumentPrintTest() {
    inDataSet(installation_.root(), [this] {
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "", false});
      cards::ProductCard product;
      product.index = "A1";
      product.name = "Farba biala";
      product.unitOfMeasure = "l";
      product.goods = "T";
      testing::appendRecord(cards::kProductsTable, product);
      const std::string folder = catalogue::hostPath(
          xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf("ZR_FMG"));
      std::vector<testing::TestFormLine> lines = {{"PRZYJECIE NR", ""}};
      std::vector<testing::TestFormField> fields = {{"trim(DO->NRDOK)", "", 1, 14}};
      for (int line = 2; line <= 9; ++line) {
        lines.push_back({"", ""});
        fields.push_back({"", "", line, 1, "SPE"});
      }
      lines.push_back({"Kopia nr", ""});
      fields.push_back({"NRKOPII", "9", 10, 10});
      testing::writeTestForm(folder + "/", "PZ1", 60, lines, fields);
    });
    addWorkingDocument(installation_.root(), "PZ", "+", "00/0000001", 10);
    installation_.allowPrinting("ADMIN");
  }

  // The PZ register of warehouse 5 of the set ("1" working, "3" approved),
  // the key, the keys; the menus left.
  std::vector<std::string> print(const std::vector<int>& keys, const char* set = "1", int key = console::key::f(9)) {
    return inDocumentRegister(installation_, set, "2", "5", key, keys);
  }

  Installation installation_;
  testing::SettingsDirScope settings_{installation_.root() + "/registry"};
  std::string device_ = installDevicePrinter(installation_);
};

TEST_F(DocumentPrintTest, F9FullDocumentPrintsTheFormOfItsKindAndMarksTheHeader) {
  const auto shots = print({Enter, kSnapshot, Esc});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "1 Pełny dokument")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "4 Ilość kopii (  1)")) << shots[0];
  const std::string printed = testing::readFile(device_);
  EXPECT_TRUE(holds(printed, "PRZYJECIE NR 00/0000001")) << printed;
  EXPECT_TRUE(holds(printed, "Indeks")) << printed;
  EXPECT_TRUE(holds(printed, "Farba biala")) << printed;
  EXPECT_TRUE(holds(printed, "A1")) << printed;
  EXPECT_TRUE(holds(printed, "Kopia nr 1")) << printed;
  const auto headers = liveRecords<documents::DocumentHeader>(
      installation_.root(), documents::tablesOf(documents::DocumentSet::Working).headers);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_TRUE(headers[0].printed);
  EXPECT_EQ(headers[0].copies, 1);
}

// With no files left to open the print says so and ends, nothing printed.
constexpr int kExhaust = 1998;  // a key no screen answers

TEST_F(DocumentPrintTest, F9WithoutFreeFileHandlesSaysSoAndPrintsNothing) {
  testing::FaultSeam exhausted;
  exhausted.failCall(native::IoCall::Open, 1, EMFILE, "/dev/null", true);
  std::optional<native::ScopedIoSeam> installed;
  ProgramRun run(installation_);
  run.bindKey(kExhaust, [&] { installed.emplace(exhausted); });
  run.login("ADMIN", installation_.password("ADMIN"));
  for (const char* choice : {"3", "1", "2", "5"}) {  // documents, working, PZ, warehouse 5
    run.type(choice);
    run.key(Enter);
  }
  run.key(kExhaust);  // from here no file can be opened
  run.key(console::key::f(9));
  for (const int key : {Enter, kSnapshot, Enter, Esc, Esc, Esc, Esc}) run.key(key);
  run.key(Enter);
  const int status = run.run({});
  installed.reset();
  EXPECT_EQ(status, 0) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(shots[0], "Nie można otworzyć zbioru formularza")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Zbyt dużo otwartych zbiorów")) << shots[0];
  EXPECT_EQ(testing::readFile(device_), "");
}

// The header held by another process when the print is to be marked: the
// user is told the document is printed but not marked.
TEST_F(DocumentPrintTest, APrintWhoseHeaderIsHeldElsewhereSaysItIsNotMarked) {
  testing::Signal held, done;
  testing::ChildProcess holder([&] {
    bool waited = false;
    inDataSet(installation_.root(), [&] {
      catalogue::TableUse use(documents::tablesOf(documents::DocumentSet::Working).headers, "");
      if (!use || !use->lockRecord(1)) return;
      held.post();
      waited = done.wait(60000);
    });
    return waited;
  });
  ASSERT_TRUE(held.wait(20000));
  // "1 Pełny dokument"; the lock's question answered "Rezygnacja".
  const auto shots = print({Enter, kSnapshot, console::key::Right, Enter, kSnapshot, Enter, Esc});
  done.post();
  EXPECT_TRUE(holder.wait());
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(holds(shots[1], "Rekord chwilowo niedostępny")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "wydrukowano, ale nie zaznaczono jako wydrukowany")) << shots[2];
  EXPECT_TRUE(holds(testing::readFile(device_), "PRZYJECIE NR 00/0000001"));
  const auto headers = liveRecords<documents::DocumentHeader>(
      installation_.root(), documents::tablesOf(documents::DocumentSet::Working).headers);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_FALSE(headers[0].printed);
}

TEST_F(DocumentPrintTest, ThreeCopiesAreNumberedAndCounted) {
  using console::key::Down;
  // "4 Ilość kopii", 3; then "1 Pełny dokument", highlighted again.
  print({Down, Down, Down, Enter, '3', Enter, Enter, kSnapshot, Esc});
  const std::string printed = testing::readFile(device_);
  for (const char* copy : {"Kopia nr 1", "Kopia nr 2", "Kopia nr 3"}) EXPECT_TRUE(holds(printed, copy)) << printed;
  const auto headers = liveRecords<documents::DocumentHeader>(
      installation_.root(), documents::tablesOf(documents::DocumentSet::Working).headers);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].copies, 3);
}

// A product card with its maker's index and weight.
struct WeighedProduct {
  std::string index, name, secondName, unit, goods, makerIndex;
  double weight = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index);
    f("NAZWA", r.name);
    f("NAZWA1", r.secondName);
    f("JEDNMIARY", r.unit);
    f("TOWAR", r.goods);
    f("SIGP", r.makerIndex);
    f("WAGA", r.weight);
  }
};

TEST_F(DocumentPrintTest, ThePositionCarriesTheMakersIndexAndTheFormTheWeight) {
  setDataSetParameter(installation_.root(), "kcmem.mem", "MKCINDOD", xbase::Value(true));
  inDataSet(installation_.root(), [] {
    testing::appendRecord(cards::kProductsTable, WeighedProduct{"B1", "Farba", "polysk", "l", "T", "FB-100", 1.25});
    const std::string folder = catalogue::hostPath(
        xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf("ZR_FMG"));
    std::vector<testing::TestFormLine> lines = {{"PRZYJECIE NR", ""}};
    std::vector<testing::TestFormField> fields = {{"trim(DO->NRDOK)", "", 1, 14}, {"NWAGA", "99.999", 1, 30}};
    for (int line = 2; line <= 12; ++line) {
      lines.push_back({"", ""});
      fields.push_back({"", "", line, 1, "SPE"});
    }
    testing::writeTestForm(folder + "/", "PZ1", 60, lines, fields);
  });
  documents::DocumentHeader header;
  header.key = documents::DocumentKey{"M", "  5", "PZ", "+", "00/0000000", "", ""};  // the first of the register
  header.date = xbase::today();
  header.contractor = "DOST1";
  addWorkingDocument(installation_.root(), header, "B1", 4);
  print({Enter, kSnapshot, Esc});
  const std::string printed = testing::readFile(device_);
  EXPECT_TRUE(holds(printed, "PRZYJECIE NR 00/0000000")) << printed;
  EXPECT_TRUE(holds(printed, " 5.000")) << printed;  // 4 x 1.25
  EXPECT_TRUE(holds(printed, "polysk")) << printed;
  EXPECT_TRUE(holds(printed, "FB-100")) << printed;
}

TEST_F(DocumentPrintTest, CtrlF9PrintsTheApprovedDocumentsOfTheRangeAsked) {
  for (const char* number : {"00/0000001", "00/0000002", "00/0000003"}) {
    documents::DocumentHeader header;
    header.key = documents::DocumentKey{"M", "  5", "PZ", "+", number, "", ""};
    header.date = xbase::today();
    addDocument(installation_.root(), documents::DocumentSet::Approved, header, "A1", 1);
  }
  std::vector<int> keys{Enter};  // the warehouse proposed
  for (const char* number : {"00/0000002", "00/0000003"}) {
    for (const char c : std::string(number)) keys.push_back(c);
    keys.push_back(Enter);
  }
  keys.push_back(Enter);      // the one printer
  keys.push_back(kSnapshot);  // the printing done: no Esc typed ahead reaches its watch
  const auto shots = print(keys, "3", console::key::ctrlF(9));
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(holds(shots[0], "Podaj zakres dokumentów PZ do wydruku")) << shots[0];
  // The fields in the middle of the box, under its text.
  EXPECT_TRUE(holds(shots[0], "║             Magazyn:  5                 ║")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "║          Od numeru:")) << shots[0];
  const std::string printed = testing::readFile(device_);
  EXPECT_EQ(printed.find("PRZYJECIE NR 00/0000001"), std::string::npos) << printed;
  EXPECT_NE(printed.find("PRZYJECIE NR 00/0000002"), std::string::npos) << printed;
  EXPECT_NE(printed.find("PRZYJECIE NR 00/0000003"), std::string::npos) << printed;
  std::vector<bool> marked;
  for (const auto& header : liveRecords<documents::DocumentHeader>(
           installation_.root(), documents::tablesOf(documents::DocumentSet::Approved).headers))
    if (catalogue::trimmed(header.key.warehouse) == "5") marked.push_back(header.printed);
  EXPECT_EQ(marked, (std::vector<bool>{false, true, true}));
}

// The demo's clerk, listed for warehouse 1 only, asks from its register for
// the documents of warehouse 5: refused, nothing printed or marked.
TEST_F(DocumentPrintTest, CtrlF9RefusesAWarehouseOutsideTheUsersList) {
  inDataSet(installation_.root(), [] {
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  1", "1", false});
  });
  for (const char* warehouse : {"  1", "  5"}) {
    documents::DocumentHeader header;
    header.key = documents::DocumentKey{"M", warehouse, "PZ", "+", "00/0000001", "", ""};
    header.date = xbase::today();
    addDocument(installation_.root(), documents::DocumentSet::Approved, header, "A1", 1);
  }
  installation_.allowPrinting("OPERATOR");
  // Warehouse 5 over the one proposed, every number up to "9".
  const auto shots = inDocumentRegister(installation_, "3", "2", "1", console::key::ctrlF(9),
                                        {'5', Enter, Enter, '9', Enter, kSnapshot, Enter}, "OPERATOR");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[1], "Próba wejścia do funkcji przez osobę nieupoważnioną!!!")) << shots[1];
  EXPECT_EQ(testing::readFile(device_), "");
  for (const auto& header : liveRecords<documents::DocumentHeader>(
           installation_.root(), documents::tablesOf(documents::DocumentSet::Approved).headers))
    EXPECT_FALSE(header.printed) << header.key.warehouse;
}

// The special functions of both registers offer the prints onto forms
// only to a user allowed to print onto forms, as their keys are bound: the
// demo's clerk, who may not print, finds neither form print in the header
// list nor in the positions list.
TEST_F(DocumentPrintTest, TheSpecialFunctionsOfferTheFormPrintsOnlyToAUserAllowedToPrintOntoForms) {
  const struct {
    const char* user;
    bool allowed;
  } cases[] = {{"ADMIN", true}, {"OPERATOR", false}};
  for (const auto& c : cases) {
    // "F-spec" of the headers; Esc; the positions and their "F-spec".
    const auto shots = inDocumentRegister(installation_, "1", "2", "5", 'F',
                                          {Enter, kSnapshot, Esc, console::key::f(2), 'F', Enter, kSnapshot, Esc, Esc},
                                          c.user);
    ASSERT_EQ(shots.size(), 3u) << c.user;
    EXPECT_TRUE(holds(shots[1], "Ewidencja pozycji")) << shots[1];
    EXPECT_TRUE(holds(shots[2], "Pozostałe dane specyfikacji")) << shots[2];
    for (const std::string& list : {shots[1], shots[2]})
      for (const char* print : {"Emisja dokumentu", "Emisja załącznika"})
        EXPECT_EQ(holds(list, print), c.allowed) << c.user << " " << print << "\n" << list;
  }
}

}  // namespace
}  // namespace gm::e2e
