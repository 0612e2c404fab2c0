// The rows of the document reports laid out as tables of columns
// (tabular_layout.h): documents (12, 51, 61), contractor and index (52, 53,
// 62, 63), work orders (91, 92, 93), operation kinds (A1, A2), sales
// details (72, 74, 76), idle customers (C), best-before dates (D) and
// months (42, 43). Each row type names its work-table fields once; the
// work table's fields are derived from them (work_fields.h).
//
// Plain values; used by the computation, the work table and the layouts.
#pragma once

#include <string>

#include "platform/xbase/date.h"
#include "warehouse/reports/report_rows.h"

namespace gm::reports {

// 12, 51, 61: one row per document.
struct DocumentSumRow {
  std::string contractor, warehouse, kind, sign, number;
  xbase::Date date;
  std::string receiver, remarks, workOrder;
  Amounts amounts;
  double weight = 0, volume = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KONTRAHENT", r.contractor);
    f("MAGAZYN", r.warehouse);
    f("RODZDOK", r.kind);
    f("PRZYROZ", r.sign);
    f("NRDOK", r.number);
    f("DATAD", r.date);
    f("ODBIORCA", r.receiver);
    f("UWAGI", r.remarks);
    f("NRZLEC", r.workOrder);
    f("ILOSCP", r.amounts.receiptQuantity);
    f("WARTP", r.amounts.receiptValue);
    f("ILOSCR", r.amounts.issueQuantity);
    f("WARTR", r.amounts.issueValue);
    f("WAGA", r.weight);
    f("KUBATURA", r.volume);
  }
};

// 52, 53, 62, 63: one row per contractor and index.
struct PartyIndexRow {
  std::string contractor, index, name, town;
  Amounts amounts;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KONTRAHENT", r.contractor);
    f("SWW", r.index);
    f("NAZWA", r.name);
    f("MIASTO", r.town);
    f("ILOSCP", r.amounts.receiptQuantity);
    f("WARTP", r.amounts.receiptValue);
    f("ILOSCR", r.amounts.issueQuantity);
    f("WARTR", r.amounts.issueValue);
  }
};

// 91 (per position), 92 (per account and order), 93 (per warehouse, order
// and index).
struct OrderRow {
  std::string account, workOrder, warehouse, kind, sign, number, index, name, unit, productAccount;
  double quantity = 0, value = 0;
  Amounts amounts;  // 93

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KONTO", r.account);
    f("NRZLEC", r.workOrder);
    f("MAGAZYN", r.warehouse);
    f("RODZDOK", r.kind);
    f("PRZYROZ", r.sign);
    f("NRDOK", r.number);
    f("SWW", r.index);
    f("NAZWA", r.name);
    f("JM", r.unit);
    f("KCKONTO4", r.productAccount);
    f("ILOSC", r.quantity);
    f("WART", r.value);
    f("ILP", r.amounts.receiptQuantity);
    f("WARTP", r.amounts.receiptValue);
    f("ILR", r.amounts.issueQuantity);
    f("WARTR", r.amounts.issueValue);
  }
};

// A1 (per position) and A2 (per operation kind, sign and accounts).
struct OperationRow {
  std::string warehouse, kind, sign, number, index;
  std::string operationKind, counterAccount, classFourAccount, productAccount;
  double receiptValue = 0, issueValue = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse);
    f("RODZDOK", r.kind);
    f("PRZYROZ", r.sign);
    f("NRDOK", r.number);
    f("SWW", r.index);
    f("RODZOP", r.operationKind);
    f("KONTOPRZEC", r.counterAccount);
    f("KONTO4", r.classFourAccount);
    f("KCKONTO4", r.productAccount);
    f("WARTP", r.receiptValue);
    f("WARTR", r.issueValue);
  }
};

// 72 (per index), 74 (per index, warehouse and document), 76 (per kind of
// sale and invoice), 77 (per user who issued the invoice).
struct SalesDetailRow {
  std::string index, name, warehouse, invoice, number, contractor, receiver, saleKind, pkwiu;
  std::string issuer, issuerName;
  xbase::Date date;
  double quantity = 0, sales = 0, cost = 0, grossSales = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index);
    f("NAZWA", r.name);
    f("MAG", r.warehouse);
    f("FAKTURA", r.invoice);
    f("NRDOK", r.number);
    f("OPIS", r.contractor);
    f("ODBIORCA", r.receiver);
    f("NRTECH", r.saleKind);
    f("SWW_KU", r.pkwiu);
    f("NR_UZYTK", r.issuer);
    f("WYSTAWIL", r.issuerName);
    f("DATAD", r.date);
    f("ILOSC", r.quantity);
    f("WARTS", r.sales);
    f("WARTK", r.cost);
    f("WARTW", r.grossSales);
  }
};

// C: a customer whose last document is on or before the date asked.
struct IdleCustomerRow {
  std::string customer, name, warehouse, team;
  xbase::Date date;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("OPIS", r.customer);
    f("NAZWA", r.name);
    f("MAGAZYN", r.warehouse);
    f("DATAD", r.date);
    f("TEAM", r.team);
  }
};

// D: one row per position with its best-before date.
struct ValidityRow {
  std::string warehouse, index, kind, sign, number, contractor, operationKind;
  xbase::Date date, validUntil;
  double quantity = 0;  // negative for issues

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse);
    f("SWW", r.index);
    f("RODZDOK", r.kind);
    f("PRZYROZ", r.sign);
    f("NRDOK", r.number);
    f("OPIS", r.contractor);
    f("RODZOP", r.operationKind);
    f("DATAD", r.date);
    f("WAZNYDO", r.validUntil);
    f("ILOSC", r.quantity);
  }
};

// 13, 81 (in document order), 24, 82 (warehouse and index), 33 (index and
// warehouse): one row per position with its document's fields.
struct PositionDetailRow {
  std::string warehouse, index, name, unit, document, kind, sign, number, position;
  xbase::Date date;
  std::string contractor, invoice, receiver, remarks, errorLetter;
  double price = 0, sellingPrice = 0;
  Amounts amounts;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse);
    f("SWW", r.index);
    f("NAZWA", r.name);
    f("JM", r.unit);
    f("DOKUMENT", r.document);
    f("RODZDOK", r.kind);
    f("PRZYROZ", r.sign);
    f("NRDOK", r.number);
    f("POZYCJA", r.position);
    f("DATAD", r.date);
    f("KONTRAHENT", r.contractor);
    f("NRFAKTURY", r.invoice);
    f("ODBIORCA", r.receiver);
    f("UWAGI", r.remarks);
    f("BLEDY", r.errorLetter);
    f("CENA", r.price);
    f("CENA1", r.sellingPrice);
    f("PRZYM_IL", r.amounts.receiptQuantity);
    f("PRZYM_WAR", r.amounts.receiptValue);
    f("ROZM_IL", r.amounts.issueQuantity);
    f("ROZM_WAR", r.amounts.issueValue);
  }
};

// 80: one row per lot of a receipt (PZ or PW) that still holds stock.
struct UndeliveredRow {
  std::string document;  // the group of a document: warehouse, kind and number
  std::string warehouse, number, contractor, index, name, remarks;
  xbase::Date date;
  double left = 0;      // still in the lot
  double price = 0;     // the receipt's price
  double received = 0;  // the receipt position's quantity
  double stock = 0, minimum = 0, maximum = 0;  // the stock card's
  double lotPrice = 0, value = 0;              // the lot's purchase price; left x lot price

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("DOKUMENT", r.document);
    f("MAGAZYN", r.warehouse);
    f("NRDOK", r.number);
    f("DATAD", r.date);
    f("OPIS", r.contractor);
    f("NAZWA", r.name);
    f("SWW", r.index);
    f("ILOSC", r.left);
    f("CENA", r.price);
    f("UWAGIP", r.remarks);
    f("ILOZPZ", r.received);
    f("ILOAKT", r.stock);
    f("ILOMIN", r.minimum);
    f("ILOMAX", r.maximum);
    f("CENAKMP", r.lotPrice);
    f("WARTOSC", r.value);
  }
};

// B1, B2: one row per issue position (WZ) with the delivery of its lot.
struct IssuedDeliveryRow {
  std::string warehouse, number, index, lot, invoice;  // of the WZ
  double quantity = 0, price = 0, value = 0;          // of the WZ position
  std::string delivery, deliveryInvoice, supplier;     // NRDOKPZ, NRFAKPZ, DOSTAWCA
  double deliveredQuantity = 0, deliveredPrice = 0, deliveredValue = 0;
  std::string paid;  // "*": the delivery's invoice is settled

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse);
    f("NRDOK", r.number);
    f("SWW", r.index);
    f("NRKOL", r.lot);
    f("NRFAKTURY", r.invoice);
    f("ILWZ", r.quantity);
    f("CENAWZ", r.price);
    f("WARTWZ", r.value);
    f("NRDOKPZ", r.delivery);
    f("NRFAKPZ", r.deliveryInvoice);
    f("DOSTAWCA", r.supplier);
    f("ILPZ", r.deliveredQuantity);
    f("CENAPZ", r.deliveredPrice);
    f("WARTPZ", r.deliveredValue);
    f("ZAPLA", r.paid);
  }
};

// 42, 43: one row per month (yymm), then "Razem".
struct MonthRow {
  std::string month;
  Amounts amounts;  // quantities and values at the document price
  double receiptSales = 0, issueSales = 0;  // at the selling price less discount

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MIES", r.month);
    f("PRZYI", r.amounts.receiptQuantity);
    f("PRZYW", r.amounts.receiptValue);
    f("PRZYWS", r.receiptSales);
    f("ROZI", r.amounts.issueQuantity);
    f("ROZW", r.amounts.issueValue);
    f("ROZWS", r.issueSales);
  }
};

}  // namespace gm::reports
