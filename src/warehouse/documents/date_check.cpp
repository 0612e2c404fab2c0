#include "warehouse/documents/date_check.h"

#include <algorithm>
#include <cstdio>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;

constexpr int kFirstYearOfTheWindow = 1980;
constexpr int kByKey = 1;

std::string number(int n, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*d", width, n);
  return text;
}

std::string dateText(xbase::Date date) {
  return std::string(xbase::functions().call("DTOC", xbase::ValueList{xbase::Value(date)}).strOr(""));
}

}  // namespace

std::optional<std::string> dateRefusal(xbase::Date date, DateUse use, const DateRules& rules,
                                       std::string_view warehouse) {
  const xbase::Ymd ymd = xbase::toYmd(date);
  const int year = ymd.year < kFirstYearOfTheWindow ? ymd.year + 100 : ymd.year;
  const int warehouseYear = rules.month.year;
  const int documentMonth = year * 100 + ymd.month;
  const bool later = documentMonth > rules.month.ordinal();
  const bool earlier = documentMonth < rules.month.ordinal();
  if (use == DateUse::Entry && year < warehouseYear)
    return polish("Nie można utworzyć dokumentu z roku ") + number(year, 10) + polish(" w roku ") +
           number(warehouseYear, 4) + polish(";Zmień datę dokumentu");
  if (use == DateUse::Approval) {
    if (year != warehouseYear)
      return polish("Nie można zatwierdzić dokumentu z roku ") + number(year, 10) + polish(" w roku ") +
             number(warehouseYear, 4) + (year < warehouseYear ? polish(";Zmień datę dokumentu") : std::string());
    if (!rules.laterMonths && later)
      return polish("Data dokumentu jest z późniejszego miesiąca niż miesiąc magazynowy");
    if (!rules.earlierMonths && earlier)
      return polish("Data dokumentu jest z wcześniejszego miesiąca niż miesiąc magazynowy");
  }
  if (rules.closedMonths && earlier) return polish("Data dokumentu jest z zamkniętego miesiąca magazynowego");
  if (rules.lastStocktaking && date < *rules.lastStocktaking)
    return polish("Data dokumentu jest wcześniejsza niż ostatniego dokumentu IW;") + dateText(*rules.lastStocktaking) +
           polish(" w mag:") + std::string(warehouse);
  if (rules.warehouseBlocked && !later) return polish("Magazyn zablokowany dla bieżącego m-ca");
  return std::nullopt;
}

void StocktakingDates::rebuild(const cards::WarehouseMonth& month) {
  dates_.clear();
  const xbase::Date yearStart = xbase::Date::fromYmd(month.year, 1, 1);
  catalogue::TableUse warehouses(kWarehousesTable, "");
  if (!warehouses) return;
  catalogue::TableUse headers(tablesOf(DocumentSet::Approved).headers, "");
  std::optional<catalogue::TableRecords<DocumentHeader>> approved;
  if (headers) approved.emplace(*headers);
  catalogue::TableRecords<WarehouseRecord> records(*warehouses);
  for (std::uint32_t recno = 1; recno <= warehouses->recordCount(); ++recno) {
    warehouses->goTo(recno);
    if (warehouses->deleted()) continue;
    const WarehouseRecord w = records.read(recno);
    if (w.code.empty()) continue;
    const std::string unit = w.code.substr(0, 1);
    const std::string warehouse = warehouseNumberOf(w.code);
    xbase::Date latest = yearStart;
    if (approved)
      for (const auto& header : approved->every(kByKey, kindKey(unit, warehouse, "IW", "").substr(0, kUnitWidth + kWarehouseWidth + kKindWidth)))
        latest = std::max(latest, header.record.date);
    dates_[catalogue::padded(warehouse, kWarehouseWidth)] = latest;
  }
}

void StocktakingDates::approved(std::string_view warehouse, xbase::Date date) {
  const auto found = dates_.find(catalogue::padded(warehouse, kWarehouseWidth));
  if (found != dates_.end()) found->second = std::max(found->second, date);
}

xbase::Date StocktakingDates::of(std::string_view warehouse) const {
  const auto found = dates_.find(catalogue::padded(warehouse, kWarehouseWidth));
  return found == dates_.end() ? xbase::today() : found->second;
}

DateRules WarehouseDateRules::of(std::string_view warehouse) {
  DateRules rules = base_;
  auto blocked = blocked_.find(warehouse);
  if (blocked == blocked_.end()) {
    const std::optional<WarehouseRecord> record = findWarehouse("M", warehouse);
    blocked = blocked_.emplace(std::string(warehouse), record && record->blocked).first;
  }
  rules.warehouseBlocked = blocked->second;
  if (stocktaking_) {
    if (!built_) dates_.rebuild(base_.month);
    built_ = true;
    rules.lastStocktaking = dates_.of(warehouse);
  }
  return rules;
}

void WarehouseDateRules::stocktakingApproved(std::string_view warehouse, xbase::Date date) {
  if (built_) dates_.approved(warehouse, date);
}

}  // namespace gm::documents
