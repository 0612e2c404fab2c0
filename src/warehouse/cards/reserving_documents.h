// REZALL: the documents that reserve a product - in one warehouse (from a
// stock card) or in all (from a product card): reserving working warehouse
// positions (WZ, MM, RW, WD, IN with sign "-", and PZ with a negative
// quantity), sales-invoice positions not yet issued ("FA"), contract
// ("UM") and pro-forma order ("UP") positions not yet issued and not fully
// realised, and supplier deliveries not yet received ("FA", negative). The
// list is the work table "ROBREZ" (work area 501, made empty for each
// call and erased after it) shown as a pick list whose F9 prints it.
// While another workstation has the work table open, the user is told so
// and nothing is listed.
//
// Needs the console for the list; one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/date.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

struct ReservingDocument {
  std::string warehouse, kind, document, customer;
  double quantity = 0, realised = 0;
  xbase::Date date, term;
};

// In source order: working documents, invoices, contracts, pro-forma
// orders, deliveries. An empty warehouse: every warehouse.
std::vector<ReservingDocument> reservingDocuments(std::string_view index, std::string_view warehouse);

// REZALL(): for the current record of the product or stock-card table.
void registerReservingDocumentFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
