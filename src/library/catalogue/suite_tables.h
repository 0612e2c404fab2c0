// The catalogue sections of the suite's other modules (customers,
// invoicing, contracts and orders, payments, finance, personnel, price
// lists, corrections, production, the revenue-and-expense book, vehicle
// mileage, fixed assets, the equipment inventory book): full descriptors of
// the tables this module opens and one-row descriptors of the rest.
//
// registerSuiteSections plugs them into the catalogue state of the current
// session (the program calls it once the context exists); the invoicing
// and contracts sections answer only while the OPUM switch is on.
#pragma once

namespace gm::catalogue {

class CatalogueState;

void registerSuiteSections(CatalogueState& state);

}  // namespace gm::catalogue
