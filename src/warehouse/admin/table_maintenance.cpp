/*
 * Builds a menu of catalogue table groups from the session's switches and runs a re-index or
 * copying pass over the tables of one group. Positions in the group list tie the steps together:
 * the menu returns a 1-based position, the question names the files found there, and the pass
 * opens the same tables. The list is built afresh for each of these steps, so the switches must
 * keep their values from the choice to the run. INDE enters at the pass itself, with no question
 * and no report.
 */
#include "warehouse/admin/table_maintenance.h"

#include <optional>
#include <string_view>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/light_bar_menu.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {

namespace {

using cards::textValue;

constexpr std::string_view kSelection = "0123456789ABCDEFGH";
constexpr std::size_t kFirstOptionalSelection = 4;
// Places 6 and 11 are never filled in tableGroups, so they stay empty and hidden whatever the
// switches say.
constexpr int kEntries = 18;

using catalogue::polish;

bool on(std::string_view parameter) { return textValue(parameter) == "T"; }

// A number the catalogue does not know is shown as its digits, so messages still name the table.
std::string fileOf(int table) {
  const std::optional<catalogue::TableDescriptor> descriptor = catalogue::findTable(table);
  return descriptor ? descriptor->file : std::to_string(table);
}

// The file names as lines of a message, eight to a line.
std::string listed(const std::vector<std::string>& files) {
  constexpr std::size_t kPerLine = 8;
  std::string text;
  // The first file also gets a ";", which puts the list on a line below the heading; with ten
  // files the breaks fall before the first and the ninth.
  for (std::size_t i = 0; i < files.size(); ++i) text += (i % kPerLine == 0 ? ";" : " ") + files[i];
  return text;
}

std::vector<int> stockCardTables() {
  std::vector<int> tables{72};
  if (textValue("MKCKMCENA") == "R") tables.push_back(73);
  tables.push_back(84);
  return tables;
}

std::vector<int> customerTables() { return {33, 34, 35, 63, 50}; }

// The two vectors must be different objects, since inserting a vector's own range into itself is
// undefined.
void append(std::vector<int>& tables, const std::vector<int>& more) { tables.insert(tables.end(), more.begin(), more.end()); }

// The tables of "2 Zbiory Gospodarki Materiałowej"; with `customers` the
// customer tables and the tax codes follow the document tables.
std::vector<int> warehouseTables(bool customers) {
  std::vector<int> tables{71};
  if (on("MEMKM")) append(tables, stockCardTables());
  if (on("MEMKS")) tables.push_back(74);
  if (on("MEMJO")) tables.push_back(83);
  append(tables, {76, 77, 78, 79});
  if (customers) {
    if (on("MEMKL")) append(tables, customerTables());
    tables.push_back(75);
  }
  tables.push_back(80);
  if (on("MEMOP")) tables.push_back(108);
  append(tables, {90, 48, 54});
  return tables;
}

// The files the pass will rebuild named, and the answer "TAK".
bool confirmed(char mode, const std::vector<int>& tables) {
  std::vector<std::string> files;
  for (const int table : tables) files.push_back(fileOf(table));
  const char* question = mode == 'I' ? "Funkcja przebuduje indeksy zbiorów:"
                                     : "Funkcja uporządkuje zbiory (usunie skasowane rekordy):";
  // Only the first answer, "TAK", counts as consent; any other result leaves the tables alone.
  return catalogue::ask(polish(question) + listed(files) + polish(";WYKONAĆ ?"), {"TAK", "NIE"}) == 1;
}

void tellOutcome(char mode, const MaintenanceOutcome& outcome) {
  std::string report = polish(mode == 'I' ? "Przeindeksowano zbiorów: " : "Uporządkowano zbiorów: ") +
                       std::to_string(outcome.done.size());
  if (!outcome.skipped.empty()) report += polish(";Pominięto zbiory nieotwarte na wyłączność:") + listed(outcome.skipped);
  catalogue::ask(report, {});
}

}  // namespace

std::vector<TableGroup> tableGroups() {
  std::vector<TableGroup> groups(kEntries);
  groups[0] = {codepage::pl852("0 Powrót             "), {}};
  groups[1] = {"1 Wszystkie zbiory   ", warehouseTables(true)};
  groups[2] = {codepage::pl852("2 Zbiory Gospodarki Materiałowej"), warehouseTables(false)};
  groups[3] = {codepage::pl852("3 Kartoteka Produktów"), {71}};
  // Advances only for entries that are shown, so the characters run on without gaps while the
  // places stay fixed. With MEMKM off and MEMJO on, place 5 is hidden, place 7 takes "4" and place
  // 8 takes "5".
  std::size_t next = kFirstOptionalSelection;
  const auto optional = [&](int entry, bool shown, const char* text, std::vector<int> tables) {
    if (!shown) return;
    groups[static_cast<std::size_t>(entry - 1)] = {std::string(1, kSelection[next++]) + codepage::pl852(text),
                                                   std::move(tables)};
  };
  optional(5, on("MEMKM"), " Kartoteka Magazynowa", stockCardTables());
  optional(7, on("MEMJO"), " Zbiór Magazynów", {83});
  optional(8, true, " Obroty Miesięczne       ", {76, 77});
  optional(9, true, " Zbiór Obrotów Roboczy   ", {78, 79});
  optional(10, on("MEMARCH"), " Obroty z Archiwum      ", {81, 82});
  // The customers' own entry covers four tables more than the customer part of "1 Wszystkie
  // zbiory", hence the local copy that is extended.
  std::vector<int> customers = customerTables();
  append(customers, {17, 19, 225, 244});
  optional(12, on("MEMKL"), " Klienci              ", customers);
  optional(13, true, " Numer dokumentu     ", {80});
  optional(14, on("MEMOP"), " Kody rodzajów operacji", {108});
  optional(15, true, " Kody Podatków", {75});
  optional(16, true, " Kody Kreskowe", {90});
  optional(17, true, " Tabela substytutów", {48});
  optional(18, true, " Tabela SWWKU", {54});
  return groups;
}

MaintenanceOutcome maintainTableGroup(char mode, int entry) {
  MaintenanceOutcome outcome;
  // An entry outside 1 to 18 gives an empty outcome; the return entry and the hidden ones end the
  // same way, as their table lists are empty.
  if (entry < 1 || entry > kEntries) return outcome;
  const char* letters = mode == 'I' ? "IC" : "RC";
  const std::vector<TableGroup> groups = tableGroups();
  // A table that cannot be opened does not stop the pass: its file goes to the skipped list and
  // the next table is tried.
  for (const int table : groups[static_cast<std::size_t>(entry - 1)].tables)
    (catalogue::openTable(table, letters) ? outcome.done : outcome.skipped).push_back(fileOf(table));
  return outcome;
}

void chooseTableGroups(console::Console& console, char mode) {
  const console::SavedRegion saved = console.screen().save(console::Screen::kFull);
  const std::string heading = codepage::pl852(mode == 'I' ? " INDEKSOWANIE ZBIORÓW " : "UPORZĄDKOWANIE ZBIORÓW ");
  console.screen().write(2, 27, heading, screen::roleAttr(screen::role::Highlighted));
  int chosen = 1;
  for (;;) {
    xbase::ValueList texts;
    // Hidden entries are handed over as empty values rather than left out, so the position the
    // menu returns still indexes the group list. The texts can be moved away because this list is
    // a temporary.
    for (TableGroup& group : tableGroups())
      texts.push_back(group.text.empty() ? xbase::Value() : xbase::Value(std::move(group.text)));
    chosen = screen::verticalMenu(console, 4, 41, xbase::Value::makeArray(std::move(texts)), chosen, "");
    if (chosen <= 1) break;
    // After a refusal, as after a finished pass, the menu opens again on the entry just chosen.
    if (!confirmed(mode, tableGroups()[static_cast<std::size_t>(chosen - 1)].tables)) continue;
    tellOutcome(mode, maintainTableGroup(mode, chosen));
  }
  console.screen().restore(saved);
}

void registerTableMaintenanceFunctions(xbase::FunctionTable& table) {
  // Whatever does not start with a capital "U", a missing argument included, means re-indexing.
  const auto modeOf = [](const xbase::Value& value) { return value.strOr("I").starts_with("U") ? 'U' : 'I'; };
  table.add("OPR_ZBR", [modeOf](xbase::Args& a) {
    if (console::Console* console = console::currentConsole()) chooseTableGroups(*console, modeOf(a[0]));
    return xbase::Value();
  }, xbase::Reach::Program);
  table.add("INDE", [modeOf](xbase::Args& a) {
    maintainTableGroup(modeOf(a[0]), static_cast<int>(a[1].numOr(0)));
    return xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::admin
