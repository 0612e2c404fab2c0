/*
 * Finds the data sets a user may work with, lets one be chosen and makes it current. chooseDataSet
 * first checks that a change is possible, opens the tables, derives the user's access filter, and
 * then tries the remembered choice or goes to the lists. Both ways read the set with readDataSet
 * and end in switchDataSet, which exchanges the parameter files and the session's record together.
 * choosableDataSets uses the same tables and filter but only collects records, without asking or
 * switching.
 */
#include "library/session/data_set_choice.h"

#include <cstdio>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/file_resources.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/module_identity.h"
#include "library/session/parameter_files.h"
#include "platform/codepage/unicode.h"
#include "platform/native/directories.h"
#include "platform/native/file_names.h"
#include "platform/native/typed_file.h"
#include "platform/table/area_scope.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

using catalogue::trimmed;

using xbase::Value;

constexpr int kUsersTable = 3;
constexpr int kHandlesNeeded = 20;
constexpr std::array<int, 4> kDataSetTables{20, 21, 22, 23};

struct Choice {
  double department = 0;
  double set = 0;
};

bool writtenToday(const std::string& path) { return native::modificationDay(path) == xbase::today(); }

std::optional<Choice> readLastChoice(int moduleNumber) {
  const std::string file = native::resolveCaseInsensitive(lastChoiceFile(moduleNumber));
  Value saved;
  // A remembered choice counts only on the day its file was written; an older or unreadable file
  // gives none.
  if (!writtenToday(file) || !native::readArray(file, saved)) return std::nullopt;
  // Only an array of exactly two numbers is accepted, department first and set second.
  if (!saved.isArray() || saved.array().size() != 2 || !saved.array()[0].isNumber() || !saved.array()[1].isNumber())
    return std::nullopt;
  return Choice{saved.array()[0].num(), saved.array()[1].num()};
}

// The user's rights from the active users table record of the session user.
std::optional<AccessFilter> userFilter(const DataSetSite& site) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  table::Table* users = areas.table(kUsersTable);
  if (!users) return std::nullopt;
  const auto field = [&](std::string_view name) { return users->field(users->layout().find(name)); };
  // Takes the first active record with the user's number and passes over inactive ones. Both sides
  // are trimmed, so " 0" matches "0". The scan moves the users table's record position.
  for (users->first(); !users->eof(); users->skip(1)) {
    if (trimmed(field("NR_UZYTK").strOr("")) == trimmed(site.userNumber) && field("AKTYWNY").logicalOr(false))
      return AccessFilter{std::string(field("GROUPS").strOr("")), std::string(field("SETS").strOr("")),
                          site.moduleNumber};
  }
  return std::nullopt;
}

// The 1-based position of the number in the list, or 1.
int positionOf(const std::vector<ChoiceEntry>& entries, double number) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].number == number) return static_cast<int>(i) + 1;
  // A number no longer in the list puts the highlight on the first entry.
  return 1;
}

// One list: the only entry without asking, else the chooser's answer.
std::optional<ChoiceEntry> pick(std::string_view title, const std::vector<ChoiceEntry>& entries, double current,
                                bool& asked) {
  // The list must not be empty, since front() is taken without a check. The flag tells the caller
  // whether the user had a say, which decides if going back makes sense.
  asked = entries.size() > 1;
  if (!asked) return entries.front();
  std::vector<std::string> labels;
  for (const ChoiceEntry& e : entries) labels.push_back(e.label);
  DataSetChooser* chooser = DataSetState::current().chooser;
  // With no chooser the answer is 0, the same as Esc.
  const int chosen = chooser ? chooser->choose(title, labels, positionOf(entries, current)) : 0;
  if (chosen < 1 || chosen > static_cast<int>(entries.size())) return std::nullopt;
  return entries[static_cast<std::size_t>(chosen) - 1];
}

bool chooseThroughLists(const AccessFilter& filter, const ChoiceRequest& request, Choice current) {
  // Each pass asks for a department and then a set. Leaving the set list, or finding it empty,
  // leads back to the departments.
  while (true) {
    const std::vector<ChoiceEntry> departments = choosableDepartments(filter);
    if (departments.empty()) {
      catalogue::ask(codepage::pl852("Nie jesteś uprawniony;do pracy w żadnym oddziale!"), {});
      return false;
    }
    bool departmentAsked = false;
    const auto department = pick(codepage::pl852("Wybierz oddział"), departments, current.department, departmentAsked);
    if (!department) return false;
    const std::vector<ChoiceEntry> sets = choosableSets(department->number, filter);
    bool setAsked = false;
    std::optional<ChoiceEntry> set;
    if (sets.empty())
      catalogue::ask(codepage::pl852("Nie jesteś uprawniony;do żadnego zestawu danych!"), {});
    else
      set = pick("Wybierz zestaw danych", sets, current.set, setAsked);
    if (!set) {
      // With only one department, going back would put the same question again without end, so the
      // choice stops here.
      if (!departmentAsked) return false;
      // The department just left is highlighted when the list returns.
      current.department = department->number;
      continue;
    }
    // No filter is passed, because both numbers come from lists that were already filtered.
    const std::optional<DataSetReading> reading = readDataSet(department->number, set->number, nullptr);
    if (!reading || !switchDataSet(*reading, request.parameterClass)) return false;
    // True only if neither list had to be shown; two departments with one set each still count as
    // a choice.
    const bool single = !departmentAsked && !setAsked;
    DataSetState::current().singleDataSet = single;
    if (single && !request.useRememberedChoice && !request.quiet)
      catalogue::ask(codepage::pl852("W module: ") + moduleIdentity().longName +
                         codepage::pl852(";masz dostęp do jednego zestawu danych:;") + trimmed(reading->record.name) +
                         " (" + trimmed(reading->record.departmentName) + ")",
                     {});
    // Written only after the switch succeeded, so a set that could not be opened is not
    // remembered.
    native::writeArray(lastChoiceFile(DataSetState::current().site.moduleNumber),
                       Value::makeArray({Value(department->number), Value(set->number)}));
    return true;
  }
}

// Closes the data-set tables, and the users table when the choice opened it.
class ChoiceTables {
 public:
  // Has to be created before the users table is opened, because it notes whether that table was
  // open already; if so, the destructor leaves it open.
  ChoiceTables() : usersWereOpen_(xbase::context().extension<table::WorkAreas>().table(kUsersTable) != nullptr) {}
  ~ChoiceTables() {
    for (int number : kDataSetTables) catalogue::closeTable(number);
    if (!usersWereOpen_) catalogue::closeTable(kUsersTable);
  }
  ChoiceTables(const ChoiceTables&) = delete;
  ChoiceTables& operator=(const ChoiceTables&) = delete;

 private:
  bool usersWereOpen_;
};

}  // namespace

std::vector<DataSetRecord> choosableDataSets() {
  // Declared before tables and therefore destroyed after it, when the tables have been closed.
  const table::SavedAreaState kept(xbase::context().extension<table::WorkAreas>());
  ChoiceTables tables;
  if (!catalogue::openTable(kUsersTable, "O")) return {};
  const std::optional<AccessFilter> filter = userFilter(DataSetState::current().site);
  // Failures return an empty list, which a caller cannot tell from a user without sets.
  if (!filter) return {};
  for (int number : kDataSetTables)
    if (!catalogue::openTable(number, "")) return {};
  std::vector<DataSetRecord> sets;
  // Sets that readDataSet cannot deliver under the filter are left out, and the rest are still
  // returned.
  for (const ChoiceEntry& department : choosableDepartments(*filter))
    for (const ChoiceEntry& set : choosableSets(department.number, *filter))
      if (const std::optional<DataSetReading> reading = readDataSet(department.number, set.number, &*filter))
        sets.push_back(reading->record);
  return sets;
}

std::string lastChoiceFile(int moduleNumber) {
  char name[16];
  // Module 7 gives LAST_007.CFG, 12 characters, which fit the buffer with their terminator.
  std::snprintf(name, sizeof name, "LAST_%03d.CFG", moduleNumber);
  return name;
}

bool switchDataSet(const DataSetReading& reading, std::string_view parameterClass) {
  DataSetState& state = DataSetState::current();
  const ParameterFamilies& families = ParameterFamilies::current();
  const ParameterFamily* moduleFamily = families.find(parameterClass);
  // Checked before anything is closed or replaced, so a missing parameter file leaves the current
  // set in force. A class with no known family skips the check.
  if (moduleFamily && !familyFileExists(*moduleFamily, reading.record.directoryOf(parameterClass))) {
    catalogue::ask(codepage::pl852("Brak zbioru parametrów modułu: ") + moduleIdentity().longName, {});
    // The set does not change, so the family is restored from the directory of the set that stays
    // current.
    restoreFamily(*moduleFamily, state.record().directoryOf(parameterClass));
    return false;
  }
  // Comes before makeCurrent changes the class directories, so that no table of the old set stays
  // open under the new one.
  catalogue::closeAnyTables();
  families.resetAll();
  // The directories come from the reading, since state still holds the old record until the next
  // step.
  for (const ParameterFamily& family : families.all()) restoreFamily(family, reading.record.directoryOf(family.dataClass));
  state.makeCurrent(reading.record, reading.codes);
  // Called last, so the hook already finds the new set current.
  if (state.site.afterSwitch) state.site.afterSwitch(state.record());
  return true;
}

bool chooseDataSet(const ChoiceRequest& request) {
  DataSetState& state = DataSetState::current();
  // Without this callback the test is skipped and open windows do not block the change.
  if (state.site.openRegisterWindows && !state.site.openRegisterWindows().empty()) {
    catalogue::ask(codepage::pl852("Przed zmianą zestawu należy zamknąć wszystkie ewidencje"), {});
    return false;
  }
  if (!catalogue::canOpen(kHandlesNeeded)) {
    catalogue::ask(codepage::pl852("Wybór zestawu danych nie jest możliwy;z powodu zbyt dużej liczby otwartych zbiorów."),
                   {});
    return false;
  }
  ChoiceTables tables;
  if (!catalogue::openTable(kUsersTable, "O")) return false;
  const std::optional<AccessFilter> filter = userFilter(state.site);
  if (!filter) return false;
  for (int number : kDataSetTables)
    if (!catalogue::openTable(number, "")) return false;

  // Starting point for the highlights in the lists: the current set, unless a choice remembered
  // today replaces it.
  Choice current{state.record().departmentNumber, state.record().number};
  if (const std::optional<Choice> last = readLastChoice(state.site.moduleNumber)) {
    current = *last;
    if (request.useRememberedChoice) {
      // Read again with the filter, because the user's rights may have changed since the file was
      // written. If reading or switching fails, the lists follow.
      const std::optional<DataSetReading> reading = readDataSet(last->department, last->set, &*filter);
      if (reading && switchDataSet(*reading, request.parameterClass)) return true;
    }
  }
  return chooseThroughLists(*filter, request, current);
}

void registerDataSetChoiceFunctions(xbase::FunctionTable& table) {
  table.add("SETDRVRGET", [](xbase::Args& args) {
    ChoiceRequest request;
    // A blank or missing class keeps the request's default.
    if (args[0].isText() && !trimmed(args[0].str()).empty()) request.parameterClass = trimmed(args[0].str());
    request.useRememberedChoice = args[1].logicalOr(false);
    // Any third argument other than NIL or blank text turns quiet on, a logical false included.
    request.quiet = !args[2].isNil() && !(args[2].isText() && trimmed(args[2].str()).empty());
    return Value(chooseDataSet(request));
  }, xbase::Reach::Program);
}

}  // namespace gm::session
