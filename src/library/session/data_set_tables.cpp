/*
 * Reads the data-set tables by scanning them row by row, and builds from them sorted choice lists
 * and a filled record. A search leaves its table on the matching row, and rowOf then reads that
 * row, so no other scan of the same alias may come between the two. The lists apply the access
 * filter while they collect rows; readDataSet applies it again to the chosen pair of numbers
 * before it fills anything.
 */
#include "library/session/data_set_tables.h"

#include <algorithm>
#include <functional>

#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/choice_lists.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"

namespace gm::session {
namespace {

using catalogue::trimmed;

using table::Table;
using xbase::Value;

constexpr int kDepartmentCodesTable = 24;
constexpr std::array<const char*, 2> kInvoicingClasses{"03_BA1", "03_BA2"};

// A column the table lacks reads as empty text. The value comes back untrimmed, so callers trim it
// wherever they compare it.
std::string text(Table& t, std::string_view name) {
  const int index = t.layout().find(name);
  return index < 0 ? std::string() : std::string(t.field(index).strOr(""));
}

double number(Table& t, std::string_view name) {
  const int index = t.layout().find(name);
  return index < 0 ? 0 : t.field(index).numOr(0);
}

// Visits every record of the table open under the alias (none: nothing);
// the visitor returns false to stop.
void forEachRow(std::string_view alias, const std::function<bool(Table&)>& visit) {
  // The scan moves the table's own record pointer and does not restore it: it ends on the row
  // where the visitor returned false, or past the last row.
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const int area = areas.areaOf(alias);
  Table* t = area > 0 ? areas.table(area) : nullptr;
  if (!t) return;
  for (t->first(); !t->eof(); t->skip(1))
    if (!visit(*t)) return;
}

// Positions the table on the first record the test accepts; false at none.
bool findRow(std::string_view alias, const std::function<bool(Table&)>& test) {
  bool found = false;
  forEachRow(alias, [&](Table& t) {
    // Returning false on a match stops the scan there, which is what keeps the table on the found
    // row. An empty table or an alias that is not open leaves found false.
    found = test(t);
    return !found;
  });
  return found;
}

// The alias must be open, since the pointer is dereferenced without a check; callers come here
// after a successful findRow on the same alias.
Table& rowOf(std::string_view alias) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  return *areas.table(areas.areaOf(alias));
}

struct Sortable {
  std::string key;
  ChoiceEntry entry;
};

std::vector<ChoiceEntry> sorted(std::vector<Sortable> rows) {
  // The sort is stable, so rows with equal keys keep their table order.
  std::stable_sort(rows.begin(), rows.end(), [](const Sortable& a, const Sortable& b) { return a.key < b.key; });
  std::vector<ChoiceEntry> out;
  for (Sortable& row : rows) out.push_back(std::move(row.entry));
  return out;
}

std::vector<Sortable> setsOfSymbol(const std::string& symbol, const AccessFilter& filter) {
  std::vector<Sortable> rows;
  forEachRow("HEAD", [&](Table& t) {
    // The symbol must arrive trimmed, because it is compared with the trimmed column.
    if (trimmed(text(t, "SETGROUP")) == symbol && filter.admitsSet(number(t, "SET"), text(t, "SYSTEMS")))
      rows.push_back({text(t, "SYMBOL") + text(t, "NAME"), {number(t, "SET"), trimmed(text(t, "NAME"))}});
    return true;
  });
  return rows;
}

void readClasses(double set, DataSetReading& reading) {
  // When the table cannot be opened, the reading keeps no classes and empty codes, and readDataSet
  // still succeeds.
  if (!catalogue::openTable(kDepartmentCodesTable, "")) return;
  std::vector<std::pair<double, std::string>> items;
  forEachRow("ITEM", [&](Table& t) {
    if (number(t, "SET") == set) items.emplace_back(number(t, "CLASS"), trimmed(text(t, "TYPE")));
    return true;
  });
  for (const auto& [classNumber, type] : items) {
    // A class must match in both number and type; an item without such a class is left out of the
    // record.
    if (!findRow("CLASS", [&](Table& t) { return number(t, "CLASS") == classNumber && trimmed(text(t, "TYPE")) == type; }))
      continue;
    Table& c = rowOf("CLASS");
    reading.record.classes.push_back({type, trimmed(text(c, "PATH")), classNumber, trimmed(text(c, "NAME"))});
  }
  // The index ties codes to kInvoicingClasses: codes[1] belongs to "03_BA2". The code comes from
  // the first DEPTS row with that class's number; a class the set lacks leaves its element
  // untouched.
  for (std::size_t i = 0; i < kInvoicingClasses.size(); ++i) {
    const ClassEntry* entry = reading.record.findClass(kInvoicingClasses[i]);
    if (entry && findRow("DEPTS", [&](Table& t) { return number(t, "CLASS") == entry->number; }))
      reading.codes[i] = {text(rowOf("DEPTS"), "DEPT"), text(rowOf("DEPTS"), "STATE")};
  }
  catalogue::closeTable(kDepartmentCodesTable);
}

void readDepartmentTexts(Table& g, DataSetRecord& record) {
  // Each pair is a record element and the column that fills it. Elements 22 and 23 are not in the
  // list, so they are not set here.
  constexpr std::array<std::pair<int, const char*>, 18> kTexts{{
      {7, "NAZWA1"},   {8, "NAZWA2"},   {9, "NAZWA3"},   {10, "KOD_POCZ"}, {11, "MIASTO"},  {12, "ULICA"},
      {13, "TELEFON"}, {14, "FAX"},     {15, "NIP"},     {16, "NAZWAF1"},  {17, "NAZWAF2"}, {18, "NAZWAF3"},
      {19, "NAZWAF4"}, {20, "NAZWAF5"}, {21, "WALUTA"},  {24, "REGON"},    {25, "NAZWAF6"}, {26, "NAZWAF7"}}};
  for (const auto& [element, field] : kTexts) record.text(element) = text(g, field);
  record.text(kDepartmentDirectoryElement) = text(g, "PATH");
}

}  // namespace

bool AccessFilter::admitsDepartment(double department) const {
  return inChoiceList(groups, static_cast<long>(department));
}

bool AccessFilter::admitsSet(double set, std::string_view systems) const {
  // With module 5 the set's number must be in the user's list and 5 in systems; with module 0 the
  // second test is skipped.
  return inChoiceList(sets, static_cast<long>(set)) && (moduleNumber == 0 || inChoiceList(systems, moduleNumber));
}

std::vector<ChoiceEntry> choosableDepartments(const AccessFilter& filter) {
  std::vector<Sortable> departments;
  forEachRow("GROUP", [&](Table& t) {
    const double department = number(t, "GROUP");
    if (filter.admitsDepartment(department))
      departments.push_back({text(t, "SETGROUP") + text(t, "NAME"), {department, trimmed(text(t, "SETGROUP"))}});
    return true;
  });
  // This runs after the GROUP scan is over and scans HEAD once for each department kept so far.
  // The label can serve as the symbol because it was stored trimmed.
  std::erase_if(departments, [&](const Sortable& d) { return setsOfSymbol(d.entry.label, filter).empty(); });
  return sorted(std::move(departments));
}

std::vector<ChoiceEntry> choosableSets(double department, const AccessFilter& filter) {
  if (!findRow("GROUP", [&](Table& t) { return number(t, "GROUP") == department; })) return {};
  return sorted(setsOfSymbol(trimmed(text(rowOf("GROUP"), "SETGROUP")), filter));
}

std::optional<DataSetReading> readDataSet(double department, double set, const AccessFilter* filter) {
  if (filter && !filter->admitsDepartment(department)) return std::nullopt;
  if (!findRow("GROUP", [&](Table& t) { return number(t, "GROUP") == department; })) return std::nullopt;
  // GROUP and HEAD have separate record pointers, so the search for the set below leaves this row
  // in place for the later reads.
  Table& g = rowOf("GROUP");
  const std::string symbol = text(g, "SETGROUP");
  if (!findRow("HEAD", [&](Table& t) { return number(t, "SET") == set; })) return std::nullopt;
  Table& h = rowOf("HEAD");
  // The set was found by its number alone, so this test is what rejects a set of another
  // department.
  if (trimmed(text(h, "SETGROUP")) != trimmed(symbol)) return std::nullopt;
  if (filter && !filter->admitsSet(set, text(h, "SYSTEMS"))) return std::nullopt;

  DataSetReading reading;
  DataSetRecord& record = reading.record;
  record.number = set;
  record.name = text(h, "NAME");
  record.departmentSymbol = symbol;
  record.departmentNumber = department;
  record.departmentName = text(g, "NAME");
  readDepartmentTexts(g, record);
  record.text(kModuleListElement) = text(h, "SYSTEMS");
  readClasses(set, reading);
  return reading;
}

}  // namespace gm::session
