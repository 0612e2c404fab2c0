#include "warehouse/reports/product_facts.h"

#include "library/catalogue/table_records.h"
#include "library/customers/customer_record.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/reports/report_filter.h"

namespace gm::reports {


struct ProductFactsRecord {
  std::string index;
  ProductFacts facts;
  std::string vatCode;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index);
    f("NAZWA", r.facts.name);
    f("NAZWA1", r.facts.secondName);
    f("JEDNMIARY", r.facts.unit);
    f("JEDNMIARY2", r.facts.unit2);
    f("JEDNMIARY3", r.facts.unit3);
    f("PRZEL_JM2", r.facts.factor2);
    f("PRZEL_JM3", r.facts.factor3);
    f("K_VAT", r.vatCode);
    f("WAGA", r.facts.weight);
    f("KUBATURA", r.facts.volume);
    f("SWW_KU", r.facts.pkwiu);
  }
};

struct CustomerFactsRecord {
  std::string symbol;
  CustomerFacts facts;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.symbol);
    f("MIASTO", r.facts.town);
    f("TEAM", r.facts.team);
    f("NAZWA1", r.facts.name);
  }
};

// Records of one table found by exactly their key in its first order. The
// table's order and record are given back when the lookups end.
template <class Record>
class KeyedLookup {
 public:
  KeyedLookup(table::Table& table, std::string Record::*keyField)
      : records_(table),
        keyField_(keyField),
        order_(table.order()),
        recno_(table.eof() ? 0 : table.recno()) {}
  ~KeyedLookup() {
    table::Table& table = records_.table();
    table.setOrder(order_);
    table.goTo(recno_ != 0 ? recno_ : table.recordCount() + 1);
  }
  KeyedLookup(const KeyedLookup&) = delete;
  KeyedLookup& operator=(const KeyedLookup&) = delete;

  std::optional<Record> find(std::string_view key) {
    table::SavedAreaState keep(xbase::context().extension<table::WorkAreas>());
    if (auto found = records_.seek(1, std::string(key));
        found && text_rule::trimmed(found->record.*keyField_) == text_rule::trimmed(key))
      return std::move(found->record);
    return std::nullopt;
  }

  // Visits every record in record order that the lookups could find (the
  // filter hides the same records from both); false when the first order's
  // FOR condition would hide records the pass shows.
  template <class Visit>
  bool readAll(Visit&& visit) {
    table::Table& table = records_.table();
    if (table.orderCount() == 0 || !table.orderDefinition(1).forExpression.empty()) return false;
    table::SavedAreaState keep(xbase::context().extension<table::WorkAreas>());
    table.setOrder(0);
    for (table.first(); !table.eof(); table.skip()) visit(records_.map().read(table));
    return true;
  }
  std::uint32_t recordCount() { return records_.table().recordCount(); }

 private:
  catalogue::TableRecords<Record> records_;
  std::string Record::*keyField_;
  int order_;
  std::uint32_t recno_;
};

ProductFactsCache::ProductFactsCache() : products_(cards::kProductsTable, "") {
  if (products_) lookup_ = std::make_unique<KeyedLookup<ProductFactsRecord>>(*products_, &ProductFactsRecord::index);
}

ProductFactsCache::~ProductFactsCache() = default;

const ProductFacts* ProductFactsCache::find(std::string_view index) {
  if (auto known = known_.find(index); known != known_.end()) return known->second;
  const ProductFacts* found = nullptr;
  std::string key = text_rule::trimmed(index);
  if (auto read = byIndex_.find(key); read != byIndex_.end()) {
    found = &read->second;
  } else if (lookup_ && !readAll_) {
    if (auto record = lookup_->find(index)) found = &keep(std::move(key), *record);
    // Once a good share of the products was sought one by one, one pass
    // over the table reads the rest faster.
    if (!passTried_ && ++sought_ * 8 > lookup_->recordCount()) {
      passTried_ = true;
      readAll_ = lookup_->readAll([this](ProductFactsRecord record) {
        std::string index = text_rule::trimmed(record.index);
        if (!byIndex_.contains(index)) keep(std::move(index), record);
      });
    }
    if (readAll_ && found == nullptr) return find(index);
  }
  known_.emplace(std::string(index), found);
  return found;
}

const ProductFacts& ProductFactsCache::keep(std::string index, const ProductFactsRecord& record) {
  if (!rates_) rates_ = std::make_unique<cards::RateCodes>();
  ProductFacts& facts = byIndex_.emplace(std::move(index), record.facts).first->second;
  facts.vatPercent = rates_->percent('V', record.vatCode).value_or(0);
  return facts;
}

CustomerFactsCache::CustomerFactsCache() : customers_(customers::kCustomersTable, "") {
  if (customers_) lookup_ = std::make_unique<KeyedLookup<CustomerFactsRecord>>(*customers_, &CustomerFactsRecord::symbol);
}

CustomerFactsCache::~CustomerFactsCache() = default;

const CustomerFacts* CustomerFactsCache::find(std::string_view symbol) {
  auto known = known_.find(symbol);
  if (known == known_.end()) {
    std::optional<CustomerFacts> facts;
    if (lookup_)
      if (auto found = lookup_->find(symbol)) facts = found->facts;
    known = known_.emplace(std::string(symbol), std::move(facts)).first;
  }
  return known->second ? &*known->second : nullptr;
}

}  // namespace gm::reports
