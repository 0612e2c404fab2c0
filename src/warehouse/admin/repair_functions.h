// The one-off repairs of the administration menu's "F Funkcje naprawcze":
// fields filled or corrected across whole tables. Each passes over a record
// that cannot be locked and goes on; its count counts only changed records.
//   ODBDOFAK   the receiver (and, asked, the payer) of WZ documents from
//              their invoices, approved and, asked, archived;
//   WSTAWDOST  the delivery number of PZ headers into their positions;
//   NUMMM      the counter-document number of MM documents up to 2013;
//   DLITKL     addresses of customers and postal codes in upper case;
//   KODPLDOKL  the country code "PL" for customers without one;
//   ZMIASKLI   a supplier's symbol changed in the product cards;
//   PODPKL     the customer lookup of a field.
// Each asks before it starts (Esc or "Rezygnacja" changes nothing), says at
// the end how many records it changed and how many it left for a lock,
// and runs only for the administrator or a user of the first level (the
// supplier symbol's change: the second level); others are told so.
// Messages and questions through the dialog port; the forms need the
// console. One thread.
#pragma once

#include <string_view>
#include <utility>

#include "library/screen/form_field.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// What a repair did: the records changed, those left because they could
// not be locked, and whether every table it needed opened.
struct RepairCount {
  long changed = 0;
  long skipped = 0;
  bool opened = true;
  RepairCount& operator+=(const RepairCount& other);
};

RepairCount fillWzReceivers(bool withPayer, bool withArchive);
RepairCount fillDeliveryNumbers();
RepairCount fillTransferNumbers();
// The two counts: customers, postal codes.
std::pair<RepairCount, RepairCount> upperCaseAddresses();
RepairCount fillCountryCodes();
RepairCount changeSupplierSymbol(std::string_view from, std::string_view to);

// PODPKL: the customers by symbol whose symbol begins with the field's
// text, in a lookup list; the chosen one's symbol into the field.
void lookUpCustomer(screen::FormField& field);

void registerRepairFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
