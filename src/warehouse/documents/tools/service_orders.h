// The tie-in with the service module's orders: the order lookup of a
// document's work order (PODPSERW: the open orders - neither blocked nor
// invoiced), and the update of an order's parts list when a transfer of
// the service warehouse is approved (DOPSV): a transfer in adds a part
// line, a transfer out takes its quantity off the order's first line of
// the index, deleting that line when the transfer takes all it holds.
//
// The parts list's index and name are compared and written in
// Windows-1250. Needs the service tables (service_tables.h); the lookup
// needs the console. One thread.
#pragma once

#include <optional>
#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// What DOPSV is given of an approved position.
struct ServiceTransfer {
  std::string warehouse, number, workOrder, remarks, index;
  double quantity = 0;
  std::string unit;
  double salePrice = 0, price = 0;
  std::string sign;  // "+" into the service warehouse, " " out of it
};

// DOPSV: false (after "Nie zaktualizowano pozycji w zbiorze serwisu") when
// the parts list could not be opened or a line could not be changed.
bool updateServiceParts(const ServiceTransfer& transfer);

// The work order chosen from the open orders (ROK + KODZL); none after Esc
// or a blocked or invoiced order, which is refused with `closedMessage`
// ("Zlecenie nr ... jest już zablokowane" when empty).
std::optional<std::string> chooseServiceOrder(const std::string& current, const std::string& closedMessage = "");

// PODPSERW, DOPSV.
void registerServiceOrders(xbase::FunctionTable& table);

}  // namespace gm::documents
