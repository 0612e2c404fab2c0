// The customer register group of the card menu, KL_KH(kind): the kind in
// A_ZB and the report suffix "KL", the group's registers bound to their
// keys (register_group.h) and the group started on F3, the customer
// register GMKL; GMKL is the customer register (STDEWIKL) with the keys of
// the customer turnover views (KLAFUN, codes -32, -12, -22, -35, -15,
// -25). A register or view the program lacks is not bound (the group's
// other registers are those of the customer modules).
//
// For the group's run the field lookup keys are off, MEMNRK holds
// "999999999999999", the price pictures take their second set under "ZLN"
// (price_pictures.h), and the group's dictionaries are emptied at the end.
// Needs the console; one thread.
#pragma once

#include <string>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

struct GroupKey {
  int key;
  const char* label;     // UTF-8
  const char* function;  // the program function it runs
  int code;              // the view code given to the function, 0 for none
};

// The registers of the group and the keys GMKL adds to the customer
// register, as the program has them.
std::vector<GroupKey> customerGroupRegisters();
std::vector<GroupKey> customerTurnoverKeys();

// KL_KH, GMKL.
void registerCustomerGroupFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
