// The data set of the close tests: the warehouse month May 2024 with stock
// cards kept, a user of access level 1, warehouse "  1" (blocked), a
// product card and stock card with month and year sums, approved
// positions posted into the closed, the new and a later month, and helpers
// that run a close with scripted answers and take a snapshot of every
// table a close changes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "library/catalogue/catalogue_state.h"
#include "platform/native/directories.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/user_level.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/periods/close/month_close.h"

namespace gm::periods {

using documents::DocumentHeader;
using documents::DocumentKey;
using documents::DocumentPosition;
using documents::DocumentSet;

class CloseTest : public ::testing::Test {
 protected:
  // With `monthTurnover` the cards hold receipts and issues of the month.
  explicit CloseTest(bool monthTurnover = true) {
    set.parameter("MKCMC", xbase::Value("2405")).parameter("MEMKM", xbase::Value("T"));
    set.parameter("MEMOMC", xbase::Value(0.0)).parameter("MEMARCH", xbase::Value("N"));
    set.parameter("PRNTR", xbase::Value(0.5)).parameter("PRNTF", xbase::Value(0.5));
    documents::logInWithLevel('1');
    set.append(documents::kWarehousesTable, documents::WarehouseRecord{"M  1", "", true});
    for (const char* index : {"A1", "B1"}) {
      cards::ProductCard p;
      p.index = index;
      p.month = monthTurnover ? cards::PeriodQuantities{10, 5, 3} : cards::PeriodQuantities{12, 0, 0};
      p.year = {1, 20, 11};
      set.product(p);
      cards::StockCard c;
      c.warehouse = "  1";
      c.index = index;
      c.month = monthTurnover ? cards::PeriodSums{10, 100, 5, 50, 3, 30} : cards::PeriodSums{12, 120, 0, 0, 0, 0};
      c.year = {1, 10, 20, 200, 11, 110};
      set.stockCard(c);
    }
  }

  static DocumentKey key(const char* kind, const char* sign, const char* number) {
    return {"M", "  1", kind, sign, number, "", ""};
  }
  static DocumentPosition posted(const char* index, double quantity, double price, const char* month) {
    DocumentPosition p;
    p.index = index;
    p.quantity = quantity;
    p.price = price;
    p.postedMonth = month;
    return p;
  }
  void approved(const DocumentKey& k, std::vector<DocumentPosition> positions, DocumentSet into = DocumentSet::Approved) {
    DocumentHeader h;
    h.key = k;
    h.date = xbase::Date::fromYmd(2024, 5, 20);
    set.document(into, h, std::move(positions));
  }

  // Every table a close changes, one record a line.
  std::string snapshot() {
    std::ostringstream out;
    for (const auto& p : set.records<cards::ProductCard>(cards::kProductsTable)) {
      out << "KC " << p.index << p.month.opening << '/' << p.month.receipts << '/' << p.month.issues << ' '
          << p.year.opening << '/' << p.year.receipts << '/' << p.year.issues << '\n';
    }
    for (const auto& c : set.records<cards::StockCard>(cards::kStockCardsTable)) {
      out << "KM " << c.index << c.month.openingQuantity << '/' << c.month.openingValue << '/'
          << c.month.receiptQuantity << '/' << c.month.receiptValue << '/' << c.month.issueQuantity << ' '
          << c.year.receiptQuantity << '/' << c.year.receiptValue << '/' << c.year.issueQuantity << " ["
          << c.laterTurnover << "]\n";
    }
    for (DocumentSet s : {DocumentSet::Approved, DocumentSet::Archive}) {
      const char* name = s == DocumentSet::Approved ? "OB" : "AR";
      for (const auto& h : set.records<DocumentHeader>(documents::tablesOf(s).headers)) {
        out << name << "N " << h.key.text() << '\n';
      }
      for (const auto& p : set.records<DocumentPosition>(documents::tablesOf(s).positions)) {
        out << name << "P " << p.key.text() << p.position << ' ' << p.postedMonth << '\n';
      }
    }
    for (const auto& w : set.records<documents::WarehouseRecord>(documents::kWarehousesTable)) {
      out << "JORG " << w.code << ' ' << w.blocked << '\n';
    }
    out << "MKCMC " << set.context().memvars.find("MKCMC")->strOr("") << '\n';
    return out.str();
  }

  // A separate archive directory with its marker and both tables.
  void useArchive() {
    native::createDirectories(set.root() + "/DANE/F01/ARCH");
    xbase::context().extension<catalogue::CatalogueState>().classDirectories.set("09_MAG", "\\DANE\\F01\\ARCH\\");
    std::ofstream(set.root() + "/DANE/F01/ARCH/archiwum.mem") << "marker";
    DocumentHeader archived;
    archived.key = key("RW", "-", "OLD/0");
    set.append(documents::tablesOf(DocumentSet::Archive).headers, archived);
    DocumentPosition none = posted("Z9", 1, 1, "2301");
    none.key = key("RW", "-", "OLD/0");
    set.append(documents::tablesOf(DocumentSet::Archive).positions, none);
  }

  // Runs ZAMMC answering KONTYNUACJA and TAK.
  void closeMonthConfirmed() {
    set.dialogs().answers = {2, 1};
    closeMonth();
  }

  // The temporaries of whole-file copies ("$" and six letters, ".$cp") in
  // a folder of the data set ("" for its own).
  int copyTemporaries(const std::string& folder = "") const {
    int found = 0;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(set.file(folder), failure)) {
      const std::string name = entry.path().filename().string();
      if (name.size() == 11 && name.front() == '$' && name.ends_with(".$cp")) ++found;
    }
    return found;
  }

  // Whether a message holding the text was shown.
  bool shown(std::string_view utf8) {
    for (const auto& text : set.dialogs().shown) {
      if (text.find(catalogue::polish(utf8)) != std::string::npos) return true;
    }
    return false;
  }

  testing::DataSetBuilder set;
};

}  // namespace gm::periods
