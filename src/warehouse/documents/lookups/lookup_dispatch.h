// Which lookup Tab, Shift+Tab and Ctrl+Tab open on a field of the document
// forms, the generation dialogs, the search forms and the report and print
// forms that use the same variable names. Names are compared as the
// dispatcher always has: a name matches an entry that it begins with,
// except for the entries marked exact, and the first entry in table order
// wins (so "R_CENA1" finds the sale-price proposals before the lot choice
// of "R_CENA").
//
// Pure; used by the PODP function (lookup_functions.h) and its tests.
#pragma once

#include <string_view>

namespace gm::documents {

enum class LookupId {
  None,
  Warehouses,         // TAB_MAG
  Customers,          // TAB_OPS
  Products,           // the product lookup (list or name search)
  SalePrices,         // TAB_CENA1
  LotPrices,          // TAB_CENA ("a"), the lot and price choice of entry
  Documents,          // TAB_DOK
  DocumentNumbers,    // TAB_DOK1
  Kinds,              // TAB_TYPD
  OperationKinds,     // TAB_RODZOP
  ReportOperations,   // TAB_R_OP_W
  TaxCodes,           // TAB_KOP with the class of the field
  KindValues,         // the kind value list of report forms
  ExternalFiles,      // the external document files
  EntryUnits,         // the units of the product
  Today,              // today's date
  Branches,
  Orders,
  WorkOrders,
  Barcodes,
  Location,           // the location from the stock card
  ScaleReading,       // WEKAS, on a PZ only
  Teams,
  TechnicalCodes,
  CounterAccounts,
  ClassFourAccounts,
  CardPrices,         // Ctrl+Tab on the price: T_CENA_C
  ReturnPriceLevel,   // Shift+Tab on the price of a WZ: the MEMC0WZK level
};

// `kind`: 'T' (Tab), 'S' (Shift+Tab) or 'C' (Ctrl+Tab); `documentKind`:
// the internal code of the document being entered ("" when none).
LookupId lookupFor(std::string_view variable, char kind, std::string_view documentKind);

// The class letter TAB_KOP takes for R_K_POB ... R_K_MAM (' ' for others).
char taxCodeClass(std::string_view variable);

}  // namespace gm::documents
