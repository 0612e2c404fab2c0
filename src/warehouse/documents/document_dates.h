// The checks of a document's date against the warehouse month (STARY_NOWY):
// at entry (the header form) and at approval, in the order the users know
// their messages; the repricing year rule of 1994 and 1995 (PC94); the
// warning when an approved document's date moves to another month
// (ZMIANAOB).
//
// Years follow the one century rule (cards/warehouse_month.h): the
// warehouse month reads from 1971 and a document date of 1979 counts as
// 2079. Pure functions of the settings given; messages are PL852 texts.
#pragma once

#include <optional>
#include <string>

#include "platform/xbase/date.h"
#include "warehouse/cards/warehouse_month.h"

namespace gm::documents {

enum class DateCheckStage { Entry, Approval };

struct DateCheckSettings {
  cards::WarehouseMonth month;             // MC
  bool laterMonthAllowed = true;           // MEMNASTM
  bool earlierMonthAllowed = true;         // MEMPOPM
  bool closedMonthsRefused = false;        // MEMDOPMC
  std::optional<xbase::Date> lastStocktaking;  // with MEMINW: the warehouse's last IW date
  bool warehouseBlocked = false;           // BLOK of the warehouse
  std::string dateFormat = "yy.mm.dd";     // how dates are shown in messages
};

struct DateCheck {
  xbase::Date date;
  DateCheckStage stage = DateCheckStage::Entry;
  std::string warehouse;  // as typed, for the stocktaking message
  // A date typed on an approved document: the latest posting month of its
  // positions as year x 100 + month.
  std::optional<int> latestPosting;
};

// The document year: the date's year by the century rule of dates.
int documentYear(xbase::Date date);

// The refusal, or none when the date passes.
std::optional<std::string> dateRefusal(const DateCheck& check, const DateCheckSettings& settings);

// PC94: a repricing dated 1995 or later while the warehouse month is in 1994.
std::optional<std::string> repricingYearRefusal(xbase::Date date, const cards::WarehouseMonth& month);

// ZMIANAOB: the warning when a date moves to another month or year.
std::optional<std::string> approvedDateWarning(xbase::Date before, xbase::Date after);

}  // namespace gm::documents
