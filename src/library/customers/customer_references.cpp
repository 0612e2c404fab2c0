/*
 * Finds out whether other tables still hold a customer's symbol, by seeking the padded symbol in
 * an order that starts with it and testing the key it lands on. recordsNamingCustomer goes through
 * a fixed list and stops at the first hit; hasSettlementDocuments looks at one table and can
 * narrow the seek by date. Both turn a blank symbol away before any table is opened, since a key
 * of blanks would match records that name no customer.
 */
#include "library/customers/customer_references.h"

#include <array>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_record.h"
#include "library/screen/kit_support.h"

namespace gm::customers {
namespace {

constexpr std::size_t kSymbolWidth = 15;

struct Reference {
  int table;
  int order;  // 0: every record is read
  const char* what;
};

// In the order they are asked; the first that names the customer is told.
constexpr std::array<Reference, 15> kReferences{{
    {kSettlementDocumentsTable, 2, "rozrachunki"},
    {78, 2, "dokumenty magazynowe"}, {78, 3, "dokumenty magazynowe"},
    {76, 2, "dokumenty magazynowe"}, {76, 3, "dokumenty magazynowe"},
    {81, 2, "dokumenty magazynowe"}, {81, 3, "dokumenty magazynowe"},
    {84, 2, "rezerwacje"},
    {kCreditLimitsTable, 0, "limity kredytowe"},
    {kContactPersonsTable, 1, "osoby do kontaktu"},
    {kConversationsTable, 1, "rozmowy"},
    {kHistoryTable, 1, "kontakty"},
    {302, 2, "projekty"},
    {216, 1, "ceny"},
    {51, 1, "ceny"},
}};

// Trimming first gives a short symbol and one read at full field width the same key: "ABC" becomes
// ABC and twelve blanks. The blanks also keep "ABC" from matching the keys of "ABCD".
std::string symbolKey(std::string_view symbol) { return catalogue::padded(catalogue::trimmed(symbol), kSymbolWidth); }

// Whether a record of the table names the customer: the first key of the
// order begins with the symbol, or, without an order, a record's KLIENT is it.
bool tableNames(const Reference& reference, const std::string& key) {
  const catalogue::TableUse use(reference.table, "E");
  if (!use) return false;
  table::Table& records = *use;
  const screen::OrderGuard order(records);
  const screen::RecordGuard record(records);
  // A table with fewer orders than the entry asks for counts as not naming the customer.
  if (reference.order > records.orderCount()) return false;
  records.setOrder(reference.order);
  if (reference.order > 0) {
    records.seek(xbase::Value(key), true, false);
    // The key sought is only the front of the order's keys, so a valid position proves nothing
    // until the key found there is compared.
    return records.valid() && records.keyValue().strOr("").starts_with(key);
  }
  const int field = records.layout().find("KLIENT");
  if (field < 0) return false;
  for (records.first(); records.valid(); records.next())
    if (!records.deleted() && catalogue::padded(records.field(field).strOr(""), kSymbolWidth) == key) return true;
  return false;
}

}  // namespace

bool hasSettlementDocuments(std::string_view symbol, std::optional<xbase::Date> from,
                            std::optional<xbase::Date>* lastBefore) {
  if (catalogue::trimmed(symbol).empty()) return false;
  const catalogue::TableUse use(kSettlementDocumentsTable, "E");
  if (!use) return false;
  table::Table& documents = *use;
  const screen::OrderGuard order(documents);
  const screen::RecordGuard record(documents);
  documents.setOrder(2);
  const std::string key = symbolKey(symbol);
  // The date follows the symbol as year, month and day digits, whose text order is date order; the
  // seek thus passes over the customer's earlier documents.
  const std::string start = key + (from ? xbase::toDtos(*from) : std::string());
  documents.seek(xbase::Value(start), true, false);
  const bool found = documents.valid() && documents.keyValue().strOr("").starts_with(key);
  if (!found && lastBefore != nullptr) {
    *lastBefore = std::nullopt;
    // The seek stopped behind the place where the start key would be, so an earlier document is
    // one record back, or the table's last record when the seek ran off the end.
    if (documents.valid()) documents.previous();
    else documents.last();
    // The record before may belong to another customer, in which case lastBefore stays empty.
    if (documents.valid() && !documents.bof() && documents.keyValue().strOr("").starts_with(key)) {
      const xbase::Value date = documents.field(documents.layout().find("DATA"));
      if (date.isDate()) *lastBefore = date.date();
    }
  }
  return found;
}

std::optional<std::string> recordsNamingCustomer(std::string_view symbol) {
  if (catalogue::trimmed(symbol).empty()) return std::nullopt;
  const std::string key = symbolKey(symbol);
  for (const Reference& reference : kReferences)
    if (tableNames(reference, key)) return catalogue::polish(reference.what);
  return std::nullopt;
}

}  // namespace gm::customers
