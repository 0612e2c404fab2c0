// ETYKC: product labels - a dialog (labels per page, chosen from a list
// or a range of indexes, one more label per barcode), the products chosen
// in a marking list, and the labels built (label_layout.h) and printed
// page by page on the label form "sww" + the labels per page
// (label_forms.h), the last page completed with blank labels.
//
// productLabelPages() is the run without the screen: the products in the
// given order (record numbers of the products table) or the range, each
// with its first barcode and, when asked, one label per barcode.
// Prices are left out for users from whom MEMBEZCEN hides them. Needs the
// products (catalogue 71), barcodes (90) and rate codes (75); one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "warehouse/cards/label_layout.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

struct LabelRun {
  int perPage = 0;
  bool everyBarcode = false;
  std::vector<std::uint32_t> chosen;  // products chosen from the list; empty: the range
  std::string from, to;               // the range ("" : from the first, to the last)
};

// The pages of labels of the run.
std::vector<std::vector<Label>> productLabelPages(const LabelRun& run);

// ETYKC; false when a table did not open or the dialog was left.
bool printProductLabels();

// ETYKC and WSTAW2TP.
void registerProductLabelFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
