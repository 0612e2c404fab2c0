// The free-area mode: while it is on, the open engine places each catalogue
// number in the work area recorded for it, or in the first free area from 5
// upwards (recorded with the table's file name). The dictionary from
// catalogue number to {area, file} lives in the catalogue state; users of
// the mode save the previous mode, switch it on and restore it when done
// (FreeAreaModeScope).
//
// Acts on the current context; not thread-safe.
#pragma once

#include <string>

#include "library/catalogue/catalogue_state.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

// The first area from 5 to 501 that holds no table, or 0.
int firstWorkArea();

// The area for the catalogue number: the recorded one, or the first free
// one, which is recorded with the file.
int placeInFreeArea(int number, const std::string& file);

// The catalogue number held in an area (the area itself when none is
// recorded there).
int catalogueNumberIn(int area);

class FreeAreaModeScope {
 public:
  explicit FreeAreaModeScope(bool on = true)
      : state_(catalogueState()), previous_(state_.freeAreaMode) {
    state_.freeAreaMode = on;
  }
  ~FreeAreaModeScope() { state_.freeAreaMode = previous_; }
  FreeAreaModeScope(const FreeAreaModeScope&) = delete;
  FreeAreaModeScope& operator=(const FreeAreaModeScope&) = delete;

 private:
  CatalogueState& state_;
  bool previous_;
};

// GETOPENMODE, FIRSTWORKAREA, SELDICTINIT, SELDICTPUT, SELDICTREMOVE,
// SELDICTSCAN, SELDICTSTATSCAN, SELDICTTBLSCAN.
void registerFreeAreaFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
