// The validators of the header form and of the warehouse choice: each reads
// the buffers it checks, shows its refusal or warning through the dialog
// port and answers whether the field may be left (F_WYR, F_MAG, F_AMAG,
// F_MAG1, F_NRDOK, F_PRZYR, F_OPIS, LIMKRE, STARY_NOWY, ZMIANAOB, PC94), and
// SZUK_NRD, which proposes a new header's number.
//
// Warehouses are checked against the user's access list unless the user
// has level 2, so that no register or form reaches a warehouse outside it.
// Typed codes are sought as values. Need the register's tables (OPEN_ZB)
// where they look documents up; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/date.h"
#include "warehouse/documents/document_dates.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// Shows a message (through the dialog port) and answers false.
bool refuse(const std::string& text);
// Shows a message and answers true.
bool warnAndAccept(const std::string& text);

bool checkUnit();                                   // F_WYR (R_WYR)
bool checkWarehouseField(std::string_view buffer);  // F_MAG (R_MAGAZYN or R_MAG1)
bool checkChosenWarehouse(std::string_view buffer); // F_AMAG (warehouse choice)
// F_MAG1. The user's warehouse list applies to the document's own side
// only: a transfer's counter-warehouse need only exist, the right to
// receive into it is checked when the transfer is approved.
bool checkWarehouse(std::string_view number, bool ownSide = true);
bool checkNumber();                                 // F_NRDOK (R_NRDOK)
bool checkInventorySign();                          // F_PRZYR (R_PRZYROZ of IN)
bool checkContractor();                             // F_OPIS (R_OPIS)
bool checkCredit(std::string_view customer, double amount);  // LIMKRE

// STARY_NOWY with the session's settings: the warehouse month MC, the
// switches MEMNASTM, MEMPOPM, MEMDOPMC and MEMINW and the warehouse block.
bool checkDate(xbase::Date date, DateCheckStage stage, std::string_view warehouse);
DateCheckSettings dateCheckSettings(std::string_view warehouse);
// The date field of the header form: STARY_NOWY, PC94 and ZMIANAOB.
bool checkHeaderDate();
// PC94 on a repricing's date.
bool checkRepricingYear(xbase::Date date);

// SZUK_NRD: the number for the header in the buffers - drawn, 10 blanks
// for IN (its sign comes first), or the Esc text.
std::string proposeNumber();

// The unit's name: MEMKMNAZ for "M", MEMKSNAZ for "S".
std::string unitName(std::string_view unit);

// The validators by their names, for the forms: F_WYR(), F_MAG(variable),
// F_AMAG(variable), F_MAG1(number), F_NRDOK(), F_PRZYR(), F_OPIS(),
// LIMKRE(customer, amount), SZUK_NRD(), PC94(date). STARY_NOWY(date, entry, warehouse)
// is approval_functions.h's, on checkDate.
void registerHeaderChecks(xbase::FunctionTable& table);

}  // namespace gm::documents
