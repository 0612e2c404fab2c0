/*
 * Gives the closes a message box, a whole-table lock and a directory lookup, the last two working
 * through the current context and none keeping state of its own.
 */
#include "warehouse/periods/close/close_support.h"

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/work_areas.h"

namespace gm::periods {

bool tell(std::string_view utf8) {
  catalogue::ask(catalogue::polish(utf8), {});
  return false;
}

bool lockWholeTable(table::Table& table) {
  // The lock call takes no table argument, so the table's area is selected for this scope first.
  table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), table.area());
  return catalogue::lockCurrentTable(false);
}

std::string classDirectory(std::string_view dataClass) {
  const std::string directory =
      xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf(dataClass);
  if (catalogue::trimmed(directory).empty()) return {};
  std::string path = catalogue::hostPath(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

}  // namespace gm::periods
