/*
 * Builds, for a chosen stock report, the list of columns to show and then turns that list into
 * everything printed or displayed from it. reportColumns lays down the leading columns and hands
 * the list to addReportColumns, which appends or alters columns by report letter and variant. That
 * one list then drives the layouts, the cells of a line and the totals line, so positions in it
 * must stay the same between those calls. amountCell formats the figures of both lines and totals,
 * which keeps hiding and pictures alike in the two. The title functions stand apart and depend on
 * the options, the session's month and price names, and today's date.
 */
#include "warehouse/reports/stock_cards/stock_report_columns.h"

#include <algorithm>

#include "platform/codepage/unicode.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/date_helpers.h"
#include "platform/xbase/picture.h"
#include "warehouse/reports/report_filter.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports::stock_cards {

// Figure, picture and the summed flag keep the defaults of ReportColumn, so a text column takes no
// part in totals.
ReportColumn textColumn(const std::string& head, int width, Cell cell) { return {head, width, cell}; }
ReportColumn amountColumn(const std::string& head, int width, Figure figure, Picture picture, bool summed) {
  return {head, width, Cell::Amount, figure, picture, summed};
}

namespace {

// Code page 852 holds each character in one byte, so the size of a converted text is its width in
// characters. Texts must be converted before their size is compared with a column width.
std::string pl(const char* utf8) { return codepage::pl852(utf8); }

ReportColumn text(const std::string& head, int width, Cell cell) { return textColumn(head, width, cell); }
ReportColumn amount(const std::string& head, int width, Figure figure, Picture picture, bool summed = false) {
  return amountColumn(head, width, figure, picture, summed);
}

// The month of the stock cards as "YY.MM".
std::string cardMonth() {
  // The session holds the month as "YYMM": "2403" gives "24.03", and the default "0001" gives
  // "00.01". The text needs at least two characters, because substr throws when its start lies
  // past the end.
  const std::string month = sessionText("MKCMC", "0001");
  return month.substr(0, 2) + "." + month.substr(2, 2);
}

// The number becomes part of the session key, so priceName(4) reads "MKCCENA4".
std::string priceName(int number) { return text_rule::trimmed(sessionText("MKCCENA" + std::to_string(number))); }

std::string stockKindTitle(StockKind kind) {
  switch (kind) {
    case StockKind::Current: return "Stan aktualny";
    case StockKind::MonthEnd: return pl("Stan końcowy m-ca ") + cardMonth();
    case StockKind::MonthStart: return pl("Stan początkowy m-ca ") + cardMonth();
    // cardMonth gives "24.03", of which the year's title keeps the "24".
    case StockKind::YearStart: return pl("Stan początkowy roku ") + cardMonth().substr(0, 2);
    case StockKind::ForSale: return pl("Stan do sprzedaży");
  }
  // A kind that matches no case gets an empty title.
  return {};
}

// Unlike shortDate, this hands an empty date on to dateText, so a caller that wants a blank must
// test the date first, as reportTitle does for report 2.
std::string dayText(xbase::Date day) { return xbase::dateText(xbase::Value(day), "dd.mm.yyyy"); }

// A date as "dd.mm.yy", blank for none.
std::string shortDate(xbase::Date date) {
  return date.empty() ? std::string() : xbase::dateText(xbase::Value(date), "dd.mm.yy");
}

// A month YYYYMM as "YYMM".
std::string monthText(int month) {
  // 202403 becomes "2403". A number without exactly six digits is returned whole, so 0 gives "0".
  const std::string digits = std::to_string(month);
  return digits.size() == 6 ? digits.substr(2) : digits;
}

// The phrase is inflected to follow a title as "from the card table"; cardTableName gives the same
// table in the form that can open a title.
std::string cardTable(const StockReportOptions& o) {
  return pl(o.productFile ? "z Kartoteki Produktów" : "z Kartoteki Magazynowej");
}

std::string cardTableName(const StockReportOptions& o) {
  return pl(o.productFile ? "Kartoteka Produktów" : "Kartoteka Magazynowa");
}

// Report 2's movement: "rozchodu", "przychodu" or "ruchu".
std::string movementWord(const StockReportOptions& o) {
  // The words are in the genitive because both titles put them straight after "nie wykazujące".
  // Any movement other than 1 or 2 counts as both kinds together.
  return o.movement == 1 ? "rozchodu" : o.movement == 2 ? "przychodu" : "ruchu";
}

// Variants are characters, so the comparison takes in '1' and '2'. Lines of these two variants are
// sums over many cards, which is why reportColumns gives them no index or name.
bool summedStock(const StockReportOptions& o) { return o.report == '1' && o.variant <= '2'; }

// Report F: the columns lettered, each figure with the picture
// "@E 9 999 999.99"; the letters say how the later ones are reckoned.
void addDepreciationColumns(std::vector<ReportColumn>& columns) {
  // Columns keep a pointer to the picture rather than a copy, so the text must outlive the
  // function; a static literal does.
  static constexpr const char* kPicture = "@E 9 999 999.99";
  constexpr int width = 15;
  // A head longer than 15 widens its column: "Cena kartotekowa" has 16 characters and gets 16. The
  // own picture decides the format, yet the picture argument still matters, since amountCell uses
  // it to tell which figures to blank when values are hidden.
  const auto figure = [&](const std::string& head, const char* letter, Figure f, Picture picture, bool summed = true) {
    ReportColumn column = amount(head, std::max<int>(width, static_cast<int>(head.size())), f, picture, summed);
    column.subHead = letter;
    column.ownPicture = kPicture;
    columns.push_back(column);
  };
  // The index and name are already in the list when this runs, so their letters are added
  // afterwards, found by cell and not by position.
  for (ReportColumn& column : columns) {
    if (column.cell == Cell::Index) column.subHead = "A";
    if (column.cell == Cell::Name) column.subHead = "B";
  }
  figure("Stan akt.", "C", Figure::Quantity, Picture::Quantity);
  columns.push_back(text("Jedn.", 6, Cell::Unit));
  columns.back().subHead = "D";
  figure(pl("Zużycie(12m)"), "E", Figure::Figure2, Picture::Quantity);
  // The empty column takes the letter F, so that the price after it is G, as the formulas in the
  // later sub-heads expect.
  columns.push_back(text("", 1, Cell::Blank));
  columns.back().subHead = "F";
  // The price is the one figure here kept out of the totals, as a sum of unit prices has no
  // meaning.
  figure("Cena kartotekowa", "G", Figure::Price, Picture::Price, false);
  figure(pl("Wart.zużycia"), "H", Figure::Value2, Picture::Value);
  figure("Wart.mag", "I", Figure::Value, Picture::Value);
  figure(pl("Il.wart.100%"), "J", Figure::Figure3, Picture::Quantity);
  figure(pl("Il.wart.50%"), "K", Figure::Figure4, Picture::Quantity);
  // The formulas are heading text only. Nothing is reckoned here: the figure comes ready in the
  // row, so a change of formula must be made both in this text and where the row is filled.
  figure(pl("Il.wart.0%"), "C-J-K=L", Figure::Figure5, Picture::Quantity);
  figure("Kontrola", "C-J-K-L", Figure::Figure6, Picture::Quantity);
  figure("Odpis 50%", "K*G*0.5", Figure::Value3, Picture::Value);
  figure("Odpis 100%", "L*G", Figure::Value4, Picture::Value);
}

// Report 1 variant 5: the index, kind of goods, name and unit on a line's
// first row; the start, receipts, issues and end, each as quantity and
// value, on its second, after room for the totals' label (on the screen
// the quantities on the second row, the values on the third).
void addTurnoverColumns(const ColumnSetting& s, std::vector<ReportColumn>& columns) {
  // The list must already hold an index column, since the insertion is made one place after it.
  // The insertion also invalidates this iterator, so it may not be used again below.
  const auto index = std::find_if(columns.begin(), columns.end(), [](const ReportColumn& c) { return c.cell == Cell::Index; });
  columns.insert(index + 1, text("Rodz.towaru", 11, Cell::Note1));
  columns.push_back(text("JM", 6, Cell::Unit));
  // On paper quantity and value share row 1. On the screen the values move to row 2, and the loop
  // below then adds a label space to each of the two rows.
  const int valueRow = s.screen ? 2 : 1;
  for (int row = 1; row <= valueRow; ++row) {
    // The width of 8 equals the least label width in totalLayout, so a totals label fits without
    // pushing the figures to the right.
    ReportColumn label = text("", 8, Cell::Blank);
    label.row = row;
    columns.push_back(label);
  }
  const struct {
    std::string head;
    Figure quantity, value;
  } pairs[] = {{"Stan pocz.", Figure::Figure2, Figure::Value2},
               {"Przych.zewn.", Figure::Figure3, Figure::Value3},
               {"Rozch.zewn.", Figure::Figure4, Figure::Value4},
               {pl("Stan końc."), Figure::Quantity, Figure::Value}};
  for (const auto& pair : pairs) {
    // The pair's head goes over the quantity alone and the value's head stays empty, so on paper
    // one head opens both columns and the sub-heads tell them apart.
    ReportColumn quantity = amount(pair.head, s.pictures.quantityWidth, pair.quantity, Picture::Quantity, true);
    ReportColumn value = amount("", s.pictures.valueWidth, pair.value, Picture::Value, true);
    quantity.subHead = pl("Ilość");
    value.subHead = pl("Wartość");
    quantity.row = 1;
    value.row = valueRow;
    columns.push_back(quantity);
    columns.push_back(value);
  }
  // a row's columns in the order of the rows
  std::stable_sort(columns.begin(), columns.end(), [](const ReportColumn& a, const ReportColumn& b) { return a.row < b.row; });
}

// Report 1 variant 4: the index, name, unit and price on a line's first
// row; the month's start, receipts and issues on its "m-c" row, the
// year's and the month's end on its "rok" row, as quantity and value (on
// the screen the values alone). The whole card table's (report 5 variant
// 1) is one line "Ogółem" of values, whose figures are its totals.
void addTurnoverSummaryColumns(const StockReportOptions& o, const ColumnSetting& s, std::vector<ReportColumn>& columns) {
  // Quantities are left out on the screen, for the whole table and for index groups; in the latter
  // two a line would add up goods of different units.
  const bool valuesOnly = s.screen || o.summedWhole() || o.indexGroups();
  if (o.summedWhole()) {
    ReportColumn whole = text("", 8, Cell::Caption);
    whole.caption = pl("Ogółem");
    columns.push_back(whole);
  } else if (!o.indexGroups()) {
    columns.push_back(text("J.M", 6, Cell::Unit));
  }
  if (!o.summedPerIndex() && !o.summedWhole() && !o.indexGroups())
    columns.push_back(amount("Cena", s.pictures.priceWidth, Figure::Price, Picture::Price));
  struct Pair {
    Figure quantity, value;
  };
  // Adds one row: its caption, then the pairs in the given order. Heads are taken on row 2 alone,
  // and since there are four of them, that row may have at most four pairs.
  const auto addRow = [&](int row, const char* caption, std::initializer_list<Pair> pairs) {
    ReportColumn label = text("", 8, Cell::Caption);
    label.caption = caption;
    label.row = row;
    columns.push_back(label);
    const char* const heads[] = {"Stan pocz.", "Przychód", "Rozchód", "St.akt.m-ca"};
    std::size_t n = 0;
    for (const Pair& pair : pairs) {
      const std::string head = row == 2 ? pl(heads[n++]) : std::string();
      // the whole table's line and the groups' lines hold their own totals
      const bool summed = !o.summedWhole() && !o.indexGroups();
      ReportColumn quantity = amount(head, s.pictures.quantityWidth, pair.quantity, Picture::Quantity, summed);
      // With quantities left out, the value column must carry the head itself; otherwise it stays
      // empty beside the quantity's head.
      ReportColumn value =
          amount(valuesOnly ? head : std::string(), s.pictures.valueWidth, pair.value, Picture::Value, summed);
      if (row == 2 && !valuesOnly) {
        quantity.subHead = pl("Ilość");
        value.subHead = pl("Wartość");
      }
      quantity.row = value.row = row;
      // The quantity column is built in either case but joins the list only when quantities are
      // shown.
      if (!valuesOnly) columns.push_back(quantity);
      columns.push_back(value);
    }
  };
  // Three pairs here line up with the first three of the "rok" row, because widths repeat from row
  // to row. The fourth pair below, the month's end, has nothing above it.
  addRow(1, "m-c", {{Figure::Figure2, Figure::Value2}, {Figure::Figure3, Figure::Value3}, {Figure::Figure4, Figure::Value4}});
  addRow(2, "rok", {{Figure::Figure5, Figure::Value5}, {Figure::Figure6, Figure::Value6}, {Figure::Figure7, Figure::Value7},
                    {Figure::Quantity, Figure::Value}});
}

// Works on a list that already holds the leading columns. Most reports append to it, while reports
// 1, 6, B and F may also insert into it or change what is there, so calling it twice on one list
// would double columns.
void addReportColumns(const StockReportOptions& o, const ColumnSetting& s, std::vector<ReportColumn>& columns) {
  const ReportPictures& p = s.pictures;
  const int price = p.priceWidth, quantity = p.quantityWidth, value = p.valueWidth;
  const bool minimum = o.limitCheck == LimitCheck::BelowMinimum || o.limitCheck == LimitCheck::BelowMinimumToIssue;
  switch (o.report) {
    case '1':
      if (o.variant == '4') {
        // The kind of goods goes in front of whatever is already there, line number and warehouse
        // included, because lines are read by kind first.
        if (o.byKind) columns.insert(columns.begin(), text("Rodzaj towaru", 13, Cell::Note1));
        addTurnoverSummaryColumns(o, s, columns);
        break;
      }
      // The screen is tested before the other unit, so variant 3 on the screen takes the screen
      // columns whichever unit is chosen.
      if (o.variant == '3' && s.screen) {
        addStockPerIndexScreenColumns(o, s, columns);
        break;
      }
      if (o.variant == '3' && o.inOtherUnit()) {
        addOtherUnitColumns(o, s, columns);
        break;
      }
      if (o.variant == '5') {
        addTurnoverColumns(s, columns);
        break;
      }
      // Variants 1 and 2 show sums of many cards, so unit, price and tax rate are left out.
      if (summedStock(o)) {
        columns.push_back(amount(pl("Ilość"), quantity, Figure::Quantity, Picture::Quantity, true));
        columns.push_back(amount(pl("Wartość"), value, Figure::Value, Picture::Value, true));
        break;
      }
      // What no test above took ends here, such as variant 3 printed when inOtherUnit is false.
      // The tax rate travels in Figure2 and is not summed.
      columns.push_back(text("J.M.", 6, Cell::Unit));
      columns.push_back(amount("Cena", price, Figure::Price, Picture::Price));
      columns.push_back(amount(pl("Ilość"), quantity, Figure::Quantity, Picture::Quantity, true));
      columns.push_back(amount(pl("Wartość"), value, Figure::Value, Picture::Value, true));
      columns.push_back(amount(" %VAT", 6, Figure::Figure2, Picture::Rate));
      break;
    case '2':
      columns.push_back(text("J.M.", 6, Cell::Unit));
      // With hidden values this report drops the price and value columns altogether, where most
      // others keep the column and let amountCell blank its cells.
      if (!s.valuesHidden) columns.push_back(amount("Cena", price, Figure::Price, Picture::Price));
      columns.push_back(amount(pl("Ilość"), quantity, Figure::Quantity, Picture::Quantity, true));
      if (!s.valuesHidden) columns.push_back(amount(pl("Wartość"), value, Figure::Value, Picture::Value, true));
      columns.push_back(text("D.ost.r.", 8, Cell::Date));
      break;
    case '3': case '4': {
      // two rows of heads: the average price, the stock and the shortage
      // (or excess) each as quantity and value, the limit as "Stan" over
      // its kind
      const auto headed = [](ReportColumn column, const std::string& subHead) {
        // The column comes in by value, so it can be changed and returned within one push_back.
        column.subHead = subHead;
        return column;
      };
      const std::string stock = o.limitCheck == LimitCheck::BelowMinimumToIssue ? "Stan do wydania" : "Stan aktualny";
      columns.push_back(text("JM", 6, Cell::Unit));
      columns.push_back(headed(amount("Cena", price, Figure::Price, Picture::Price), pl("średnia")));
      // The head may be wider than the quantities: "Stan do wydania" needs 15 characters, so a
      // quantity width of 12 would grow to 15.
      columns.push_back(headed(amount(stock, std::max(quantity, static_cast<int>(stock.size())), Figure::Quantity,
                                      Picture::Quantity, true),
                               pl("Ilość")));
      columns.push_back(headed(amount("", value, Figure::Value, Picture::Value, true), pl("Wartość")));
      // The limit is not summed, though the stock and the difference beside it are.
      columns.push_back(headed(amount("Stan", quantity, Figure::Figure2, Picture::Quantity),
                               minimum ? "minimalny" : "maksymalny"));
      // Only AboveMaximum shows an excess. BelowMaximum is a shortage too, even though its limit
      // is the maximum.
      columns.push_back(headed(amount(pl(o.limitCheck == LimitCheck::AboveMaximum ? "Nadwyżka" : "Niedobór"), quantity,
                                      Figure::Figure3, Picture::Quantity, true),
                               pl("Ilość")));
      columns.push_back(headed(amount("", value, Figure::Value2, Picture::Value, true), pl("Wartość")));
      break;
    }
    case '6':
      // the price list's name fills its room with dots, whole on one line
      // when printed whole
      for (ReportColumn& column : columns)
        if (column.cell == Cell::Name && !s.screen) {
          // After this change the list has no Cell::Name on paper, so code that looks for the name
          // there must look for DottedName.
          column.cell = Cell::DottedName;
          // The extra 40 characters make room for the second name. lineCells knows of it through
          // the width alone, which it compares with 40.
          column.width = s.nameWidth + (o.wholeName ? 40 : 0);
        }
      columns.push_back(text("J.M.", 6, Cell::Unit));
      // Level 0 counts as a chosen price level; a negative one leads to the single price column.
      if (o.productFile && o.priceLevel >= 0) {
        columns.push_back(amount("Cena bez podat.", price, Figure::Price, Picture::Price));
        columns.push_back(amount("Cena z podat.", price, Figure::Figure2, Picture::Price));
      } else {
        columns.push_back(amount("Cena", price, Figure::Price, Picture::Price));
      }
      columns.push_back(amount("Cena jedn.", price, Figure::Figure3, Picture::Price));
      columns.push_back(text("JP", 5, Cell::Note1));
      if (o.leftMargin && !s.screen) columns.insert(columns.begin(), text("", 7, Cell::Blank));
      // The account column appears only without the left margin, so the two never widen the same
      // printout.
      if (o.productFile && !o.leftMargin && !s.screen) columns.push_back(text("Konto rodzaj.", 13, Cell::Note2));
      if (s.screen) {  // the name goes on under it with its second line
        // Starts at -1 because the space after the indent column is added by the layout. With
        // widths 5 and 13 before the name the sum is -1 + 6 + 14 = 19, which is 5 + 1 + 13, so the
        // second name begins exactly under the first.
        int beforeName = -1;
        for (const ReportColumn& column : columns) {
          if (column.cell == Cell::Name) break;
          beforeName += column.width + 1;
        }
        ReportColumn indent = text("", beforeName, Cell::Blank), second = text("", s.nameWidth, Cell::SecondName);
        // Row 1 makes columnRows put these two in a list of their own, shown under the main row.
        indent.row = second.row = 1;
        columns.push_back(indent);
        columns.push_back(second);
      }
      break;
    case '8':
      columns.push_back(amount("Zarezerwowano", quantity, Figure::Figure2, Picture::Quantity, true));
      columns.push_back(amount("Stan aktualny", quantity, Figure::Quantity, Picture::Quantity, true));
      columns.push_back(amount("Do wydania", quantity, Figure::Figure3, Picture::Quantity, true));
      columns.push_back(amount("Brak", quantity, Figure::Figure4, Picture::Quantity, true));
      break;
    case 'A':
      if (!o.productFile) {
        columns.push_back(amount(pl("Ilość"), quantity, Figure::Quantity, Picture::Quantity));
        columns.push_back(amount(pl("Wartość"), value, Figure::Value, Picture::Value));
        columns.push_back(text("Lokal.", 10, Cell::Note1));
        columns.push_back(text("Uwagi", 30, Cell::Note2));
        break;
      }
      columns.push_back(text("PKWiU", 14, Cell::Note1));
      columns.push_back(amount(pl("Ilość"), quantity, Figure::Quantity, Picture::Quantity));
      columns.push_back(amount("Cena " + priceName(1), price, Figure::Price, Picture::Price));
      columns.push_back(amount("Cena " + priceName(4), price, Figure::Figure2, Picture::Price));
      // Each margin follows its price: Figure3 belongs to price 4, and Value2, used here for a
      // margin and not a value, to price 3. A change here must match the way the rows are filled.
      columns.push_back(amount(pl("Marża"), 7, Figure::Figure3, Picture::Margin));
      columns.push_back(amount("Cena " + priceName(3), price, Figure::Figure4, Picture::Price));
      columns.push_back(amount(pl("Marża"), 7, Figure::Value2, Picture::Margin));
      break;
    case '9':
      if (o.variant == '2') {
        columns.push_back(amount("Pocz.m-ca", quantity, Figure::Figure2, Picture::Quantity, true));
        columns.push_back(amount("Przychody", quantity, Figure::Figure3, Picture::Quantity, true));
        columns.push_back(amount("Rozchody", quantity, Figure::Figure4, Picture::Quantity, true));
        columns.push_back(amount("Koniec m-ca", quantity, Figure::Quantity, Picture::Quantity, true));
        break;
      }
      columns.push_back(amount(pl("Ilość"), quantity, Figure::Quantity, Picture::Quantity, true));
      // On the product file this report shows quantities alone.
      if (!o.productFile) columns.push_back(amount(pl("Wartość"), value, Figure::Value, Picture::Value, true));
      break;
    case 'E':
      // The quantity is not summed, so the label of the totals line stretches over it and the unit
      // up to the value column.
      columns.push_back(amount(pl("Ilość"), quantity, Figure::Quantity, Picture::Quantity));
      columns.push_back(text("J.M.", 6, Cell::Unit));
      columns.push_back(amount(pl("Wartość"), value, Figure::Value, Picture::Value, true));
      break;
    case 'F': addDepreciationColumns(columns); break;
    case '5': addTurnoverSummaryColumns(o, s, columns); break;
    case '7': case 'C': case 'D': addCardTurnoverColumns(o, s, columns); break;
    case 'B':
      if (o.variant == '2') {
        addCardTurnoverColumns(o, s, columns);
        break;
      }
      // The index and name columns are kept and only renamed; lineCells still fills them from the
      // row's index and name.
      for (ReportColumn& column : columns) {
        if (column.cell == Cell::Index) column.head = "PKWiU";
        if (column.cell == Cell::Name) column.head = "Opis";
      }
      columns.push_back(amount(pl("Ilość"), quantity, Figure::Quantity, Picture::Quantity));
      columns.push_back(text("J.M.", 6, Cell::Unit));
      columns.push_back(amount(pl("Wartość"), value, Figure::Value, Picture::Value, true));
      if (s.screen) break;  // the issues are printed only
      columns.push_back(amount("Ilo.rozch.", quantity, Figure::Figure2, Picture::Quantity));
      columns.push_back(amount("Wart.rozch.", value, Figure::Value2, Picture::Value, true));
      break;
    case 'Z': {
      columns.push_back(text("JM", 6, Cell::Unit));
      columns.push_back(text(pl("Ilość"), 12, Cell::Note1));
      ReportColumn before = amount("Cena stara", 10, Figure::Price, Picture::Price);
      // The new price travels in Value2 but has the price picture, so it is hidden together with
      // the old one.
      ReportColumn after = amount(" Cena nowa", 10, Figure::Value2, Picture::Price);
      // The picture is 10 characters long, the same as the width of both columns; change the two
      // together.
      before.ownPicture = after.ownPicture = "99999.9999";
      columns.push_back(before);
      columns.push_back(after);
      columns.push_back(amount("Vat", 6, Figure::Figure3, Picture::Rate));
      break;
    }
    case 'G':
      columns.push_back(amount(pl("Ilość"), quantity, Figure::Quantity, Picture::Quantity));
      columns.push_back(text("J.M.", 6, Cell::Unit));
      columns.push_back(amount("Pocz.Roku", quantity, Figure::Figure2, Picture::Quantity));
      break;
    // An unknown report letter leaves just the leading columns.
    default: break;
  }
}

// The order of the tests matters: a blank zero comes before any picture, and a column's own
// picture before the common ones.
xbase::Value amountCell(const ReportColumn& column, double number, const ColumnSetting& s) {
  const ReportPictures& p = s.pictures;
  // The comparison is exact, so a tiny remainder such as 0.001 is still pictured, perhaps as
  // zeros.
  if (column.blankZero && number == 0) return xbase::Value(std::string());
  if (column.ownPicture != nullptr) {
    // An own picture does not bypass hiding: values and prices become blank, while quantities,
    // rates and margins stay visible.
    const bool hidden = s.valuesHidden && (column.picture == Picture::Value || column.picture == Picture::Price);
    return xbase::Value(hidden ? std::string() : pictured(number, column.ownPicture, column.width));
  }
  switch (column.picture) {
    case Picture::Value: return valueCell(number, p, s.valuesHidden);
    case Picture::Price:
      return xbase::Value(s.valuesHidden ? std::string() : pictured(number, p.price, column.width));
    case Picture::Rate: return xbase::Value(pictured(number, "@E 999.9", column.width));
    case Picture::Margin: return xbase::Value(pictured(number, "@E 999.99", column.width));
    // Quantities leave the switch for the return below it, which also serves as the fallback for a
    // picture not listed.
    case Picture::Quantity: break;
  }
  return xbase::Value(pictured(number, p.quantity, column.width));
}

}  // namespace

// Head texts keep the column order; the cells name what they show.
std::vector<ReportColumn> reportColumns(const StockReportOptions& o, const ColumnSetting& s) {
  std::vector<ReportColumn> columns;
  if (s.lineNumbers) columns.push_back(text("Lp.", 5, Cell::LineNumber));
  // Report 1 variant 2 has one line for each warehouse, so it needs this column even when the
  // setting does not ask for it.
  if (s.warehouseColumn || (summedStock(o) && o.variant == '2'))
    columns.push_back(text(o.report == 'G' ? "Mag" : "Mag.", s.warehouseWidth, Cell::Warehouse));
  if (o.indexGroups()) {
    // 13 is the length of the head "Grupa indeksu", so a narrower index width cannot cut it.
    columns.push_back(text("Grupa indeksu", std::max(s.indexWidth, 13), Cell::Index));
  } else if (!summedStock(o) && !o.summedWhole() && !(o.report == 'B' && o.variant == '2' && o.pkwiuGrouping != 1)) {
    // Left out when a line stands for more than one index: report 1 variants 1 and 2, the whole
    // table's single line, and report B variant 2 unless grouped by index.
    columns.push_back(text("Indeks", s.indexWidth, Cell::Index));
    columns.push_back(text("Nazwa", s.nameWidth, Cell::Name));
  }
  // Must come after the leading columns, because several reports look for the index or name column
  // among them.
  addReportColumns(o, s, columns);
  return columns;
}

// The flag tells figures from texts. The row of a column is not looked at, so for a report of
// several rows the layout has to be made from one list of columnRows at a time.
output::ColumnLayout layoutOf(const std::vector<ReportColumn>& columns) {
  std::vector<output::Column> layout;
  for (const ReportColumn& column : columns) layout.push_back({column.width, column.cell == Cell::Amount});
  return output::ColumnLayout(layout);
}

// Report 1 variant 4, for example, gives three lists: row 0 with the index, name and unit, row 1
// "m-c" and row 2 "rok". A skipped row number yields an empty list, no columns yield no rows, and
// a row number may not be negative.
std::vector<std::vector<ReportColumn>> columnRows(const std::vector<ReportColumn>& columns) {
  std::vector<std::vector<ReportColumn>> rows;
  for (const ReportColumn& column : columns) {
    if (static_cast<std::size_t>(column.row) >= rows.size()) rows.resize(static_cast<std::size_t>(column.row) + 1);
    rows[static_cast<std::size_t>(column.row)].push_back(column);
  }
  return rows;
}

// The numbered figures and values have no fixed meaning; each report's columns give them one.
// Figure::None and anything unlisted count as 0.
double figureOf(const StockLineRow& row, Figure figure) {
  switch (figure) {
    case Figure::Price: return row.price;
    case Figure::Quantity: return row.quantity;
    case Figure::Value: return row.value;
    case Figure::Figure2: return row.figure2;
    case Figure::Figure3: return row.figure3;
    case Figure::Figure4: return row.figure4;
    case Figure::Value2: return row.value2;
    case Figure::Figure5: return row.figure5;
    case Figure::Figure6: return row.figure6;
    case Figure::Value3: return row.value3;
    case Figure::Value4: return row.value4;
    case Figure::Figure7: return row.figure7;
    case Figure::Value5: return row.value5;
    case Figure::Value6: return row.value6;
    case Figure::Value7: return row.value7;
    case Figure::None: return 0;
  }
  return 0;
}

// Gives exactly one cell for each column, in the order of the list, so the layout must come from
// the same list. An empty text is added for a blank column too, or the later cells would shift
// left.
xbase::ValueList lineCells(const std::vector<ReportColumn>& columns, const StockLineRow& row, int number,
                           const ColumnSetting& s) {
  xbase::ValueList cells;
  for (const ReportColumn& column : columns) {
    switch (column.cell) {
      case Cell::LineNumber: cells.emplace_back(std::to_string(number) + (s.valuesHidden ? "" : ".")); break;
      case Cell::Warehouse: cells.emplace_back(row.warehouse); break;
      case Cell::Index: cells.emplace_back(row.index); break;
      case Cell::Name: cells.emplace_back(text_rule::trimmed(row.name)); break;
      case Cell::Unit: cells.emplace_back(row.unit); break;
      case Cell::Note1: cells.emplace_back(text_rule::trimmed(row.note1)); break;
      case Cell::Note2: cells.emplace_back(text_rule::trimmed(row.note2)); break;
      // Takes the same field as Note1 but untrimmed, so spaces inside the code's fixed width are
      // kept.
      case Cell::CodeInNote1: cells.emplace_back(row.note1); break;
      case Cell::SecondName: cells.emplace_back(text_rule::trimmed(row.secondName)); break;
      case Cell::DottedName: {
        std::string name = text_rule::trimmed(row.name);
        // The width stands for the choice of printing the whole name: above 40 the second name is
        // added, unless it is blank.
        if (column.width > 40 && !text_rule::trimmed(row.secondName).empty())
          name += " " + text_rule::trimmed(row.secondName);
        // Pads with dots or cuts to the exact width: at width 10 "Nut M8" becomes "Nut M8....",
        // and a longer name loses its end.
        name.resize(static_cast<std::size_t>(column.width), '.');
        cells.emplace_back(name);
        break;
      }
      case Cell::Date: cells.emplace_back(xbase::dateText(xbase::Value(row.date), "dd.mm.yy")); break;
      // The second and third dates may be missing and then show as blanks, which shortDate sees
      // to.
      case Cell::Date2: cells.emplace_back(shortDate(row.date2)); break;
      case Cell::Date3: cells.emplace_back(shortDate(row.date3)); break;
      case Cell::Document: cells.emplace_back(text_rule::trimmed(row.document)); break;
      case Cell::Position: cells.emplace_back(text_rule::trimmed(row.position)); break;
      case Cell::Amount: cells.push_back(amountCell(column, figureOf(row, column.figure), s)); break;
      case Cell::Blank: cells.emplace_back(std::string()); break;
      case Cell::Caption: cells.emplace_back(column.caption); break;
    }
  }
  return cells;
}

// False for lists without a total, such as report G's or the one-line table whose figures are
// totals already.
bool anySummed(const std::vector<ReportColumn>& columns) {
  return std::any_of(columns.begin(), columns.end(), [](const ReportColumn& c) { return c.summed; });
}

bool anySubHead(const std::vector<ReportColumn>& columns) {
  return std::any_of(columns.begin(), columns.end(), [](const ReportColumn& c) { return !c.subHead.empty(); });
}

bool anyHead(const std::vector<ReportColumn>& columns) {
  return anySubHead(columns) ||
         std::any_of(columns.begin(), columns.end(), [](const ReportColumn& c) { return !c.head.empty(); });
}

// The first caption wins. Given one row's columns it returns that row's own, "m-c" or "rok";
// without a caption column it returns an empty text.
std::string captionOf(const std::vector<ReportColumn>& columns) {
  const auto found =
      std::find_if(columns.begin(), columns.end(), [](const ReportColumn& c) { return c.cell == Cell::Caption; });
  return found == columns.end() ? std::string() : found->caption;
}

std::string grandTotalLabel(const StockReportOptions& o) {
  if (o.report == 'B' && o.variant == '2') return "Razem";
  return o.report == 'F' ? "Razem:" : pl("OGÓŁEM:");
}

namespace {

// The columns before the first summed one, which the label of a totals
// line takes.
std::size_t labelColumns(const std::vector<ReportColumn>& columns) {
  // Never less than 1, so the label has a place even if the first column is summed, whose sum is
  // then not shown. With nothing summed the label takes every column. The list may not be empty,
  // as totalLayout reads the first column.
  std::size_t count = 0;
  while (count < columns.size() && !columns[count].summed) ++count;
  return std::max<std::size_t>(count, 1);
}

}  // namespace

// Merges the leading columns into one for the label and keeps the rest as they are. It must agree
// with totalCells in the number of columns, which both take from labelColumns.
output::ColumnLayout totalLayout(const std::vector<ReportColumn>& columns) {
  const std::size_t label = labelColumns(columns);
  // Starts at -1 because there is one space fewer than columns: widths 5, 13 and 30 give -1 + 6 +
  // 14 + 31 = 50, just the room they fill on a line. The figures after them thus stay under their
  // columns.
  int labelWidth = -1;
  for (std::size_t i = 0; i < label; ++i) labelWidth += columns[i].width + 1;
  // A label area narrower than 8 is widened to 8, which moves the figures after it to the right of
  // their columns.
  std::vector<output::Column> layout{{std::max(labelWidth, 8), false}};
  const std::vector<output::Column> all = layoutOf(columns).columns();
  layout.insert(layout.end(), all.begin() + static_cast<long>(label), all.end());
  return output::ColumnLayout(layout);
}

// Sums are found by column position, not by a count of summed columns. With index, name, quantity,
// price and value, of which quantity and value are summed, the cells are the label, sums[2], a
// blank and sums[4], so sums needs an entry for unsummed columns too.
xbase::ValueList totalCells(const std::vector<ReportColumn>& columns, const std::string& label,
                            const std::vector<double>& sums, const ColumnSetting& s) {
  xbase::ValueList cells{xbase::Value(label)};
  for (std::size_t i = labelColumns(columns); i < columns.size(); ++i)
    cells.push_back(columns[i].summed ? amountCell(columns[i], sums[i], s) : xbase::Value(std::string()));
  return cells;
}

// Literals with Polish letters are converted piece by piece, while session texts and price names
// are joined on unconverted. Wrapping a whole joined title in pl would convert those parts as
// well.
std::string reportTitle(const StockReportOptions& o) {
  switch (o.report) {
    case '1':
      if (o.variant == '1') return pl(o.productFile ? "Stany na kartotece produktów" : "Stany na kartotece magazynowej");
      if (o.variant == '5') return pl("Stany i obroty zewnętrzne na kartotece produktów");
      if (o.variant == '4')
        return pl(o.productFile ? "Stany i obroty sumaryczne dla indeksów" : "Stany i obroty sumaryczne wg magazynów i indeksów");
      if (o.variant == '2') return pl("Stany sumaryczne magazynów");
      return pl("Stany dla indeksów ") + pl(o.productFile ? " na kartotece produktów" : " na kartotece magazynowej");
    case '2': {
      // The starting day is added only when one was given.
      std::string title = pl("Towary nie wykazujące ") + movementWord(o);
      if (!o.day.empty()) title += " od dnia " + dayText(o.day);
      return title;
    }
    case '3': case '4': {
      const char* title = o.limitCheck == LimitCheck::BelowMinimum          ? "Zapasy poniżej stanu minimalnego dnia "
                          : o.limitCheck == LimitCheck::BelowMinimumToIssue ? "Zapasy do wydania poniżej stanu minimalnego dnia "
                          : o.limitCheck == LimitCheck::BelowMaximum        ? "Zapasy poniżej stanu maksymalnego dnia "
                                                                            : "Zapasy powyżej stanu maksymalnego dnia ";
      // The date is the day of printing, not a day from the options.
      return pl(title) + xbase::dateText(xbase::Value(xbase::today()), "dd.mm.yyyy");
    }
    case '6': return "Cennik -cena: " + o.priceName;
    case '8': return "Stany zarezerwowane";
    case 'A':
      // The prices are named in the order of their columns, 4 before 3.
      if (o.productFile) return pl("Ceny i marże ") + priceName(4) + " i " + priceName(3);
      return pl("Stany magazynowe - lokalizacja");
    case '9':
      return pl(o.variant == '2' ? "Stany i obroty magazynowe w/g indeksów" : "Stany magazynowe w/g indeksów");
    case 'E': return pl("Stany i obroty magazynowe w/g indeksów");
    case 'F': return "Deprecjacja magazynowa";
    case '5': return "Stany i obroty sumaryczne";
    case 'B':
      if (o.variant == '1') return "Sprawozdanie dla GUS";
      // Grouping 1 goes with the index and name columns in reportColumns, so the title and that
      // condition must change together.
      return "Stany i obroty wg PKWiU " + std::string(o.pkwiuGrouping == 1   ? "i indeksu"
                                                      : o.pkwiuGrouping == 2 ? "i rodzaju towaru"
                                                                             : "");
    case '7': return cardTableName(o) + " -cena: " + o.priceName;
    case 'C': return pl("Analityka obrotowa od początku roku");
    case 'D': {
      std::string title = pl("Rotacja wg obrotów ");
      if (o.wholeDeliveriesOnly) title += pl(" - dostawy wcale nierozchodowane");
      return title + "  (* - specyfikacja dostaw)";
    }
    case 'Z': return pl("Protokół przeceny");
    case 'G': return pl("Towary zalegające z poprzedniego roku");
    default: return {};
  }
}

// Titles for the screen, mostly shorter. Reports without a wording of their own fall back to
// reportTitle, so a new report needs a case here only if the two should differ.
std::string screenTitle(const StockReportOptions& o) {
  switch (o.report) {
    case '1':
      if (o.variant == '2') return pl("Stany dla magazynów  -cena:") + o.priceName;
      if (o.variant == '5') return pl("Stany i obroty zewnętrzne");
      if (o.variant == '4') return pl("Stany i obroty sumaryczne wg indeksów") + (o.productFile ? "" : pl(" i mag."));
      return pl("Stany dla indeksów ");
    case '2': return pl("Materiały nie wykazujące ") + movementWord(o);
    case '3': case '4':
      // Both checks against the minimum share the last text, so the screen does not tell stock to
      // issue from current stock, as the printed title does.
      return pl(o.limitCheck == LimitCheck::AboveMaximum   ? "Zapasy powyżej stanu maksymalnego"
                : o.limitCheck == LimitCheck::BelowMaximum ? "Zapasy poniżej stanu maksymalnego"
                                                           : "Zapasy poniżej stanu minimalnego");
    case '6': return "Cennik ";
    case '5':
      // The whole table is tested before the index groups, so it wins if both hold.
      if (o.summedWhole()) return pl("Stany i obroty sumaryczne");
      return pl(o.indexGroups() ? "Stany i obroty w/g grupy indeksu " : "Stany i obroty w/g indeksu ");
    case 'A': return o.productFile ? reportTitle(o) : pl("Lokalizacja towaru");
    case 'E': return pl("Stany w/g indeksów na dzień:") + dayText(o.day);
    case 'C': return pl("Analityka wg m-cy");
    case 'B': return o.variant == '1' ? pl("Zestawienie wg PKWiU") : reportTitle(o);
    // monthText sets no dot: 202403 shows as "2403", where cardMonth would write "24.03".
    case '9': return pl("Stany magazynowe na koniec m-ca:") + monthText(o.chosenMonth);
    default: return reportTitle(o);
  }
}

// The second title: the stock kind of report 1, the card table or the
// margin threshold otherwise.
std::string secondTitle(const StockReportOptions& o) {
  switch (o.report) {
    case '1':
      if (o.variant == '5' || o.variant == '4') return " za m-c " + cardMonth();
      return stockKindTitle(o.stockKind);
    case '2':
      // Once a skipping date takes this line, the card table's name moves to thirdTitle, whose
      // condition is the opposite of this one.
      if (o.skipBefore.empty()) return cardTable(o);
      return pl("Pominięto indeksy z ruchem przed dniem ") + dayText(o.skipBefore);
    case 'G': return cardTable(o);
    case 'B':
      if (o.variant == '2')
        return pl("na dzień:") + dayText(o.changeDay) + pl("    kolejność wg ") + (o.byName ? "nazwy" : "indeksu");
      return pl("w układzie PKWiU");
    case '7': return pl("Analityka obrotowa ze stanami za m-c ") + sessionText("MKCMC", "0001");
    case 'C': return pl("wg miesięcy magazynowych");
    case 'D': {
      // A limit that was not set leaves a blank after its word, through shortDate.
      std::string title = "Dostawa po:" + shortDate(o.deliveredAfter) + "  Brak ruchu od: " + shortDate(o.quietFrom) +
                          " do:" + shortDate(o.quietTo);
      return o.slowLots ? title + pl("  zaległe") : title;
    }
    case '5':
      if (o.indexGroups()) return pl("dla grup indeksów");
      // For variant 4 the month is left to thirdTitle; the other variants name it here.
      return o.variant == '4' ? pl("dla indeksów") : cardTable(o) + " za m-c " + cardMonth();
    case 'F': return pl("na dzień ") + dayText(xbase::today());
    case 'Z': return "z dnia: " + dayText(o.changeDay);
    case 'E': return pl("na dzień ") + dayText(o.day);
    case '9':
      return (o.variant == '2' ? "za m-c: " : "na koniec wybranego m-ca: ") + monthText(o.chosenMonth) +
             (o.totalsOnly ? " tylko podsumowanie" : "");
    case 'A':
      // The threshold applies to the product file alone, and zero or less means that none was set.
      if (!o.productFile || o.marginThreshold <= 0) return {};
      return pl("Marża większa od ") + pictured(o.marginThreshold, "@E 999.99", 6);
    default: return {};
  }
}

// Labels the grand total by stock kind. With the month "2403" a month's label contains "24.03" and
// the year's "24"; the trailing space parts the label from the amount joined after it.
std::string stockTotalLabel(StockKind kind) {
  const std::string month = sessionText("MKCMC", "0001");
  const std::string yy = month.substr(0, 2), mm = month.substr(2, 2);
  switch (kind) {
    case StockKind::Current: return pl("Wartość aktualna ogółem: ");
    case StockKind::MonthEnd: return pl("Wartość końcowa miesiąca ") + yy + "." + mm + pl(" ogółem: ");
    case StockKind::MonthStart: return pl("Wartość początkowa miesiąca ") + yy + "." + mm + pl(" ogółem: ");
    case StockKind::YearStart: return pl("Wartość początkowa roku ") + yy + pl(" ogółem: ");
    case StockKind::ForSale: return pl("Wartość do sprzedaży ogółem: ");
  }
  return {};
}

std::string thirdTitle(const StockReportOptions& o) {
  // Must come before the next test, which takes report B whatever its variant.
  if (o.report == 'B' && o.variant == '2')
    return o.perDocument ? pl("Wartości dla każdego dokumentu") : "Dokumenty sumarycznie";
  if (o.report == 'E' || o.report == 'B' || o.report == 'C' || (o.report == '2' && !o.skipBefore.empty()))
    return cardTable(o);
  if (o.report == '9') return cardTableName(o);
  if (o.report == '5' && o.variant == '4') return " za m-c " + cardMonth() + " -cena: " + o.priceName;
  if (o.report == '1' && (o.variant == '5' || o.variant == '4')) {
    std::string title = o.byName ? "wg nazwy" : "wg indeksu";
    // Unit 1 is not mentioned, 2 is the second, and any higher number is called the third.
    if (o.unitNumber > 1) title += std::string(" w ") + (o.unitNumber == 2 ? "drugiej" : "trzeciej") + " jedn.miary";
    return title + " -cena: " + o.priceName;
  }
  // For report 1 this is reached by variants other than 4 and 5, which returned above with the
  // price name after their order. Reports not named in this function have no third title.
  return o.report == '1' || o.report == '6' ? " -cena: " + o.priceName : std::string();
}

}  // namespace gm::reports::stock_cards
