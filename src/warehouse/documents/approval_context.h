// What every step of an approval run sees: the session's parameters taken
// at the start, the port it asks and shows through, its tables, its mode
// (FUN: "Z" whole warehouse, "D" document, "P" position; the list run works
// as "Z", silently) and whether product purchase prices follow receipts
// (PYTCEN). One run, one thread.
#pragma once

#include "warehouse/documents/approval_port.h"
#include "warehouse/documents/approval_settings.h"
#include "warehouse/documents/approval_tables.h"
#include "warehouse/documents/date_check.h"

namespace gm::documents {

inline constexpr double kNoticeSeconds = 2;

struct ApprovalContext {
  ApprovalSettings settings;
  ApprovalPort& port;
  ApprovalTables& tables;
  char mode = 'Z';
  bool followPurchasePrices = true;
  // Approving in the working set (RODZ_DOK "D"): documents are written and
  // removed. Inside the approved set (a position added to an approved
  // document) only the cards and lots are posted.
  bool workingSet = true;
  WarehouseDateRules dates;

  cards::Valuation valuation() const { return settings.posting.rules.valuation; }
  const cards::Roundings& roundings() const { return settings.posting.rules.roundings; }
  void notice(std::string_view text) { port.notice(text, kNoticeSeconds); }
};

}  // namespace gm::documents
