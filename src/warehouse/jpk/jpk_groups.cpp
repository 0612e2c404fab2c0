/*
 * Turns table records into XML groups in two stages. collect() passes over a set's headers and
 * then its positions, leaving in SetTables sorted lists of dates and record numbers and the summed
 * document values. GroupWriter then rereads each listed record by its number, looks up names and
 * hands the facts to the layout functions. The two functions for a current record skip the first
 * stage and use GroupWriter just for its lookups.
 */
#include "warehouse/jpk/jpk_groups.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_record.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/jpk/jpk_file.h"
#include "warehouse/jpk/jpk_layout.h"

namespace gm::jpk {
namespace {

using catalogue::rightTrimmed;
using catalogue::TableRecords;
using catalogue::TableUse;
using documents::DocumentSet;
using customers::Customer;

// A place in this array is the kind's number throughout: it indexes the entry lists of SetTables,
// and appendGroups passes 0 to 3 in this order, so reordering the array reorders the file's
// groups.
constexpr std::array<std::string_view, 4> kKinds{"PZ", "WZ", "RW", "MM"};
constexpr int kKeyOrder = 1;

// The kind's place in kKinds, or none for a kind the file does not hold
// and for the receiving side of a transfer.
std::optional<std::size_t> exportedKind(const documents::DocumentKey& key) {
  const auto found = std::find(kKinds.begin(), kKinds.end(), rightTrimmed(key.kind));
  if (found == kKinds.end()) return std::nullopt;
  if (*found == "MM" && key.sign == "+") return std::nullopt;
  return static_cast<std::size_t>(found - kKinds.begin());
}

// The fields of a header and of a position the file shows.
struct ExportedHeader {
  documents::DocumentKey key;
  xbase::Date date;
  std::string contractor, invoice;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    documents::DocumentKey::fields(r.key, f);
    f("DATAD", r.date);
    f("OPIS", r.contractor);
    f("NRFAKTURY", r.invoice);
  }
};

// What a position element shows, and what the pass over the positions
// reads besides: the document it belongs to and its date.
struct ExportedPosition {
  std::string number, index, entryUnit;
  double quantity = 0, price = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("NRDOK", r.number);
    f("SWW", r.index);
    f("JEDNW", r.entryUnit);
    f("ILOSC", r.quantity);
    f("CENA", r.price);
  }
};

// A leaner record than ExportedPosition for the pass over the whole table: enough to find the
// document, test the date and compute the value. The product index and the unit are read later,
// for listed positions alone.
struct ScannedPosition {
  documents::DocumentKey key;
  xbase::Date date;
  double quantity = 0, price = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    documents::DocumentKey::fields(r.key, f);
    f("DATAD", r.date);
    f("ILOSC", r.quantity);
    f("CENA", r.price);
  }
};

// The defaulted comparison goes member by member in declaration order, so the date must stay
// before the record number. Record 9 of 5 January sorts before record 2 of 6 January; with equal
// dates the lower record number comes first.
struct Entry {
  xbase::Date date;
  std::uint32_t recno = 0;
  friend auto operator<=>(const Entry&, const Entry&) = default;
};
using EntriesByKind = std::array<std::vector<Entry>, kKinds.size()>;

// One document set's tables, the entries of the period by kind, and the
// value of each document taken (the sum of its positions' values).
struct SetTables {
  explicit SetTables(DocumentSet set)
      : headerUse(documents::tablesOf(set).headers, ""), positionUse(documents::tablesOf(set).positions, "") {
    // Both tables must open; otherwise the readers stay empty and valid() is false. The three are
    // filled together, so valid() can test just one of them.
    if (!headerUse || !positionUse) return;
    headers.emplace(*headerUse);
    positions.emplace(*positionUse);
    scannedPositions.emplace(*positionUse);
  }
  bool valid() const { return headers.has_value(); }

  TableUse headerUse, positionUse;
  std::optional<TableRecords<ExportedHeader>> headers;
  std::optional<TableRecords<ExportedPosition>> positions;
  std::optional<TableRecords<ScannedPosition>> scannedPositions;
  EntriesByKind documentEntries, positionEntries;
  std::unordered_map<std::string, double> documentValues;
};

// Every record of the table in the order of its file (read in large
// chunks, no index walked) whose unit and warehouse begin with the prefix
// and whose kind is one of `kinds`: `take` gets each with the kind's place.
template <class Record, class Take>
void scanWarehouse(TableRecords<Record>& records, std::string_view warehouse, std::span<const std::size_t> kinds,
                   Take take) {
  table::Table& table = records.table();
  const int unitField = table.layout().find("WYR"), warehouseField = table.layout().find("MAGAZYN");
  table.setOrder(0);
  for (table.first(); table.valid(); table.next()) {
    // The key's first two fields first: records of other warehouses go no
    // further.
    if (table.field(unitField).strOr("") != cards::kWarehouseUnit ||
        !table.field(warehouseField).strOr("").starts_with(warehouse)) {
      continue;
    }
    const Record record = records.map().read(table);
    const auto kind = exportedKind(record.key);
    if (kind && std::find(kinds.begin(), kinds.end(), *kind) != kinds.end()) take(*kind, record, table.recno());
  }
}

// The documents and positions of the period, and the documents' values.
void collect(SetTables& set, const GroupRequest& request, std::span<const std::size_t> kinds) {
  const auto inPeriod = [&](const xbase::Date& date) { return !(date < request.from) && !(date > request.to); };
  // Headers go first, because the position pass adds values only to documents already in the map.
  scanWarehouse(*set.headers, request.warehouse, kinds,
                [&](std::size_t kind, const ExportedHeader& h, std::uint32_t recno) {
                  if (!inPeriod(h.date)) return;
                  set.documentEntries[kind].push_back({h.date, recno});
                  set.documentValues.emplace(h.key.text(), 0.0);
                });
  scanWarehouse(*set.scannedPositions, request.warehouse, kinds,
                [&](std::size_t kind, const ScannedPosition& p, std::uint32_t recno) {
    const auto document = set.documentValues.find(p.key.text());
    // A position adds to its document's value whatever the position's own date; the date decides
    // just whether the position is listed. Each value is rounded before it is added: two positions
    // of 0.333 at 1.00 give 0.33 + 0.33 = 0.66, not 0.67.
    if (document != set.documentValues.end()) document->second += positionValue(p.quantity, p.price);
    if (inPeriod(p.date)) set.positionEntries[kind].push_back({p.date, recno});
  });
  for (auto& entries : set.documentEntries) std::sort(entries.begin(), entries.end());
  for (auto& entries : set.positionEntries) std::sort(entries.begin(), entries.end());
}

// Writes the groups from the collected sets and turns records into facts. It opens the product and
// customer tables itself; valid() must be checked before any other call, since the lookups use
// both readers without a test.
class GroupWriter {
 public:
  GroupWriter(JpkSink& file, const GroupRequest& request)
      : file_(file), request_(request), productUse_(cards::kProductsTable, ""),
        customerUse_(customers::kCustomersTable, "") {
    if (productUse_) products_.emplace(*productUse_);
    if (customerUse_) customers_.emplace(*customerUse_);
  }
  bool valid() const { return products_ && customers_; }

  // The groups of the kinds (places in kKinds, in that order).
  void write(std::vector<SetTables*>& sets, std::span<const std::size_t> kinds) {
    // All sets are collected before the first kind is written: a group holds the documents of both
    // sets under one control count and sum, and one pass per table serves all the kinds asked for.
    for (SetTables* set : sets) collect(*set, request_, kinds);
    for (const std::size_t k : kinds) writeKind(k, sets);
  }

  // A document's facts, its value given (the sum of its positions').
  DocumentFacts documentFacts(const ExportedHeader& header, double value) {
    DocumentFacts facts{header.key.number, header.date, value, {}, header.key.warehouse, header.key.counterWarehouse,
                        header.invoice};
    if (header.key.kind == "PZ" || header.key.kind == "WZ") facts.partner = customerName(header.contractor);
    return facts;
  }

  PositionFacts positionFacts(const ExportedPosition& position) {
    PositionFacts facts{position.number, position.index, nullptr, position.quantity, position.price,
                        position.entryUnit};
    facts.name = productName(rightTrimmed(position.index));
    return facts;
  }

 private:
  void writeKind(std::size_t k, std::vector<SetTables*>& sets) {
    const std::string_view kind = kKinds[k];
    long count = 0;
    double sum = 0;
    for (SetTables* set : sets) {
      for (const Entry& entry : set->documentEntries[k]) {
        // The opening tag waits for the first document, which is how a kind without documents
        // leaves no trace in the buffer.
        if (count == 0) appendGroupStart(file_.buffer(), kind);
        const ExportedHeader header = set->headers->read(entry.recno);
        const DocumentFacts facts = documentFacts(header, set->documentValues[header.key.text()]);
        // The document is still appended, without the partner's element; the note, such as "PZ 12:
        // brak dostawcy", is what makes writeJpkMag give the file up.
        if ((kind == "PZ" || kind == "WZ") && facts.partner.empty()) {
          note(std::string(kind) + " " + rightTrimmed(facts.number) + catalogue::polish(": brak ") +
               (kind == "PZ" ? "dostawcy" : "odbiorcy"));
        }
        appendDocument(file_.buffer(), kind, facts);
        file_.flushIfFull();
        ++count;
        sum += facts.value;
      }
    }
    // Positions are skipped too when their kind has no document: a group never opened must not be
    // filled or closed.
    if (count == 0) return;
    // A second walk over the sets, because the positions follow all the documents of the kind,
    // from both sets, instead of standing beside their own document.
    for (SetTables* set : sets) {
      for (const Entry& entry : set->positionEntries[k]) {
        const PositionFacts facts = positionFacts(set->positions->read(entry.recno));
        if (!facts.name) {
          note(catalogue::polish("Towar ") + rightTrimmed(facts.index) + " (" + std::string(kind) + " " +
               rightTrimmed(facts.number) + catalogue::polish("): brak w kartotece produktów"));
        }
        appendPosition(file_.buffer(), kind, facts, request_.quantityDecimals);
        file_.flushIfFull();
      }
    }
    appendGroupEnd(file_.buffer(), kind, count, sum);
  }

  void note(std::string missing) {
    if (request_.missing) request_.missing->push_back(std::move(missing));
  }

  // Names are kept once looked up: a file names a few products and
  // customers many times over.
  const std::string* productName(const std::string& index) {
    if (index.empty()) return nullptr;
    auto known = productNames_.find(index);
    if (known == productNames_.end()) {
      std::optional<std::string> name;
      const auto product = products_->seek(kKeyOrder, index);
      // The record counts only when its trimmed index equals the one sought: a hit on "AB12" would
      // not name "AB1".
      if (product && rightTrimmed(product->record.index) == index) name = product->record.name;
      // A miss is stored as well, as an empty optional, so an unknown product is sought once
      // however many positions carry it.
      known = productNames_.emplace(index, std::move(name)).first;
    }
    // Points into the map, whose elements stay put when it grows, so the pointer in PositionFacts
    // is good as long as this writer lives.
    return known->second ? &*known->second : nullptr;
  }

  // The contractor a header names in OPIS: the customer of that code, or -
  // the header holding a name typed freely - that text itself.
  std::string customerName(const std::string& contractor) {
    const std::string symbol = rightTrimmed(contractor);
    if (symbol.empty()) return {};
    const auto known = customerNames_.find(symbol);
    if (known != customerNames_.end()) return known->second;
    // The fallback, kept when no customer has exactly this code or when the customer's three name
    // fields are all blank. The map's key stays the right-trimmed text, while the name loses its
    // leading blanks too.
    std::string name = catalogue::trimmed(symbol);
    const auto customer = customers_->seek(customers::order::Symbol, symbol);
    if (customer && rightTrimmed(customer->record.symbol) == symbol) {
      const Customer& c = customer->record;
      std::string registered = catalogue::trimmed(catalogue::trimmed(c.name1) + " " + catalogue::trimmed(c.name2) +
                                                  " " + catalogue::trimmed(c.name3));
      if (!registered.empty()) name = std::move(registered);
    }
    return customerNames_.emplace(symbol, std::move(name)).first->second;
  }

  JpkSink& file_;
  const GroupRequest& request_;
  TableUse productUse_, customerUse_;
  std::optional<TableRecords<cards::ProductCard>> products_;
  std::optional<TableRecords<customers::Customer>> customers_;
  std::unordered_map<std::string, std::optional<std::string>> productNames_;
  std::unordered_map<std::string, std::string> customerNames_;
};

}  // namespace

namespace {

bool appendKinds(JpkSink& file, const GroupRequest& request, std::span<const std::size_t> kinds) {
  // Filled only for the chosen scope and kept here until the return, since `sets` points into
  // them. Pushing the archive first puts its documents ahead in each group; Scope::Both gives
  // archive, then approved.
  std::optional<SetTables> archive, current;
  std::vector<SetTables*> sets;
  if (request.scope != Scope::Current) sets.push_back(&archive.emplace(DocumentSet::Archive));
  if (request.scope != Scope::Archive) sets.push_back(&current.emplace(DocumentSet::Approved));
  GroupWriter writer(file, request);
  if (!writer.valid() || std::any_of(sets.begin(), sets.end(), [](SetTables* s) { return !s->valid(); })) return false;
  writer.write(sets, kinds);
  return true;
}

}  // namespace

bool appendGroups(JpkSink& file, const GroupRequest& request) {
  constexpr std::array<std::size_t, kKinds.size()> every{0, 1, 2, 3};
  return appendKinds(file, request, every);
}

bool appendGroup(JpkSink& file, const GroupRequest& request, std::string_view kind) {
  const auto found = std::find(kKinds.begin(), kKinds.end(), kind);
  if (found == kKinds.end()) return false;
  const std::array<std::size_t, 1> one{static_cast<std::size_t>(found - kKinds.begin())};
  return appendKinds(file, request, one);
}

std::optional<double> appendCurrentDocument(JpkSink& file, std::string_view kind, table::Table& headers,
                                            table::Table& positions) {
  GroupWriter writer(file, {});
  if (!writer.valid() || headers.eof()) return std::nullopt;
  const ExportedHeader header = catalogue::RecordMap<ExportedHeader>(headers.layout()).read(headers);
  double value = 0;
  // Positions of any date count, as in collect(), so a document gets its value here by the same
  // rule as in the whole export.
  for (const auto& position : TableRecords<ExportedPosition>(positions).every(kKeyOrder, header.key.text())) {
    value += positionValue(position.record.quantity, position.record.price);
  }
  // `kind` chooses the element names, while the partner lookup follows the header's own kind; the
  // caller must keep the two in step.
  const DocumentFacts facts = writer.documentFacts(header, value);
  appendDocument(file.buffer(), kind, facts);
  file.flushIfFull();
  return facts.value;
}

bool appendCurrentPosition(JpkSink& file, std::string_view kind, table::Table& positions, int quantityDecimals) {
  GroupWriter writer(file, {});
  if (!writer.valid() || positions.eof()) return false;
  const ExportedPosition position = catalogue::RecordMap<ExportedPosition>(positions.layout()).read(positions);
  appendPosition(file.buffer(), kind, writer.positionFacts(position), quantityDecimals);
  // Below one block nothing is written yet: the element can still be waiting in the sink's buffer
  // after the return.
  file.flushIfFull();
  return true;
}

}  // namespace gm::jpk
