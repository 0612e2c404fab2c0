// What the checks and repairs of the card maintenance menus share: the
// mode letter ("K" check, "N" repair), the right to repair (level 2), the
// repair's confirmation, the counts in their widths and the list of
// findings at the end (the work-message list, work_messages.h).
//
// Used by card_checks, product_sum_checks, stock_card_duplicates,
// card_price_check, unit_checks and min_max_stock. Texts are UTF-8 and
// shown in the program's code page; one thread.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/xbase/value.h"
#include "warehouse/cards/work_messages.h"

namespace gm::cards {

class CardStore;
struct ProductCard;

// SET DELETED ON for a scope, the session's setting put back after: the
// walks of the checks see no deleted records (a deleted card is blanked,
// and a blank index would read as a card of its own).
class LiveRecordsOnly {
 public:
  LiveRecordsOnly();
  ~LiveRecordsOnly();
  LiveRecordsOnly(const LiveRecordsOnly&) = delete;
  LiveRecordsOnly& operator=(const LiveRecordsOnly&) = delete;

 private:
  bool hidden_;
};

// The progress of a walk over the cards: the routine's text in a box of
// the screen and the current item after it; the screen under the box as
// before when the walk ends. Nothing without the console.
class WalkProgress {
 public:
  // Where a text starts on the screen.
  struct At {
    int row, column;
  };
  // The text and the items at their places in a box of the rectangle
  // (framed when it has more than one row; UTF-8 text).
  WalkProgress(console::Rect box, std::string_view utf8Text, At text, At item);
  // The row-24 line of the checks: the text from column 0, the item from
  // column 43.
  explicit WalkProgress(std::string_view utf8Text);
  void show(std::string_view item);

 private:
  console::Console* console_;
  std::optional<console::ScreenRegionGuard> saved_;
  At item_;
  int itemWidth_ = 0;
};

// Esc typed while a check or a repair walks the cards: asked after each
// card, so that the routine stops there and lists and counts what it did so
// far (the Esc is taken; other keys typed stay waiting). False without the
// console.
bool stopRequested();

// A repair for "N", a check otherwise.
bool repairMode(const xbase::Value& letter);

// Whether the user may repair cards (level 2); tells the user when not.
bool repairAllowed();

// The repair's question answered "TAK".
bool repairConfirmed(std::string_view utf8Question);

// A message box of one line per ";" with "OK".
void tell(std::string_view utf8Text);

// A count right-aligned in `width` columns.
std::string countText(double count, int width);

// The product card of the index changed by `change` under its lock and
// written as one card unit (card_unit.h); `change` may read the unit's
// other cards through the store and declines with false. False when the
// product is missing or not locked, declined, or the unit is not written.
bool changeProductInUnit(std::string_view index, const std::function<bool(ProductCard&, CardStore&)>& change);

// The lines in the routine's work-message list, made before its walk (a
// routine whose list cannot be made runs no walk), shown under the
// titles; nothing when there are none.
void listFindings(WorkMessages& messages, std::span<const std::string> lines, const MessageListTitles& titles);

}  // namespace gm::cards
