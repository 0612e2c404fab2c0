#include "warehouse/jpk/jpk_groups.h"

#include <algorithm>
#include <array>
#include <optional>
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

constexpr std::array<std::string_view, 4> kKinds{"PZ", "WZ", "RW", "MM"};
constexpr int kKeyOrder = 1;
// Positions by unit, warehouse, index and date.
constexpr int kPositionsByWarehouseOrder = 2;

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

struct ExportedPosition {
  documents::DocumentKey key;
  xbase::Date date;
  std::string index, entryUnit;
  double quantity = 0, price = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    documents::DocumentKey::fields(r.key, f);
    f("DATAD", r.date);
    f("SWW", r.index);
    f("JEDNW", r.entryUnit);
    f("ILOSC", r.quantity);
    f("CENA", r.price);
  }
};

struct Entry {
  xbase::Date date;
  std::uint32_t recno = 0;
  friend auto operator<=>(const Entry&, const Entry&) = default;
};
using EntriesByKind = std::array<std::vector<Entry>, kKinds.size()>;

// One document set's tables and the entries of the period, by kind.
struct SetTables {
  explicit SetTables(DocumentSet set)
      : headerUse(documents::tablesOf(set).headers, ""), positionUse(documents::tablesOf(set).positions, "") {
    if (!headerUse || !positionUse) return;
    headers.emplace(*headerUse);
    positions.emplace(*positionUse);
  }
  bool valid() const { return headers.has_value(); }

  TableUse headerUse, positionUse;
  std::optional<TableRecords<ExportedHeader>> headers;
  std::optional<TableRecords<ExportedPosition>> positions;
  EntriesByKind documentEntries, positionEntries;
};

template <class Record>
void collect(TableRecords<Record>& records, int order, const std::string& prefix, const GroupRequest& request,
             EntriesByKind& into) {
  table::Table& table = records.table();
  table.setOrder(order);
  if (!table.seek(xbase::Value(prefix), false, false)) return;
  for (; table.valid() && table.keyValue().strOr("").starts_with(prefix); table.next()) {
    const Record record = records.map().read(table);
    const auto kind = exportedKind(record.key);
    if (!kind || record.date < request.from || record.date > request.to) continue;
    into[*kind].push_back({record.date, table.recno()});
  }
  for (auto& entries : into) std::sort(entries.begin(), entries.end());
}

class GroupWriter {
 public:
  GroupWriter(JpkFile& file, const GroupRequest& request)
      : file_(file), request_(request), productUse_(cards::kProductsTable, ""),
        customerUse_(customers::kCustomersTable, "") {
    if (productUse_) products_.emplace(*productUse_);
    if (customerUse_) customers_.emplace(*customerUse_);
  }
  bool valid() const { return products_ && customers_; }

  void write(std::vector<SetTables*>& sets) {
    const std::string warehousePrefix = std::string(cards::kWarehouseUnit) + request_.warehouse;
    for (SetTables* set : sets) {
      for (std::size_t k = 0; k < kKinds.size(); ++k) {
        collect(*set->headers, kKeyOrder, warehousePrefix + std::string(kKinds[k]), request_, set->documentEntries);
      }
      collect(*set->positions, kPositionsByWarehouseOrder, warehousePrefix, request_, set->positionEntries);
    }
    for (std::size_t k = 0; k < kKinds.size(); ++k) writeKind(k, sets);
  }

 private:
  void writeKind(std::size_t k, std::vector<SetTables*>& sets) {
    const std::string_view kind = kKinds[k];
    long count = 0;
    double sum = 0;
    for (SetTables* set : sets) {
      for (const Entry& entry : set->documentEntries[k]) {
        if (count == 0) appendGroupStart(file_.buffer(), kind);
        const DocumentFacts facts = documentFacts(*set, set->headers->read(entry.recno));
        appendDocument(file_.buffer(), kind, facts);
        file_.flushIfFull();
        ++count;
        sum += facts.value;
      }
    }
    if (count == 0) return;
    for (SetTables* set : sets) {
      for (const Entry& entry : set->positionEntries[k]) {
        appendPosition(file_.buffer(), kind, positionFacts(set->positions->read(entry.recno)),
                       request_.quantityDecimals);
        file_.flushIfFull();
      }
    }
    appendGroupEnd(file_.buffer(), kind, count, sum);
  }

  DocumentFacts documentFacts(SetTables& set, const ExportedHeader& header) {
    DocumentFacts facts{header.key.number, header.date, 0, {}, header.key.warehouse, header.key.counterWarehouse,
                        header.invoice};
    for (const auto& position : set.positions->every(kKeyOrder, header.key.text())) {
      facts.value += positionValue(position.record.quantity, position.record.price);
    }
    if (header.key.kind == "PZ" || header.key.kind == "WZ") facts.partner = customerName(header.contractor);
    return facts;
  }

  PositionFacts positionFacts(const ExportedPosition& position) {
    PositionFacts facts{position.key.number, position.index, std::nullopt, position.quantity, position.price,
                        position.entryUnit};
    const std::string index = rightTrimmed(position.index);
    const auto product = products_->seek(kKeyOrder, index);
    if (!index.empty() && product && rightTrimmed(product->record.index) == index) facts.name = product->record.name;
    return facts;
  }

  std::string customerName(const std::string& code) {
    const std::string symbol = rightTrimmed(code);
    if (symbol.empty()) return {};
    const auto customer = customers_->seek(customers::order::Symbol, symbol);
    if (!customer || rightTrimmed(customer->record.symbol) != symbol) return {};
    const Customer& c = customer->record;
    return catalogue::trimmed(catalogue::trimmed(c.name1) + " " + catalogue::trimmed(c.name2) + " " +
                              catalogue::trimmed(c.name3));
  }

  JpkFile& file_;
  const GroupRequest& request_;
  TableUse productUse_, customerUse_;
  std::optional<TableRecords<cards::ProductCard>> products_;
  std::optional<TableRecords<customers::Customer>> customers_;
};

}  // namespace

bool appendGroups(JpkFile& file, const GroupRequest& request) {
  std::optional<SetTables> archive, current;
  std::vector<SetTables*> sets;
  if (request.scope != Scope::Current) sets.push_back(&archive.emplace(DocumentSet::Archive));
  if (request.scope != Scope::Archive) sets.push_back(&current.emplace(DocumentSet::Approved));
  GroupWriter writer(file, request);
  if (!writer.valid() || std::any_of(sets.begin(), sets.end(), [](SetTables* s) { return !s->valid(); })) return false;
  writer.write(sets);
  return true;
}

}  // namespace gm::jpk
