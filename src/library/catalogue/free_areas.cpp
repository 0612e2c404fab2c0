/*
 * Keeps the dictionary that maps catalogue numbers to work areas and answers look-ups in both
 * directions. Areas are handed out by testing which ones hold no table, while the dictionary
 * remembers the choice, so a number keeps its area until its entry is replaced, removed or
 * cleared.
 */
#include "library/catalogue/free_areas.h"

#include "library/catalogue/catalogue.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using xbase::Args;
using xbase::Value;

constexpr int kFirstFreeArea = 5;

// The dictionary is keyed by catalogue number, so finding an area means walking it. The pointer
// leads into the shared state; use it before the dictionary changes.
const FreeAreaSlot* slotInArea(int area) {
  for (const auto& [number, slot] : catalogueState().freeAreas)
    if (slot.area == area) return &slot;
  return nullptr;
}

}  // namespace

int firstWorkArea() {
  const table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // Areas 1 to 4 are never offered. With tables in 5 and 6 the answer is 7.
  for (int area = kFirstFreeArea; area <= kCatalogueLimit; ++area)
    if (!areas.table(area)) return area;
  return 0;
}

int placeInFreeArea(int number, const std::string& file) {
  auto& dictionary = catalogueState().freeAreas;
  // A recorded number gets its area back whether or not a table is open there, and the file
  // recorded first is kept.
  if (auto it = dictionary.find(number); it != dictionary.end()) return it->second.area;
  const int area = firstWorkArea();
  dictionary[number] = {area, file};
  return area;
}

int catalogueNumberIn(int area) {
  for (const auto& [number, slot] : catalogueState().freeAreas)
    if (slot.area == area) return number;
  return area;
}

void registerFreeAreaFunctions(xbase::FunctionTable& table) {
  constexpr auto program = xbase::Reach::Program;
  table.add("GETOPENMODE", [](Args& args) {
    bool& mode = catalogueState().freeAreaMode;
    const bool previous = mode;
    // An argument that is not logical changes nothing, so the call can also just query the mode.
    if (args[0].isLogical()) mode = args[0].logical();
    return Value(previous);
  }, program);
  table.add("FIRSTWORKAREA", [](Args&) { return Value(firstWorkArea()); }, program);
  table.add("SELDICTINIT", [](Args&) {
    catalogueState().freeAreas.clear();
    return Value();
  }, program);
  table.add("SELDICTPUT", [](Args& args) {
    const int number = static_cast<int>(args[0].numOr(0));
    std::string file(args[2].strOr(""));
    // Without a file name the catalogue's own descriptor supplies it; a number unknown there is
    // recorded with an empty name.
    if (!args[2].isText())
      if (auto descriptor = findTable(number)) file = descriptor->file;
    catalogueState().freeAreas[number] = {static_cast<int>(args[1].numOr(0)), file};
    return Value();
  }, program);
  table.add("SELDICTREMOVE", [](Args& args) {
    catalogueState().freeAreas.erase(static_cast<int>(args[0].numOr(0)));
    return Value();
  }, program);
  table.add("SELDICTSCAN", [](Args& args) {
    const auto& dictionary = catalogueState().freeAreas;
    auto it = dictionary.find(static_cast<int>(args[0].numOr(0)));
    return it == dictionary.end() ? Value() : Value(it->second.area);
  }, program);
  table.add("SELDICTSTATSCAN", [](Args& args) {
    // Anything but a number comes back unchanged.
    if (!args[0].isNumber()) return args[0];
    return Value(catalogueNumberIn(static_cast<int>(args[0].num())));
  }, program);
  table.add("SELDICTTBLSCAN", [](Args& args) {
    const FreeAreaSlot* slot = slotInArea(static_cast<int>(args[0].numOr(0)));
    return slot ? Value(slot->file) : Value();
  }, program);
}

}  // namespace gm::catalogue
