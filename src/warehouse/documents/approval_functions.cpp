/*
 * Lets programs and stored expressions call the approval code by name. The functions turn their
 * arguments, the session's variables and the current record of an open table into typed values,
 * pass them to the approval, price, date or deletion code, and wrap the answer as a Value. Those
 * that start a run or a deletion take a port from sessionPort, made afresh for the call and
 * released with it. The names can be called once registerApprovalFunctions has put them into a
 * function table.
 */
#include "warehouse/documents/approval_functions.h"

#include <cctype>
#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/console.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/approval_checks.h"
#include "warehouse/documents/approval_letters.h"
#include "warehouse/documents/approval_run.h"
#include "warehouse/documents/approval_settings.h"
#include "warehouse/documents/approved_changes.h"
#include "warehouse/documents/date_check.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/screen_approval_port.h"
#include "warehouse/documents/unattended_approval_port.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Args;
using xbase::Value;

// The session's stocktaking dates (FDATINW, DAJDATINW).
struct SessionStocktakingDates {
  explicit SessionStocktakingDates(xbase::Context&) {}
  StocktakingDates dates;
};

// FDATINW fills this and DAJDATINW reads it, so both must reach the same object through the
// current context.
StocktakingDates& sessionDates() { return xbase::context().extension<SessionStocktakingDates>().dates; }

// A variable that is missing and one that is not text both come back empty, so callers test only
// for empty.
std::string text(std::string_view name) {
  const Value* v = xbase::context().memvars.find(name);
  return v && v->isText() ? v->str() : std::string();
}

// The port of a run started by name: the screen's when there is a console.
std::unique_ptr<ApprovalPort> sessionPort() {
  if (console::Console* console = console::currentConsole()) return std::make_unique<ScreenApprovalPort>(*console);
  return std::make_unique<UnattendedApprovalPort>();
}

// The document register's current record of a set (aliases DO and DOP).
template <class Record>
struct Current {
  std::uint32_t recno = 0;
  Record record;
};

template <class Record>
std::optional<Current<Record>> current(int tableNumber) {
  // A table not open, past its end or on a deleted record has no current record, and callers must
  // handle that.
  table::Table* table = catalogue::openedTable(tableNumber);
  if (!table || table->eof() || table->deleted()) return std::nullopt;
  catalogue::RecordMap<Record> map(table->layout());
  return Current<Record>{table->recno(), map.read(*table)};
}

std::optional<Current<DocumentPosition>> currentPosition(DocumentSet set = DocumentSet::Working) {
  return current<DocumentPosition>(tablesOf(set).positions);
}

// KSIE (mode, ask).
Value approvalByName(Args& a) {
  if (!a[0].isText()) {
    catalogue::ask(polish("BRAK PARAMETRU"), {});
    return Value(false);
  }
  // Lower case is accepted. An empty argument becomes a blank here, and the length test below
  // refuses it like any text longer than one letter: d gives D, DP is an error.
  const std::string mode(1, static_cast<char>(std::toupper(static_cast<unsigned char>(a[0].str().empty() ? ' ' : a[0].str()[0]))));
  if (a[0].str().size() != 1 || (mode != "Z" && mode != "D" && mode != "P")) {
    catalogue::ask(polish("Błędne wywołanie funkcji"), {});
    return Value(false);
  }
  ApprovalRequest request;
  request.mode = mode[0];
  request.ask = a[1].logicalOr(true);
  // The local name hides the template, which is why the header lookup further down is qualified
  // with documents::.
  const std::optional<Current<DocumentPosition>> current = currentPosition();
  if (current) {
    request.document = current->record.key;
    request.position = current->recno;
    request.warehouse = current->record.key.warehouse;
  }
  // A document approved from the header register is the header in hand.
  if (mode == "D" && text("NT") == "DN")
    if (const std::optional<Current<DocumentHeader>> header =
            documents::current<DocumentHeader>(tablesOf(DocumentSet::Working).headers)) {
      // The header's key replaces the one taken from the current position, and the record number
      // goes back to 0 because no single position is meant.
      request.document = header->record.key;
      request.position = 0;
      request.warehouse = header->record.key.warehouse;
    }
  // The session's warehouse takes precedence over that of the current position.
  if (mode == "Z" && !text("T_MAGAZYN").empty()) request.warehouse = text("T_MAGAZYN");
  // Document and position modes need a record to work on; without one the call fails with no
  // message.
  if (mode != "Z" && request.document.warehouse.empty() && !current) return Value(false);
  const std::unique_ptr<ApprovalPort> port = sessionPort();
  return Value(runApproval(*port, request).succeeded());
}

// TABKS (keys): {key + position, text} of each failed position.
Value listApprovalByName(Args& a) {
  std::vector<DocumentKey> keys;
  if (a[0].isArray())
    for (const Value& k : a[0].array()) {
      // An element that is not text becomes a key of blanks and still goes into the list.
      const std::string t(k.strOr(""));
      DocumentKey key;
      std::size_t at = 0;
      // Cuts the next field and moves on, so the calls below must follow the key's layout. A text
      // that ends early gives short or blank pieces padded to width: from ABCDE, widths 2 and 4
      // give AB and CDE with one blank.
      auto part = [&](std::size_t width) {
        const std::string piece = at < t.size() ? t.substr(at, width) : std::string();
        at += width;
        return catalogue::padded(piece, width);
      };
      key.unit = part(kUnitWidth);
      key.warehouse = part(kWarehouseWidth);
      key.kind = part(kKindWidth);
      key.sign = part(kSignWidth);
      key.number = part(kNumberWidth);
      key.counterUnit = part(kUnitWidth);
      key.counterWarehouse = part(kWarehouseWidth);
      keys.push_back(key);
    }
  const std::unique_ptr<ApprovalPort> port = sessionPort();
  xbase::ValueList failures;
  for (const ListFailure& f : approveDocumentList(*port, keys))
    failures.push_back(Value::makeArray({Value(f.key.text() + f.position), Value(f.text)}));
  return Value::makeArray(std::move(failures));
}

// The card prices of the position being approved (A_SWW).
Value cardPriceByName(Args& a, bool stockCard) {
  // Failure to read the settings or open the cards gives 0, the same answer as a card with no
  // price.
  const std::optional<ApprovalSettings> s = approvalSettingsFromSession();
  if (!s) return Value(0.0);
  cards::CardStore store(s->posting.rules.valuation == cards::Valuation::Lots);
  if (!store.valid()) return Value(0.0);
  // The index comes from the session, not from the arguments, so A_SWW must be set before the
  // call.
  const std::string index = text("A_SWW");
  return Value(stockCard ? stockCardPrice(store, s->posting.rules.valuation, a[0].strOr(""), index)
                         : productCardPrice(store, index));
}

// STARY_NOWY (date, entry, warehouse).
Value dateCheckByName(Args& a) {
  if (!a[0].isDate()) return Value(false);
  const DateCheckStage stage = a[1].logicalOr(false) ? DateCheckStage::Entry : DateCheckStage::Approval;
  return Value(checkDate(a[0].date(), stage, a[2].strOr("")));
}

// KASUJ_DP: the approved set's current position reversed and deleted.
Value deleteApprovedPositionByName(Args&) {
  // The port comes first because the message for a missing position needs it. The position is then
  // passed by record number, while a document is passed by key.
  const std::unique_ptr<ApprovalPort> port = sessionPort();
  const auto position = currentPosition(DocumentSet::Approved);
  if (!position) {
    port->ask(polish("Brak pozycji do kasowania"), {}, 1);
    return Value(false);
  }
  return Value(deleteApprovedPosition(*port, position->recno));
}

// KASUJ_DN: the approved set's current document reversed and deleted.
Value deleteApprovedDocumentByName(Args&) {
  const auto header = current<DocumentHeader>(tablesOf(DocumentSet::Approved).headers);
  if (!header) return Value(false);
  const std::unique_ptr<ApprovalPort> port = sessionPort();
  return Value(deleteApprovedDocument(*port, header->record.key));
}

}  // namespace

void registerApprovalFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("KSIE", approvalByName, Reach::Program);
  table.add("TABKS", listApprovalByName, Reach::Program);
  table.add("DAJ_BLADY", [](Args& a) { return Value(letterText(a[0].strOr(""))); }, Reach::Expressions);
  table.add("DAJ_C_KM", [](Args& a) { return cardPriceByName(a, true); }, Reach::Program);
  table.add("DAJ_C_KC", [](Args& a) { return cardPriceByName(a, false); }, Reach::Program);
  table.add("KONT_UPR", [](Args& a) {
    return Value(userMayUseWarehouse(a[0].strOr(""), a[1].logicalOr(true)));
  }, Reach::Program);
  table.add("FDATINW", [](Args&) {
    // A month that cannot be read leaves the earlier dates in place, so DAJDATINW goes on
    // answering from the last successful rebuild.
    if (const auto month = cards::readWarehouseMonth(text("MKCMC"))) sessionDates().rebuild(*month);
    return Value();
  }, Reach::Program);
  table.add("DAJDATINW", [](Args& a) { return Value(sessionDates().of(a[0].strOr(""))); }, Reach::Program);
  table.add("STARY_NOWY", dateCheckByName, Reach::Program);
  table.add("KASUJ_DP", deleteApprovedPositionByName, Reach::Program);
  table.add("KASUJ_DN", deleteApprovedDocumentByName, Reach::Program);
}

}  // namespace gm::documents
