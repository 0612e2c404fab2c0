// The warehouse month kept in the stock-card parameters ("kcmem.mem" of
// class "05_BA1", the MKC* family): saved by the closes after the file was
// read again under the parameter store's lock, so that stock-card
// parameters other users changed meanwhile are kept. One thread.
#pragma once

#include <string>

namespace gm::periods {

// MKCMC and MC := month, the family's file restored first (when it
// exists) and saved with the new month, the parameter store held for both
// (waited for); false when the save failed.
bool saveWarehouseMonth(const std::string& month);

// MKCMC as the file holds it (the family restored from it first, when it
// exists).
std::string savedWarehouseMonth();

// "M-C " + year digits + "." + month digits.
std::string monthStatus(const std::string& month);

}  // namespace gm::periods
