/*
 * Compares an installation's tables with their index files and returns the disagreements as text.
 * The data set's record is read and made current first, then the catalogue is walked by number,
 * each entry resolved to a host file and checked with the indexes found beside it.
 */
#include "installation_tables.h"

#include <filesystem>
#include <set>
#include <vector>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/open_api.h"
#include "library/session/data_set.h"
#include "library/session/data_set_tables.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::e2e {

// Empty means no disagreement was found; a data set that cannot be opened or read gives a message
// instead, so a comparison with "" fails then too.
std::string disagreeingTables(const std::string& root, table::testing::Entries entries) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  catalogue::catalogueState().pathRoot = std::filesystem::absolute(root).string();
  if (!catalogue::openTables({20, 21, 22, 23}, "")) return "the data set tables do not open\n";
  auto reading = session::readDataSet(1, 1, nullptr);
  // Closed before the result is tested, so a failed read leaves none of the four open.
  for (int number : {20, 21, 22, 23}) catalogue::closeTable(number);
  if (!reading) return "the data set cannot be read\n";
  session::DataSetState::current().makeCurrent(reading->record);

  std::string problems;
  std::set<std::string> checked;
  for (int number = 1; number < catalogue::kCatalogueLimit; ++number) {
    const auto found = catalogue::findTable(number);
    if (!found) continue;
    const catalogue::TableDescriptor table = catalogue::prepare(*found);
    if (!table.directory) continue;
    const std::string file = catalogue::hostFile(*table.directory, table.file);
    // Numbers resolving to the same file are checked once, with the indexes of the first.
    if (!std::filesystem::exists(file) || !checked.insert(file).second) continue;
    std::vector<std::string> orders;
    for (const catalogue::IndexEntry& index : table.indexes) {
      const std::string order = catalogue::hostFile(*table.directory, index.file);
      // An index listed but absent on disk is passed over, not reported: with three listed and two
      // present, two are compared.
      if (std::filesystem::exists(order)) orders.push_back(order);
    }
    const std::string problem =
        table::testing::tableProblem(xbase::context().extension<table::WorkAreas>(), file, orders, entries);
    if (!problem.empty()) problems += file + ": " + problem + "\n";
  }
  return problems;
}

}  // namespace gm::e2e
