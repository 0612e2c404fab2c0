// What names a customer: settlement documents (ISKLROZR), and every other
// record that would point at nothing once the customer is deleted -
// warehouse documents (working, approved and archived headers, as the
// contractor or the receiver), reservations, credit limits, contact
// persons, conversations, contact history, projects, the customer's prices
// and the branches whose head office it is.
//
// Each table is looked at through the order that begins with the customer
// symbol (credit limits, keyed by direction first, are read whole); a table
// the data set does not have is passed over. Tables opened here are closed
// again; the caller's areas, orders and records are given back. One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/date.h"

namespace gm::customers {

// ISKLROZR: whether settlement documents of the customer exist (dated on
// or after `from` when given). `lastBefore` receives, when none is found
// from that date, the date of the customer's last earlier document.
bool hasSettlementDocuments(std::string_view symbol, std::optional<xbase::Date> from = std::nullopt,
                            std::optional<xbase::Date>* lastBefore = nullptr);

// What keeps the customer from being deleted, as the message names it
// ("rozrachunki", "dokumenty magazynowe" ... in PL852); none when nothing
// names it.
std::optional<std::string> recordsNamingCustomer(std::string_view symbol);

}  // namespace gm::customers
