// Functions that index keys and FOR conditions of the suite's tables call,
// with the behaviour those keys need: CYFRY (the digits of a text), RK1DOBR
// (the cash-report key of a payment document), and GETDRDMALIST /
// GETDRDWNLIST / GETDRDLIST (the user-defined payment-document kinds of the
// expense side, of the other side and all of them, each code followed by a
// point). The kinds are read from their dictionary by the payments
// code, which hands them over with setPaymentKinds; until then both lists
// are empty.
//
// registerKeyFunctions is called at start-up with the other layers'
// registrations. The kinds live in the current context; not thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

struct PaymentKind {
  std::string code;      // as stored, up to two characters
  bool expense = false;  // STRONA "W": the kind goes with the expense-side lists
};

// Replaces the session's user-defined kinds.
void setPaymentKinds(std::vector<PaymentKind> kinds);

// The codes of a kind list text ("X1.Y2.") that can stand inside a quoted
// condition text without changing what the condition does, each followed
// by a point; other codes are left out. A list of such codes comes back
// byte for byte.
std::string checkedKindCodes(std::string_view list);

// CYFRY: the digits of the text in order, blanks up to the text's length.
std::string digitsOf(std::string_view text);

// CYFRY, RK1DOBR, GETDRDMALIST, GETDRDWNLIST, GETDRDLIST.
void registerKeyFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
