// ETYKC: product labels - a dialog (labels per page, chosen from a list
// or a range of indexes, one more label per barcode), the products chosen
// in a marking list, and the labels built (label_layout.h) and printed
// page by page, the last page completed with blank labels.
//
// The pages go through the output chooser: a printer or a print file (the
// label forms are rendered as text pages; no label printer is driven).
//
// labelPrintout() is the printout without the screen: the products in the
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

// The pages of the run (each page as its printed lines).
std::vector<std::vector<std::string>> labelPrintout(const LabelRun& run);

// The pages through the session's output path, each page on a sheet of
// its own (the device is prepared by the caller).
void writeLabelPages(const std::vector<std::vector<std::string>>& pages);

// The pages through the output chooser (a printer or a print file), each
// page on a sheet of its own, under the report's name and suffix.
void printLabelPages(std::vector<std::vector<std::string>> pages, const std::string& reportName,
                     const std::string& suffix);

// ETYKC; false when a table did not open or the dialog was left.
bool printProductLabels();

// ETYKC, WSTAW2TP and ETYKDRUK (the printout routine the chooser runs).
void registerProductLabelFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
