#include "warehouse/documents/position_register.h"

#include "library/catalogue/text_utilities.h"
#include "library/screen/register_engine.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/rounding.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_buffers.h"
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

// The header register's selected area and screen, given back at the end.
class HeaderRegisterState {
 public:
  explicit HeaderRegisterState(console::Console& console)
      : area_(areas().current()),
        screen_(console.screen(), {layout::kFrameTop, 0, layout::kFrameBottom, console::Screen::kCols - 1}) {}
  ~HeaderRegisterState() { areas().select(area_); }
  HeaderRegisterState(const HeaderRegisterState&) = delete;
  HeaderRegisterState& operator=(const HeaderRegisterState&) = delete;

 private:
  int area_;
  console::ScreenRegionGuard screen_;
};

// The privates of the positions register.
void declarePositionValues(bool startAdding) {
  for (const char* name : {"NSUMIL", "R_WART", "R_WART1"}) declarePrivate(name, Value(0));
  declarePrivate("IL_POZ", Value(0));
  declarePrivate("R_WELL", Value(true));
  declarePrivate("DP_START", Value(""));
  declarePrivate("DP_ADD", Value(startAdding));
  declarePrivate("ZAPROP", Value(""));
  declarePrivate("ZAPKP", Value(""));
  declarePrivate("ZAPK4", Value(""));
  // The document's key: the positions' scope names it, never pastes it.
  declarePrivate("DP_KEY", Value(keyFromBuffers().text()));
}

std::string amount(double value, int width) { return xbase::formatNumber(value, width, 2); }

}  // namespace

bool inPositionRegister() { return screen::currentRegister() != nullptr && textValue("NT") == "DP"; }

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
  t.value = xbase::xround(workingRepricing ? (p.salePrice - p.price) * p.quantity : p.quantity * p.price, 2);
  const double discounted = xbase::xround(p.salePrice - p.salePrice * p.discountPercent / 100, 2);
  t.saleValue = xbase::xround(p.quantity * (discounted - p.discountAmount), 2);
  return t;
}

void adjustTotals(const DocumentPosition& position, int sign) {
  const bool workingRepricing = currentKind() == DocumentKind::PC && !approvedSetShown();
  const DocumentTotals t = positionTotals(position, workingRepricing);
  setValue("IL_POZ", Value(numberValue("IL_POZ") + sign * t.count));
  setValue("NSUMIL", Value(xbase::xround(numberValue("NSUMIL") + sign * t.quantity, quantityDecimals())));
  setValue("R_WART", Value(xbase::xround(numberValue("R_WART") + sign * t.value, 2)));
  setValue("R_WART1", Value(xbase::xround(numberValue("R_WART1") + sign * t.saleValue, 2)));
}

void recountTotals() {
  for (const char* name : {"IL_POZ", "NSUMIL", "R_WART", "R_WART1"}) setValue(name, Value(0));
  table::Table* positions = positionTable(SetSide::Browsed);
  if (positions == nullptr) return;
  for (const StoredPosition& p : documentPositions(*positions, keyFromBuffers())) adjustTotals(p.position, +1);
}

void showTotals() {
  const std::optional<DocumentKind> kind = currentKind();
  std::string text = polish("DOK.RAZEM:");
  if (kind != DocumentKind::PC) text += xbase::formatNumber(numberValue("NSUMIL"), 14, quantityDecimals());
  if (!valuesHidden()) {
    text += amount(numberValue("R_WART"), 15);
    const bool sale = kind != DocumentKind::PC && kind != DocumentKind::IW && kind != DocumentKind::RW &&
                      kind != DocumentKind::ZW;
    if (sale) text += amount(numberValue("R_WART1"), 15);
  }
  put(layout::kPositionTotalsRow, 1, fit(text, 48));
}

bool runPositionRegister(bool startAdding) {
  console::Console* console = console::currentConsole();
  table::Table* headers = headerTable(SetSide::Browsed);
  if (console == nullptr || headers == nullptr) return false;
  const std::string kind = textValue("WYB_DOK");
  if (headers->eof() || numberValue("IL_REK") <= 0)
    return refuse(polish("Brak dokumentu ") + KindSymbols::fromSession().symbolOf(kind));
  const xbase::Routine routine("DAJ_POZ");
  const HeaderRegisterState saved(*console);
  loadBuffers(kHeaderBuffers, *headers);
  declarePrivate("TYP_DOK", Value(currentRecord<DocumentHeader>(*headers).key.kind));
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
  call.condition = Value("WYR+MAGAZYN+RODZDOK+PRZYROZ+NRDOK+WYR1+MAG1==DP_KEY");
  call.suffix = "DP";
  call.reuseDeleted = Value(true);
  call.linesPerRecord = Value(1);
  screen::runRegister(*console, call);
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
    setValue("WSK_F2", Value(static_cast<int>(numberValue("WSK_F2", 1)) % kColumnSets + 1));
    if (screen::RegisterRun* run = screen::currentRegister()) {
      put(layout::kPositionListHeaderRow, 1, columnHeader(static_cast<int>(numberValue("WSK_F2", 1)), 78));
      run->refresh();
    }
    return Value();
  }, Reach::Program);
}

}  // namespace gm::documents
