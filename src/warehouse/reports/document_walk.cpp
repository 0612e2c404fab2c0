#include "warehouse/reports/document_walk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/catalogue/record_map.h"
#include "platform/table/table.h"
#include "warehouse/reports/text_memo.h"

namespace gm::reports {

namespace {

using documents::DocumentHeader;
using documents::DocumentPosition;

// Gives a table its filter, order and record back; meanwhile the table is
// in record order without a filter (the report's conditions are typed).
class TablePosition {
 public:
  explicit TablePosition(table::Table& table)
      : table_(table), order_(table.order()), recno_(table.eof() ? 0 : table.recno()), filter_(table.filterText()) {
    table_.setOrder(0);
    table_.setFilter("");
  }
  ~TablePosition() {
    table_.setFilter(filter_);
    table_.setOrder(order_);
    table_.goTo(recno_ != 0 ? recno_ : table_.recordCount() + 1);
  }
  TablePosition(const TablePosition&) = delete;
  TablePosition& operator=(const TablePosition&) = delete;

 private:
  table::Table& table_;
  int order_;
  std::uint32_t recno_;
  std::string filter_;
};

// Every record of the table in record order (a natural-order pass, read
// ahead in large chunks), skipping deleted ones, decoded into one record
// that each step overwrites.
template <class Record, class Visit>
void readAll(table::Table& table, const catalogue::RecordMap<Record>& map, Record& record, Visit&& visit) {
  for (table.first(); !table.eof(); table.skip()) {
    if (table.deleted()) continue;
    map.readInto(table, record);
    visit(record);
  }
}

// The fields of a header and a position that a turnover computation and
// the conditions on the key, the date and the index read.
template <class Field>
void turnoverFields(DocumentHeader& header, Field&& f) {
  documents::DocumentKey::fields(header.key, f);
  f("DATAD", header.date);
}

// A position's key is decoded apart (PositionKeys).
template <class Field>
void turnoverFields(DocumentPosition& position, Field&& f) {
  f("DATAD", position.date);
  f("SWW", position.index);
  f("ILOSC", position.quantity);
  f("CENA", position.price);
}

// The positions' document keys, decoded only when a record's key bytes
// differ from the previous record's: a document's positions lie together,
// and the key decoded from equal bytes is the one already held.
class PositionKeys {
 public:
  explicit PositionKeys(const table::RecordLayout& layout) : layout_(layout) {
    documents::DocumentKey probe;
    documents::DocumentKey::fields(probe, [&](std::string_view name, auto&) { slots_.push_back(layout.find(name)); });
    // the key's bytes as few stretches of the record, fields side by side joined
    for (const int slot : slots_)
      if (slot >= 0)
        stretches_.emplace_back(static_cast<std::size_t>(layout.offset(slot)), static_cast<std::size_t>(layout.field(slot).width));
    std::sort(stretches_.begin(), stretches_.end());
    std::vector<std::pair<std::size_t, std::size_t>> joined;
    for (const auto& [at, length] : stretches_) {
      if (!joined.empty() && joined.back().first + joined.back().second == at)
        joined.back().second += length;
      else
        joined.emplace_back(at, length);
    }
    stretches_ = std::move(joined);
  }

  void readInto(std::string_view bytes, documents::DocumentKey& key) {
    if (!last_.empty() && sameKey(bytes)) return;
    last_.assign(bytes);
    std::size_t i = 0;
    documents::DocumentKey::fields(key, [&](std::string_view, std::string& member) {
      const int slot = slots_[i++];
      if (slot >= 0) catalogue::record_fields::decode(member, layout_.field(slot), fieldBytes(bytes, slot));
    });
  }

 private:
  std::string_view fieldBytes(std::string_view bytes, int slot) const {
    return bytes.substr(static_cast<std::size_t>(layout_.offset(slot)), static_cast<std::size_t>(layout_.field(slot).width));
  }
  bool sameKey(std::string_view bytes) const {
    for (const auto& [at, length] : stretches_)
      if (std::memcmp(bytes.data() + at, last_.data() + at, length) != 0) return false;
    return true;
  }

  const table::RecordLayout& layout_;
  std::vector<int> slots_;
  std::vector<std::pair<std::size_t, std::size_t>> stretches_;  // offset and length
  std::string last_;  // the bytes of the record last decoded
};

struct TurnoverHeader {
  DocumentHeader header;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    turnoverFields(r.header, f);
  }
};

struct TurnoverPosition {
  DocumentPosition position;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    turnoverFields(r.position, f);
  }
};

// The fields every condition and computation reads: a record is decoded
// only as far as a report needs it.
struct ReportHeader {
  DocumentHeader header;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    turnoverFields(r.header, f);
    f("OPIS", r.header.contractor);
    f("ODBIORCA", r.header.receiver);
    f("NRFAKTURY", r.header.invoice);
    f("WARTFAKT", r.header.invoiceValue);
    f("NRZLEC", r.header.workOrder);
    f("UWAGI", r.header.remarks);
  }
};

struct ReportPosition {
  DocumentPosition position;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    turnoverFields(r.position, f);
    f("CENA1", r.position.salePrice);
    f("JEDNW", r.position.entryUnit);
    f("RODZOP", r.position.operationKind);
    f("KONTOPRZEC", r.position.counterAccount);
    f("KONTO4", r.position.classFourAccount);
    f("KCKONTO4", r.position.productClassFourAccount);
    f("POZYCJA", r.position.position);
    f("NRTECH", r.position.technicalCode);
    f("WAZNYDO", r.position.validUntil);
    f("UPPOS", r.position.discountPercent);
    f("UPPOSKW", r.position.discountAmount);
    f("BLEDY", r.position.errorLetter);
    f("DATAKS", r.position.postedMonth);
    f("NRKOL", r.position.lot);
    f("UWAGIP", r.position.remark);
  }
};

// The accepted headers by document key, as record numbers: a header is
// read again when the walk reaches its positions. Positions mostly follow
// their headers in record order, so those reads go forward through the
// headers' read-ahead, and the headers need not be held in memory.
template <class Header>
class AcceptedHeaders {
 public:
  AcceptedHeaders(table::Table& headers, const DocumentConditions& conditions)
      : headers_(headers), conditions_(conditions), map_(headers.layout()) {
    readAll(headers_, map_, read_, [&](const Header& read) {
      if (!conditions_.acceptsHeader(read.header)) return;
      // a key met again keeps its first header
      const std::string key = read.header.key.text();
      if (byKey_.find(key) == nullptr) byKey_.add(key, headers_.recno());
    });
  }

  // The accepted header of the key, or nullptr. A header changed since
  // the first read counts as it is now.
  const DocumentHeader* find(const documents::DocumentKey& key) {
    const std::string text = key.text();
    const std::uint32_t* found = byKey_.find(text);
    if (found == nullptr) return nullptr;
    headers_.goTo(*found);
    if (headers_.deleted()) return nullptr;
    map_.readInto(headers_, read_);
    const DocumentHeader& header = read_.header;
    return header.key.text() == text && conditions_.acceptsHeader(header) ? &header : nullptr;
  }

 private:
  table::Table& headers_;
  const DocumentConditions& conditions_;
  const catalogue::RecordMap<Header> map_;
  Header read_;
  TextMemo<std::uint32_t> byKey_;
};

// The walk decoding the fields of Header and Position.
template <class Header, class Position>
void walkTables(table::Table& headers, table::Table& positions, const DocumentConditions& conditions,
                const PositionVisitor& visit) {
  const TablePosition keepHeaders(headers);
  AcceptedHeaders<Header> accepted(headers, conditions);
  const TablePosition keepPositions(positions);
  const catalogue::RecordMap<Position> map(positions.layout());
  PositionKeys keys(positions.layout());
  Position record;
  // The positions of a document mostly lie together: its header is
  // looked up when the key changes.
  std::optional<documents::DocumentKey> lastKey;
  const DocumentHeader* header = nullptr;
  readAll(positions, map, record, [&](Position& read) {
    keys.readInto(positions.recordBytes(), read.position.key);
    const DocumentPosition& position = read.position;
    if (!conditions.acceptsPosition(position)) return;
    if (!lastKey || !(*lastKey == position.key)) {
      lastKey = position.key;
      header = accepted.find(position.key);
    }
    if (header != nullptr) visit(*header, position);
  });
}

}  // namespace

DocumentWalk tableWalk(table::Table& headers, table::Table& positions, const DocumentConditions& conditions,
                       WalkFields fields) {
  return [&headers, &positions, &conditions, fields](const PositionVisitor& visit) {
    if (fields == WalkFields::Turnover && !conditions.filtersHeaderDetails() && !conditions.filtersPositionDetails())
      walkTables<TurnoverHeader, TurnoverPosition>(headers, positions, conditions, visit);
    else
      walkTables<ReportHeader, ReportPosition>(headers, positions, conditions, visit);
  };
}

DocumentWalk memoryWalk(std::vector<DocumentHeader> headers, std::vector<DocumentPosition> positions,
                        const DocumentConditions& conditions) {
  return [headers = std::move(headers), positions = std::move(positions), &conditions](const PositionVisitor& visit) {
    for (const DocumentPosition& position : positions) {
      if (!conditions.acceptsPosition(position)) continue;
      for (const DocumentHeader& header : headers)
        if (header.key == position.key && conditions.acceptsHeader(header)) visit(header, position);
    }
  };
}

}  // namespace gm::reports
