// The barcode import: a line adds its barcode only for a product that
// exists and only when no product holds that barcode yet (whole codes
// compared); lines without two values are skipped.
#include <gtest/gtest.h>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "warehouse/admin/barcodes.h"
#include "warehouse/cards/card_removal.h"

namespace gm::admin {
namespace {

using xbase::Value;

class BarcodeImport : public ::testing::Test {
 protected:
  BarcodeImport() {
    set_.product({.index = "A", .name = "Alfa"}).product({.index = "B", .name = "Beta"});
    addBarcode("A", "111");
    addBarcode("A", "1112");
  }

  void addBarcode(const char* index, const char* code) {
    catalogue::TableUse codes(cards::kBarcodesTable, "");
    ASSERT_TRUE(codes);
    ASSERT_TRUE(codes->appendBlank());
    codes->setField(codes->layout().find("SWW"), Value(index));
    codes->setField(codes->layout().find("KODPASKOWY"), Value(code));
    codes->commit();
    codes->unlockAll();
  }

  // The barcode table as "index|code" lines in record order.
  std::vector<std::string> barcodes() {
    std::vector<std::string> lines;
    catalogue::TableUse codes(cards::kBarcodesTable, "");
    const auto text = [&](const char* name) {
      std::string value(codes->field(codes->layout().find(name)).strOr(""));
      return value.erase(value.find_last_not_of(' ') + 1);
    };
    for (std::uint32_t recno = 1; recno <= codes->recordCount(); ++recno) {
      codes->goTo(recno);
      lines.push_back(text("SWW") + "|" + text("KODPASKOWY"));
    }
    return lines;
  }

  int import(const std::string& content) { return importFile(content).added; }

  ImportedBarcodes importFile(const std::string& content) {
    const std::string file = set_.file("KODY.CSV");
    testing::writeFile(file, content);
    return importBarcodes(file);
  }

  testing::DataSetBuilder set_;
};

TEST_F(BarcodeImport, AddsOnlyNewCodesOfExistingProducts) {
  EXPECT_EQ(import("A,111\nB,222\nZZZ,333\n"), 1);
  EXPECT_EQ(barcodes(), (std::vector<std::string>{"A|111", "A|1112", "B|222"}));
}

TEST_F(BarcodeImport, CodeHeldByAnotherProductIsRefusedAndAPrefixIsNotTakenForTheCode) {
  EXPECT_EQ(import("B,111\nA,11\n"), 1);  // 111 is A's; "11" only begins A's codes
  EXPECT_EQ(barcodes(), (std::vector<std::string>{"A|111", "A|1112", "A|11"}));
}

// A value longer than its field is never cut to another index or code:
// the line is listed, as is one without two values.
TEST_F(BarcodeImport, LinesWithValuesLongerThanTheirFieldsAreListedAndAddNothing) {
  const ImportedBarcodes imported = importFile("ABCDEFGHIJKLMNOPQRSTUVWXYZ,999\nB,12345678901234567890\nB\nB,888\n");
  EXPECT_EQ(imported.added, 1);
  EXPECT_EQ(barcodes().back(), "B|888");
  ASSERT_EQ(imported.refused.size(), 3u);
  EXPECT_EQ(imported.refused[0], catalogue::polish("ABCDEFGHIJKLMNOPQRSTUVWXYZ,999 - indeks dłuższy niż pole indeksu"));
  EXPECT_EQ(imported.refused[1], catalogue::polish("B,12345678901234567890 - kod dłuższy niż pole kodu"));
  EXPECT_EQ(imported.refused[2], catalogue::polish("B - brak indeksu lub kodu"));
}

TEST_F(BarcodeImport, LinesWithoutTwoValuesAreSkipped) {
  EXPECT_EQ(import("\nB\nB,\n,444\nB,555\n\n"), 1);
  EXPECT_EQ(barcodes().back(), "B|555");
}

}  // namespace
}  // namespace gm::admin
