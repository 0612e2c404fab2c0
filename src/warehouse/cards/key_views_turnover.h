// The turnover views of KLAFUN, kinds PZ, WZ and WD only:
//   -2 / -12 on a card (product or stock card): its positions by
//     contractor (the first 15 characters of the header's OPIS), approved
//     or archived; printout "KL3KAW";
//   -32 / -12 / -22 in a customer register: the customer's documents
//     (approved, archived, working) with each document's value, the sum
//     of its positions' values each rounded to the value decimals;
//     printout "KL3W";
//   -35 / -15 / -25 in a customer register: the goods of those documents
//     per date and index, PZ as receipts and the others as issues;
//     printout "KL6W".
// A customer's documents are those whose OPIS begins with the customer's
// code padded to 15 characters (so "AB" does not take "ABC"'s), and every
// view keeps to the user's warehouses. Prices and values are hidden when
// MEMBEZCEN hides prices. Needs the console; one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/date.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// Whether a header's OPIS names the customer: its first 15 characters are
// the code padded to 15.
bool namesCustomer(std::string_view description, std::string_view customer);

// The value of a document: Σ round(quantity × price, decimals).
struct PricedQuantity {
  double quantity = 0, price = 0;
};
double documentValue(const std::vector<PricedQuantity>& positions, int decimals);

// The views by their set letter ('O' approved, 'A' archive, 'D' working).
void showContractorTurnover(char set);
void showCustomerValues(char set);
void showCustomerGoods(char set);

// The layout hooks of "KL3KAW", "KL3W" and "KL6W".
void registerTurnoverViewFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
