// The customer tables as the customer card uses them: the set the register
// and the addition from documents open (conversations, history, kinds,
// customers, branches, countries, currencies, postal codes), and the
// creation of the customer module's own tables for a data set that has
// none (a demo, a test).
//
// The suite's customer module creates "KLIENCI.DBF", "ROZMOW1.DBF",
// "HISTOR1.DBF" and "BRANZE.DBF" with base fields the catalogue does not
// list; made here they get the base fields this module relies on (KLIENT
// C15, the name lines, the address, OPIS memo ...) and the catalogue's
// minimum lists and indexes; the code tables are made from the catalogue
// alone. An existing table is never touched.
//
// Acts on the current context's work areas and data set; one thread.
#pragma once

#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"

namespace gm::customers {

// The tables opened for a scope unless open (closed again in reverse order,
// and the caller's area, order and record given back).
class CustomerTablesInUse {
 public:
  CustomerTablesInUse() = default;
  ~CustomerTablesInUse();
  CustomerTablesInUse(const CustomerTablesInUse&) = delete;
  CustomerTablesInUse& operator=(const CustomerTablesInUse&) = delete;
  // False when one of them did not open (the open engine has said why).
  bool open();

 private:
  std::vector<std::unique_ptr<catalogue::TableUse>> uses_;
};

// Creates the tables of the set above that the data set lacks; false when
// one could not be made.
bool createCustomerTables();

}  // namespace gm::customers
