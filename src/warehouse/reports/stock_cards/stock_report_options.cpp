/*
 * Reads the report form's session values once into a typed StockReportOptions, then answers from
 * those fields alone whether a card or product belongs in the report. The selection tests are
 * independent filters: ranges, name, kind, supplier and the report's own condition in lists() each
 * judge one aspect, and a line must be put to each that applies. Small predicates on report and
 * variant decide which layout or summing is in force, and fromSession() already relies on one of
 * them. The free functions convert months, group lengths and price expressions, word the refusals
 * of a date or month, and build the printed filter block.
 */
#include "warehouse/reports/stock_cards/stock_report_options.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "library/catalogue/text_utilities.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/stock_formulas.h"
#include "warehouse/cards/warehouse_month.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports::stock_cards {

namespace {

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

std::string trimmedSession(std::string_view name) { return text_rule::trimmed(sessionText(name)); }

// A missing value or one that is not a date becomes an empty date, which the filters take as no
// limit.
xbase::Date sessionDate(const char* name) {
  const xbase::Value* day = xbase::context().memvars.find(name);
  return day != nullptr && day->isDate() ? day->date() : xbase::Date();
}

char firstOf(std::string_view name, char fallback) {
  const std::string text = trimmedSession(name);
  return text.empty() ? fallback : text[0];
}

// A mask without "?" passes every value, so a caller wanting equality must compare for itself, as
// kindSelected does. With "?", only the mask's own positions count: "A?3" accepts "AB3" and also
// "AB3X", while "A?" accepts "A" because a "?" beyond the value's end is skipped.
bool maskMatches(std::string_view value, std::string_view mask) {
  const std::string trimmedMask = text_rule::trimmed(mask);
  if (trimmedMask.find('?') == std::string::npos) return true;
  for (std::size_t i = 0; i < trimmedMask.size(); ++i) {
    if (trimmedMask[i] == '?') continue;
    if (i >= value.size() || value[i] != trimmedMask[i]) return false;
  }
  return true;
}

// Looks beyond the stock itself, so a card at zero now that was received and issued this year
// still counts.
bool anyStockFigure(const cards::StockCard& c) {
  return c.stock != 0 || c.month.receiptQuantity != 0 || c.month.issueQuantity != 0 ||
         c.year.receiptQuantity != 0 || c.year.issueQuantity != 0 || c.month.openingQuantity != 0 ||
         c.year.openingQuantity != 0;
}

}  // namespace

// A kind mask counts here only when it means equality: "A" does, "A?" does not. The index mask,
// the supplier and the CN code choice are not looked at.
bool StockReportOptions::rangesSet() const {
  const bool kindEqual = !kindMask.empty() && kindMask.find('?') == std::string::npos;
  return !warehouse.empty() || !index.empty() || !text_rule::trimmed(indexContains).empty() ||
         !namePrefix.empty() || !nameContains.empty() || !unitOfMeasure.empty() || kindEqual;
}

// Order matters: report, variant and productFile come first because the sorting, group and
// single-report fields below are worked out from them.
StockReportOptions StockReportOptions::fromSession() {
  StockReportOptions o;
  o.report = firstOf("WZEST", '1');
  o.variant = firstOf("WWERS", '1');
  o.productFile = trimmedSession("AKC") == "KC";
  o.warehouse = {sessionText("F_MAG_O"), sessionText("F_MAG_D")};
  o.index = {sessionText("A_SWW1"), sessionText("A_SWW2")};
  o.indexContains = trimmedSession("A_SWWX");
  o.indexMask = sessionText("MSWX");
  o.unitOfMeasure = trimmedSession("F_JEDN");
  o.namePrefix = trimmedSession("A_NAZWA1");
  o.nameContains = trimmedSession("A_NAZWA2");
  o.kindMask = trimmedSession("A_RODZT");
  o.emptyCnCodeOnly = sessionFlag("A_PUSTYCN");
  // Both sort flags come from the one WSORT value, so at most one is set. Report B may sort by
  // name on warehouse cards too, but sorting by kind needs the product file.
  o.byName = (o.productFile || o.report == 'B') && trimmedSession("WSORT") == "2";
  o.byKind = o.productFile && trimmedSession("WSORT") == "3";
  o.wholeName = sessionNumber("A_NAZWA", 2) != 1;
  o.remainder = sessionText("L_RESZTA", "T").starts_with("T");
  o.mainSupplier = trimmedSession("A_GLDOST");
  // The session letter is cast straight to the enumerator, so the values of StockKind are tied to
  // the letters kept in A_RODZST.
  o.stockKind = static_cast<StockKind>(firstOf("A_RODZST", 'A'));
  o.zeroStocks = sessionFlag("A_STAN0");
  o.zeroReservations = sessionText("A_REZ0", "T").starts_with("T");
  o.limitCheck = static_cast<LimitCheck>(sessionNumber("A_LIMIT", 0));
  o.priceLevel = priceLevelOf(sessionText("CENAW", "cenaakt"));
  if (o.priceLevel < 0) {
    o.priceName = "Kartotekowa";
  } else {
    // Turns the level into the number ending the session names: level 0 reads MKCCENA1, level 3
    // MKCCENA4, but level 4 MKCCENA6, as 5 is skipped. The string must stay in step with the order
    // of kLevels in priceLevelOf.
    const std::string number(1, "12346"[o.priceLevel]);
    o.priceName = trimmedSession("MKCCENA" + number);
    o.grossPrice = trimmedSession("MKCPOBC" + number) == "T";
  }
  o.movement = sessionNumber("N_RUCH", 3);
  o.day = sessionDate("E_DATA1");
  o.skipBefore = sessionDate("DAT1");
  o.pkwiu = {sessionText("A_KU1"), sessionText("A_KU2")};
  // Out-of-range numbers are pulled to the nearest unit: 0 becomes 1 and 7 becomes 3.
  o.unitNumber = std::clamp(sessionNumber("L_JM", 1), 1, 3);
  if (o.indexGroups()) {
    o.groupLengths = groupLevels(sessionText("MEMGRUPY"), sessionNumber("DL_S", 15)).lengths;
    // the group chosen in the form is the deepest level
    const int chosen = sessionNumber("A_GRUPA", 0);
    // A_GRUPA holds a prefix length, not a level's ordinal: with levels 2, 4, 6 and 15, choosing 4
    // leaves 2 and 4. Zero keeps them all.
    if (chosen > 0)
      o.groupLengths.erase(std::remove_if(o.groupLengths.begin(), o.groupLengths.end(), [&](int n) { return n > chosen; }),
                           o.groupLengths.end());
    o.groupSeparators = trimmedSession("T") != "E";
  }
  o.priceCurrency = text_rule::trimmed(sessionText("WALCENW", sessionText("MKCWAL0")));
  // The price currency is the fallback here, so it has to be read first.
  o.reportCurrency = text_rule::trimmed(sessionText("WALWYDR", o.priceCurrency));
  o.changeDay = sessionDate("DATADO");
  if (o.changeDay.empty()) o.changeDay = xbase::today();
  o.locationMask = sessionText("F_LOK");
  o.chosenMonth = fullMonth(sessionText("WYBR_MC"));
  o.totalsOnly = o.report == '9' && sessionFlag("A_TPODS");
  o.leftMargin = o.report == '6' && sessionFlag("A_MARGL");
  o.archivedTurnover = sessionFlag("A_ARCH");
  o.pkwiuGrouping = std::clamp(sessionNumber("A_GRUPB", 1), 1, 3);
  // Tests the clamped grouping, so it must follow the line above; documents are listed only when
  // grouping is by index.
  o.perDocument = o.pkwiuGrouping == 1 && sessionNumber("A_DOKB", 2) == 1;
  o.documentKinds = std::clamp(sessionNumber("A_RODZB", 1), 1, 3);
  o.deliveredAfter = o.skipBefore;
  o.quietFrom = sessionDate("DAT2");
  o.quietTo = sessionDate("DAT3");
  o.wholeDeliveriesOnly = sessionNumber("A_DOST", 2) == 1;
  o.slowLots = sessionFlag("A_ZALEG");
  o.marginThreshold = xbase::context().memvars.find("NMARZA") != nullptr
                          ? xbase::context().memvars.find("NMARZA")->numOr(0)
                          : 0;
  return o;
}

// Every condition must hold, and an empty one lets the card through. The warehouse is ignored on
// the product file, and the contained text is matched exactly, letter case included.
bool StockReportOptions::inRanges(std::string_view warehouseCode, std::string_view indexCode,
                                  std::string_view unit) const {
  if (!productFile && !text_rule::warehouseInRange(warehouseCode, warehouse)) return false;
  if (!text_rule::inRange(indexCode, index)) return false;
  if (!indexContains.empty() && indexCode.find(indexContains) == std::string_view::npos) return false;
  if (!maskMatches(indexCode, indexMask)) return false;
  if (!unitOfMeasure.empty() && (text_rule::trimmed(unit).empty() || text_rule::trimmed(unit) != unitOfMeasure))
    return false;
  return true;
}

// Services are rejected before any text is compared. The prefix must stand at the name's first
// character, the other text may stand anywhere, and both are case-sensitive.
bool StockReportOptions::nameSelected(const cards::ProductCard& product) const {
  if (product.goods == "N") return false;
  if (!namePrefix.empty() && !product.name.starts_with(namePrefix)) return false;
  return nameContains.empty() || product.name.find(nameContains) != std::string::npos;
}

// Without "?" the trimmed kind must equal the mask, so "A" takes only "A"; with "?" it is matched
// by position.
bool StockReportOptions::kindSelected(std::string_view kind, std::string_view cnCode) const {
  if (emptyCnCodeOnly && !text_rule::trimmed(cnCode).empty()) return false;
  if (kindMask.empty()) return true;
  if (kindMask.find('?') != std::string::npos) return maskMatches(kind, kindMask);
  return text_rule::trimmed(kind) == kindMask;
}

bool StockReportOptions::suppliedBy(std::string_view supplier) const {
  return mainSupplier.empty() || text_rule::trimmed(supplier) == mainSupplier;
}

// True for every variant of report 5, so the three narrower predicates below can hold together
// with this one.
bool StockReportOptions::turnoverSummary() const {
  return (report == '1' && variant == '4') || report == '5';
}

bool StockReportOptions::summedPerIndex() const { return report == '5' && variant == '3' && !productFile; }

bool StockReportOptions::summedWhole() const { return report == '5' && variant == '1'; }

bool StockReportOptions::indexGroups() const { return report == '5' && variant == '2'; }

bool StockReportOptions::inOtherUnit() const { return report == '1' && variant >= '3' && unitNumber > 1; }

// Stock is compared with != 0, so a card with negative stock is listed even when zero stocks are
// left out.
bool StockReportOptions::lists(const cards::StockCard& card) const {
  switch (report) {
    case '3': case '4': return limitBreached(card, limitCheck) && (zeroStocks || card.stock != 0);
    case '8':
      if (!zeroReservations && cards::reservedForDisplay(card.reserved) == 0) return false;
      return zeroStocks || card.stock != 0;
    // Needs an opening stock above zero; a negative one does not qualify.
    case 'G': return card.year.openingQuantity > 0 && (zeroStocks || card.stock != 0);
    case '2':
      return (zeroStocks || card.stock != 0) && withoutMovement(card.lastIssue, card.lastReceipt);
    case 'A': return (zeroStocks || card.stock != 0) && maskMatches(card.location, locationMask);
    case 'E': case '9': case 'B': case 'C': return true;  // the figures of the report decide
    case '7':
      return zeroStocks || card.month.receiptQuantity != 0 || card.month.issueQuantity != 0 ||
             card.month.openingQuantity != 0;
    case '5': return zeroStocks || anyStockFigure(card);
    case '1':
      if (zeroStocks) return true;
      if (variant == '4') return anyStockFigure(card);
      // Judges by the chosen stock kind, not the current stock: a card holding 5 now is left out
      // if that kind's quantity is zero.
      return stockOfKind(card, stockKind, std::nullopt, 2).quantity != 0;
    default: return zeroStocks || card.stock != 0;
  }
}

// With both movements chosen, one recent movement is enough to drop the card: for day 1 March, an
// issue on 10 January passes but a receipt on 5 March fails.
bool StockReportOptions::withoutMovement(xbase::Date lastIssue, xbase::Date lastReceipt) const {
  const xbase::Date last = lastMovement(lastIssue, lastReceipt);
  // Uses the later of the chosen dates, so with skip day in 2020 a card issued in 2019 but
  // received in 2022 stays.
  if (!skipBefore.empty() && !last.empty() && last < skipBefore) return false;
  if (day.empty()) return true;
  if (movement != 2 && !(lastIssue < day)) return false;
  return movement < 2 || lastReceipt < day;
}

xbase::Date StockReportOptions::lastMovement(xbase::Date lastIssue, xbase::Date lastReceipt) const {
  if (movement == 1) return lastIssue;
  if (movement == 2) return lastReceipt;
  return lastReceipt < lastIssue ? lastIssue : lastReceipt;
}

// Marking lengths by position sorts them and drops duplicates: "4 2 4" with width 15 gives 2, 4,
// 15. When there are too many, the longest below the whole index go first: 1 to 7 with width 15
// end as 1, 2, 3, 4, 5, 15.
GroupLevels groupLevels(std::string_view lengths, int indexWidth) {
  GroupLevels levels;
  std::vector<bool> marked(static_cast<std::size_t>(std::max(indexWidth, 1)) + 1, false);
  std::istringstream words{std::string(lengths)};
  for (std::string word; words >> word;) {
    // A word that is no number reads as 0 and is flagged like a bad length; the remaining words
    // are still used.
    const int length = std::atoi(word.c_str());
    if (length <= 0 || length > indexWidth) {
      levels.bad = true;
      continue;
    }
    marked[static_cast<std::size_t>(length)] = true;
  }
  marked[static_cast<std::size_t>(std::max(indexWidth, 1))] = true;
  for (std::size_t n = 1; n < marked.size(); ++n)
    if (marked[n]) levels.lengths.push_back(static_cast<int>(n));
  // six levels at most: the whole index stays the deepest
  while (levels.lengths.size() > 6) levels.lengths.erase(levels.lengths.end() - 2);
  return levels;
}

// Trailing blanks are ignored, then exactly four digits are required. "2403" gives 2024 * 100 + 3
// = 202403. The month is not range-checked, so "2400" gives 202400 rather than 0, and a caller
// refusing month 00 must test the digits itself.
int fullMonth(std::string_view yymm) {
  // read for every position of a turnover report: no text is made
  const std::size_t end = yymm.find_last_not_of(' ');
  const std::string_view digits = end == std::string_view::npos ? std::string_view() : yymm.substr(0, end + 1);
  if (digits.size() != 4 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  const auto number = [&](std::size_t at) { return (digits[at] - '0') * 10 + (digits[at + 1] - '0'); };
  const int yy = number(0);
  return cards::warehouseMonthYear(yy) * 100 + number(2);
}

std::string chosenMonthRefusal(std::string_view chosen, std::string_view cardMonth) {
  if (cardMonth.size() >= 4 && cardMonth.substr(2, 2) == "00")
    return pl("Bilans Otwarcia!!! -Zestawienie nie zostanie wykonane");
  // The length test must come first, because substr throws when its start lies past the end.
  if (chosen.size() < 4 || chosen.substr(2, 2) == "00") return pl("Podaj m-c różny od 00; Zestawienie nie zostanie wykonane");
  // Full years make the comparison hold across a new year: 202312 is below 202401. The same month
  // is refused, and an unreadable card month counts as 0, which refuses every choice.
  if (fullMonth(chosen) == 0 || fullMonth(chosen) >= fullMonth(cardMonth))
    return pl("M-c wybrany powinien być mniejszy od aktualnego");
  return {};
}

// An empty day or an unreadable card month gives no refusal. For "2403" the limit is 1 January
// 2024, and that day itself passes.
std::string stockDayRefusal(xbase::Date day, std::string_view cardMonth) {
  const int month = fullMonth(cardMonth);
  if (day.empty() || month == 0 || !(day < xbase::Date::fromYmd(month / 100, 1, 1))) return {};
  return pl("Data ma być większa od ") + std::string(cardMonth.substr(0, 2)) + ".01.01";
}

xbase::Date cardYearStart() {
  // With no MKCMC the fallback "0001" leads to 1 January 2000.
  return xbase::Date::fromYmd(fullMonth(sessionText("MKCMC", "0001")) / 100, 1, 1);
}

// The position in kLevels is the level number that fromSession and the callers rely on, so the
// order must not change. Case is ignored, and any unlisted expression means the card price.
int priceLevelOf(std::string_view expression) {
  static constexpr std::string_view kLevels[] = {"kc->cenaza", "kc->cenahb", "kc->cenah", "kc->cenad", "kc->cenam"};
  const std::string lowered = codepage::lower(text_rule::trimmed(expression));
  for (int level = 0; level < 5; ++level)
    if (lowered == kLevels[level]) return level;
  return -1;
}

std::vector<std::string> describe(const StockReportOptions& o, const std::string& currencyName, int warehouseWidth,
                                  int pageWidth) {
  std::vector<std::string> lines;
  // The CN code note rides on the currency line, so the reports excluded here print neither.
  if (o.report != '8' && o.report != '9' && o.report != 'A' && o.report != 'Z')
    lines.push_back(pl("Waluta: ") + currencyName + (o.emptyCnCodeOnly ? " Bez kodu CN" : ""));
  const auto bound = [](const std::string& text) { return text_rule::trimmed(text); };
  // The warehouse range is shown only where inRanges applies it.
  const bool warehouses = !o.productFile && !o.warehouse.empty();
  const bool indexes = !o.index.empty();
  if (warehouses || indexes || !o.indexContains.empty() || !o.unitOfMeasure.empty() || !o.namePrefix.empty() ||
      !o.nameContains.empty()) {
    std::string line = "Filtr:";
    if (warehouses) {
      line += "  Magazyn";
      if (!bound(o.warehouse.from).empty()) line += " od:" + catalogue::padded(bound(o.warehouse.from), static_cast<std::size_t>(warehouseWidth));
      if (!bound(o.warehouse.to).empty()) line += " do:" + catalogue::padded(bound(o.warehouse.to), static_cast<std::size_t>(warehouseWidth));
    }
    if (indexes) {
      line += "  Indeks";
      if (!bound(o.index.from).empty()) line += " od:" + bound(o.index.from);
      if (!bound(o.index.to).empty()) line += " do:" + bound(o.index.to);
    }
    if (!o.indexContains.empty()) line += "  Indeks zawiera:" + o.indexContains;
    if (!o.unitOfMeasure.empty()) line += pl(" Jedn.mat.:") + o.unitOfMeasure;
    if (!o.namePrefix.empty()) line += "  Nazwa: " + o.namePrefix;
    if (!o.nameContains.empty()) line += "  Nazwa zawiera: " + o.nameContains;
    lines.push_back(line);
  }
  if (!o.mainSupplier.empty()) {
    const std::string supplier = pl("Główny dostawca:") + o.mainSupplier;
    const std::size_t used = lines.empty() ? 0 : lines.back().size();
    // Joins the supplier to the last line only if more than 35 columns remain: at width 80, 40
    // used joins and 50 used starts a new line. The cast keeps the subtraction signed, so an
    // overlong line gives a negative rest instead of a huge one.
    if (!lines.empty() && pageWidth - static_cast<int>(used) > 35) {
      lines.back() += "  " + supplier;
    } else {
      lines.push_back(supplier);
    }
  }
  std::string zeros = o.zeroStocks || o.report == 'Z' ? "" : o.report == '8' ? "Stan akt.#0" : "Stany#0";
  if (o.report == '8' && !o.zeroReservations) zeros += "  Stany zarezerwowane#0";
  if (!zeros.empty()) lines.push_back(zeros);
  // pageWidth must not be negative, since it is cast to an unsigned length.
  lines.push_back(std::string(static_cast<std::size_t>(pageWidth), '='));
  return lines;
}

}  // namespace gm::reports::stock_cards
