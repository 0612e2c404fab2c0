/*
 * Closes the chosen cards of a stocktaking: posts their differences, clears the counting marks on
 * the stock cards and removes the count rows, gathering the lines of the protocol. Rows are
 * collected into batches of one warehouse, and each batch is one unit of work that is written
 * whole or not at all. The document series in `current` runs on from batch to batch within a
 * warehouse, while `drawn` keeps track of the numbers taken. Cards that cannot be closed keep
 * their rows, and the result is marked partial.
 */
#include "warehouse/periods/stocktaking/stocktaking_close.h"

#include <cstdio>
#include <optional>

#include "library/catalogue/change_journal.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/native/file_writes.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/context.h"
#include "platform/xbase/rounding.h"
#include "warehouse/documents/approval_settings.h"
#include "warehouse/documents/approval_tables.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/closing_unit.h"
#include "warehouse/periods/stocktaking/count_posting.h"
#include "warehouse/periods/stocktaking/drawn_numbers.h"
#include "warehouse/periods/stocktaking/stocktaking_tables.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;

// The largest value a value field holds.
constexpr double kLargestValue = 100000000000000.0;
// Cards closed together in one unit of work.
constexpr std::size_t kCardsPerUnit = 50;

// A count row with its record number, by which it is locked and removed later, and the product
// facts read while the batch is collected.
struct CardToClose {
  catalogue::Held<CountRow> row;
  ProductFacts product;
};

std::string dateText(xbase::Date date) { return xbase::formatDate(date, xbase::context().settings.dateFormat); }

// Without a dialog port nobody can be asked and the answer counts as yes; with one, anything but
// the first button counts as no.
bool answeredNo(const std::string& text) {
  xbase::DialogPort* port = xbase::context().dialogPort();
  return port && port->alert(text, {"TAK", "NIE"}) != 1;
}

// The surpluses of the stocktaking with no price, as listed when such
// surpluses are refused.
std::vector<std::string> zeroPricedSurpluses(StocktakingTables& st, const CloseRequest& request, bool perLot) {
  std::vector<std::string> found;
  for (const auto& row : st.rowsOf(request.number, request.warehouse)) {
    // Counting per delivery is judged lot by lot on the lot's own price, so one card can be listed
    // several times.
    if (perLot) {
      for (const auto& lotRow : st.lotRowsOf(row.record))
        if (lotRow.record.counted > lotRow.record.book && lotRow.record.price <= 0)
          found.push_back(row.record.warehouse + " " + row.record.index + " " + lotRow.record.lot);
    } else if (row.record.counted > row.record.book && row.record.surplusPrice <= 0) {
      found.push_back(row.record.warehouse + " " + row.record.index);
    }
  }
  return found;
}

}  // namespace

std::vector<std::string> protocolHeading(const CloseRequest& request, xbase::Date today) {
  return {"",
          polish("***INWENTARYZACJA dn:") + dateText(today) + "***",
          polish("Zamknięcie inwentaryzacji nr:") + request.number + polish(" w magazynie:") + request.warehouse,
          polish("Użytkownik:") + documents::userNumber() + " " + session::UserSession::current().user.name};
}

// The extra line end leaves a blank line between one closing and the next in the same file.
bool appendProtocol(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  text += "\r\n";
  return native::appendToFile(path, text) == 0;
}

// The checks that can refuse the whole closing come first, before any number is drawn or row
// changed. `started` stays false when the settings or tables cannot be had, which tells that case
// from a closing that ran and posted nothing.
CloseResult closeStocktaking(const CloseRequest& request) {
  CloseResult result;
  table::SavedAreaState saved(xbase::context().extension<table::WorkAreas>());
  const std::optional<documents::ApprovalSettings> approval = documents::approvalSettingsFromSession();
  if (!approval) return result;
  StocktakingTables st(true);
  if (!st.valid()) return result;
  documents::ApprovalTables tables(*approval);
  if (!tables.valid() || !tables.journal().valid()) return result;
  result.started = true;
  const auto entry = st.entry(request.number);
  // Both the stocktaking's entry and the card tables must support lots; otherwise the rows are
  // closed as plain cards.
  const bool perLot = entry && entry->record.perDelivery && tables.cards().hasLots();
  // With "N" a single surplus without a price refuses the closing of all cards; the list goes back
  // to the caller and nothing has been posted.
  if (catalogue::trimmed(documents::textValue("MEMCEN0P")) == "N") {
    result.zeroPriced = zeroPricedSurpluses(st, request, perLot);
    if (!result.zeroPriced.empty()) return result;
  }

  const cards::PostingRules& rules = approval->posting.rules;
  const CloseSettings settings{*approval,
                               request.date,
                               cards::postingMonth(request.date, rules.month).month,
                               {documents::textValue("MEMPKONIW1"), documents::textValue("MEMPKONIW2")},
                               {documents::textValue("MEMPK4IW1"), documents::textValue("MEMPK4IW2")}};
  WarehouseSeries current;
  DrawnNumbers drawn("IW");
  ProductFactsReader products(tables.cards());
  // One card's closing in the unit under way.
  const auto closeCard = [&](const CardToClose& c, CountPosting& posting) {
    const CountRow& row = c.row.record;
    // Returning false at any step fails the whole unit, so no step here has to undo an earlier
    // one.
    if (!st.rows().lock(c.row.recno, false)) return false;
    const auto card = tables.cards().findStockCard(row.warehouse, row.index);
    if (!card) return false;
    std::optional<cards::StockCard> locked = tables.cards().stockCards().lock(card->recno, false);
    if (!locked) return false;
    if (perLot) {
      for (const auto& lotRow : st.lotRowsOf(row)) {
        if (!st.lotRows().lock(lotRow.recno, false) || !posting.postLotRow(row, lotRow.record, c.product))
          return false;
        // Removed in the same unit that posts it, so a lot row disappears together with its
        // posting or stays for another attempt.
        st.lotRows().remove(lotRow.recno);
      }
    } else if (!posting.postCard(row, *locked, c.product)) {
      return false;
    }
    // Read again after the posting: updating from the copy taken before it would put back old
    // figures over whatever the posting changed on the card.
    std::optional<cards::StockCard> closed = tables.cards().stockCards().lock(card->recno, false);
    closed->stocktaking = false;
    closed->counted = 0;
    tables.cards().stockCards().update(card->recno, *closed);
    st.rows().remove(c.row.recno);
    return true;
  };
  // A batch of cards of one warehouse as one unit of work.
  const auto closeBatch = [&](const std::vector<CardToClose>& batch) {
    // Kept so that a batch that is not written leaves no trace in the series, such as a header
    // taken as written.
    const WarehouseSeries before = current;
    std::optional<CountPosting> posting;
    const UnitResult done = runClosingUnit(
        tables.journal(),
        {[&] {
           // Each run of the body starts from the same series and a fresh posting, so nothing is
           // counted twice if it runs again.
           current = before;
           posting.emplace(tables, settings, current, [&](char sign) { return drawn.draw(current.warehouse, sign); });
           for (const CardToClose& c : batch)
             if (!closeCard(c, *posting)) return false;
           return true;
         },
         [&] {
           // The count tables' changes join those of the cards and documents, so the postings and
           // the removal of the rows are written together.
           std::vector<catalogue::TableChangesBase*> all = tables.changes();
           for (auto* t : st.changes()) all.push_back(t);
           return all;
         },
         [&](bool written) {
           tables.ledger().endUnit(written);
           tables.releaseLocks();
           st.releaseLocks();
           if (!written) current = before;
         }});
    // Numbers, counts and protocol lines are taken over from a written unit alone, so the protocol
    // names no document that was dropped.
    if (done == UnitResult::Written) {
      // Index 0 of the series is the surplus document and index 1 the shortage one; a number
      // counts as used once its header is written.
      for (const char sign : {'+', '-'})
        if (const DocumentSeries& series = current.series[sign == '+' ? 0 : 1]; series.headerWritten)
          drawn.used(sign, series.number);
      result.positions += posting->positions();
      result.documents += static_cast<int>(posting->opened().size());
      for (const std::string& line : posting->opened()) result.protocol.push_back(line);
    }
    return done;
  };
  // A batch that cannot be closed whole is closed card by card, so that
  // only the cards that cannot be closed stay.
  bool stopped = false;
  // One bad card in a batch of 50 costs a second pass of 50 single units, after which the other 49
  // can be closed. A unit left pending ends everything: the loop breaks with that result still in
  // `done`, and the check below it sets `stopped`, so later batches are not begun.
  const auto flush = [&](std::vector<CardToClose>& batch) {
    if (batch.empty() || stopped) return;
    UnitResult done = closeBatch(batch);
    if (done == UnitResult::Dropped && batch.size() > 1) {
      for (const CardToClose& c : batch) {
        done = closeBatch({c});
        if (done == UnitResult::Dropped) result.partial = true;
        if (done == UnitResult::LeftPending) break;
      }
    }
    if (done == UnitResult::Dropped) result.partial = true;
    if (done == UnitResult::LeftPending) stopped = result.partial = true;
    batch.clear();
  };
  std::vector<CardToClose> batch;
  bool anyRow = false;
  for (const auto& held : st.rowsOf(request.number, request.warehouse)) {
    anyRow = true;
    const CountRow& row = held.record;
    if (row.warehouse != current.warehouse) {
      // The batch must go out before `current` changes, since its documents belong to the old
      // warehouse's series; the numbers left over there are given back next.
      flush(batch);
      drawn.giveBack(current.warehouse);
      current = {row.warehouse, {}};
    }
    // A missing product does not hold the row back: it goes on with its index and "T" alone.
    ProductFacts product = products.read(row.index).value_or(ProductFacts{row.index, {}, {}, {}, {}, {}, "T"});
    // The value is tested first, so the user is not asked about a card that is skipped anyway. The
    // question comes before the card's unit begins, so its locks are not held while waiting for
    // the answer.
    if (xbase::xround(row.counted * row.price, rules.roundings.value) > kLargestValue ||
        (product.service() && answeredNo(polish("Uwaga! Chcesz zinwentaryzować nie towar!;Indeks:") + row.index +
                                          " " + product.name + polish(";Czy wykonać?")))) {
      result.partial = true;
      continue;
    }
    batch.push_back({held, std::move(product)});
    // For example, 120 rows of one warehouse go out as 50, 50 and 20, the last by the call after
    // the loop.
    if (batch.size() >= kCardsPerUnit) flush(batch);
  }
  flush(batch);
  drawn.giveBack(current.warehouse);
  st.dropEntryWhenEmpty(request.number);
  // An empty selection returns without protocol lines, so it does not read as a finished closing.
  if (!anyRow) {
    result.noRows = true;
    return result;
  }

  if (result.positions == 0) {
    result.protocol.push_back(polish("Nie powstał dokument"));
  } else {
    result.protocol.push_back(polish("Powstały dokumenty inwentaryzacji; utworzono ") +
                              std::to_string(result.positions) + polish(" pozycji"));
  }
  // One skipped, dropped or pending card is enough for the partial wording, even if documents were
  // made for the rest.
  result.protocol.push_back(result.partial
                                ? polish("CZĘŚCIOWE ZAKOŃCZENIE INWENTARYZACJI MAGAZYNU ") + request.warehouse
                                : polish("INWENTARYZACJA MAGAZYNU ") + request.warehouse + polish(" ZAKOŃCZONA"));
  return result;
}

}  // namespace gm::stocktaking
