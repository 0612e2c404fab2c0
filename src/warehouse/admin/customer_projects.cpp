/*
 * Runs the PROJ register through the shared sub-register code: kProjects describes the list, the
 * printout and the extra condition, and the hooks say how a row is prepared, read and written. The
 * private R_WSZYSTKIE ties these together: `start` declares it false, the condition and the title
 * read it, and the group action flips it along with the table's order. The registered functions
 * keep a reference to kProjects, so it has to be an object that outlives them.
 */
#include "warehouse/admin/customer_projects.h"

#include "library/screen/register_run.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/customer_sub_register.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using xbase::Value;

constexpr int kProjectsTable = 302;
constexpr int kActiveOrder = 1, kAllOrder = 2;
// The register's mode: every project (true) or the active ones.
constexpr const char* kAll = "R_WSZYSTKIE";

const SubRegister kProjects{
    .starter = "STDEWIPR",
    .table = kProjectsTable,
    .openMode = "A",
    .suffix = "PROJ",
    .title = "EWIDENCJA PROJEKTÓW KLIENTA - ",
    .titleTail = [] { return std::string(cards::switchOn(kAll) ? "WSZYSTKIE" : "AKTYWNE  "); },
    .heading = "Data     Dat.Akt. D.Realiz Skrócona treść"
               "           "
               "Status   Wart.Sym Pr Zm A",
    .columns = {{"DATA", 0, 8},
                {"DATAA", 9, 8},
                {"DATAR", 18, 8},
                {"SKROT", 27, 28},
                {"STATUS", 56, 1},
                {"WART", 59, 7},
                {"SYMB", 66, 3},
                {"NR_UZYTK", 70, 2},
                {"ZMIENIL", 73, 2},
                {"AKTYWNY", 76, 1}},
    .groupAction = true,
    .condition = ".AND.(R_WSZYSTKIE.OR.FIELD->AKTYWNY)",
    .memoKey = "Treść rozmowy",
    .printName = "WYDRUKI Z EWIDENCJI PROJEKTÓW KLIENTA",
    .reportTitle = "PROJEKTY KLIENTA: ",
    .report = {{"Data", {"DATA", 0, 8}},
               {"Dat.Akt.", {"DATAA", 0, 8}},
               {"Dat.Real", {"DATAR", 0, 8}},
               {"Skrócona treść rozmowy", {"SKROT", 0, 40}},
               {"Status", {"STATUS", 0, 1}},
               {"Wartosc", {"WART", 0, 7}},
               {"Symbol", {"SYMB", 0, 3}},
               {"Pr", {"NR_UZYTK", 0, 2}},
               {"Zm", {"ZMIENIL", 0, 2}},
               {"A", {"AKTYWNY", 0, 1}}},
    .start = [] {
      // The mode has to exist before the title and the condition are evaluated, as both read it;
      // runSubRegister calls this ahead of the first paint.
      xbase::context().memvars.declarePrivate(kAll, Value(false));
      if (table::Table* t = cards::tableOfAlias("PROJ")) t->setOrder(kActiveOrder);
    },
};

// The columns repeat those of the list, so the form lies over the edited row: SKROT starts at 27
// and scrolls within 28 characters. NR_UZYTK and ZMIENIL are left out because writeEdited stamps
// them.
constexpr EditedField kEdited[] = {{"DATA", 0},         {"DATAA", 9},       {"DATAR", 18},
                                   {"SKROT", 27, "@S28"}, {"STATUS", 56, "!"}, {"WART", 59, "9999999"},
                                   {"SYMB", 66},        {"AKTYWNY", 76}};

table::Table& projects() { return *cards::tableOfAlias(kProjects.suffix); }

// Grupa: the active projects or all of them, from the customer's first.
void switchProjects() {
  // Mode and order change together, since the condition reads the mode while the table is walked
  // in the order. The seek follows setOrder because the customer's key is looked up in the order
  // then in force.
  const bool all = !cards::switchOn(kAll);
  cards::setValue(kAll, Value(all));
  table::Table& t = projects();
  t.setOrder(all ? kAllOrder : kActiveOrder);
  t.seek(Value(cards::textValue("R_KLIENT")), true, false);
  if (screen::RegisterRun* run = screen::currentRegister()) run->setRow(0);
  repaintSubRegister(kProjects);
}

}  // namespace

void registerCustomerProjectFunctions(xbase::FunctionTable& table) {
  DictionaryHooks hooks;
  hooks.prepare = [](bool adding) { prepareEdited(projects(), kEdited, adding); };
  hooks.form = [](int row, bool) { readEdited(row, kEdited); };
  hooks.write = [](bool adding) { writeEdited(projects(), kEdited, adding); };
  hooks.group = switchProjects;
  registerSubRegister(table, kProjects, std::move(hooks));
}

}  // namespace gm::admin
