// KOLPRODU: the product list a data collector loads ("KolPROD.txt" in the
// export directory MEMTXTWY): one line per product card that is not a
// service, in the product table's current order - index, name, stock in
// thousandths and the first two prices in hundredths (net of tax where
// MKCPOBC1 / MKCPOBC2 say so), separated by tabs, in Windows-1250. The file
// is replaced whole, never left half written.
//
// collectorProductLine is pure; the rest acts on the current context's
// work areas and the console. One thread.
#pragma once

#include <string>

#include "warehouse/cards/card_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

struct CollectorPriceSwitches {
  bool firstNet = false;   // MKCPOBC1 "T"
  bool secondNet = false;  // MKCPOBC2 "T"
};

// The product's line (PL852, without its line end); `rate` is its tax rate.
std::string collectorProductLine(const cards::ProductCard& product, double rate, const CollectorPriceSwitches& net);

// KOLPRODU.
void registerCollectorProducts(xbase::FunctionTable& table);

}  // namespace gm::documents
