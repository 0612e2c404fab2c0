// The date check of documents (STARY_NOWY) against the warehouse month, for
// the entry of a document and for its approval, and the last stocktaking
// date of each warehouse (FDATINW, DAJDATINW): the later of 1 January of
// the warehouse year and the latest approved IW document of the warehouse.
//
// The warehouse year comes from the warehouse month by the one century
// rule of the card layer (cards/warehouse_month.h), and months are
// compared as year and month numbers. dateRefusal is pure; the
// stocktaking dates read the warehouse table and the approved headers.
// One thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/date.h"
#include "warehouse/cards/warehouse_month.h"

namespace gm::documents {

enum class DateUse { Entry, Approval };

struct DateRules {
  cards::WarehouseMonth month;  // MC
  bool laterMonths = true;      // MEMNASTM: approval of documents of a later month
  bool earlierMonths = true;    // MEMPOPM: approval of documents of an earlier month
  bool closedMonths = false;    // MEMDOPMC: no document of an earlier month at all
  std::optional<xbase::Date> lastStocktaking;  // MEMINW: the warehouse's last stocktaking
  bool warehouseBlocked = false;               // BLOK of the warehouse
};

// The message refusing the date, or none. `warehouse` is named in the
// stocktaking message.
std::optional<std::string> dateRefusal(xbase::Date date, DateUse use, const DateRules& rules,
                                       std::string_view warehouse);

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
  WarehouseDateRules(DateRules base, bool stocktakingDates) : base_(base), stocktaking_(stocktakingDates) {}
  DateRules of(std::string_view warehouse);
  void stocktakingApproved(std::string_view warehouse, xbase::Date date);

 private:
  DateRules base_;
  bool stocktaking_;
  bool built_ = false;
  StocktakingDates dates_;
  std::map<std::string, bool, std::less<>> blocked_;
};

}  // namespace gm::documents
