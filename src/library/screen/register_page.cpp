// The page of a register: painting records in rows, the highlight, the
// scroll marks and the moves (one record, a page, the ends of the scope).
// Every move leaves the record pointer on a record in scope or where it
// was, with the end message of the direction.
#include <algorithm>
#include <cstdlib>

#include "library/screen/colour_roles.h"
#include "library/screen/messages.h"
#include "library/screen/register_run.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"

namespace gm::screen {

namespace {

constexpr char kMoreAbove = static_cast<char>(0xAE);
constexpr char kMoreBelow = static_cast<char>(0xAF);

}  // namespace

bool RegisterRun::inScope() { return scope().inScope(); }

bool RegisterRun::scopeHome() { return scope().home(); }

void RegisterRun::warnEnd(bool atStart) {
  warn(console_, atStart ? codepage::pl852("Początek zbioru.") : "Koniec zbioru.");
}

// SKIP n: false when the move ran past either end of the order.
bool RegisterRun::skipRecords(long count) {
  // The scope is not tested here, so callers add their own inScope() check. After false the
  // pointer stands where the run stopped and has to be repositioned; a count of 0 moves nothing
  // and gives true.
  table::Cursor& records = scope().records();
  for (long i = 0; i < std::labs(count); ++i) {
    if (count > 0) records.next();
    else records.previous();
    if (count > 0 ? !records.valid() : records.status().bof) return false;
  }
  return true;
}

void RegisterRun::clearPage() {
  console_.screen().fill(console::Rect{top(), left(), bottomRow(), right()}, ' ', roleAttr(role::Normal));
}

void RegisterRun::scrollPage(int count) {
  // Only the rows down to lastRow() move, not those to bottomRow(), so lines left over below the
  // last whole record stay still.
  console_.screen().scroll(console::Rect{top(), left(), lastRow(), right()}, count, roleAttr(role::Normal));
}

void RegisterRun::markAbove(bool on) {
  if (perPage() <= 1) return;
  // The mark stands one column right of the page, where clearPage() does not reach; switching it
  // off puts back the cell that restart() saved.
  if (on) console_.screen().write(top(), right() + 1, std::string(1, kMoreAbove), roleAttr(role::Input));
  else console_.screen().restore(underAbove_);
}

void RegisterRun::markBelow(bool on) {
  if (perPage() <= 1) return;
  if (on) console_.screen().write(bottomRow(), right() + 1, std::string(1, kMoreBelow), roleAttr(role::Input));
  else console_.screen().restore(underBelow_);
}

void RegisterRun::paintRow(int screenRow, char mode) { hook(Hook::Paint, screenRow, std::string(1, mode), false); }

// Painting starts `skip` records away from the current one and walks forward with the table's own
// pointer, which is put back by record number at the end. Callers therefore set the record and PR
// first and call this last.
void RegisterRun::paint(long skip, int startRow, int count) {
  table::Cursor& records = scope().records();
  const std::uint32_t remembered = records.recno();
  // If the starting record cannot be reached within the scope, painting starts at the current
  // record and PR becomes 0 to match. With PR 3 and only two records above, a skip of -3 fails
  // this way.
  if ((skip != 0 && !skipRecords(skip)) || !inScope()) {
    records.goTo(remembered);
    setRow(0);
  }
  if (startRow == top() && perPage() > 1) {
    const std::uint32_t first = records.recno();
    // Steps back one record to learn whether anything in scope lies above the page, then returns
    // by number, since the step may have hit the start of the order.
    records.previous();
    markAbove(!records.status().bof && inScope());
    records.goTo(first);
  }
  int painted = 0;
  while (painted < count && records.valid() && inScope()) {
    paintRow(startRow + painted * lines(), 'S');
    ++painted;
    records.next();
  }
  // PEL_STR changes only when the painted block reaches the page's end. With top 5, one line per
  // record and lastRow() 14, painting 7 rows from row 8 and finding 4 records gives 3 + 4 = 7
  // filled rows.
  if (startRow + count * lines() > lastRow()) setNumber("PEL_STR", (startRow - top()) / lines() + painted);
  // The pointer is now one past the last painted record, so a full page with a valid record in
  // scope here means that more follow.
  if (perPage() > 1) markBelow(painted == count && records.valid() && inScope());
  records.goTo(remembered);
}

void RegisterRun::highlightOn() {
  table::Cursor& records = scope().records();
  if (records.status().bof) records.first();
  if (!records.valid() || !inScope()) {
    // The Empty hook is the fourth slot, so AM_P must hold at least four names before it is
    // called.
    const xbase::Value* hooks = xbase::context().memvars.find("AM_P");
    if (hooks != nullptr && hooks->isArray() && hooks->array().size() >= 4) hook(Hook::Empty);
    setNumber("IL_REK", 0);
    return;
  }
  setNumber("IL_REK", 1);
  selectRole(role::Highlighted);
  // WS_WYS is true only around this hook call, and the colour role goes back to normal afterwards,
  // so later row painting is not taken for the highlight.
  xbase::context().memvars.assign("WS_WYS", true);
  const int at = screenRow(row());
  if (perPage() > 1) console_.screen().write(at, left(), ">", console_.colors().standard);
  hook(Hook::Paint, at, "Z", true);
  selectRole(role::Normal);
  xbase::context().memvars.assign("WS_WYS", false);
}

// Repaints row PR from the current record, so it has to run before either the pointer or PR moves.
void RegisterRun::highlightOff() {
  if (!scope().records().valid() || !inScope() || perPage() <= 1) return;
  const int at = screenRow(row());
  console_.screen().write(at, left(), " ", roleAttr(role::Normal));
  hook(Hook::Paint, at, "Z", false);
}

void RegisterRun::home() {
  setRow(0);
  setNumber("IL_REK", 1);
  if (!scopeHome()) setNumber("IL_REK", 0);
  clearPage();
  paint(0, top(), perPage());
}

void RegisterRun::up() {
  table::Cursor& records = scope().records();
  records.previous();
  if (records.status().bof) {
    warnEnd(true);
    return;
  }
  if (!inScope()) {
    warnEnd(true);
    // The step left the scope but landed on a real record, so it is undone; the bof case above
    // returns without a step back.
    records.next();
    return;
  }
  // The record above is already on the page, so only PR changes and nothing is painted.
  if (row() > 0) {
    setRow(row() - 1);
    return;
  }
  if (perPage() > 1) scrollPage(-lines());
  paintRow(top(), 'S');
  // On a full page the scroll pushed the bottom record off, so there is now more below. With 10
  // records per page, 7 filled rows become 8 without a mark, while 10 stay 10 and set it.
  const int filled = number("PEL_STR");
  if (filled == perPage()) markBelow(true);
  setNumber("PEL_STR", std::min(filled + 1, perPage()));
}

void RegisterRun::down() {
  table::Cursor& records = scope().records();
  records.next();
  if (!records.valid() || !inScope()) {
    warnEnd(false);
    records.previous();
    return;
  }
  if (row() < perPage() - 1) {
    setRow(row() + 1);
    return;
  }
  if (perPage() > 1) scrollPage(lines());
  paintRow(screenRow(row()), 'S');
  // The scroll has just taken the top record off the page, so a record above is certain.
  markAbove(true);
}

void RegisterRun::pageDown() {
  table::Cursor& records = scope().records();
  const std::uint32_t from = records.recno();
  const int last = perPage() - 1;
  const bool bottom = row() >= last;
  // With 10 records per page, PR 3 moves 6 records to the bottom row without repainting. From PR 9
  // it moves 9, and the old bottom record becomes the top row of the new page.
  const long wanted = perPage() == 1 ? 15 : bottom ? last : last - row();
  if (!skipRecords(wanted) || !inScope()) {
    warnEnd(false);
    // The failed skip may have left the scope, and end() can count forward from the current
    // record, so it must start from the old position.
    records.goTo(from);
    end();
    return;
  }
  if (perPage() == 1) return;
  setRow(last);
  if (!bottom) return;
  clearPage();
  paint(-last, top(), perPage());
}

void RegisterRun::pageUp() {
  const int last = perPage() - 1;
  if (perPage() > 1 && row() > 0) {
    // The rows above PR already show records in scope, so the result needs no check and the page
    // no repainting.
    skipRecords(-row());
    setRow(0);
    return;
  }
  if (!skipRecords(perPage() == 1 ? -15 : -last) || !inScope()) {
    warnEnd(true);
    home();
    return;
  }
  if (perPage() > 1) {
    clearPage();
    paint(0, top(), perPage());
    setNumber("PEL_STR", perPage());
  }
  setRow(0);
}

void RegisterRun::end() {
  const xbase::Value* key = xbase::context().memvars.find("S_F");
  // A scope key that is missing, NIL, empty or only blanks counts as no key; a block counts as a
  // key.
  const bool noKey = key == nullptr || key->isNil() || (key->isText() && key->str().find_first_not_of(' ') == std::string::npos);
  if (noKey && scope().runsToOrderEnd()) {
    scope().records().last();
    setRow(perPage() - 1);
  } else {
    if (!inScope()) {
      scopeHome();
      setRow(0);
    }
    // PR follows the records passed but stops at the bottom row: with 10 per page and PR 2,
    // passing 3 gives PR 5 and passing 8 gives 9.
    const int passed = scope().forwardToLast(perPage());
    setRow(std::min(perPage() - 1, row() + passed));
  }
  clearPage();
  paint(-row(), top(), perPage());
}

void RegisterRun::showRecord(std::uint32_t recno) {
  table::Cursor& records = scope().records();
  records.goTo(recno);
  // First choice is the record in the bottom row with a full page above it. If too few records
  // precede it, the page starts at the scope's home and the steps to the record become PR; a
  // record not met within a page leaves the first one current.
  if (skipRecords(-(perPage() - 1)) && inScope()) {
    clearPage();
    paint(0, top(), perPage());
    setRow(perPage() - 1);
    records.goTo(recno);
    return;
  }
  home();
  const std::uint32_t first = records.recno();
  int passed = 0;
  while (records.recno() != recno && passed < perPage() && scope().step(1)) ++passed;
  if (records.recno() == recno) {
    setRow(passed);
    return;
  }
  setRow(0);
  records.goTo(first);
}

// Rows above the gap are kept; only those from PR down are cleared and repainted. When `next` is
// no record in scope, the one before it takes over and PR goes up by one, so a gap in row 4 ends
// at row 3. With neither, IL_REK becomes 0.
void RegisterRun::closeGap(std::uint32_t next) {
  console_.screen().fill(console::Rect{screenRow(row()), left(), bottomRow(), right()}, ' ', roleAttr(role::Normal));
  table::Cursor& records = scope().records();
  records.goTo(next);
  if (!records.valid() || !inScope()) {
    records.previous();
    if (records.status().bof || !inScope()) {
      setNumber("IL_REK", 0);
      setRow(0);
    } else if (row() > 0) {
      setRow(row() - 1);
    }
  }
  paint(0, screenRow(row()), perPage() - row());
}

void RegisterRun::refresh() {
  hook(Hook::MenuState, "S");
  clearPage();
  paint(-row(), top(), perPage());
  highlightOn();
}

void RegisterRun::placeCurrentOnFullPage() {
  selectArea();
  RecordScope& records = scope();
  if (!records.records().valid() || !records.inScope()) return;
  const std::uint32_t current = records.recno();
  // Counts the current record and those after it, then looks above only for what is still needed.
  // With 10 per page and 3 records following, that is 4, so up to 6 above are taken and PR can be
  // 6; with 9 following PR is 0.
  const int fromCurrent = 1 + records.steps(1, perPage() - 1);
  records.goTo(current);
  const int above = records.steps(-1, perPage() - fromCurrent);
  records.goTo(current);
  setRow(above);
}

void RegisterRun::restart() {
  setNumber("PEL_STR", 0);
  hook(Hook::Empty);
  // The cells are saved before any mark of this start is drawn, and after the Empty hook, so
  // whatever it painted there comes back when a mark goes off.
  underAbove_ = console_.screen().save(console::Rect{top(), right() + 1, top(), right() + 1});
  underBelow_ = console_.screen().save(console::Rect{bottomRow(), right() + 1, bottomRow(), right() + 1});
  computePage();
  selectArea();
  const xbase::Value* goTop = xbase::context().memvars.find("GO_TOP");
  // Only a GO_TOP of .F. with a valid current record keeps the position; then PR must already be
  // set, as the page is painted around it.
  if (goTop == nullptr || !goTop->isLogical() || goTop->logical() || !scope().records().valid()) {
    home();
    return;
  }
  setNumber("IL_REK", 1);
  clearPage();
  paint(-row(), top(), perPage());
}

}  // namespace gm::screen
