/*
 * Sets up what the demo's writers expect to find: a current data set, the module's parameters and
 * a logged-in user. The data set comes first, and the constructor stops there if it cannot be
 * read.
 */
#include "warehouse/demo/demo_session.h"

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/open_api.h"
#include "library/session/data_set.h"
#include "library/session/data_set_tables.h"
#include "library/session/session_user.h"
#include "library/session/users_table.h"
#include "warehouse/module/display_widths.h"
#include "warehouse/module/module_parameters.h"

namespace gm::warehouse {

namespace {

constexpr int kModule = 5;
const std::vector<int> kDataSetTables{20, 21, 22, 23};

}  // namespace

bool useDemoDataSet(const std::string& base) {
  catalogue::catalogueState().pathRoot = base;
  if (!catalogue::openTables(kDataSetTables, "")) return false;
  auto reading = session::readDataSet(1, 1, nullptr);
  // Closed before the result is looked at, so a failed reading leaves none of the four open.
  for (int number : kDataSetTables) catalogue::closeTable(number);
  if (!reading) return false;
  session::DataSetState::current().makeCurrent(reading->record);
  return true;
}

DemoSession::DemoSession(const std::string& base, const std::vector<xbase::MemVariable>& parameters) {
  if (!useDemoDataSet(base)) return;
  declareModuleParameters();
  // Assigned after the declaration, so that the caller's values are the ones that stand.
  for (const xbase::MemVariable& parameter : parameters) context_.memvars.assign(parameter.name, parameter.value);
  session::UserSession& user = session::UserSession::current();
  user.moduleNumber = kModule;
  user.user.number = session::userNumberText("0");
  // Level 0 in every place, the level the demo gives ADMIN.
  user.user.levels = std::string(25, '0');
  user.user.stage = session::kLoggedInStage;
  valid_ = computeDisplayWidthsFromPatternTable();
}

// Runs before the members are destroyed, so the tables close while context_ still exists.
DemoSession::~DemoSession() { catalogue::closeAnyTables(); }

}  // namespace gm::warehouse
