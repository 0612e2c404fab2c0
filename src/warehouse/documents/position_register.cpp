/*
 * Runs the list of one document's positions on top of the header register and keeps that
 * document's totals. The session's privates are the shared state: the header under the cursor is
 * loaded into the buffers, the key built from them goes into DP_KEY, and the register's condition
 * compares each position with it. Showing another document therefore means new buffers and a new
 * DP_KEY, then a redraw. The functions that change the document shown do nothing unless the
 * positions register is the innermost one. Totals are either rebuilt from the table or adjusted by
 * one position, and drawing them is a separate step.
 */
#include "warehouse/documents/position_register.h"

#include "library/catalogue/text_utilities.h"
#include "library/screen/register_engine.h"
#include "library/screen/register_run.h"
#include "library/screen/screen_state.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/document_register.h"
#include "warehouse/documents/document_register_pictures.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/record_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/header_panel.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/position_buffers.h"
#include "warehouse/documents/position_panel.h"
#include "warehouse/documents/register_screen.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// The header register's selected area and screen - its frame and its
// menu's row -, given back at the end.
class HeaderRegisterState {
 public:
  // Must be built before runPositions draws anything, since it takes the area and the screen as
  // they are at this moment. At the end the destructor's body selects the area first, and the two
  // region guards go after it.
  explicit HeaderRegisterState(console::Console& console)
      : area_(areas().current()),
        menu_(console.screen(), {screen::screenState().menuRow, 0, screen::screenState().menuRow,
                                 console::Screen::kCols - 1}),
        screen_(console.screen(), {layout::kFrameTop, 0, layout::kFrameBottom, console::Screen::kCols - 1}) {}
  ~HeaderRegisterState() { areas().select(area_); }
  // A copy would select the saved area a second time, at the end of its own life.
  HeaderRegisterState(const HeaderRegisterState&) = delete;
  HeaderRegisterState& operator=(const HeaderRegisterState&) = delete;

 private:
  int area_;
  console::ScreenRegionGuard menu_;
  console::ScreenRegionGuard screen_;
};

// The privates of the positions register.
void declarePositionValues(bool startAdding) {
  // The header buffers must be loaded before this call, because DP_KEY is built from them below.
  // The totals start as numbers, since adjustTotals reads each one and adds to it.
  for (const char* name : {"NSUMIL", "R_WART", "R_WART1"}) declarePrivate(name, Value(0));
  declarePrivate("IL_POZ", Value(0));
  declarePrivate("R_WELL", Value(true));
  declarePrivate("DP_START", Value(""));
  declarePrivate("DP_ADD", Value(startAdding));
  declarePrivate("ZAPROP", Value(""));
  declarePrivate("ZAPKP", Value(""));
  declarePrivate("ZAPK4", Value(""));
  declarePrivate("DP_KPAS_PGDN", Value(false));  // a barcode has saved the form by PgDn
  // The engine hands "Nast.dok" and "Poprz.dok" to PGDN_UP_O.
  declarePrivate("PGDN", Value(true));
  declarePrivate("PGUP", Value(true));
  // The document's key: the positions' scope names it, never pastes it.
  declarePrivate("DP_KEY", Value(keyFromBuffers().text()));
}

// The header under the table's cursor becomes the document shown: its
// buffers, key, heading, totals and positions from the first.
void showCurrentHeader(table::Table& headers) {
  // The buffers come first: the date for the pictures, the new DP_KEY and the recounted totals are
  // all read from them.
  loadBuffers(kHeaderBuffers, headers);
  usePicturesOfYear(dateValue("R_DATAD"));
  const DocumentKey key = currentRecord<DocumentHeader>(headers).key;
  setValue("TYP_DOK", Value(key.kind));
  setValue("DP_KEY", Value(keyFromBuffers().text()));
  // The title names the kind, which can differ from one document to the next only while all kinds
  // are shown.
  if (allKindsShown()) drawTitle(registerTitle(key.kind), registerStatus());
  drawPositionHeading();
  recountTotals();
  showTotals();
  if (screen::RegisterRun* run = screen::currentRegister()) {
    // The header's record number is kept across the redraw and set again after it, so the next
    // step starts from the document shown.
    const std::uint32_t shown = headers.recno();
    run->home();
    run->refresh();
    headers.goTo(shown);
  }
}

// From the record under the cursor on, one step at a time, the first
// header in scope.
std::optional<std::uint32_t> scanInScope(table::Table& headers, int step) {
  // The loop runs in both directions, so both ends of the table stop it. The record under the
  // cursor is tested before the first skip; a caller that wants a different record must move off
  // it beforehand.
  for (; !headers.eof() && !headers.bof(); headers.skip(step))
    if (!headers.deleted() && headerInScope(currentRecord<DocumentHeader>(headers).key)) return headers.recno();
  return std::nullopt;
}

// From the record `start` (0: the top) the next header in scope in key
// order; the cursor on it, or back on `start`.
std::optional<std::uint32_t> nextHeaderInScope(table::Table& headers, std::uint32_t start, int step) {
  // The search goes by key whatever order the header register is using, and that order is put back
  // before the cursor is placed.
  const int order = headers.order();
  headers.setOrder(kDocumentKeyOrder);
  if (start == 0) {
    headers.first();
  } else {
    headers.goTo(start);
    // Without this skip the scan would find `start` itself and the document would never change.
    headers.skip(step);
  }
  const std::optional<std::uint32_t> found = scanInScope(headers, step);
  headers.setOrder(order);
  headers.goTo(found.value_or(start));
  return found;
}

// The header in scope that follows the key in key order, or else the one
// before it; the cursor on it, or back on `start`.
std::optional<std::uint32_t> neighbourInScope(table::Table& headers, const DocumentKey& key, std::uint32_t start) {
  const int order = headers.order();
  headers.setOrder(kDocumentKeyOrder);
  // The header of this key is usually gone, so the soft seek stops on the next greater key and the
  // scan begins right there. With keys 5, 7 and 9 and 7 removed, it lands on 9.
  headers.seek(Value(key.text()), true, false);
  std::optional<std::uint32_t> found = scanInScope(headers, 1);
  if (!found) {
    // The first scan has run to the end of the table, so the place is looked up again before going
    // backwards. In the example above, with 9 out of scope, the seek lands on 9 and the skip leads
    // to 5.
    headers.seek(Value(key.text()), true, false);
    // At the end of the table no greater key exists, so the last record is already the one before
    // the key.
    if (headers.eof()) headers.last();
    else headers.skip(-1);
    found = scanInScope(headers, -1);
  }
  headers.setOrder(order);
  headers.goTo(found.value_or(start));
  return found;
}

bool headerExists(table::Table& headers, const DocumentKey& key) {
  const TablePlace place(headers);
  headers.setOrder(kDocumentKeyOrder);
  // A deleted record can still be found by its key, so a hit alone does not mean that the header
  // exists.
  return headers.seek(Value(key.text()), false, false) && !headers.deleted();
}

// What the register's scope depends on: the kind and the limit shown.
std::string shownScope() { return textValue("WYB_DOK") + "|" + textValue("T_WYR") + "|" + textValue("T_MAGAZYN"); }

// The positions register over the header under the cursor, in the frame
// for positions; the caller's routine holds its privates.
void runPositions(console::Console& console, table::Table& headers, bool startAdding) {
  loadBuffers(kHeaderBuffers, headers);
  const DocumentPictures pictures;
  // TYP_DOK and the values after it are declared inside the caller's routine, before the totals
  // are counted, because recountTotals sets the privates declared here.
  declarePrivate("TYP_DOK", Value(currentRecord<DocumentHeader>(headers).key.kind));
  declarePositionValues(startAdding);
  blankPositionBuffers(positionTable(SetSide::Browsed)->layout());
  drawPositionFrame();
  drawPositionHeading();
  recountTotals();
  showTotals();
  screen::RegisterCall call;
  call.top = layout::kPositionPageTop;
  call.bottom = layout::kPositionPageBottom;
  call.left = layout::kPositionPageLeft;
  call.right = layout::kPositionPageRight;
  call.area = Value("DOP");
  call.scopeKey = Value("DP_KEY");
  // The joined fields must follow the make-up of the document's key text exactly, as == compares
  // the whole of it. Since DP_KEY is given by name, a new value moves the running register to
  // another document without a new call.
  call.condition = Value("WYR+MAGAZYN+RODZDOK+PRZYROZ+NRDOK+WYR1+MAG1==DP_KEY");
  call.suffix = "DP";
  call.reuseDeleted = Value(true);
  call.linesPerRecord = Value(1);
  screen::runRegister(console, call);
}

}  // namespace

// NT is compared with the suffix that runPositions gives to the engine, so the two texts must stay
// the same.
bool inPositionRegister() { return screen::currentRegister() != nullptr && textValue("NT") == "DP"; }

void stepDocument(bool forward) {
  table::Table* headers = headerTable(SetSide::Browsed);
  if (headers == nullptr || !inPositionRegister()) return;
  // 0 stands for no current header and must not reach nextHeaderInScope, which would take it as an
  // order to start from the top.
  const std::uint32_t current = headers->eof() ? 0 : headers->recno();
  if (current == 0 || !nextHeaderInScope(*headers, current, forward ? 1 : -1)) {
    refuse(polish(forward ? "Koniec zbioru." : "Początek zbioru."));
    return;
  }
  showCurrentHeader(*headers);
}

bool showDocumentOf(const DocumentKey& key) {
  table::Table* headers = headerTable(SetSide::Browsed);
  if (headers == nullptr || !inPositionRegister()) return false;
  const std::uint32_t before = headers->eof() ? 0 : headers->recno();
  const int order = headers->order();
  // The key is looked up without a test of the scope, so a document outside the kind or warehouse
  // shown can be opened too. The register's own order is back before the cursor is used again.
  headers->setOrder(kDocumentKeyOrder);
  const bool found = headers->seek(Value(key.text()), false, false);
  headers->setOrder(order);
  if (!found) {
    headers->goTo(before);
    return false;
  }
  showCurrentHeader(*headers);
  return true;
}

void showFirstDocumentOfScope() {
  table::Table* headers = headerTable(SetSide::Browsed);
  if (headers == nullptr || !inPositionRegister()) return;
  if (nextHeaderInScope(*headers, 0, 1)) {
    showCurrentHeader(*headers);
    return;
  }
  // Buffers and DP_KEY are cleared together, because the totals take the key from the buffers and
  // the list takes it from DP_KEY. Clearing only one would leave the totals and the list on
  // different documents.
  blankBuffers(kHeaderBuffers, headers->layout());
  setValue("DP_KEY", Value(""));
  drawPositionHeading();
  recountTotals();
  showTotals();
  if (screen::RegisterRun* run = screen::currentRegister()) run->home();
}

void showAfterPositionApproval(std::uint32_t nextPosition) {
  table::Table* headers = headerTable(SetSide::Browsed);
  screen::RegisterRun* run = screen::currentRegister();
  if (headers == nullptr || run == nullptr || !inPositionRegister()) return;
  // The key comes from the buffers, which still hold the document shown when its header has
  // already left the table.
  const DocumentKey shown = keyFromBuffers();
  if (!headerExists(*headers, shown)) {
    const std::uint32_t at = headers->eof() ? 0 : headers->recno();
    if (neighbourInScope(*headers, shown, at)) {
      showCurrentHeader(*headers);
    } else if (console::Console* console = console::currentConsole()) {
      // The key is only queued here; the register ends when it reads it, after this function has
      // returned.
      console->keyboard().put(console::key::Esc);
    }
    return;
  }
  recountTotals();
  showTotals();
  // closeGap is for a position that has left the set; one that is still there only needs its row
  // drawn again.
  if (run->table().deleted()) run->closeGap(nextPosition);
  else run->refresh();
}

// Takes the highest number over both sets, so a position keeps a number of its own when it moves
// from one to the other. For an MM with a blank sign, 3 under ' ' and 5 under '-' in the browsed
// set and 4 under '-' in the other give 6. The search starts from 0, so a document without
// positions gets 1.
int nextPositionNumber() {
  const DocumentKey key = keyFromBuffers();
  const std::optional<DocumentKind> kind = currentKind();
  const char sign = currentSign();
  const auto highest = [&](SetSide side, std::initializer_list<char> signs) {
    int found = 0;
    for (const char s : signs) {
      DocumentKey signed_ = key;
      signed_.sign = std::string(1, s);
      found = std::max(found, highestPosition(positionTable(side), signed_.text()));
    }
    return found;
  };
  int found = 0;
  // Which signs are searched depends on the kind: with a blank sign, MM also looks under '-' in
  // the browsed set and only under '-' in the other, while PC looks under both '-' and '+' in the
  // other. In the remaining cases the header's own sign is used in both sets.
  if (kind == DocumentKind::MM && sign == ' ') found = highest(SetSide::Browsed, {' ', '-'});
  else found = highest(SetSide::Browsed, {sign});
  if (kind == DocumentKind::PC && sign == ' ') found = std::max(found, highest(SetSide::Other, {'-', '+'}));
  else found = std::max(found, highest(SetSide::Other, {kind == DocumentKind::MM && sign == ' ' ? '-' : sign}));
  return found + 1;
}

DocumentTotals positionTotals(const DocumentPosition& p, bool workingRepricing) {
  DocumentTotals t;
  t.count = 1;
  t.quantity = p.quantity;
  // While a repricing is in the working set, its value is the change in price times the quantity:
  // from 12 to 20 on 3 pieces gives 24, where the plain value would be 36.
  t.value = xbase::xround(workingRepricing ? (p.salePrice - p.price) * p.quantity : p.quantity * p.price, 2);
  // The discounted unit price is rounded before it is multiplied: 9.99 less 5% is 9.4905, so 9.49,
  // and 100 pieces come to 949.00, not 949.05. The fixed discount amount is then taken off each
  // unit, not off the line.
  const double discounted = xbase::xround(p.salePrice - p.salePrice * p.discountPercent / 100, 2);
  t.saleValue = xbase::xround(p.quantity * (discounted - p.discountAmount), 2);
  return t;
}

void adjustTotals(const DocumentPosition& position, int sign) {
  // A joining and a leaving position must be valued the same way, so the kind and the set must not
  // change between the two calls, or the sums would no longer cancel out.
  const bool workingRepricing = currentKind() == DocumentKind::PC && !approvedSetShown();
  const DocumentTotals t = positionTotals(position, workingRepricing);
  setValue("IL_POZ", Value(numberValue("IL_POZ") + sign * t.count));
  // Each sum is rounded again after every step, so small binary remainders do not pile up over
  // many positions. Quantities keep the session's number of decimals, amounts keep two.
  setValue("NSUMIL", Value(xbase::xround(numberValue("NSUMIL") + sign * t.quantity, quantityDecimals())));
  setValue("R_WART", Value(xbase::xround(numberValue("R_WART") + sign * t.value, 2)));
  setValue("R_WART1", Value(xbase::xround(numberValue("R_WART1") + sign * t.saleValue, 2)));
}

void recountTotals() {
  // The totals are zeroed before the table is looked for, so without a table they show 0 and not
  // the last document's sums. Each position then goes through adjustTotals, which makes a recount
  // follow the same rounding as single changes.
  for (const char* name : {"IL_POZ", "NSUMIL", "R_WART", "R_WART1"}) setValue(name, Value(0));
  table::Table* positions = positionTable(SetSide::Browsed);
  if (positions == nullptr) return;
  for (const StoredPosition& p : documentPositions(*positions, keyFromBuffers())) adjustTotals(p.position, +1);
}

// The totals on the separator under the list, each sum after one blank;
// in the working set they end before a position's error text.
void showTotals() {
  const std::optional<DocumentKind> kind = currentKind();
  std::string text = polish("DOK.RAZEM:");
  const auto add = [&text](const std::string& sum) { text += " " + catalogue::trimmed(sum); };
  // A PC shows no quantity, and hidden prices leave out both amounts, so a PC with hidden prices
  // shows the label alone.
  if (kind != DocumentKind::PC) add(xbase::formatNumberWithComma(numberValue("NSUMIL"), 14, quantityDecimals()));
  if (!cards::pricesHidden()) {
    add(amountText(numberValue("R_WART"), "MEMWAR", 0, 2));
    const bool sale = kind != DocumentKind::PC && kind != DocumentKind::IW && kind != DocumentKind::RW &&
                      kind != DocumentKind::ZW;
    if (sale) add(amountText(numberValue("R_WART1"), "MEMWAR", 0, 2));
  }
  const std::size_t room = approvedSetShown() ? layout::kPositionListWidth : layout::kPositionErrorCol - 2;
  put(layout::kPositionTotalsRow, 1, fit(text, room));
}

bool runPositionRegister(bool startAdding) {
  console::Console* console = console::currentConsole();
  table::Table* headers = headerTable(SetSide::Browsed);
  if (console == nullptr || headers == nullptr) return false;
  const std::string kind = textValue("WYB_DOK");
  if (headers->eof() || numberValue("IL_REK") <= 0)
    return refuse(polish("Brak dokumentu ") + KindSymbols::fromSession().symbolOf(kind));
  // Taken before the positions register runs, since the kind or the warehouse may be changed
  // inside it and the two texts are compared afterwards.
  const std::string scopeBefore = shownScope();
  const std::uint32_t headerBefore = headers->recno();
  {
    // The block closes before the header register is touched again. `saved` ends before `routine`,
    // so area and screen are given back while the privates still exist.
    const xbase::Routine routine("DAJ_POZ");
    const HeaderRegisterState saved(*console);
    runPositions(*console, *headers, startAdding);
  }
  // The header register again: its scope follows a kind or warehouse
  // changed meanwhile, its page the document shown last.
  screen::RegisterRun* run = screen::currentRegister();
  // The positions have been shown by now, so the answer is true even when no register is left to
  // redraw.
  if (run == nullptr) return true;
  // The changed scope is tested first because it makes the old page worthless, whichever record
  // the cursor is on. If neither the scope nor the record has changed, nothing is redrawn.
  if (shownScope() != scopeBefore) {
    applyRegisterScope();
    drawRegisterFrame();
    run->home();
    run->refresh();
  } else if (headers->eof() || headers->deleted()) {  // approved away with no other left
    run->home();
    run->refresh();
  } else if (headers->recno() != headerBefore) {
    run->showRecord(headers->recno());
    run->refresh();
  }
  return true;
}

void registerPositionRegister(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("DAJ_POZ", [](Args&) { return Value(runPositionRegister(false)); }, Reach::Program);
  table.add("DAJPOZ", [](Args&) { return Value(runPositionRegister(true)); }, Reach::Program);
  table.add("NAST_POZ", [](Args&) { return Value(nextPositionNumber()); }, Reach::Program);
  table.add("RAZEM_PO", [](Args&) {
    recountTotals();
    return Value();
  }, Reach::Program);
  table.add("WYS_RAZM", [](Args&) {
    showTotals();
    return Value();
  }, Reach::Program);
  table.add("RESZ_POZ", [](Args&) {
    // Steps through the column sets in a circle, counted from 1: with three sets, 1 gives 2, 2
    // gives 3 and 3 gives 1.
    setValue("WSK_F2", Value(static_cast<int>(numberValue("WSK_F2", 1)) % kColumnSets + 1));
    if (screen::RegisterRun* run = screen::currentRegister()) {
      showColumnHeader(static_cast<int>(numberValue("WSK_F2", 1)));
      run->refresh();
    }
    return Value();
  }, Reach::Program);
}

}  // namespace gm::documents
