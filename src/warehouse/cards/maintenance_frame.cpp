/*
 * Supplies the common steps of the card checks and repairs: permission, confirmation, progress,
 * locked changes and the closing list. The deleted-record setting and the screen line are borrowed
 * for a scope and given back by destructors, so those objects must live as long as the walk they
 * serve. Fixed texts arrive as UTF-8 and pass through polish() before they are shown.
 */
#include "warehouse/cards/maintenance_frame.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/status_line.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/numbers.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/work_messages.h"

namespace gm::cards {

using catalogue::polish;

namespace {
table::WorkAreas& workAreas() { return xbase::context().extension<table::WorkAreas>(); }
}  // namespace

bool stopRequested() { return catalogue::escapeTyped(); }

// The old setting is read in the initialiser, before the body changes it, so nested scopes each
// put back what they found.
LiveRecordsOnly::LiveRecordsOnly() : hidden_(workAreas().hideDeleted()) { workAreas().setHideDeleted(true); }
LiveRecordsOnly::~LiveRecordsOnly() { workAreas().setHideDeleted(hidden_); }

// The item may fill the columns up to, but not including, the box's right edge, which keeps a
// frame intact.
WalkProgress::WalkProgress(console::Rect box, std::string_view utf8Text, At text, At item)
    : console_(console::currentConsole()), item_(item), itemWidth_(box.right - item.column) {
  if (console_ == nullptr) return;
  console::Screen& screen = console_->screen();
  // Saved before the first drawing, otherwise the box itself would be put back.
  saved_.emplace(screen, box);
  const console::Attr attr = screen::roleAttr(screen::role::Message);
  screen.fill(box, ' ', attr);
  if (box.bottom > box.top) screen.box(box, console::kSingleFrame, attr);
  screen.write(text.row, text.column, polish(utf8Text), attr);
}

WalkProgress::WalkProgress(std::string_view utf8Text)
    : WalkProgress(console::Rect{24, 0, 24, 79}, utf8Text, {24, 0}, {24, 43}) {
  // This line has no frame, so the item may use column 79 too: 80 - 43 = 37 columns, where the
  // other constructor worked out 36.
  itemWidth_ = 80 - item_.column;
}

void WalkProgress::show(std::string_view item) {
  if (console_ == nullptr) return;
  // Padding wipes the rest of a longer item shown before.
  console_->screen().write(item_.row, item_.column, catalogue::padded(item, static_cast<std::size_t>(itemWidth_)),
                           screen::roleAttr(screen::role::Message));
}

bool repairMode(const xbase::Value& letter) { return letter.strOr("K") == "N"; }

bool repairAllowed() {
  if (userRight(2)) return true;
  tell(" Próba wejścia do funkcji przez osobę nieupoważnioną!!!");
  return false;
}

bool repairConfirmed(std::string_view utf8Question) {
  return catalogue::ask(polish(utf8Question), {"TAK", "NIE"}) == 1;
}

void tell(std::string_view utf8Text) { catalogue::ask(polish(utf8Text), {}); }

std::string countText(double count, int width) { return xbase::formatNumber(count, width, 0); }

bool changeProductInUnit(std::string_view index, const std::function<bool(ProductCard&, CardStore&)>& change) {
  CardUnit unit(false);
  const auto product = unit.valid() ? unit.store().findProduct(index) : std::nullopt;
  // `change` gets the copy obtained with the lock, not the one found by the search. When it
  // declines, the function returns before the update and the commit.
  std::optional<ProductCard> locked = product ? unit.store().products().lock(product->recno, false) : std::nullopt;
  if (!locked || !change(*locked, unit.store())) return false;
  unit.store().products().update(product->recno, *locked);
  return unit.commit();
}

void listFindings(WorkMessages& messages, std::span<const std::string> lines, const MessageListTitles& titles) {
  if (lines.empty() || !messages.valid()) return;
  for (const std::string& line : lines)
    if (!messages.add(line)) break;
  // The list is shown even when adding stopped early; without a console the lines are added but
  // not shown.
  if (console::Console* console = console::currentConsole()) messages.showList(*console, titles);
}

}  // namespace gm::cards
