#include "warehouse/reports/product_facts.h"

#include "library/catalogue/table_records.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/reports/report_filter.h"

namespace gm::reports {

namespace {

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
  }
};

}  // namespace

ProductFactsCache::ProductFactsCache() : products_(cards::kProductsTable, "") {}

ProductFactsCache::~ProductFactsCache() = default;

const ProductFacts* ProductFactsCache::find(std::string_view index) {
  auto known = known_.find(index);
  if (known == known_.end()) {
    std::optional<ProductFacts> facts;
    if (products_) {
      table::SavedAreaState keep(xbase::context().extension<table::WorkAreas>());
      catalogue::TableRecords<ProductFactsRecord> records(*products_);
      const int order = products_->order();
      const std::uint32_t recno = products_->eof() ? 0 : products_->recno();
      if (auto found = records.seek(1, std::string(index)); found && text_rule::trimmed(found->record.index) == text_rule::trimmed(index)) {
        if (!rates_) rates_ = std::make_unique<cards::RateCodes>();
        facts = found->record.facts;
        facts->vatPercent = rates_->percent('V', found->record.vatCode).value_or(0);
      }
      products_->setOrder(order);
      products_->goTo(recno != 0 ? recno : products_->recordCount() + 1);
    }
    known = known_.emplace(std::string(index), std::move(facts)).first;
  }
  return known->second ? &*known->second : nullptr;
}

}  // namespace gm::reports
