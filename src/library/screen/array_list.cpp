/*
 * Lets the user browse an array as a table and returns the chosen row. run() draws the list, waits
 * for a key and offers it first to the caller's handlers, then to the typed search, and last to
 * the built-in keys and the grid. All of them move through the same source_, whose current row,
 * counted from 1, is what the result reports.
 */
#include "library/screen/array_list.h"

#include <algorithm>

#include "platform/codepage/pl852.h"
#include "platform/console/browse_source.h"
#include "platform/console/keys.h"
#include "platform/xbase/picture.h"

namespace gm::screen {

namespace {

using xbase::Value;
namespace key = console::key;

// Holds the state of one browse. `options` is kept by reference and must outlive the object;
// browseArray ensures this by running it within a single expression.
class ArrayList {
 public:
  ArrayList(console::Console& console, const Value& rows, const ArrayListOptions& options)
      : console_(console), rows_(rows), options_(options), source_(count()) {}

  ArrayListResult run() {
    // An empty array still gets one row to draw.
    const int shown = std::clamp(static_cast<int>(count()), 1, kListMaxRows);
    ListScreen::Layout layout{options_.rect, options_.columns, options_.titles, options_.alignment, shown,
                              options_.search.column};
    // A column without a width is measured from its heading, picture and the value in the first
    // row only.
    for (std::size_t i = 0; i < layout.columns.size(); ++i)
      if (layout.columns[i].width <= 0)
        layout.columns[i].width = columnWidth(layout.columns[i].heading, cell(1, i), layout.columns[i].picture);
    // The lambda reads `layout` by reference; it is declared before `screen` and so outlives it.
    ListScreen screen(console_, layout, source_, [this, &layout](std::size_t column) {
      return xbase::transform(cell(source_.current(), column), layout.columns[column].picture).value_or(std::string());
    });
    console::Browse& grid = screen.grid();
    while (true) {
      screen.paintRows();
      const long current = source_.current();
      // The two tests tell whether rows are hidden above and below. With row 12 current at grid
      // position 3 of 5, rows 10 to 14 are visible: 10 > 1 means more above, and 14 below a count
      // of 20 means more below.
      screen.draw(current - grid.rowPos() + 1 > 1, current + grid.dataRows() - grid.rowPos() < count(), typed_,
                  notFound_, "Brak szukanej wartosci.");
      // Cleared once drawn, so the message disappears with the next key.
      notFound_ = false;
      const int code = console_.keyboard().waitKey();
      if (std::optional<ArrayListResult> ended = handler(code)) return *ended;
      if (searchKey(code, grid)) continue;
      switch (code) {
        // The first number is the choice, the second the row where the user stood: Esc gives 0 and
        // Ctrl+Enter -1, each with the row still reported.
        case key::Enter: return {static_cast<int>(source_.current()), static_cast<int>(source_.current())};
        case key::Esc: return {0, static_cast<int>(source_.current())};
        case key::CtrlEnter: return {-1, static_cast<int>(source_.current())};
        case key::LeftDown: case key::LeftDouble: {
          int step = 0;
          const bool onList = screen.click(console_.keyboard().mouseRow(), console_.keyboard().mouseCol(), step);
          // The click reports a step when it asks for a move by one row, negative for up. Only a
          // double click on the list chooses.
          if (step != 0) step < 0 ? grid.up() : grid.down();
          if (onList && code == key::LeftDouble) return {static_cast<int>(source_.current()), static_cast<int>(source_.current())};
          break;
        }
        default: grid.applyKey(code); break;
      }
    }
  }

 private:
  long count() const { return rows_.isArray() ? static_cast<long>(rows_.array().size()) : 0; }

  Value cell(long row, std::size_t column) const {
    if (row < 1 || row > count()) return Value();
    const Value& line = rows_.array()[static_cast<std::size_t>(row - 1)];
    const Value& expression = options_.columns[column].expression;
    // A block works the value out from a copy of the row. Otherwise the expression is an element
    // number, as a number or as text such as "2".
    if (expression.isBlock()) {
      Value argument = line;
      return xbase::evalBlock(expression, std::span<Value>(&argument, 1));
    }
    const int element = static_cast<int>(expression.isText() ? std::atof(expression.str().c_str()) : expression.numOr(0));
    // A row that is no array, or has no such element, is shown itself, so an array of plain values
    // works as a list of one column.
    if (!line.isArray() || element < 1 || element > static_cast<int>(line.array().size())) return line;
    return line.array()[static_cast<std::size_t>(element - 1)];
  }

  // A key handler of the key: it runs with the row and the end flag; the
  // result when it ended the list.
  std::optional<ArrayListResult> handler(int code) {
    if (!options_.keyHandlers.isArray()) return std::nullopt;
    for (const Value& pair : options_.keyHandlers.array()) {
      if (!pair.isArray() || pair.array().size() < 2 || static_cast<int>(pair.array()[0].numOr(0)) != code) continue;
      // The block receives these by reference and can write back a new row and the end flag.
      xbase::ValueList args{Value(static_cast<double>(source_.current())), Value(false)};
      xbase::evalBlock(pair.array()[1], std::span<Value>(args));
      // Built again because the block may have changed the number of rows; the returned row is
      // then brought into range. The lower bound drops to 0 for an empty array, since clamp needs
      // a lower bound no greater than the upper.
      source_ = console::ArraySource(count());
      source_.setCurrent(std::clamp(static_cast<long>(args[0].numOr(1)), count() > 0 ? 1L : 0L, count()));
      if (args[1].logicalOr(false)) return ArrayListResult{static_cast<int>(source_.current()), static_cast<int>(source_.current())};
      return std::nullopt;
    }
    return std::nullopt;
  }

  // The comparison respects letter case, and a value that is not text never matches.
  bool rowBegins(long row, const std::string& target) const {
    const Value value = cell(row, static_cast<std::size_t>(options_.search.column - 1));
    return value.isText() && value.str().compare(0, target.size(), target) == 0;
  }

  // Returns true when the key was used up by the search. Any key outside the search characters,
  // except Backspace, clears the typed text and goes on to the built-in keys. Backspace shortens
  // the text without moving the row.
  bool searchKey(int code, console::Browse& grid) {
    if (options_.search.column <= 0 || options_.search.column > static_cast<int>(options_.columns.size())) return false;
    if (code == key::Backspace) {
      if (!typed_.empty()) typed_.pop_back();
      return true;
    }
    if (code < kFirstSearchCharacter || code > kLastSearchCharacter) {
      typed_.clear();
      return false;
    }
    // A "!" in the picture shows the column in capitals, so typed letters are raised to match.
    const bool upper = options_.columns[static_cast<std::size_t>(options_.search.column - 1)].picture.find('!') !=
                       std::string::npos;
    typed_ += upper ? codepage::toUpper(static_cast<char>(code)) : static_cast<char>(code);
    const std::string target = options_.search.prefix + typed_;
    const long current = source_.current();
    long found = 0;
    // Starts at the current row, so a longer text stays there while it still fits. Only when
    // nothing below matches does the search go upwards, taking the nearest row: from row 5, with
    // matches at 2 and 4, it finds 4.
    for (long row = current; row <= count() && found == 0; ++row)
      if (rowBegins(row, target)) found = row;
    for (long row = current - 1; row >= 1 && found == 0; --row)
      if (rowBegins(row, target)) found = row;
    if (found == 0) {
      // The letter that found nothing is dropped, so typed_ keeps the last text that matched.
      typed_.pop_back();
      console_.beep();
      notFound_ = true;
      return true;
    }
    while (source_.current() < found) grid.down();
    while (source_.current() > found) grid.up();
    return true;
  }

  console::Console& console_;
  Value rows_;
  const ArrayListOptions& options_;
  // Must stay declared after rows_, because its initial value calls count(), which reads rows_.
  console::ArraySource source_;
  std::string typed_;
  bool notFound_ = false;
};

}  // namespace

ArrayListResult browseArray(console::Console& console, const Value& rows, const ArrayListOptions& options) {
  return ArrayList(console, rows, options).run();
}

}  // namespace gm::screen
