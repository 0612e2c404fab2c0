// The barcode register (KKRES, catalogue 90): the whole table from the
// code-table menu (KODYKR2) or the barcodes of the product in hand
// (KODYKR1, Shift+F7 in the product register), with FKODP - a barcode
// belongs to one product only - and the import of barcodes from a file of
// "index,barcode" lines (KRESIMP), which applies the same rule, compares
// whole codes, and lists to the user the lines without two values or with
// a value longer than its field (never cut to another code or index).
//
// Needs the console; the barcodes and products tables are opened through
// the catalogue. One thread.
#pragma once

#include <string>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::table {
class Table;
}

namespace gm::admin {

// Records a new index + barcode pair in the barcodes table `t`; false when
// the append failed.
bool appendBarcode(table::Table& t, const std::string& index, const std::string& code);

struct ImportedBarcodes {
  int added = 0;                     // barcodes added
  std::vector<std::string> refused;  // lines refused: the line, " - ", the reason
};

// KRESIMP's work on a file, without the questions: nothing added when the
// file cannot be read.
ImportedBarcodes importBarcodes(const std::string& file);

// KODYKR2: the whole table (the code-table menu).
void runBarcodeTable();

// KODYKR, KODYKR1, KODYKR2, KRESIMP, FKODP and the hooks of suffix KKRES.
void registerBarcodeFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
