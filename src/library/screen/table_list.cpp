/*
 * Runs a list window over table records, to choose one or to mark several. The cursor is wrapped
 * in a scope, and the browse grid walks that scope through a small source, so the highlighted row
 * is the cursor's current record. The loop paints, waits for a key and offers it in turn to the
 * caller, the leave keys, the marking keys and the incremental search before the grid gets it.
 * Helpers that look at other records move this same cursor and must put it back, as painting,
 * marking and choosing all rely on it.
 */
#include "library/screen/table_list.h"

#include <algorithm>
#include <unordered_set>

#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/record_scope.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/browse.h"
#include "platform/console/keys.h"
#include "platform/xbase/picture.h"

namespace gm::screen {

namespace {

using xbase::Value;
namespace key = console::key;

// The browse grid's rows: the records of a scope.
class ScopeSource final : public console::BrowseSource {
 public:
  explicit ScopeSource(RecordScope& scope) : scope_(scope) {}
  void goTop() override { scope_.toFirst(); }
  void goBottom() override { scope_.toLast(); }
  // The scope counts steps without a sign while the grid expects one: skip(-3) with only two
  // records above gives -2.
  long skip(long n) override { return n < 0 ? -scope_.steps(-1, static_cast<int>(-n)) : scope_.steps(1, static_cast<int>(n)); }
  // run() turns an empty scope away before a grid exists, so the grid can count on at least one
  // record.
  bool empty() const override { return false; }

 private:
  RecordScope& scope_;
};

// Logical values ignore the picture, and a value the picture cannot format shows as blank.
std::string cellText(const Value& value, const std::string& picture) {
  if (value.isLogical()) return value.logical() ? "T" : "F";
  return xbase::transform(value, picture).value_or(std::string());
}

class TableList {
 public:
  TableList(console::Console& console, table::Cursor& records, const TableListOptions& options, bool marking)
      : console_(console), records_(records), options_(options), marking_(marking), scope_(makeScope()) {
    if (options.condition.isBlock()) {
      // The filter holds its own copy of the block. A result that is not logical leaves the record
      // out.
      const Value condition = options.condition;
      scope_.setFilter([condition] { return xbase::evalBlock(condition).logicalOr(false); });
    }
  }

  // The chosen record, or none after Esc or for an empty scope.
  std::optional<std::uint32_t> run() {
    const std::uint32_t origin = records_.recno();
    if (!scope_.toFirst()) {
      records_.goTo(origin);
      showMessage(console_, codepage::pl852("Brak rekordów spełniających warunki."));
      return std::nullopt;
    }
    // The cursor stands on the first record here, so three records give 1 + 2 rows. The count
    // moves the cursor, which must return to the origin before placeAtStart tests whether that
    // record is in scope.
    const int rows = 1 + scope_.steps(1, kListMaxRows - 1);
    records_.goTo(origin);
    placeAtStart();
    const std::optional<std::uint32_t> chosen = loop(rows);
    // After a choice the cursor stays on the chosen record; only a list left without one goes
    // back.
    if (!chosen) records_.goTo(origin);
    return chosen;
  }

  std::vector<std::uint32_t> marks;

 private:
  RecordScope makeScope() {
    const Value& prefix = options_.search.scopePrefix;
    if (prefix.isBlock()) return RecordScope(records_, prefix, "");
    return RecordScope(records_, std::string(prefix.strOr("")));
  }

  // A start text that is not found leads to the first record, even when the current one is in
  // scope.
  void placeAtStart() {
    const Value& start = options_.search.start;
    if (start.isLogical() && start.logical()) {
      scope_.toLast();
    } else if (start.isText() && !start.str().empty()) {
      if (!scope_.seek(start, false, false)) scope_.toFirst();
    } else if (!scope_.inScope()) {
      scope_.toFirst();
    }
  }

  std::optional<std::uint32_t> loop(int rows) {
    // Marking puts its own column in front, so search column 2 becomes 3 on the screen.
    ListScreen::Layout layout{options_.rect, options_.columns, options_.titles, options_.alignment, rows,
                              options_.search.column + (marking_ ? 1 : 0)};
    // Text expressions are compiled once; a null entry keeps the place of the other columns. This
    // and the width loop count data columns, so both must run before the marker column is
    // inserted.
    for (ListColumn& column : layout.columns)
      compiled_.push_back(column.expression.isText() ? xbase::compile(column.expression.str()) : nullptr);
    // A column without a width is measured from its heading, its picture and its value in the
    // current record only.
    for (std::size_t i = 0; i < layout.columns.size(); ++i)
      if (layout.columns[i].width <= 0)
        layout.columns[i].width = columnWidth(layout.columns[i].heading, cell(i), layout.columns[i].picture);
    if (marking_) {
      layout.columns.insert(layout.columns.begin(), ListColumn{" ", Value(), "", true, 1});
      layout.markUp = 24;
      layout.markDown = 25;
    }
    ScopeSource source(scope_);
    ListScreen screen(console_, layout, source, [this, &layout](std::size_t column) {
      if (marking_ && column == 0) return std::string(isMarked(records_.recno()) ? ">" : " ");
      // With marking, screen column 3 shows data column 2, while layout.columns already contains
      // the marker and takes the screen number.
      const std::size_t data = marking_ ? column - 1 : column;
      return cellText(cell(data), layout.columns[column].picture);
    });
    console::Browse& grid = screen.grid();
    while (true) {
      screen.paintRows();
      screen.draw(recordsBeyond(grid, -1), recordsBeyond(grid, 1), typed_, notFound_,
                  codepage::pl852("Brak szukanej wartości."));
      // The "not found" notice lasts for one paint and is gone after the next key.
      notFound_ = false;
      if (options_.onPaint) options_.onPaint(screen.inside());
      const int code = console_.keyboard().waitKey();
      if (options_.ownKey && options_.ownKey(code)) continue;
      if (std::ranges::find(options_.leaveKeys, code) != options_.leaveKeys.end()) return std::nullopt;
      if (marking_ && markingKey(code)) continue;
      // Returning a record number counts as a choice in run(), which is what keeps the marks;
      // Space, "+" and "-" were taken by the line before.
      if (marking_ && options_.noSearch && code >= kFirstSearchCharacter && code <= kLastSearchCharacter)
        return records_.recno();
      // Keys the search does not take, such as arrows, clear the typed text on their way to the
      // switch.
      if (searchKey(code, grid)) continue;
      switch (code) {
        case key::Enter: return records_.recno();
        case key::Esc: return std::nullopt;
        case key::LeftDown: case key::LeftDouble: {
          int step = 0;
          const bool onList = screen.click(console_.keyboard().mouseRow(), console_.keyboard().mouseCol(), step);
          if (step != 0) step < 0 ? grid.up() : grid.down();
          if (onList && code == key::LeftDouble) return records_.recno();
          break;
        }
        default: grid.applyKey(code); break;
      }
    }
  }

  Value cell(std::size_t column) {
    const xbase::ExpressionRef& expression = compiled_[column];
    if (expression) return records_.evaluate(*expression);
    const Value& given = options_.columns[column].expression;
    return given.isBlock() ? xbase::evalBlock(given) : Value();
  }

  // Whether records of the scope lie above the top row (-1) or below the
  // bottom row (+1) of the page.
  bool recordsBeyond(const console::Browse& grid, int direction) {
    const std::uint32_t current = records_.recno();
    const int toEdge = direction < 0 ? grid.rowPos() - 1 : grid.dataRows() - grid.rowPos();
    // With 10 rows and the highlight on row 4, three steps up reach the top row and a fourth must
    // succeed for a record to lie above. On a page that is not full the steps downwards fall
    // short, so nothing lies below.
    const bool beyond = scope_.steps(direction, toEdge) == toEdge && scope_.step(direction);
    records_.goTo(current);
    return beyond;
  }

  bool isMarked(std::uint32_t recno) const { return marked_.contains(recno); }

  // False means only that the limit is reached; a record already marked counts as success and
  // keeps its place.
  bool mark(std::uint32_t recno) {
    if (isMarked(recno)) return true;
    if (marks.size() >= kMarkLimit) return false;
    marked_.insert(recno);
    marks.push_back(recno);
    return true;
  }

  // Marks are kept twice, as a set for quick lookup while painting and as a list for the marking
  // order, so both must change together.
  void unmark(std::uint32_t recno) {
    marked_.erase(recno);
    std::erase(marks, recno);
  }

  void limitReached() {
    showMessage(console_, codepage::pl852("Została przekroczona maksymalna liczba rekordów do zaznaczenia."));
  }

  // Space, "+" and "-" of the marking list.
  bool markingKey(int code) {
    switch (code) {
      case key::Space:
        if (isMarked(records_.recno())) unmark(records_.recno());
        else if (!mark(records_.recno())) limitReached();
        return true;
      case '+': {
        const std::uint32_t current = records_.recno();
        bool full = false;
        if (scope_.toFirst()) {
          // Stops at the first record refused; those marked until then stay marked. A scope that
          // just reaches the limit gives no message, as the step past its last record fails first.
          do full = !mark(records_.recno());
          while (!full && scope_.step(1));
        }
        records_.goTo(current);
        if (full) limitReached();
        return true;
      }
      case '-':
        marks.clear();
        marked_.clear();
        return true;
      default: return false;
    }
  }

  // The incremental search on one key; true when the key was taken.
  bool searchKey(int code, console::Browse& grid) {
    if (options_.search.column <= 0 || options_.noSearch) return false;
    const int first = marking_ ? kFirstSearchCharacter + 1 : kFirstSearchCharacter;  // Space marks
    const bool character = code >= first && code <= kLastSearchCharacter;
    if (!character && code != key::Backspace) {
      typed_.clear();
      return false;
    }
    if (code == key::Backspace) {
      // Backspace shortens the text without moving the record, and is taken even when there is
      // nothing to remove.
      if (!typed_.empty()) typed_.pop_back();
      return true;
    }
    const std::size_t column = static_cast<std::size_t>(options_.search.column - 1);
    const bool upper = column < options_.columns.size() && options_.columns[column].picture.find('!') != std::string::npos;
    typed_ += upper ? codepage::toUpper(static_cast<char>(code)) : static_cast<char>(code);
    if (!seekTyped(grid)) {
      // The refused character is dropped again: after "KO" a failing "X" leaves "KO" to be
      // continued.
      typed_.pop_back();
      console_.beep();
      notFound_ = true;
    }
    return true;
  }

  // A key that is not text never matches.
  bool keyBegins(const std::string& target) {
    const Value key = records_.key();
    return key.isText() && key.str().compare(0, target.size(), target) == 0;
  }

  // The typed text (after the search prefix) as a value in the order:
  // among the rows shown below, above, then by a seek; false when no
  // record of the scope begins with it (the record stays).
  bool seekTyped(console::Browse& grid) {
    if (options_.find) {
      const std::uint32_t current = records_.recno();
      if (options_.find(typed_)) return true;
      records_.goTo(current);
      return false;
    }
    const std::string target = options_.search.prefix + typed_;
    // While the text does not yet cover the scope's prefix there is nothing to seek: with scope
    // prefix "2024" and search prefix "20", a typed "2" gives "202", which is accepted and the
    // record stays. The same goes for a record without a key.
    if (!target.starts_with(scope_.prefix()) || records_.key().isNil()) return true;
    if (keyBegins(target)) return true;
    const std::uint32_t current = records_.recno();
    // Looks through the visible rows first, below and then above. For a match two rows down the
    // cursor returns to its record and the grid itself moves down twice, so that its row and the
    // cursor stay in step.
    for (const int direction : {1, -1}) {
      const int room = direction > 0 ? grid.dataRows() - grid.rowPos() : grid.rowPos() - 1;
      for (int moved = 1; moved <= room && scope_.step(direction); ++moved) {
        if (!keyBegins(target)) continue;
        records_.goTo(current);
        for (int i = 0; i < moved; ++i) direction > 0 ? grid.down() : grid.up();
        return true;
      }
      records_.goTo(current);
    }
    // The seek may succeed on a key that does not begin with the text, so the key is compared
    // again.
    if (scope_.seek(Value(target), false, false) && keyBegins(target)) return true;
    records_.goTo(current);
    return false;
  }

  console::Console& console_;
  table::Cursor& records_;
  const TableListOptions& options_;
  bool marking_;
  // Built from records_ and options_, so it must stay declared after them: members are initialised
  // in the order of declaration.
  RecordScope scope_;
  std::vector<xbase::ExpressionRef> compiled_;
  std::unordered_set<std::uint32_t> marked_;
  std::string typed_;
  bool notFound_ = false;
};

}  // namespace

std::uint32_t browseRecords(console::Console& console, table::Cursor& records, const TableListOptions& options) {
  // Record numbers start at 1, which leaves 0 free to mean that nothing was chosen.
  return TableList(console, records, options, false).run().value_or(0);
}

std::vector<std::uint32_t> markRecords(console::Console& console, table::Cursor& records,
                                       const TableListOptions& options) {
  TableList list(console, records, options, true);
  // Leaving without a choice drops the marks. Enter with nothing marked also gives an empty list,
  // as the highlighted record is not added.
  if (!list.run()) return {};
  return list.marks;
}

}  // namespace gm::screen
