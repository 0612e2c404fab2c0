// Checks shared by the limit fields of the card reports' forms: a
// warehouse limit (empty, or a known code right-aligned to the warehouse
// width) and an upper limit that starts as the lower one.
//
// Acts on the current context; one thread.
#pragma once

#include "platform/console/get.h"

namespace gm::cards {

// The valid check of a warehouse limit: empty is accepted; otherwise the
// code is aligned in the field and must be in the warehouses table.
bool warehouseLimitAccepted(console::Get& get);

// Makes the upper limit's field start as the lower limit when it is empty.
void startAsLower(console::Get& upper, const xbase::Value& lower);

}  // namespace gm::cards
