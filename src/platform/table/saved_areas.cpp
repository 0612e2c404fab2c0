/*
 * Copies the state of open work areas into plain values, then replays it through the ordinary
 * open, order and positioning calls.
 */
#include "platform/table/saved_areas.h"

#include "platform/xbase/error.h"

namespace gm::table {

SavedAreas saveAreas(const WorkAreas& areas) {
  SavedAreas saved;
  saved.selected = areas.current();
  for (int area = 1; area <= WorkAreas::kAreaCount; ++area) {
    Table* t = areas.table(area);
    if (t == nullptr) continue;
    SavedArea entry{.area = area, .path = t->path(), .alias = t->alias(), .readOnly = t->readOnly()};
    for (int order = 1; order <= t->orderCount(); ++order) entry.orders.push_back(t->orderPath(order));
    entry.order = t->order();
    entry.recno = t->recno();
    saved.areas.push_back(std::move(entry));
  }
  return saved;
}

namespace {

bool reopen(WorkAreas& areas, const SavedArea& entry) {
  areas.select(entry.area);
  try {
    if (!areas.use(OpenOptions{.path = entry.path, .alias = entry.alias, .readOnly = entry.readOnly})) return false;
    Table& t = areas.requireCurrent();
    // The saved sequence matters, as entry.order is a number within it.
    for (const std::string& order : entry.orders) t.openOrder(order);
    t.setOrder(entry.order);
    t.goTo(entry.recno);
  } catch (const xbase::RuntimeError&) {
    // The table may already be open when an index or the positioning fails, so the area is closed
    // rather than left half restored.
    areas.close(entry.area);
    return false;
  }
  return true;
}

}  // namespace

std::size_t reopenAreas(WorkAreas& areas, const SavedAreas& saved) {
  std::size_t opened = 0;
  for (const SavedArea& entry : saved.areas) {
    // The count is the length of the restored prefix: if the third of five fails, 2 is returned.
    if (!reopen(areas, entry)) break;
    ++opened;
  }
  if (saved.selected > 0) areas.select(saved.selected);
  return opened;
}

}  // namespace gm::table
