/*
 * Runs a modal list over the records of a scope, using the scope's own cursor as the list's
 * position. One PickList serves one call: run() checks that there is something to show, draws the
 * surroundings and the first page, then loop() handles keys until one gives a result. Whenever the
 * loop waits, the cursor must stand on the record painted at row_, and page_ holds the record
 * numbers painted from the top. Moves that change the page set both and then call paintPage(),
 * which may lower row_.
 */
#include "library/screen/pick_list.h"

#include <algorithm>
#include <vector>

#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "library/screen/help_texts.h"
#include "library/screen/messages.h"
#include "library/screen/screen_state.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"

namespace gm::screen {

namespace {

using console::Console;
using console::Rect;
using console::Screen;
namespace key = console::key;

constexpr unsigned char kMoreAbove = 0xAE;
constexpr unsigned char kMoreBelow = 0xAF;
constexpr int kLastSearchCharacter = 228;

class PickList {
 public:
  PickList(Console& console, RecordScope& scope, const PickListOptions& options)
      : console_(console),
        scope_(scope),
        records_(scope.records()),
        options_(options),
        rect_(options.rect),
        help_(options.help) {
    // Kept at 1 or more because the next line divides by it. A height of 10 with 3 lines per
    // record gives 3 records a page and one row left over.
    lines_ = std::max(options.linesPerRecord, 1);
    perPage_ = std::max(rect_.height() / lines_, 1);
  }

  int run() {
    const std::uint32_t start = records_.recno();
    if (!scope_.toFirst()) {
      records_.goTo(start);
      warn(console_, "Brak pozycji.");
      return 0;
    }
    const console::ScreenRegionGuard screen(console_.screen(), Screen::kFull);
    // Relies on toFirst() having left the cursor on the first record, and must come before
    // drawing, since the frame, scroll marks and search row are all placed from rect_.
    if (options_.framed) shrinkToScope();
    drawSurroundings();
    // The list opens on the caller's record if that is in scope, else at the scope's start.
    // startRow is only a wish, which paintPage() lowers when too few records precede.
    records_.goTo(start);
    if (!scope_.inScope()) scope_.home();
    row_ = std::clamp(options_.startRow, 0, perPage_ - 1);
    paintPage();
    help_.showLine(console_);
    return loop();
  }

 private:
  void shrinkToScope() {
    const std::uint32_t at = records_.recno();
    // Counting stops at a full page, so a long scope is not read through. With room for 10 records
    // and 4 in scope, count is 1 + 3; at 2 lines each the rectangle becomes 8 rows high.
    const int count = 1 + scope_.steps(1, perPage_ - 1);
    records_.goTo(at);
    perPage_ = std::min(perPage_, count);
    rect_.bottom = rect_.top + perPage_ * lines_ - 1;
  }

  void drawSurroundings() {
    Screen& screen = console_.screen();
    const console::Attr normal = roleAttr(role::Normal);
    if (options_.menuPrompt) {
      const int menuRow = screenState().menuRow;
      screen.fill(Rect{menuRow, 0, menuRow, Screen::kCols - 1}, ' ', normal);
      screen.write(menuRow, 0,
                   codepage::pl852("Strzałki, Home, End, PgUp ,PgDn - przeglądanie    Esc - koniec przeglądania"),
                   normal);
    }
    screen.fill(rect_, ' ', normal);
    const bool headed = !options_.heading.empty();
    if (headed) {
      screen.fill(Rect{rect_.top - 1, rect_.left, rect_.top - 1, rect_.right}, ' ', normal);
      screen.write(rect_.top - 1, rect_.left, options_.heading, normal);
    }
    if (options_.framed)
      screen.box(Rect{rect_.top - (headed ? 2 : 1), rect_.left - 1, rect_.bottom + 1, rect_.right + 1},
                 console::kSingleFrame, normal);
    // Saved after the frame is drawn, because these cells lie on its right edge: taking a mark
    // away must bring the frame back, not what was there before it.
    underAbove_ = screen.save(Rect{rect_.top, rect_.right + 1, rect_.top, rect_.right + 1});
    underBelow_ = screen.save(Rect{rect_.bottom, rect_.right + 1, rect_.bottom, rect_.right + 1});
    if (options_.search) {
      searchRow_ = rect_.bottom + 1;
      // One column more than the text, which showSearch() writes from searchColumn + 1. With
      // column 5, a lead of 2 and length 10, columns 5 to 17 are saved and 6 to 17 written.
      const int width = options_.searchLength + static_cast<int>(options_.searchLead.size()) + 1;
      searchCells_ = screen.save(Rect{searchRow_, options_.searchColumn, searchRow_, options_.searchColumn + width - 1});
    }
  }

  int screenRow(int row) const { return rect_.top + row * lines_; }

  // Paints the page so that the current record stands at row_ (fewer rows
  // above it when the scope starts sooner), with the scroll marks.
  void paintPage() {
    const std::uint32_t current = records_.recno();
    // Walks up to the record for the top row; the number of records passed becomes the new row_.
    // With row_ 5 and only 2 records above, the current record is painted on row 2.
    row_ = scope_.steps(-1, row_);
    const bool above = scope_.step(-1);
    if (above) scope_.step(1);
    console_.screen().fill(rect_, ' ', roleAttr(role::Normal));
    page_.clear();
    do {
      page_.push_back(records_.recno());
      options_.paint(screenRow(static_cast<int>(page_.size()) - 1), 'S', false);
    } while (static_cast<int>(page_.size()) < perPage_ && scope_.step(1));
    const bool below = scope_.step(1);
    records_.goTo(current);
    if (perPage_ > 1) {
      mark(underAbove_, above, kMoreAbove);
      mark(underBelow_, below, kMoreBelow);
    }
  }

  // The scroll mark, or the cell that was there before the list.
  void mark(const console::SavedRegion& under, bool on, unsigned char glyph) {
    if (on) console_.screen().write(under.rect.top, under.rect.left, std::string(1, static_cast<char>(glyph)), roleAttr(role::Input));
    else console_.screen().restore(under);
  }

  void highlight(bool on) {
    const int row = screenRow(row_);
    if (perPage_ > 1)
      console_.screen().write(row, rect_.left, on ? ">" : " ", roleAttr(on ? role::Highlighted : role::Normal));
    const console::ColorSpec saved = console_.colors();
    if (on) console_.colors() = options_.highlightColours.value_or(roleColours(role::Highlighted));
    // The painter is told the row but not the record, so the cursor must already stand on the
    // record of row_ when highlight() is called.
    options_.paint(row, 'Z', on);
    console_.colors() = saved;
  }

  void moveBy(int direction) {
    if (!scope_.step(direction)) {
      warn(console_, direction > 0 ? "Koniec zbioru." : codepage::pl852("Początek zbioru."));
      return;
    }
    // Within the page the highlight moves; at its edge row_ stays and the records scroll. With 10
    // rows, going down from row 9 keeps row 9 and starts the page one record later.
    row_ = std::clamp(row_ + direction, 0, perPage_ - 1);
    paintPage();
  }

  void pageDown() {
    // The first PgDn goes to the bottom row, the next turns the page. With 10 rows, row 3 moves on
    // 6 records and row 9 moves on 9, so the old bottom record becomes the top one.
    const int wanted = row_ < perPage_ - 1 ? perPage_ - 1 - row_ : perPage_ - 1;
    const std::uint32_t from = records_.recno();
    if (scope_.steps(1, wanted) < wanted || wanted == 0) {
      records_.goTo(from);
      warn(console_, "Koniec zbioru.");
      goEnd();
      return;
    }
    row_ = perPage_ - 1;
    paintPage();
  }

  void pageUp() {
    if (row_ > 0) {
      scope_.steps(-1, row_);
      row_ = 0;
      return;
    }
    // From the top row, 10 rows mean 9 records back with row_ still 0, so the old top record is
    // painted at the bottom.
    if (scope_.steps(-1, perPage_ - 1) < perPage_ - 1 || perPage_ == 1) {
      warn(console_, codepage::pl852("Początek zbioru."));
      goHome();
      return;
    }
    paintPage();
  }

  void goHome() {
    scope_.home();
    row_ = 0;
    paintPage();
  }

  void goEnd() {
    scope_.toLast();
    row_ = perPage_ - 1;
    paintPage();
  }

  // A click or double click; true when it chose a record.
  bool click(int code) {
    const int mouseRow = console_.keyboard().mouseRow();
    const int mouseCol = console_.keyboard().mouseCol();
    if (mouseCol == rect_.right + 1 && mouseRow == rect_.bottom) {
      moveBy(1);
      return false;
    }
    if (mouseCol == rect_.right + 1 && mouseRow == rect_.top) {
      moveBy(-1);
      return false;
    }
    if (!rect_.contains(mouseRow, mouseCol)) return false;
    // Turns screen rows into record rows: with 2 lines each, a click 5 rows below the top gives
    // row 2. A click under a short page takes its last record.
    const int target = std::min((mouseRow - rect_.top) / lines_, static_cast<int>(page_.size()) - 1);
    if (target != row_) {
      scope_.steps(target > row_ ? 1 : -1, std::abs(target - row_));
      row_ = target;
    }
    return code == key::LeftDouble;
  }

  // The incremental search on one key: 0 leave, 1 chosen, 2 go on.
  int search(int code, std::uint32_t origin) {
    switch (code) {
      case key::Enter: return 1;
      case key::Esc: return 0;
      // Here the key only drops the typed text; result 2 lets loop() go on to its own switch,
      // which makes the move.
      case key::Home: case key::PgDn: case key::Up: case key::End: case key::PgUp: case key::Down:
        typed_.clear();
        showSearch();
        return 2;
      case key::Backspace:
        if (!typed_.empty()) typed_.pop_back();
        break;
      default:
        if (code < 32 || code > kLastSearchCharacter || static_cast<int>(typed_.size()) >= options_.searchLength) return 2;
        typed_ += options_.searchAsTyped ? static_cast<char>(code) : codepage::toUpper(static_cast<char>(code));
        break;
    }
    showSearch();
    if (!typed_.empty()) seekTyped(origin);
    return 2;
  }

  void showSearch() {
    if (typed_.empty()) {
      if (searchCells_) console_.screen().restore(*searchCells_);
      return;
    }
    std::string line = options_.searchLead + typed_;
    line.resize(static_cast<std::size_t>(options_.searchLength) + options_.searchLead.size(), ' ');
    console_.screen().write(searchRow_, options_.searchColumn + 1, line, roleAttr(role::Input));
  }

  void seekTyped(std::uint32_t origin) {
    const std::string target = options_.searchPrefix.value_or(scope_.prefix()) + typed_;
    const auto keyMatches = [&] {
      const xbase::Value key = records_.key();
      return key.isText() && key.str().substr(0, target.size()) == target;
    };
    // Records on the page are tried first, so a hit there moves only the highlight and nothing is
    // repainted.
    for (std::size_t i = 0; i < page_.size(); ++i) {
      records_.goTo(page_[i]);
      if (keyMatches()) {
        row_ = static_cast<int>(i);
        return;
      }
    }
    const bool soft = xbase::context().extension<table::WorkAreas>().softSeek();
    records_.seek(xbase::Value(target), soft, false);
    // The seek may have stopped at another key or outside the scope, so both are checked before a
    // page is painted around the record.
    if (scope_.inScope() && keyMatches()) {
      paintPage();
      return;
    }
    console_.beep();
    // The last character is taken back and the cursor returns to origin, the record highlighted
    // before the key, which the unchanged row_ still describes.
    typed_.pop_back();
    showSearch();
    records_.goTo(origin);
  }

  int loop() {
    while (true) {
      const std::uint32_t origin = records_.recno();
      highlight(true);
      const int code = console_.keyboard().waitKey();
      // Taken off before the key is handled, while row_ and the cursor still agree; after a move
      // the old row could not be repainted from its record.
      highlight(false);
      if (options_.search && !options_.keyFunction) {
        const int result = search(code, origin);
        if (result != 2) return finish(result);
      }
      switch (code) {
        case key::Enter: if (!options_.keyFunction) return finish(1); break;
        case key::Esc: if (!options_.keyFunction) return finish(0); break;
        case key::RightDouble: return finish(1);
        case key::Home: goHome(); break;
        case key::End: goEnd(); break;
        case key::PgDn: pageDown(); break;
        case key::PgUp: pageUp(); break;
        case key::Up: case key::WheelForward: moveBy(-1); break;
        case key::Down: case key::WheelBackward: moveBy(1); break;
        case key::Tab:
          if (options_.tabResult != 0) return finish(options_.tabResult);
          if (options_.tab) options_.tab();
          break;
        case key::F1: help_.showText(console_); break;
        case key::shiftF(1): help_.edit(console_); break;
        case key::LeftDown: case key::LeftDouble:
          if (click(code)) return finish(1);
          break;
        default:
          if (code == key::altF(1) && options_.tabResult != 0) return finish(options_.tabResult);
          if (code == key::altF(1) && options_.tab) options_.tab();
          break;
      }
      if (options_.keyFunction)
        if (const int result = options_.keyFunction(row_); result != 2) return finish(result);
    }
  }

  int finish(int result) {
    if (searchCells_) console_.screen().restore(*searchCells_);
    return result;
  }

  Console& console_;
  RecordScope& scope_;
  table::Cursor& records_;
  const PickListOptions& options_;
  Rect rect_;
  int lines_ = 1;
  int perPage_ = 1;
  int row_ = 0;
  std::vector<std::uint32_t> page_;
  std::string typed_;
  int searchRow_ = 0;
  std::optional<console::SavedRegion> searchCells_;
  TopicHelp help_;
  console::SavedRegion underAbove_;
  console::SavedRegion underBelow_;
};

}  // namespace

int pickList(Console& console, RecordScope& scope, const PickListOptions& options) {
  return PickList(console, scope, options).run();
}

}  // namespace gm::screen
