/*
 * Finds the work area of a catalogue number and lets a scope borrow its table. TableUse reuses a
 * table that is already open and otherwise opens it, closing on destruction only what it opened
 * itself.
 */
#include "library/catalogue/catalogue_table.h"

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/open_api.h"
#include "platform/table/work_areas.h"

namespace gm::catalogue {
namespace {

table::WorkAreas& workAreas() { return xbase::context().extension<table::WorkAreas>(); }

}  // namespace

int areaOfTable(int number) {
  const CatalogueState& state = catalogueState();
  if (state.freeAreaMode) {
    auto it = state.freeAreas.find(number);
    // A slot whose area holds no open table counts as not open.
    return it == state.freeAreas.end() || !workAreas().table(it->second.area) ? 0 : it->second.area;
  }
  // Outside free-area mode the catalogue number is itself the area number.
  return number >= 1 && number <= table::WorkAreas::kAreaCount && workAreas().table(number) ? number : 0;
}

table::Table* openedTable(int number) {
  const int area = areaOfTable(number);
  return area ? workAreas().table(area) : nullptr;
}

TableUse::TableUse(int number, std::string_view mode, const PrepareOptions& options) : number_(number) {
  saved_.emplace(workAreas());
  table_ = openedTable(number);
  if (table_) return;
  if (!openTable(number, mode, options)) return;
  openedHere_ = true;
  table_ = openedTable(number);
}

TableUse::~TableUse() {
  if (openedHere_) {
    // The saved work-area state is released before the close, not after it as member destruction
    // would do.
    saved_.reset();
    closeTable(number_);
  }
}

}  // namespace gm::catalogue
