// The data set of the approval tests: warehouses "  1" and "  2", a session
// user of access level 1, the warehouse month March 2024, short lock
// waits, and helpers that write products, cards, lots and working
// documents, run an approval through a scripted port and read the tables
// back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/session/session_user.h"
#include "support/data_set_builder.h"
#include "support/scripted_approval_port.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/approval_run.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {

// Builds a small warehouse in a data set, approves documents in it and reads the outcome back from
// the tables. The constructor of ApprovalTest fills in parameters, session user and warehouses; a
// test then adds cards, lots and working documents, and one of the approve helpers turns a key
// into a request for runApproval. The data set and the scripted port are shared by the steps of
// one test, so what an earlier run posted or asked is still there for the next.
inline const xbase::Date kMarch5 = xbase::Date::fromYmd(2024, 3, 5);

// GoogleTest constructs a new fixture for each test, but the session user is reached through a
// static call, so the constructor sets the number and levels again and a test may change them
// freely. Derived fixtures choose the valuation method through the constructor argument.
class ApprovalTest : public ::testing::Test {
 protected:
  explicit ApprovalTest(const char* valuation = "S") {
    set.parameter("MKCKMCENA", xbase::Value(valuation)).parameter("MKCMC", xbase::Value("2403"));
    set.parameter("PRNTR", xbase::Value(0.5)).parameter("PRNTF", xbase::Value(0.5));
    session::UserSession& user = session::UserSession::current();
    user.moduleNumber = 5;
    user.user.number = " 1";
    user.user.levels = std::string(25, '1');
    warehouseRecord("M  1", "");
    warehouseRecord("M  2", "");
  }

  // The code is the letter M followed by the three-character warehouse of a document key: "M  1"
  // belongs to a key with "M" and "  1".
  void warehouseRecord(const char* code, const char* users, bool blocked = false) {
    set.append(kWarehousesTable, WarehouseRecord{code, users, blocked});
  }
  void product(const char* index, double price = 0, double stock = 0) {
    cards::ProductCard p;
    p.index = index;
    p.name = "Towar";
    p.price = price;
    p.stock = stock;
    p.levelFlags = "0000000000";
    set.product(p);
  }
  void card(const char* warehouse, const char* index, double stock, double value, double price) {
    cards::StockCard c;
    c.warehouse = warehouse;
    c.index = index;
    c.stock = stock;
    c.value = value;
    c.price = price;
    // The month opens with the whole stock, so the card's quantities agree before any movement is
    // posted.
    c.month.openingQuantity = stock;
    set.stockCard(c);
  }
  void lot(const char* warehouse, const char* index, const char* number, double stock, double price) {
    cards::Lot l;
    l.warehouse = warehouse;
    l.index = index;
    l.number = number;
    l.stock = stock;
    l.purchasePrice = price;
    set.lot(l);
  }

  static DocumentPosition line(const char* index, double quantity, double price) {
    DocumentPosition p;
    p.index = index;
    p.quantity = quantity;
    p.price = price;
    return p;
  }
  static DocumentKey key(const char* kind, const char* sign, const char* number, const char* warehouse = "  1",
                         const char* counterWarehouse = "") {
    // The counter warehouse gets its "M" just when one is named; its first character is read, so
    // pass "" for none, not null.
    return {"M", warehouse, kind, sign, number, counterWarehouse[0] ? "M" : "", counterWarehouse};
  }
  void working(const DocumentKey& k, std::vector<DocumentPosition> lines, xbase::Date date = kMarch5) {
    DocumentHeader h;
    h.key = k;
    h.date = date;
    h.contractor = "Dostawca Sp. z o.o.";
    set.document(DocumentSet::Working, h, std::move(lines));
  }

  ApprovalOutcome approveDocument(const DocumentKey& k, bool ask = true) {
    ApprovalRequest request;
    request.mode = 'D';
    request.document = k;
    request.ask = ask;
    request.reportDirectory = set.root();
    return runApproval(port, request);
  }
  ApprovalOutcome approvePosition(const DocumentKey& k, const char* position) {
    ApprovalRequest request;
    request.mode = 'P';
    request.document = k;
    // A position is requested by its record number, so the document must be in the working set
    // before this call.
    request.position = recnoOf(k, position);
    request.reportDirectory = set.root();
    return runApproval(port, request);
  }
  ApprovalOutcome approveWarehouse(const char* warehouse = "  1", bool ask = true) {
    ApprovalRequest request;
    request.mode = 'Z';
    request.warehouse = warehouse;
    request.ask = ask;
    request.reportDirectory = set.root();
    return runApproval(port, request);
  }
  // The record of a working position.
  std::uint32_t recnoOf(const DocumentKey& k, const char* position) {
    // Reads the records unfiltered: the record number is the place in the table plus one, and
    // dropping blanked records would shift it.
    const auto all = set.records<DocumentPosition>(tablesOf(DocumentSet::Working).positions);
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].key.text() == k.text() && all[i].position == positionNumber(std::atoi(position)))
        return static_cast<std::uint32_t>(i + 1);
    ADD_FAILURE() << "no position " << position;
    return 0;
  }

  std::vector<DocumentHeader> headers(DocumentSet s) { return live(set.records<DocumentHeader>(tablesOf(s).headers)); }
  std::vector<DocumentPosition> positions(DocumentSet s) {
    return live(set.records<DocumentPosition>(tablesOf(s).positions));
  }
  std::vector<cards::StockCard> cards() { return set.records<cards::StockCard>(cards::kStockCardsTable); }
  // Stored indexes may be padded, so the rest after the given text must be blank: "A1" matches "A1
  // " but not "A10".
  cards::StockCard cardOf(const char* warehouse, const char* index) {
    for (const cards::StockCard& c : cards())
      if (c.warehouse == warehouse && c.index.rfind(index, 0) == 0 && c.index.find_first_not_of(' ', std::string(index).size()) == std::string::npos)
        return c;
    ADD_FAILURE() << "no card " << warehouse << index;
    return {};
  }
  std::vector<cards::ProductCard> products() { return set.records<cards::ProductCard>(cards::kProductsTable); }
  std::vector<cards::Lot> lots() { return live(set.records<cards::Lot>(cards::kLotsTable)); }

  // Records with a key (deleted records are blanked).
  template <class Record>
  static std::vector<Record> live(std::vector<Record> all) {
    // Headers and positions are judged by the number in their key, records without a key, such as
    // lots, by their index.
    std::erase_if(all, [](const Record& r) {
      if constexpr (requires { r.key; }) return r.key.number.find_first_not_of(' ') == std::string::npos;
      else return r.index.find_first_not_of(' ') == std::string::npos;
    });
    return all;
  }

  testing::DataSetBuilder set;
  testing::ScriptedApprovalPort port;
};

}  // namespace gm::documents
