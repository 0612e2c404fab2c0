/*
 * Edits one memo field in a window over the lower screen rows and writes it back under a record
 * lock. The text is read and edited without a lock; the lock is taken only once the user saves,
 * and is held just for recording the change and storing the memo. Giving up, in the editor or
 * after a failed lock, leaves the record untouched.
 */
#include "library/customers/customer_memo.h"

#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "library/changes/change_register.h"
#include "library/screen/colour_roles.h"
#include "platform/console/memo_editor.h"
#include "platform/table/work_areas.h"

namespace gm::customers {
namespace {

using catalogue::polish;

// The frame takes rows 14 and 23, so the text has rows 15 to 22, eight in all.
constexpr int kTitleRow = 13, kBoxTop = 14, kBoxBottom = 23, kHintRow = 24;

// The record locked, asking again after "Tak" while it cannot be.
bool lockWithRetries() {
  // Only the first answer tries again; "Nie" or a closed question ends the loop with no lock held.
  while (!catalogue::lockCurrentRecord(false, true, true))
    if (catalogue::ask(polish("Treść nie zapisana.;Czy próbować ponownie ?"), {"Tak", "Nie"}) != 1) return false;
  return true;
}

}  // namespace

bool editRecordMemo(console::Console& console, std::string_view alias, std::string_view field, std::string_view title) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const int area = areas.areaOf(alias);
  table::Table* records = areas.table(area);
  if (records == nullptr || records->eof() || records->layout().find(field) < 0) return false;
  const int memo = records->layout().find(field);
  // Taken before anything is drawn, so rows 13 to 24 come back on each return below.
  const console::ScreenRegionGuard screen(console.screen(), console::Rect{kTitleRow, 0, kHintRow, console::Screen::kCols - 1});
  const console::Attr normal = screen::roleAttr(screen::role::Normal);
  console.screen().fill(console::Rect{kTitleRow, 0, kHintRow, console::Screen::kCols - 1}, ' ', normal);
  const std::string heading(title);
  // A title wider than the screen starts at column 0 instead of a negative one.
  const int column = std::max(0, (console::Screen::kCols - static_cast<int>(heading.size())) / 2);
  console.screen().write(kTitleRow, column, heading, screen::roleAttr(screen::role::Message));
  console.screen().box(console::Rect{kBoxTop, 0, kBoxBottom, console::Screen::kCols - 1}, console::kSingleFrame, normal);
  console.screen().write(kHintRow, 1, "Ctrl+W - wyjscie z zapisem, Esc - rezygnacja. ", normal);
  const std::optional<std::string> edited = console::editMemo(
      console, console::Rect{kBoxTop + 1, 1, kBoxBottom - 1, console::Screen::kCols - 2},
      records->field(memo).strOr(""));
  if (!edited) return false;
  // The lock routine works on the current record of the selected area, so the memo's area is
  // selected first; the caller's is given back at the end.
  const table::AreaSelection selected(areas, area);
  if (!lockWithRetries()) return false;
  // Recorded before the field is set, while the record still holds the old memo.
  changes::changeRegister().recordMemo(area, *edited);
  records->setField(memo, xbase::Value::memo(*edited));
  // Written out before the unlock, so that a workstation locking the record next does not find the
  // old memo.
  records->flush();
  records->unlockRecord(records->recno());
  records->commit();
  return true;
}

}  // namespace gm::customers
