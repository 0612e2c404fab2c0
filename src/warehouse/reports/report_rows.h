// The rows of the document reports' work tables, typed: each row type
// names its work-table fields once (for catalogue::RecordMap), so that the
// computation writes and the layouts read one definition.
//
// Amounts are the receipt and issue sums of a group; the report totals are
// the sums over all rows, kept once per run (ReportTotals) so that the
// closing lines print exactly the sum of the lines above them.
//
// Plain values; used by the computation, the work table and the layouts.
#pragma once

#include <string>

#include "platform/xbase/date.h"

namespace gm::reports {

struct Amounts {
  double receiptQuantity = 0, receiptValue = 0;
  double issueQuantity = 0, issueValue = 0;

  void add(bool receipt, double quantity, double value) {
    (receipt ? receiptQuantity : issueQuantity) += quantity;
    (receipt ? receiptValue : issueValue) += value;
  }
  void add(const Amounts& other) {
    receiptQuantity += other.receiptQuantity;
    receiptValue += other.receiptValue;
    issueQuantity += other.issueQuantity;
    issueValue += other.issueValue;
  }
  bool zero() const { return receiptQuantity == 0 && receiptValue == 0 && issueQuantity == 0 && issueValue == 0; }
};

// 11, 21 (and the sums of 41): one row per warehouse.
struct WarehouseSumsRow {
  std::string warehouse;
  Amounts amounts;
  double grossIssueValue = 0;  // 21

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse);
    f("ROZR_WAR", r.amounts.issueValue);
    f("PRZYR_WAR", r.amounts.receiptValue);
    f("ROZR_IL", r.amounts.issueQuantity);
    f("PRZYR_IL", r.amounts.receiptQuantity);
    f("ROZM_WAR", r.grossIssueValue);
  }
};

// 22, 23: one row per warehouse, index and price (and date for 23).
struct IndexSumsRow {
  std::string index, warehouse;
  std::string name, secondName;
  std::string unit, unit2, unit3;
  double price = 0;
  xbase::Date firstDate;
  Amounts amounts;  // quantities in the unit chosen
  double receipt2 = 0, receipt3 = 0, issue2 = 0, issue3 = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index);
    f("KONTOMAT", r.warehouse);
    f("NAZWA", r.name);
    f("NAZWA1", r.secondName);
    f("JEDNMIARY", r.unit);
    f("JEDNMIARY2", r.unit2);
    f("JEDNMIARY3", r.unit3);
    f("CENAAKT", r.price);
    f("DATAROZ", r.firstDate);
    f("PRZYM_IL", r.amounts.receiptQuantity);
    f("ROZM_IL", r.amounts.issueQuantity);
    f("WART_P", r.amounts.receiptValue);
    f("WART_R", r.amounts.issueValue);
    f("PRZY_IL2", r.receipt2);
    f("PRZY_IL3", r.receipt3);
    f("ROZ_IL2", r.issue2);
    f("ROZ_IL3", r.issue3);
  }
};

// 31: one row per group of indexes sharing their first characters.
struct IndexGroupRow {
  std::string index;  // the group's first index
  Amounts amounts;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index);
    f("ROZR_WAR", r.amounts.issueValue);
    f("PRZYR_WAR", r.amounts.receiptValue);
    f("ROZR_IL", r.amounts.issueQuantity);
    f("PRZYR_IL", r.amounts.receiptQuantity);
  }
};

// 32: one row per index and warehouse.
struct IndexWarehouseRow {
  std::string index, warehouse;
  double price = 0;
  Amounts amounts;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index);
    f("MAGAZYN", r.warehouse);
    f("CENAAKT", r.price);
    f("PRZYM_IL", r.amounts.receiptQuantity);
    f("ROZM_IL", r.amounts.issueQuantity);
    f("PRZYM_WAR", r.amounts.receiptValue);
    f("ROZM_WAR", r.amounts.issueValue);
  }
};

// 71: one row per WZ document.
struct SalesDocumentRow {
  std::string warehouse, number;
  xbase::Date date;
  std::string contractor, invoice, receiver;
  double sales = 0, cost = 0, invoiceValue = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse);
    f("NRDOK", r.number);
    f("DATAD", r.date);
    f("OPIS", r.contractor);
    f("WARTS", r.sales);
    f("WARTK", r.cost);
    f("NRFAKTURY", r.invoice);
    f("ODBIORCA", r.receiver);
    f("WARTF", r.invoiceValue);
  }
};

// 73, 75: one row per contractor or receiver.
struct SalesPartyRow {
  std::string party;
  double sales = 0, cost = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("OPIS", r.party);
    f("WARTS", r.sales);
    f("WARTK", r.cost);
  }
};

// The report totals (OGL_P, OGL_R, OGLI_P, OGLI_R, OGL_W) of one run.
struct ReportTotals {
  Amounts amounts;
  double further = 0;  // OGL_W: the gross issue value of 21
};

}  // namespace gm::reports
