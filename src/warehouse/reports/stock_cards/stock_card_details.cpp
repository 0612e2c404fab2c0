#include "warehouse/reports/stock_cards/stock_card_details.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "library/catalogue/text_utilities.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/numbers.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/reports/stock_cards/year_turnover_row.h"

namespace gm::reports::stock_cards {

namespace {

using CardMovements = std::unordered_map<std::string, std::vector<StockMovement>>;
using xbase::roundHalfAway;

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

bool rotation(const StockReportOptions& o) { return o.report == 'D'; }
bool pkwiuTurnover(const StockReportOptions& o) { return o.report == 'B' && o.variant == '2'; }

// The documents report B counts: all, PW only or WZ only.
bool counted(const StockReportOptions& o, const ComputationInputs& in, const StockMovement& m) {
  if (o.report == '7') return m.postedMonth == in.cardMonth;  // the month's turnover lists its own month only
  if (!pkwiuTurnover(o) || o.documentKinds == 1) return true;
  return m.kind == (o.documentKinds == 2 ? "PW" : "WZ");
}

CardMovements movementsByCard(const StockReportOptions& o, const ComputationInputs& in) {
  CardMovements byCard;
  if (!in.movements) return byCard;
  in.movements([&](const StockMovement& m) {
    if (in.admits && !in.admits(m.warehouse)) return;
    if (counted(o, in, m)) byCard[cardKey(o, m.warehouse, m.index)].push_back(m);
  });
  for (auto& [key, movements] : byCard)
    std::stable_sort(movements.begin(), movements.end(),
                     [](const StockMovement& a, const StockMovement& b) { return a.date < b.date; });
  return byCard;
}

const std::vector<StockMovement>& movementsOf(const StockReportOptions& o, const CardMovements& all,
                                              const StockLineRow& card) {
  static const std::vector<StockMovement> none;
  const auto found = all.find(cardKey(o, card.warehouse, card.index));
  return found == all.end() ? none : found->second;
}

StockLineRow lineOfKind(const char* kind, const StockLineRow& card) {
  StockLineRow row;
  row.kind = kind;
  row.warehouse = card.warehouse;
  row.index = card.index;
  return row;
}

StockLineRow headLine(const std::string& text, const std::string& warehouse) {
  StockLineRow row;
  row.kind = "H";
  row.warehouse = warehouse;
  row.name = text;
  return row;
}

// A group's total line: the label and the sums of the group's own lines.
struct GroupTotal {
  StockLineRow sum;
  bool any = false;

  void add(const StockLineRow& line) {
    addLineFigures(sum, line);
    any = true;
  }
  // The total as a line (nothing for an empty group); the group restarts.
  void close(const std::string& label, std::vector<StockLineRow>& rows) {
    if (any) {
      sum.kind = "T";
      sum.name = label;
      rows.push_back(sum);
    }
    *this = {};
  }
};

// Report 7: the positions of the cards' month under each card; on the
// warehouse cards each warehouse headed and totalled.
std::vector<StockLineRow> monthTurnover(const StockReportOptions& o, const ComputationInputs& in,
                                        const CardMovements& moved, const std::vector<StockLineRow>& cards) {
  std::vector<StockLineRow> rows;
  GroupTotal warehouse;
  std::string current;
  const auto closeWarehouse = [&] { warehouse.close("RAZEM MAG.:" + current, rows); };
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const StockLineRow& card = cards[i];
    if (!o.productFile && (i == 0 || card.warehouse != current)) {
      if (i > 0) closeWarehouse();
      current = card.warehouse;
      StockLineRow rule;
      rule.kind = "=";
      rows.push_back(rule);
      std::string head = "MAGAZYN:" + card.warehouse;
      if (in.warehouseName) head += " " + in.warehouseName(card.warehouse);
      rows.push_back(headLine(head, card.warehouse));
    }
    rows.push_back(card);
    warehouse.add(card);
    for (const StockMovement& m : movementsOf(o, moved, card)) {
      if (m.postedMonth != in.cardMonth) continue;
      StockLineRow p = lineOfKind("P", card);
      p.warehouse = m.warehouse;
      p.date = m.date;
      p.note1 = m.kind + (m.receipt ? "+" : "-");
      p.document = m.number;
      p.position = m.position;
      p.price = o.priceLevel >= 0 ? card.price : m.price;
      const double quantity = m.receipt ? m.quantity : -m.quantity;
      const double value = roundHalfAway(quantity * p.price, in.valueDecimals);
      (m.receipt ? p.figure3 : p.figure4) = quantity;
      (m.receipt ? p.value3 : p.value4) = value;
      p.note2 = m.counterparty;
      rows.push_back(std::move(p));
    }
  }
  if (!o.productFile && !cards.empty()) closeWarehouse();
  return rows;
}

// cardKey into `key`, whose storage serves one card after another.
void putCardKey(std::string& key, const StockReportOptions& o, std::string_view warehouse, std::string_view index) {
  const auto withoutTrailingBlanks = [](std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  };
  key.assign(withoutTrailingBlanks(index));
  if (!o.productFile) key.append("\x01").append(withoutTrailingBlanks(warehouse));
}

// Report C: a card's receipts and issues of a posting month.
struct MonthMoves {
  double receipts = 0, receiptsValue = 0, issues = 0, issuesValue = 0;
};

// Report C: the receipts and issues of each card per posting month of the
// cards' year up to their month. The positions are read once in their
// order, each kept as its card's row (cards of one key share it), month and
// amounts, then ordered by row, keeping their order within a row: a card's
// months are summed from its own positions alone, in the order they were
// read, without a table of months for every card.
class MonthsOfCards {
 public:
  MonthsOfCards(const StockReportOptions& o, const ComputationInputs& in, const std::vector<StockLineRow>& cards)
      : months_(in.cardMonth % 100) {
    std::unordered_map<std::string, std::uint32_t> rows;
    rows.reserve(cards.size());
    rowOfCard_.reserve(cards.size());
    for (const StockLineRow& card : cards) {
      const auto next = static_cast<std::uint32_t>(rows.size());
      rowOfCard_.push_back(rows.try_emplace(cardKey(o, card.warehouse, card.index), next).first->second);
    }
    std::vector<Move> read;
    if (in.movements) {
      const int year = in.cardMonth / 100;
      std::string key;
      in.movements([&](const StockMovement& m) {
        const int month = m.postedMonth % 100;
        if (m.postedMonth / 100 != year || month > months_ || month < 1) return;
        if (in.admits && !in.admits(m.warehouse)) return;
        putCardKey(key, o, m.warehouse, m.index);
        const auto row = rows.find(key);
        if (row == rows.end()) return;
        read.push_back({row->second, month, m.receipt, m.quantity, m.value});
      });
    }
    // a counting sort by row, stable
    firstOfRow_.assign(rows.size() + 1, 0);
    for (const Move& move : read) ++firstOfRow_[move.row + 1];
    for (std::size_t row = 1; row < firstOfRow_.size(); ++row) firstOfRow_[row] += firstOfRow_[row - 1];
    moves_.resize(read.size());
    std::vector<std::uint32_t> next(firstOfRow_.begin(), firstOfRow_.end() - 1);
    for (const Move& move : read) moves_[next[move.row]++] = move;
  }

  // The moves of the card (by its place among the cards) in each month 1
  // to the cards' month, into `months` (its storage serves one card after
  // another).
  void of(std::size_t card, std::vector<MonthMoves>& months) const {
    months.assign(static_cast<std::size_t>(months_), MonthMoves{});
    const std::uint32_t row = rowOfCard_[card];
    for (std::uint32_t k = firstOfRow_[row]; k < firstOfRow_[row + 1]; ++k) {
      const Move& m = moves_[k];
      MonthMoves& moves = months[static_cast<std::size_t>(m.month - 1)];
      (m.receipt ? moves.receipts : moves.issues) += m.receipt ? m.quantity : -m.quantity;
      (m.receipt ? moves.receiptsValue : moves.issuesValue) += m.receipt ? m.value : -m.value;
    }
  }

 private:
  // A position as its card's row, its posting month, its sign and amounts.
  struct Move {
    std::uint32_t row;
    int month;
    bool receipt;
    double quantity, value;
  };

  int months_;
  std::vector<std::uint32_t> rowOfCard_;
  std::vector<std::uint32_t> firstOfRow_;  // the first move of each row; the end after the last row
  std::vector<Move> moves_;                // by row, in the order read within a row
};

// Report C: the months of the year before the cards' month, then the
// cards' month with its end.
void yearTurnover(const StockReportOptions& o, const ComputationInputs& in, std::vector<StockLineRow> cards,
                  const LineSink& emit) {
  const int last = in.cardMonth % 100;
  if (last <= 1) {
    for (StockLineRow& card : cards) emit(card);
    return;
  }
  const MonthsOfCards moved(o, in, cards);
  std::vector<MonthMoves> months;
  // one month line serves every card's months: all its figures are set
  // again for each, its texts too (a receiver may take them)
  StockLineRow line;
  std::string warehouse, index;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    StockLineRow& card = cards[i];
    double stock = card.figure5, value = card.value5;
    warehouse = card.warehouse;
    index = card.index;
    emit(card);
    moved.of(i, months);
    for (int month = 1; month <= last; ++month) {
      const MonthMoves& moves = months[static_cast<std::size_t>(month - 1)];
      line.kind.assign(1, 'P');
      line.warehouse = warehouse;
      line.index = index;
      line.document = monthDigits(month);
      line.figure2 = stock;
      line.value2 = value;
      line.figure3 = moves.receipts;
      line.value3 = moves.receiptsValue;
      line.figure4 = moves.issues;
      line.value4 = moves.issuesValue;
      stock += line.figure3 - line.figure4;
      value += line.value3 - line.value4;
      line.quantity = month == last ? stock : 0;
      line.value = month == last ? value : 0;
      emit(line);
    }
  }
}

// Report B variant 2: a card's start, receipts, issues and end on the day,
// with its documents of the day's month.
struct CardOnDay {
  StockLineRow line;
  std::vector<StockLineRow> documents;
};

CardOnDay cardOnDay(const StockReportOptions& o, const ComputationInputs& in, const CardMovements& moved,
                    const StockLineRow& card) {
  const int dayMonth = o.changeDay.year() * 100 + o.changeDay.month();
  const bool fromYearStart = dayMonth < in.cardMonth;
  CardOnDay result{card, {}};
  StockLineRow& line = result.line;
  line.figure2 = fromYearStart ? card.figure5 : card.figure6;
  line.value2 = fromYearStart ? card.value5 : card.value6;
  line.figure5 = line.value5 = line.figure6 = line.value6 = 0;
  for (const StockMovement& m : movementsOf(o, moved, card)) {
    const double quantity = m.receipt ? m.quantity : -m.quantity;
    const double value = roundHalfAway(quantity * m.price, 2);
    if (fromYearStart && m.postedMonth >= in.cardMonth / 100 * 100 + 1 && m.postedMonth < dayMonth) {
      line.figure2 += m.receipt ? quantity : -quantity;
      line.value2 += m.receipt ? value : -value;
    }
    if (m.postedMonth != dayMonth || o.changeDay < m.date) continue;
    (m.receipt ? line.figure3 : line.figure4) += quantity;
    (m.receipt ? line.value3 : line.value4) += value;
    if (o.perDocument) {
      StockLineRow document = lineOfKind("P", card);
      document.document = m.kind + (m.receipt ? "+" : "-") + m.number;
      (m.receipt ? document.figure3 : document.figure4) = quantity;
      (m.receipt ? document.value3 : document.value4) = value;
      result.documents.push_back(std::move(document));
    }
  }
  line.quantity = line.figure2 + line.figure3 - line.figure4;
  line.value = line.value2 + line.value3 - line.value4;
  return result;
}

bool allZero(const StockLineRow& l) {
  return l.figure2 == 0 && l.value2 == 0 && l.figure3 == 0 && l.value3 == 0 && l.figure4 == 0 && l.value4 == 0;
}

// The groups of report B variant 2: warehouse, PKWiU, kind of goods; the
// lines are the cards (grouping 1), the kinds (2) or the codes (3).
std::vector<StockLineRow> pkwiuTurnoverLines(const StockReportOptions& o, const ComputationInputs& in,
                                             const CardMovements& moved, std::vector<StockLineRow> cards) {
  std::stable_sort(cards.begin(), cards.end(), [&](const StockLineRow& a, const StockLineRow& b) {
    for (auto part : {&StockLineRow::warehouse, &StockLineRow::note1, &StockLineRow::note2})
      if (const int c = codepage::compare(a.*part, b.*part); c != 0) return c < 0;
    return codepage::compare(o.byName ? a.name : a.index, o.byName ? b.name : b.index) < 0;
  });
  std::vector<StockLineRow> rows;
  GroupTotal warehouse, pkwiu, kind;
  std::optional<StockLineRow> merged;  // the kind or the code being summed
  const StockLineRow* previous = nullptr;
  // the heads of groups wait for the group's first line: an empty group
  // shows nothing
  std::vector<StockLineRow> heads;
  const auto headed = [&] {
    rows.insert(rows.end(), heads.begin(), heads.end());
    heads.clear();
  };
  const auto flushMerged = [&] {
    if (merged && (o.zeroStocks || !allZero(*merged))) {
      headed();
      rows.push_back(*merged);
      kind.add(*merged);
      pkwiu.add(*merged);
      warehouse.add(*merged);
    }
    merged.reset();
  };
  const auto closeKind = [&] {
    flushMerged();
    if (o.pkwiuGrouping == 1) kind.close("Razem Rodz.Tow.", rows);
  };
  const auto closePkwiu = [&] {
    closeKind();
    if (o.pkwiuGrouping != 3) pkwiu.close("Razem PKWiU", rows);
  };
  const auto closeWarehouse = [&] {
    closePkwiu();
    if (o.productFile) return;
    if (warehouse.any) {
      StockLineRow rule;
      rule.kind = "=";
      rows.push_back(rule);
    }
    warehouse.close("Razem mag.", rows);
  };
  for (const StockLineRow& card : cards) {
    const CardOnDay onDay = cardOnDay(o, in, moved, card);
    const bool newWarehouse = previous == nullptr || previous->warehouse != card.warehouse;
    const bool newPkwiu = newWarehouse || previous->note1 != card.note1;
    // the kinds within a code are no group when the codes are the lines
    const bool newKind = newPkwiu || (o.pkwiuGrouping != 3 && previous->note2 != card.note2);
    if (previous != nullptr && newWarehouse) closeWarehouse();
    else if (previous != nullptr && newPkwiu) closePkwiu();
    else if (previous != nullptr && newKind) closeKind();
    previous = &card;
    if (newPkwiu) heads.clear();
    if (newPkwiu && o.pkwiuGrouping != 3) {
      heads.push_back(headLine("PKWiU:" + text_rule::trimmed(card.note1), card.warehouse));
      heads.push_back(headLine(std::string(25, '-'), card.warehouse));
    }
    if (newKind && o.pkwiuGrouping == 1) {
      std::erase_if(heads, [](const StockLineRow& h) { return h.name.starts_with("Rodz.T:"); });
      heads.push_back(headLine("Rodz.T:" + text_rule::trimmed(card.note2), card.warehouse));
    }
    if (o.pkwiuGrouping != 1) {
      if (!merged) {
        merged = StockLineRow{};
        merged->warehouse = card.warehouse;
        merged->note1 = card.note1;
        merged->note2 = o.pkwiuGrouping == 2 ? card.note2 : std::string();
      }
      addLineFigures(*merged, onDay.line);
      continue;
    }
    if (!o.zeroStocks && allZero(onDay.line)) continue;
    headed();
    StockLineRow line = onDay.line;
    if (o.perDocument) {
      rows.push_back(headLine(text_rule::trimmed(card.index) + " " + text_rule::trimmed(card.name), card.warehouse));
      rows.insert(rows.end(), onDay.documents.begin(), onDay.documents.end());
      // the card's own row is its head above the documents
      line.index.clear();
      line.name.clear();
      line.secondName.clear();
      line.warehouse.clear();
      line.note2.clear();
      line.document = pl("Razem indeks");
    }
    rows.push_back(line);
    kind.add(line);
    pkwiu.add(line);
    warehouse.add(line);
  }
  if (previous != nullptr) closeWarehouse();
  return rows;
}

// Report D: the card's last delivery before the quiet time and its last
// issue; none when the card moved within the quiet time.
struct Delivery {
  const StockMovement* receipt = nullptr;
  xbase::Date lastIssue;
};

std::optional<Delivery> lastDelivery(const StockReportOptions& o, const std::vector<StockMovement>& movements) {
  Delivery found;
  for (const StockMovement& m : movements) {
    if (!(m.date < o.quietFrom) && !(o.quietTo < m.date)) return std::nullopt;
    if (m.receipt && !(m.date < o.deliveredAfter) && !(o.quietFrom < m.date) &&
        (found.receipt == nullptr || found.receipt->date < m.date))
      found.receipt = &m;
    if (!m.receipt && !(o.quietFrom < m.date)) found.lastIssue = m.date;
  }
  return found;
}

using LotsByCard = std::unordered_map<std::string, std::vector<cards::Lot>>;

LotsByCard lotsByCard(const StockReportOptions& o, const ComputationInputs& in) {
  LotsByCard lots;
  if (!in.lots || o.productFile) return lots;
  in.lots([&](const cards::Lot& lot) { lots[cardKey(o, lot.warehouse, lot.index)].push_back(lot); });
  return lots;
}

// The slow lots of a card: delivered within (DAT1, DAT2) and no longer
// among the approved positions.
std::vector<StockLineRow> slowLotLines(const StockReportOptions& o, const StockLineRow& card,
                                       const std::vector<cards::Lot>& lots,
                                       const std::vector<StockMovement>& movements) {
  std::vector<StockLineRow> rows;
  for (const cards::Lot& lot : lots) {
    const xbase::Date delivered = cards::lotDate(lot.number);
    if (delivered.empty() || !(o.deliveredAfter < delivered) || !(delivered < o.quietFrom)) continue;
    const std::string kind = catalogue::trimmed(lot.documentKind), number = catalogue::trimmed(lot.documentNumber);
    const std::string position = catalogue::trimmed(lot.position);
    const bool approved = std::any_of(movements.begin(), movements.end(), [&](const StockMovement& m) {
      return m.kind == kind && m.number == number && m.position == position;
    });
    if (approved) continue;
    StockLineRow row = card;
    row.document = kind + number;
    row.date = delivered;
    row.figure3 = lot.stock;
    row.note1 = lot.warehouse;
    row.note2 = "*";
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<StockLineRow> rotationLines(const StockReportOptions& o, const ComputationInputs& in,
                                        const CardMovements& moved, const std::vector<StockLineRow>& cards) {
  const LotsByCard lots = lotsByCard(o, in);
  std::vector<StockLineRow> rows;
  for (const StockLineRow& card : cards) {
    const std::vector<StockMovement>& movements = movementsOf(o, moved, card);
    if (o.slowLots) {
      const auto found = lots.find(cardKey(o, card.warehouse, card.index));
      if (found != lots.end()) {
        std::vector<StockLineRow> slow = slowLotLines(o, card, found->second, movements);
        if (!slow.empty()) {
          rows.insert(rows.end(), slow.begin(), slow.end());
          continue;
        }
      }
    }
    const std::optional<Delivery> delivery = lastDelivery(o, movements);
    if (!delivery || delivery->receipt == nullptr) continue;
    const StockMovement& m = *delivery->receipt;
    StockLineRow row = card;
    row.document = m.kind + m.number;
    row.date = m.date;
    row.figure2 = m.quantity;
    const auto lot = lots.find(cardKey(o, card.warehouse, card.index));
    if (lot != lots.end())
      for (const cards::Lot& l : lot->second)
        if (l.number == m.lot) row.figure3 = l.stock;
    row.date3 = delivery->lastIssue;
    row.note1 = m.warehouse;
    if (o.wholeDeliveriesOnly && row.figure3 != row.figure2) continue;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

void addLineFigures(StockLineRow& sum, const StockLineRow& line) {
  for (auto figure : {&StockLineRow::quantity, &StockLineRow::value, &StockLineRow::figure2, &StockLineRow::value2,
                      &StockLineRow::figure3, &StockLineRow::value3, &StockLineRow::figure4, &StockLineRow::value4,
                      &StockLineRow::figure5, &StockLineRow::value5, &StockLineRow::figure6, &StockLineRow::value6,
                      &StockLineRow::figure7, &StockLineRow::value7})
    sum.*figure += line.*figure;
}

std::vector<StockLineRow> withKindTotals(std::vector<StockLineRow> lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const StockLineRow& a, const StockLineRow& b) {
    return codepage::compare(a.note1, b.note1) < 0;
  });
  std::vector<StockLineRow> rows;
  GroupTotal kind;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    rows.push_back(lines[i]);
    kind.add(lines[i]);
    if (i + 1 == lines.size() || lines[i + 1].note1 != lines[i].note1) {
      std::string label = "Razem rodzt:" + text_rule::trimmed(lines[i].note1);
      label.resize(std::max<std::size_t>(label.size(), 22), '-');
      kind.close(label, rows);
    }
  }
  return rows;
}

std::string cardKey(const StockReportOptions& o, std::string_view warehouse, std::string_view index) {
  std::string key;
  putCardKey(key, o, warehouse, index);
  return key;
}

bool listsCardDetails(const StockReportOptions& o) {
  return o.report == '7' || o.report == 'C' || rotation(o) || pkwiuTurnover(o);
}

void withCardDetails(const StockReportOptions& o, const ComputationInputs& in, std::vector<StockLineRow> cards,
                     const LineSink& emit) {
  if (o.report == 'C') return yearTurnover(o, in, std::move(cards), emit);
  const CardMovements moved = movementsByCard(o, in);
  std::vector<StockLineRow> rows = o.report == '7'   ? monthTurnover(o, in, moved, cards)
                                   : o.report == 'D' ? rotationLines(o, in, moved, cards)
                                                     : pkwiuTurnoverLines(o, in, moved, std::move(cards));
  for (StockLineRow& row : rows) emit(row);
}

}  // namespace gm::reports::stock_cards
