// The date rules of approval runs: the last stocktaking date of each
// warehouse (FDATINW, DAJDATINW: the later of 1 January of the warehouse
// year and the latest approved IW document of the warehouse, as
// approved_lookups.h reads it) and the settings of the date check
// (document_dates.h: STARY_NOWY) of each warehouse, built once per run.
//
// Reads the warehouse table and the approved headers. One thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/date.h"
#include "warehouse/cards/warehouse_month.h"
#include "warehouse/documents/document_dates.h"

namespace gm::documents {

// The last stocktaking dates of the warehouses of the warehouse table
// (catalogue 83), from the approved IW headers (76).
class StocktakingDates {
 public:
  // FDATINW: rebuilt for every warehouse of the table.
  void rebuild(const cards::WarehouseMonth& month);
  // A warehouse's IW document approved meanwhile.
  void approved(std::string_view warehouse, xbase::Date date);
  // DAJDATINW: today for a warehouse the table does not hold.
  xbase::Date of(std::string_view warehouse) const;

 private:
  std::map<std::string, xbase::Date, std::less<>> dates_;
};

// The date rules of each warehouse for a run: the session's rules with the
// warehouse's block (read once) and, when `stocktakingDates`, its last
// stocktaking (the table built once per run and kept up to date with the
// stocktaking documents the run approves).
class WarehouseDateRules {
 public:
  WarehouseDateRules(DateCheckSettings base, bool stocktakingDates);
  DateCheckSettings of(std::string_view warehouse);
  void stocktakingApproved(std::string_view warehouse, xbase::Date date);

 private:
  DateCheckSettings base_;
  bool stocktaking_;
  bool built_ = false;
  StocktakingDates dates_;
  std::map<std::string, bool, std::less<>> blocked_;
};

}  // namespace gm::documents
