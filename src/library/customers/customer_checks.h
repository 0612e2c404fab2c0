// The checks of the customer card's fields: the required fields of the
// customer parameters (MKLPOLA), the e-mail address, a new symbol, the NIP
// with its duplicate question (SPRKLNIP) and the accounting account when
// the card is saved.
//
// A check that refuses says why in a message; the NIP and account
// duplicates are questions the user may override ("Zapisz duplikat"). The
// customer table's order and record are given back by every check (the
// record being edited stays current). Messages and questions go through
// the context's dialog port. One thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "library/customers/customer_buffer.h"
#include "platform/table/table.h"

namespace gm::customers {

// Whether the customer parameters require the field (MKLPOLA, with a
// blank after it, holds the field's name and a blank).
bool fieldRequired(std::string_view field);

// An e-mail address holds "@" followed by a part with a "." that has
// something after it; an empty text passes.
bool emailAddressValid(std::string_view text);

// Whether another customer has the symbol (told when it has).
bool symbolTaken(table::Table& customers, std::string_view symbol);

// The existing customer a head-office symbol names; an empty one passes.
bool headOfficeExists(table::Table& customers, std::string_view symbol);

// Whether the customer is being added ("D") or changed while a card is checked.
enum class CardMode { Adding, Updating };

// SPRKLNIP without its public-register part: false only when another
// customer (not record `self`) has the same digits and the user chose
// "Zmień numer"; a Polish NIP of a wrong structure is told and accepted.
// The public-register checks of a new customer's NIP run when their
// switches (VIESKL, VATKL, GUSKL) are on and their functions exist.
bool taxNumberAccepted(table::Table& customers, std::string_view nip, CardMode mode, std::uint32_t self,
                       xbase::Value& buffer);

// The accounting account as the card is saved: an empty one is derived
// from the symbol (refused when none is free), a duplicate is asked about.
bool accountAccepted(table::Table& customers, xbase::Value& buffer, std::uint32_t self);

}  // namespace gm::customers
