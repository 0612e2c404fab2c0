// The register "PC" of a repricing's new prices (item "2 Wprowadzanie
// nowych cen, zestawienia"): the lines of the chosen repricing (NRREM),
// one form a line, updated and searched but never added or deleted. The
// update takes the new price and - by the mode asked first ("naliczać
// automatycznie (A)", "podawać przy aktualizacji (P)", "nie naliczać (N)")
// - the new selling price of the lots, computed from the product's margin
// code (NALICZY) or typed.
//
// The register is the card register of kind "PC" (GMEWID, card_register.h),
// which reaches runPriceEntryRegister as PCEWID. The hooks (NAGPC, DS_PC,
// US_PC, GT_PC, SP_PC, RP_PC, KAS_PC, SZUKPC and PCSZUK, STR_PC, GRUPPC)
// run on the register engine of library/screen;
// the print action reaches the repricing's reports through STARTPC.
// Needs the console, a data set and a logged-in session; one thread.
#pragma once

#include <optional>

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::repricing {

// Opens the tables, asks for the repricing ("WYBIERZ PRZECENĘ") and the
// selling-price mode, and runs the register until Esc.
void runPriceEntryRegister(console::Console& console);

// NALICZY: the selling price of the new price from the margin code of the
// product (MEMRODZM chooses the code and the way); none when the code's
// rate is 100 % or more under a margin within the price.
std::optional<double> computedSellingPrice(double newPrice, const std::string& index);

// PCEWID, the hooks of "PC" and NALICZY.
void registerPriceEntryFunctions(xbase::FunctionTable& table);

}  // namespace gm::repricing
