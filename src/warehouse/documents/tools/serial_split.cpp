/*
 * Splits a position of several pieces into positions of one piece, each with its own serial
 * number. splitCurrentPosition checks the browsed position, has the serials typed by typeSerials
 * and reviewed in SerialList, then passes them to splitBySerials. The position is not locked while
 * the user types, so splitBySerials locks it, reads it again and repeats the checks before
 * writing. The vector of serials links the steps: one entry per unit, the first for the original
 * record.
 */
#include "warehouse/documents/tools/serial_split.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "library/screen/form_reader.h"
#include "library/screen/register_run.h"
#include "platform/console/get.h"
#include "platform/console/keys.h"
#include "platform/console/overlay.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/tools/position_edit.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

SplitOutcome refused(const char* utf8) { return {false, polish(utf8)}; }

// The box the serials are typed in: its inside, the frame standing on rows
// 8 and 22 and columns 21 and 60.
constexpr console::Rect kSerialBox{9, 22, 21, 59};
// The box's row of the first unit's line; further lines scroll up from its
// last row.
constexpr int kFirstUnitRow = 2;
// The review list: its inside width (its footer and a blank either side)
// and the most units shown at once.
constexpr int kListWidth = 45, kListRows = 15;
// Shared by line() and edit(), so that the field opens exactly over the serial it edits; the
// list's heading is spaced to match.
constexpr int kSerialColumn = 13;

// Three characters up to unit 99 and four from 100, so callers must measure the label before
// placing anything after it.
std::string unitLabel(int unit) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d:", unit);
  return text;
}

// The serials of the units typed one by one in the box, each on a line of
// its own under its unit's label; none after Esc.
std::optional<std::vector<std::string>> typeSerials(console::Console& console, const std::string& index, int units,
                                                    std::size_t width) {
  const console::Attr attr = screen::roleAttr(screen::role::Message);
  const console::Overlay box(console, kSerialBox, attr, {});
  const console::Window window = box.window();
  window.write(0, 1, "Dla indeksu " + trimmed(index), attr);
  window.write(1, 1, "podaj nr seryjne", attr);
  // The box has 13 rows, so units 1 to 11 fill rows 2 to 12 and the twelfth is the first to
  // scroll.
  const int last = window.height() - 1;
  std::vector<std::string> serials;
  for (int unit = 1, row = kFirstUnitRow; unit <= units; ++unit, ++row) {
    if (row > last) {
      // The region starts at the first unit's row, which keeps the two heading lines in place.
      window.scroll({kFirstUnitRow, 0, last, window.width() - 1}, 1, attr);
      row = last;
    }
    Value typed(catalogue::padded("", width));
    // The field starts right after the label: column 4 for units 1 to 99, column 5 from 100.
    screen::FormField field(std::make_unique<console::Get>(row, 1 + static_cast<int>(unitLabel(unit).size()),
                                                           console::bindTo(typed), "NRSER", "@X"));
    window.write(row, 1, unitLabel(unit), attr);
    // Esc at any unit drops all the serials typed so far.
    if (screen::readForm(console, {&field}).escaped) return std::nullopt;
    // An empty entry is stored as well, so the result has exactly one serial per unit, as
    // splitBySerials requires.
    serials.push_back(trimmed(typed.strOr("")));
  }
  return serials;
}

// The list of the serials: Enter edits the current one in place, End
// confirms, Esc abandons.
class SerialList {
 public:
  // Works on the caller's vector, which must outlive the list and hold at least one serial, as
  // move() clamps to count() - 1.
  SerialList(console::Console& console, const std::string& index, std::vector<std::string>& serials,
             std::size_t width)
      : console_(console),
        serials_(serials),
        width_(width),
        shown_(std::min(kListRows, static_cast<int>(serials.size()))),
        colours_(screen::roleColours(screen::role::Message)),
        box_(console, centred(shown_), colours_.standard, {true, " Nr seryjne dla indeksu: " + trimmed(index)}) {}

  // True when confirmed with End.
  bool run() {
    // Rows inside the box: 0 for the heading, 1 to shown_ for units, shown_ + 1 for the footer.
    // Edits go straight into the vector, so after Esc the caller has to discard it.
    const console::Window window = box_.window();
    window.write(0, 0, "   Numer     Nr seryjny", colours_.standard);
    window.write(shown_ + 1, 1, " Enter - aktualizacja, END - zatwierdzenie ", colours_.standard);
    for (;;) {
      paint();
      switch (console_.keyboard().waitKey()) {
        case console::key::Up: move(current_ - 1); break;
        case console::key::Down: move(current_ + 1); break;
        case console::key::PgUp: move(current_ - shown_); break;
        case console::key::PgDn: move(current_ + shown_); break;
        case console::key::Home: case console::key::CtrlPgUp: move(0); break;
        case console::key::CtrlPgDn: move(count() - 1); break;
        case console::key::Enter: edit(); break;
        case console::key::End: return true;
        case console::key::Esc: return false;
        default: break;
      }
    }
  }

 private:
  // For 15 units the box is 17 rows high; its columns run from 17 to 61.
  static console::Rect centred(int shown) {
    const int height = shown + 2;  // the heading and the footer
    const int top = (screen::kBottomRow - height) / 2;
    const int left = (80 - kListWidth) / 2;
    return {top, left, top + height - 1, left + kListWidth - 1};
  }
  int count() const { return static_cast<int>(serials_.size()); }
  void move(int to) {
    current_ = std::clamp(to, 0, count() - 1);
    // Scrolls as little as needed to keep the current unit visible: with 15 rows, going from the
    // top to unit index 20 sets top_ to 6, showing 6 to 20. It also keeps top_ + shown_ within the
    // list, on which paint() relies when it indexes the serials.
    top_ = std::clamp(top_, current_ - shown_ + 1, current_);
  }
  std::string line(int unit) const {
    char number[16];
    std::snprintf(number, sizeof number, "   %3d:", unit + 1);
    // The number part takes 7 characters for units up to 999; the blanks bring the serial to
    // kSerialColumn.
    return catalogue::padded(number + std::string(kSerialColumn - 7, ' ') + serials_[static_cast<std::size_t>(unit)],
                             kListWidth);
  }
  void paint() const {
    const console::Window window = box_.window();
    for (int row = 0; row < shown_; ++row) {
      const int unit = top_ + row;
      window.write(1 + row, 0, line(unit), unit == current_ ? colours_.enhanced : colours_.standard);
    }
  }
  void edit() {
    std::string& serial = serials_[static_cast<std::size_t>(current_)];
    Value typed(catalogue::padded(serial, width_));
    screen::FormField field(
        std::make_unique<console::Get>(1 + current_ - top_, kSerialColumn, console::bindTo(typed), "NRSER", "@X"));
    // After Esc the serial keeps its former text.
    if (!screen::readForm(console_, {&field}).escaped) serial = trimmed(typed.strOr(""));
  }

  console::Console& console_;
  std::vector<std::string>& serials_;
  std::size_t width_;
  // Must stay declared before box_, as must colours_: members are initialised in this order, and
  // the box is built from both.
  int shown_;
  console::ColorSpec colours_;
  console::Overlay box_;
  int current_ = 0, top_ = 0;
};

void splitCurrentPosition() {
  console::Console* console = console::currentConsole();
  table::Table* positions = positionTable(SetSide::Browsed);
  // Acts on the working set alone; in any other case the call ends without a message.
  if (console == nullptr || positions == nullptr || browsedSet() != DocumentSet::Working || positions->eof()) return;
  const DocumentPosition position = currentRecord<DocumentPosition>(*positions);
  const std::optional<int> units = splittableUnits(position);
  if (!units) return;
  // Taken before the dialogs, so that the split goes to the record the serials were typed for,
  // wherever the table stands afterwards.
  const std::uint32_t recno = positions->recno();
  const int serialField = positions->layout().find("NRSER");
  if (serialField < 0) return;
  const std::size_t width = static_cast<std::size_t>(positions->layout().field(serialField).width);
  const RegisterKeysOff keysOff;
  std::optional<std::vector<std::string>> serials = typeSerials(*console, position.index, *units, width);
  // The list is a temporary and is destroyed with its box at the end of this condition, before the
  // split or any message.
  if (!serials || !SerialList(*console, position.index, *serials, width).run()) return;
  const SplitOutcome outcome = splitBySerials(position.key, recno, *serials);
  if (!outcome.message.empty()) catalogue::ask(outcome.message, {});
  // Refreshed after a refusal too, since the position may have been changed from another
  // workstation.
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

}  // namespace

// Whole quantities above 1 on a "+" document: 5 gives 5 units, while 1 and 2.5 give none.
std::optional<int> splittableUnits(const DocumentPosition& position) {
  if (position.key.sign != "+" || position.quantity <= 1 || position.quantity != std::floor(position.quantity))
    return std::nullopt;
  return static_cast<int>(position.quantity);
}

// Starts from an empty record, so a field not listed here keeps its default in the copies; a new
// field that the units should share must be added. The position number is shared by all units.
DocumentPosition unitCopy(const DocumentPosition& position, const std::string& serial) {
  DocumentPosition copy;
  copy.key = position.key;
  copy.key.unit = "M";
  copy.date = position.date;
  copy.position = position.position;
  copy.index = position.index;
  copy.quantity = 1;
  copy.price = position.price;
  copy.salePrice = position.salePrice;
  copy.entryUnit = position.entryUnit;
  copy.unitFactor = position.unitFactor;
  copy.materialAccount = position.materialAccount;
  copy.operationKind = position.operationKind;
  copy.counterAccount = position.counterAccount;
  copy.classFourAccount = position.classFourAccount;
  copy.serial = serial;
  return copy;
}

SplitOutcome splitBySerials(const DocumentKey& document, std::uint32_t recno, const std::vector<std::string>& serials) {
  PositionEdit edit(DocumentSet::Working);
  if (!edit.valid()) return refused("Nie można otworzyć zbiorów");
  std::optional<DocumentPosition> position = edit.positions().lock(recno, false);
  // The record is compared with the document's key as well as locked, because its content may have
  // changed since the number was taken.
  if (!position || position->key.text() != document.text()) return refused("Pozycja jest używana na innym stanowisku");
  const std::optional<int> units = splittableUnits(*position);
  // The quantity may have changed during typing; a different count would leave units without a
  // serial or serials without a unit.
  if (!units || static_cast<std::size_t>(*units) != serials.size()) return refused("Ilość pozycji uległa zmianie");
  // Starts at 1 because the original record takes the first serial: 5 units make 4 appended
  // copies, and with the original cut to 1 the total stays 5.
  for (std::size_t i = 1; i < serials.size(); ++i) edit.positions().append(unitCopy(*position, serials[i]));
  position->quantity = 1;
  position->serial = serials.front();
  // The original keeps its own key, including the unit that unitCopy replaces in the copies.
  edit.positions().update(recno, *position);
  if (!edit.commit()) return refused("Nie udało się zapisać pozycji");
  return {true, ""};
}

void registerSerialSplit(xbase::FunctionTable& table) {
  table.add("WPISNRS", [](xbase::Args&) {
    splitCurrentPosition();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
