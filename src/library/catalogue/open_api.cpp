/*
 * Opens and closes catalogue tables by number or alias and registers these operations for
 * programs. A number becomes a descriptor through findTable() and prepare(), and dbfOpen() does
 * the actual opening. Group opening first makes sure there are enough file handles, then repeats
 * whole passes until one succeeds or the user gives up. Closing by number depends on the free-area
 * dictionary in the catalogue state, which has to stay in step with the areas really open.
 */
#include "library/catalogue/open_api.h"

#include <algorithm>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/file_resources.h"
#include "library/catalogue/free_areas.h"
#include "library/catalogue/status_line.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/clock.h"

namespace gm::catalogue {
namespace {

using table::WorkAreas;
using xbase::Args;
using xbase::Value;

constexpr int kHelpArea = 1, kUsersArea = 3, kLockRegistryArea = 500;
// Areas 1 to 3 lie below this bound, so they are not closed when handles run short.
constexpr int kFirstCatalogueArea = 4;

WorkAreas& workAreas() { return xbase::context().extension<WorkAreas>(); }

// Handles a table needs: its table and memo files and one per index.
int handlesNeeded(const TableDescriptor& d) { return 2 + static_cast<int>(d.indexes.size()); }

// Stops at the first table that fails and leaves the earlier ones open; the reuse letter lets the
// next pass go over those quickly.
bool openPass(const std::vector<TableDescriptor>& descriptors, std::string_view mode) {
  for (const TableDescriptor& d : descriptors)
    if (!dbfOpen(d, mode)) return false;
  return true;
}

std::string withLetter(std::string_view mode, char letter) {
  std::string result(mode);
  if (result.find(letter) == std::string::npos) result += letter;
  return result;
}

}  // namespace

bool openTable(int number, std::string_view mode, const PrepareOptions& options) {
  BottomRowGuard bottomRow;
  std::optional<TableDescriptor> descriptor = findTable(number);
  // An unknown number leaves the descriptor empty, and dbfOpen() is still called so that it
  // decides the outcome.
  if (descriptor) descriptor = prepare(std::move(*descriptor), options);
  return dbfOpen(std::move(descriptor), mode);
}

bool openTables(const std::vector<int>& numbers, std::string_view mode) {
  std::vector<TableDescriptor> descriptors;
  int handles = 0;
  for (int number : numbers) {
    // Numbers without a descriptor are left out and do not make the call fail.
    if (auto d = findTable(number)) {
      descriptors.push_back(prepare(std::move(*d)));
      handles += handlesNeeded(descriptors.back());
    }
  }
  // A table with three indexes counts as five handles. Other areas are sacrificed only when the
  // total cannot be had, and those asked for in this call are spared.
  if (!canOpen(handles)) {
    WorkAreas& areas = workAreas();
    for (int area = kFirstCatalogueArea; area <= kCatalogueLimit; ++area)
      if (std::find(numbers.begin(), numbers.end(), area) == numbers.end() && areas.table(area)) areas.close(area);
  }
  // Upper-casing comes first because the search for the letter is case-sensitive: "ax" becomes
  // "AXO", and "o" becomes "O" without a second one.
  const std::string reuseMode = withLetter(codepage::upper(mode), 'O');
  while (!openPass(descriptors, reuseMode)) {
    // Any answer but the first gives up, and tables opened by the earlier passes stay open.
    if (ask(polish("Niepoprawne otwarcie zbiorów danych!;;Ponowić próbę?"), {"Tak", "Nie"}) != 1) return false;
  }
  return true;
}

void closeTable(const std::variant<int, std::string>& which) {
  WorkAreas& areas = workAreas();
  if (const int* number = std::get_if<int>(&which)) {
    int area = *number;
    CatalogueState& state = catalogueState();
    if (state.freeAreaMode) {
      // In free-area mode the number is only a key to the area really used. A number not in the
      // dictionary closes nothing, rather than the area that happens to bear it.
      auto it = state.freeAreas.find(area);
      if (it == state.freeAreas.end()) return;
      area = it->second.area;
      // The area is copied out first, since erasing makes the iterator invalid.
      state.freeAreas.erase(it);
    }
    if (area >= 1 && area <= WorkAreas::kAreaCount && areas.table(area)) areas.close(area);
    return;
  }
  // An alias that gives area 0 closes nothing.
  if (int area = areas.areaOf(trimmed(std::get<std::string>(which)))) areas.close(area);
}

void closeAnyTables() {
  WorkAreas& areas = workAreas();
  for (int area = 1; area <= WorkAreas::kAreaCount; ++area)
    if (area != kHelpArea && area != kUsersArea && area != kLockRegistryArea && areas.table(area)) areas.close(area);
  // The recorded areas are closed by now, and an entry left behind could later close a table that
  // someone else opened there.
  catalogueState().freeAreas.clear();
}

Value dateInText(std::string_view text, const Value& fallback, xbase::Date today) {
  constexpr std::size_t kDateLength = 8;
  // In "KP 24.01.31" the full stop at index 5 has two characters before it, so the eight
  // characters from index 3 are parsed as the date.
  for (std::size_t dot = 2; dot + 4 < text.size(); ++dot) {
    if (text[dot] != '.') continue;
    const xbase::Date found = xbase::parseDate(text.substr(dot - 2, kDateLength), "yy.mm.dd", xbase::context().settings.epoch);
    // The first full stop within reach decides: if the text around it is no date or is out of
    // range, the fallback is returned without trying later ones.
    if (found.empty() || found < xbase::Date::fromYmd(1985, 1, 1) || found > today.plusDays(14)) return fallback;
    return Value(found);
  }
  return fallback;
}

void registerOpenApiFunctions(xbase::FunctionTable& table) {
  constexpr auto program = xbase::Reach::Program;
  table.add("ARVOOPEN", [](Args& args) {
    // Arguments are number, alias, mode, file override and path; the last two count only when they
    // are an array and a text.
    PrepareOptions options;
    options.alias = std::string(args[1].strOr(""));
    if (args[3].isArray()) options.files = fileOverrideFrom(args[3]);
    if (args[4].isText()) options.path = args[4].str();
    return Value(openTable(static_cast<int>(args[0].numOr(0)), args[2].strOr(""), options));
  }, program);
  table.add("ARVOOPENALL", [](Args& args) {
    std::vector<int> numbers;
    if (args[0].isArray())
      for (const Value& n : args[0].array()) numbers.push_back(static_cast<int>(n.numOr(0)));
    // Without an array the list is empty, so there is nothing to fail and the result is true.
    return Value(openTables(numbers, args[1].strOr("")));
  }, program);
  table.add("ARVOCLOSE", [](Args& args) {
    if (args[0].isNumber()) closeTable(static_cast<int>(args[0].num()));
    else if (args[0].isText()) closeTable(args[0].str());
    return Value();
  }, program);
  table.add("ARVOCLOSEALL", [](Args& args) {
    if (args[0].isArray())
      for (const Value& item : args[0].array()) {
        if (item.isNumber()) closeTable(static_cast<int>(item.num()));
        else if (item.isText()) closeTable(item.str());
      }
    return Value();
  }, program);
  table.add("DBCLOSEANY", [](Args&) {
    closeAnyTables();
    return Value();
  }, program);
  table.add("__DATASP", [](Args& args) {
    return dateInText(args[0].strOr(""), args[1], xbase::today());
  }, xbase::Reach::Expressions);
}

}  // namespace gm::catalogue
