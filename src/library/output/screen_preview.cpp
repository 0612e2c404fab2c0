/*
 * Draws a report's records a screen at a time and moves over them by menu or by keys, both calling
 * the same methods. The moving methods share one rule: between commands the cursor stands on the
 * record just below the last drawn row, while top_ remembers the record of the first row and
 * shown_ the number of rows. A move therefore either places the cursor on the wanted first record
 * and calls drawFrom, or scrolls by one record and steps the cursor back to its resting place. The
 * heading hook has to run before the geometry and the menu entries are read, because it may change
 * both.
 */
#include "library/output/screen_preview.h"

#include <memory>
#include <vector>

#include "library/catalogue/text_utilities.h"
#include "library/output/output_dialogs.h"
#include "library/output/preview_cursor.h"
#include "library/output/report_state.h"
#include "library/output/report_table.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/light_bar_menu.h"
#include "library/screen/screen_state.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/console/keys.h"
#include "platform/xbase/context.h"

namespace gm::output {
namespace {

using xbase::Value;
namespace key = console::key;

constexpr unsigned char kMoreAbove = 0xAE;
constexpr unsigned char kMoreBelow = 0xAF;
constexpr unsigned char kFrameLine = 0xB3;
constexpr int kMarkColumn = 79;
constexpr int kFirstClearedRow = 4;
constexpr int kLastClearedRow = 22;

enum MenuEntry { kNext = 1, kPrevious, kFirst, kLast, kSearch, kGroup, kLeave };
constexpr const char* kMenuEntries = "WM_P";
// Ties the header's enum to the menu's positions: were the menu reordered alone,
// switchOffPreviewEntry would blank a different entry.
static_assert(static_cast<int>(PreviewEntry::Search) == kSearch && static_cast<int>(PreviewEntry::Group) == kGroup);

struct Geometry {
  int rowsPerRecord = 1;
  int perScreen = 18;
  int firstRow = 5;
  int lastRow = 22;

  static Geometry fromPrivates() {
    Geometry g;
    // At least one row and one record: with 0 rows per record every record would land on the same
    // row, and with 0 records a screen would never draw anything.
    g.rowsPerRecord = std::max(1, ReportVariables::number("AILL", 1));
    g.perScreen = std::max(1, ReportVariables::number("AILR", 18));
    g.firstRow = ReportVariables::number("APOCZ", 5);
    g.lastRow = ReportVariables::number("DL", 22);
    return g;
  }
};

// A one-field dialog; the typed text, or none for Esc.
std::optional<std::string> askValue(console::Console& console, const std::string& prompt, int width) {
  // The field starts as `width` blanks, which give the typed value its length.
  Value typed(std::string(static_cast<std::size_t>(width), ' '));
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(typed), "WARTOSC", "@!"));
  if (screen::formDialog(console, prompt, {&field}, {}) == 0) return std::nullopt;
  // The padding has to go, since callers compare the value as a prefix: "KOW" finds "KOWALSKI",
  // "KOW" with trailing blanks would not.
  return catalogue::rightTrimmed(typed.strOr(""));
}

class Preview {
 public:
  Preview(console::Console& console, const ReportRequest& request)
      : console_(console), request_(request), hooks_(request.suffix), cursor_(currentReportTable()) {}

  void run();

 private:
  void clearArea() const;
  void drawFrom();
  void drawMarks();
  void setShown(int shown);
  // Slots count from 0: with first row 5 and 2 rows per record, slot 3 starts at row 11.
  int rowOf(int slot) const { return geometry_.firstRow + slot * geometry_.rowsPerRecord; }
  console::Rect area() const { return {geometry_.firstRow, 1, geometry_.lastRow, 78}; }

  // Moves to the record above the screen's first; false, the position
  // kept, after "Początek zbioru." when there is none.
  bool toRecordAboveTop();
  void nextScreen();
  void previousScreen();
  void firstScreen();
  void lastScreen();
  void scrollDown();
  void scrollUp();
  void search();
  void group();

  console::Console& console_;
  const ReportRequest& request_;
  const ReportHooks hooks_;
  // Rests on the first record not yet drawn, so cursor_.valid() doubles as the test for more
  // records below.
  PreviewCursor cursor_;
  Geometry geometry_;
  // Position of the record in the first slot; it means nothing while shown_ is 0.
  std::uint32_t top_ = 0;
  int shown_ = 0;
};

void Preview::clearArea() const {
  console_.screen().fill(area(), ' ', screen::roleAttr(screen::role::Normal));
}

// The one place that changes the count, so that the member and the report variable seen by the
// hooks stay equal.
void Preview::setShown(int shown) {
  shown_ = shown;
  ReportVariables::setLine(shown);
}

// Expects the cursor on the record wanted at the top and leaves it one past the last record drawn,
// or not valid when the records ran out first.
void Preview::drawFrom() {
  clearArea();
  top_ = cursor_.position();
  int shown = 0;
  while (cursor_.valid() && shown < geometry_.perScreen) {
    hooks_.screenLine(rowOf(shown++));
    cursor_.forward();
  }
  setShown(shown);
  drawMarks();
}

// Whether a record lies above can only be learned by going there, so the cursor visits top_, tries
// one step back and returns to its place. Below needs no move, as the cursor already stands past
// the last row. The position has to be restored before that second test.
void Preview::drawMarks() {
  const std::uint32_t position = cursor_.position();
  cursor_.goTo(top_);
  const bool above = shown_ > 0 && cursor_.back();
  cursor_.goTo(position);
  const bool below = cursor_.valid();
  const console::Attr highlight = screen::roleAttr(screen::role::Highlighted);
  const console::Attr normal = screen::roleAttr(screen::role::Normal);
  const auto mark = [&](int row, bool more, unsigned char symbol) {
    console_.screen().write(row, kMarkColumn, std::string(1, static_cast<char>(more ? symbol : kFrameLine)),
                            more ? highlight : normal);
  };
  mark(geometry_.firstRow, above, kMoreAbove);
  mark(geometry_.lastRow, below, kMoreBelow);
}

void Preview::nextScreen() {
  if (!cursor_.valid()) {
    ask(pl("Koniec zbioru."));
    return;
  }
  // One step back from the record below the screen is the last one drawn, which becomes the new
  // top: after records 1 to 18 the next screen starts at 18.
  cursor_.back();
  drawFrom();
}

bool Preview::toRecordAboveTop() {
  const std::uint32_t position = cursor_.position();
  cursor_.goTo(top_);
  // On success the cursor is left on the record above, away from its resting place; the caller has
  // to redraw or step it down again.
  if (cursor_.back()) return true;
  cursor_.goTo(position);
  ask(pl("Początek zbioru."));
  return false;
}

void Preview::previousScreen() {
  if (!toRecordAboveTop()) return;
  // The old top becomes the last row of the new screen. With 18 per screen and the top at record
  // 40, the cursor is at 39, goes back 16 to 23, and records 23 to 40 are drawn.
  cursor_.steps(-1, geometry_.perScreen - 2);
  drawFrom();
}

void Preview::firstScreen() {
  cursor_.top();
  drawFrom();
}

void Preview::lastScreen() {
  cursor_.bottom();
  // Leaves the last record on the bottom row of a full screen: of 100 records with 18 per screen,
  // 83 to 100.
  cursor_.steps(-1, geometry_.perScreen - 1);
  drawFrom();
}

void Preview::scrollDown() {
  if (!cursor_.valid()) {
    ask(pl("Koniec zbioru."));
    return;
  }
  // A screen with room takes the record in its next free slot and keeps its top; a full one moves
  // up by one record, freeing the last slot, and its top moves on too.
  if (shown_ < geometry_.perScreen) {
    hooks_.screenLine(rowOf(shown_));
    setShown(shown_ + 1);
  } else {
    console_.screen().scroll(area(), geometry_.rowsPerRecord, screen::roleAttr(screen::role::Normal));
    hooks_.screenLine(rowOf(shown_ - 1));
    const std::uint32_t position = cursor_.position();
    cursor_.goTo(top_);
    // The new top is found by walking, since in an index order the next record need not have the
    // next number.
    cursor_.forward();
    top_ = cursor_.position();
    cursor_.goTo(position);
  }
  cursor_.forward();
  drawMarks();
}

void Preview::scrollUp() {
  if (!toRecordAboveTop()) return;
  console_.screen().scroll(area(), -geometry_.rowsPerRecord, screen::roleAttr(screen::role::Normal));
  // Drawn while the cursor is still on the record above the old top, which the hook prints as the
  // current record.
  hooks_.screenLine(rowOf(0));
  top_ = cursor_.position();
  setShown(std::min(shown_ + 1, geometry_.perScreen));
  // Counted from the new top, shown_ steps lead just past the last row: with the top at 10 and 18
  // rows, to record 28. On a full screen the record pushed off the bottom is thereby the next one
  // below.
  cursor_.steps(+1, shown_);
  drawMarks();
}

void Preview::search() {
  if (request_.switches.ownSearch) {
    // The caller's own search leaves the table where it wants the new top, and the screen is drawn
    // from there.
    callIfDefined("WYDSZUK");
    drawFrom();
    return;
  }
  table::Table* table = cursor_.table();
  if (!table) return;
  const KeyPart part = KeyPart::of(*table);
  const std::optional<std::string> value = askValue(console_, pl("Podaj wartość klucza ") + part.label, part.width);
  if (!value) return;
  // Kept because a failed search leaves the screen undrawn, so the cursor must return to the
  // record below it.
  const std::uint32_t start = cursor_.position();
  bool found = false;
  if (part.ordered) {
    table->seek(part.seekValue(*value));
    cursor_.settleForward();
    found = cursor_.valid();
  } else {
    // Without an order there is nothing to seek in, so the records are read from the first on; an
    // empty value matches the first one.
    cursor_.top();
    while (cursor_.valid() && part.text(*table).compare(0, value->size(), *value) != 0) cursor_.forward();
    found = cursor_.valid();
  }
  if (!found) {
    cursor_.goTo(start);
    ask(pl("Brak rekordu"));
    console_.beep();
    return;
  }
  drawFrom();
}

void Preview::group() {
  table::Table* table = cursor_.table();
  if (!request_.switches.ownGroup && table) {
    const KeyPart part = KeyPart::of(*table);
    const std::optional<std::string> value = askValue(console_, pl("Podaj zakres pola ") + part.label, part.width);
    // Esc keeps the present group and skips STARTGR and the redraw, whereas an empty value removes
    // the group and goes on to both.
    if (!value) return;
    if (value->empty()) {
      cursor_.setGroup({});
    } else {
      // The condition outlives this call, so it holds its own copies of the key part and the typed
      // text.
      cursor_.setGroup([table, part, prefix = *value] { return part.text(*table).compare(0, prefix.size(), prefix) == 0; });
    }
  }
  callIfDefined("STARTGR");
  firstScreen();
}

void Preview::run() {
  // the preview's own commands on a clean menu row; the caller's come back
  const int menuRow = screen::screenState().menuRow;
  const console::ScreenRegionGuard callersMenu(console_.screen(), {menuRow, 0, menuRow, console::Screen::kCols - 1});
  console_.screen().fill({menuRow, 0, menuRow, console::Screen::kCols - 1}, ' ', screen::roleAttr(screen::role::Normal));
  console_.screen().fill({kFirstClearedRow, 0, kLastClearedRow, console::Screen::kCols - 1}, ' ',
                         screen::roleAttr(screen::role::Normal));
  // Declared before the heading hook, which can then switch entries off through
  // switchOffPreviewEntry.
  xbase::context().memvars.declarePrivate(
      kMenuEntries, Value::makeArray({Value(pl("Następny_ekr")), Value(pl("Poprzedni_ekr")), Value("1-szy"),
                                      Value("Ostatni"), Value("Szukaj"), Value("Grupa"),
                                      Value(pl("Zakończ_przeglądanie"))}));
  hooks_.screenHeader();
  geometry_ = Geometry::fromPrivates();
  drawFrom();
  // With SET EXACT off, text equality looks only as far as the right-hand text; the caller's
  // setting returns when the browse ends.
  xbase::SettingSaver<bool> exact(xbase::context().settings.exact, false);
  console::Keyboard& keyboard = console_.keyboard();
  // The bindings capture this object and end with the function, so no key can reach a finished
  // preview.
  const console::ScopedKeyBinding pageDown(keyboard, key::PgDn, [this](int) { nextScreen(); });
  const console::ScopedKeyBinding pageUp(keyboard, key::PgUp, [this](int) { previousScreen(); });
  const console::ScopedKeyBinding down(keyboard, key::Down, [this](int) { scrollDown(); });
  const console::ScopedKeyBinding up(keyboard, key::Up, [this](int) { scrollUp(); });
  const console::ScopedKeyBinding home(keyboard, key::Home, [this](int) { firstScreen(); });
  const console::ScopedKeyBinding end(keyboard, key::End, [this](int) { lastScreen(); });
  // Read only now, after the heading hook had its chance to set entries to 0.
  const Value items = variableValue(kMenuEntries);
  int choice = kNext;
  for (;;) {
    choice = screen::horizontalMenu(console_, menuRow, 1, 1, items, choice);
    switch (choice) {
      case kNext: nextScreen(); break;
      case kPrevious: previousScreen(); break;
      case kFirst: firstScreen(); break;
      case kLast: lastScreen(); break;
      case kSearch: search(); break;
      case kGroup: group(); break;
      default: return;
    }
  }
}

}  // namespace

void previewReport(const ReportRequest& request) {
  runReport(request, true, [](const ReportRequest& started) { browsePreview(started); });
}

void browsePreview(const ReportRequest& request) {
  console::Console* console = console::currentConsole();
  if (!console) return;
  const CargoScope cargo;
  Preview(*console, request).run();
}

void switchOffPreviewEntry(PreviewEntry entry) {
  Value* entries = xbase::context().memvars.find(kMenuEntries);
  // The enum counts from 1 and the array from 0: Search, 5, is element 4. Without the array, or
  // with a shorter one, nothing happens.
  const auto place = static_cast<std::size_t>(entry) - 1;
  if (entries && entries->isArray() && place < entries->array().size()) entries->array()[place] = Value(0);
}

}  // namespace gm::output
