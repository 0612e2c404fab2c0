/*
 * Approves working positions one at a time and adds up the results. Both entry points read the
 * settings, save the work areas and build a Run, which owns the tables, the context given to
 * approvePosition(), the counts and the optional report. Document and warehouse runs are loops
 * over Run::position(), which turns a result into counts, report lines and list failures. A stop
 * travels upwards as false from position() and as the outcome's stopped flag, and the loops end on
 * it. Nothing may be approved before valid() has been checked.
 */
#include "warehouse/documents/approval_run.h"

#include <chrono>
#include <cstdio>
#include <map>

#include "library/catalogue/lock_registry.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/price_levels.h"
#include "warehouse/documents/approval_letters.h"
#include "warehouse/documents/approval_report.h"
#include "warehouse/documents/position_approval.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;

constexpr int kByWarehouseAndIndex = 2;

std::string dateAndTime() {
  const xbase::LocalNow now = xbase::localNow();
  return polish(" dn. ") +
         std::string(xbase::functions().call("DTOC", xbase::ValueList{xbase::Value(now.date)}).strOr("")) +
         polish(" godz. ") + now.clockText();
}

// Right-aligned in five places so that the counts line up in the final report: 7 becomes four
// spaces and "7", while a number of six digits is written in full.
std::string counted(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%5d", n);
  return text;
}

// One run: its context, counts and report.
class Run {
 public:
  Run(ApprovalPort& port, ApprovalSettings settings, char mode, const std::string& reportDirectory)
      : tables_(settings),
        context_{settings, port, tables_, mode, true, true,
                 WarehouseDateRules({settings.posting.rules.month, settings.laterMonths, settings.earlierMonths,
                                     settings.closedMonths, std::nullopt, false},
                                    settings.stocktakingDates)} {
    if (settings.report) report_.emplace(reportDirectory, session::UserSession::current().user.number);
  }

  bool valid() const { return tables_.valid(); }
  ApprovalContext& context() { return context_; }
  ApprovalOutcome& outcome() { return outcome_; }
  void line(const std::string& text) {
    if (report_) report_->line(text);
  }
  // Empty both when the settings ask for no report and when its file could not be made.
  std::string reportFile() const { return report_ && report_->open() ? report_->path() : std::string(); }

  // The position approved and counted; false when the run must stop.
  bool position(std::uint32_t recno, std::vector<ListFailure>* failures = nullptr);
  // The positions of a document in position order.
  void document(const DocumentKey& key, std::vector<ListFailure>* failures = nullptr);
  // Every working position of the warehouse in the order of index, date,
  // sign, kind and number.
  void warehouse(std::string_view unit, std::string_view warehouse);

  // The working positions left in the warehouse with their errors: what
  // this run met for a position it tried (a record it could not lock
  // leaves the position's stored letter as an earlier run wrote it), the
  // stored letter for the others.
  std::vector<std::string> errorRows(std::string_view unit, std::string_view warehouse);

 private:
  void failed(const PositionResult& result, std::vector<ListFailure>* failures);
  bool receivingSide(const PositionResult& issued, std::vector<ListFailure>* failures);
  std::vector<std::uint32_t> recnosOf(DocumentSet set, int order, const std::string& prefix);

  // Must stay declared before context_, whose initializer uses it: members are built in the order
  // of declaration.
  ApprovalTables tables_;
  ApprovalContext context_;
  ApprovalOutcome outcome_;
  std::optional<ApprovalReport> report_;
  std::map<std::uint32_t, std::string> failedHere_;  // position record -> this run's failure
};

// The common end of a failed position, whether it was tried or refused with its whole document:
// one count, one report line and, for a list run, one entry for the caller.
void Run::failed(const PositionResult& result, std::vector<ListFailure>* failures) {
  ++outcome_.counts.failed;
  if (report_) report_->failure(result.key, result.position, result.index, result.failure);
  if (failures) failures->push_back({result.key, result.position, result.failure});
}

// A result falls into one of three groups. Gone changes no count and lets the run go on; Failed is
// recorded and lets it go on; Stopped is recorded as a failure too, but ends the run. Approved
// leaves the switch and is added to the counts below it.
bool Run::position(std::uint32_t recno, std::vector<ListFailure>* failures) {
  const PositionResult result = approvePosition(context_, recno);
  // Kept by record number for errorRows(), which runs after all positions have been tried.
  if (result.outcome == PositionOutcome::Failed || result.outcome == PositionOutcome::Stopped)
    failedHere_[recno] = result.failure;
  switch (result.outcome) {
    case PositionOutcome::Gone: return true;
    case PositionOutcome::Failed: failed(result, failures); return true;
    case PositionOutcome::Stopped:
      failed(result, failures);
      outcome_.stopped = true;
      return false;
    case PositionOutcome::Approved: break;
  }
  ApprovalCounts& c = outcome_.counts;
  ++c.approved;
  c.written += result.written;
  c.documents += result.documents;
  c.newCards += result.newCards;
  // The issuing position is approved and counted by now, and stays so if the receiving side fails.
  // That failure is counted here, once, because receivingSide() reports it without counting it.
  if (!result.receivingNumber.empty() && context_.settings.approveReceivingSide && !receivingSide(result, failures)) {
    ++c.failed;
  }
  // The receiving side may have set the stop although this position itself was approved, so the
  // flag decides and not this position's result.
  return !outcome_.stopped;
}

// KSIESYM: the receiving side of a two-sided transfer whose issuing
// position was just approved.
bool Run::receivingSide(const PositionResult& issued, std::vector<ListFailure>* failures) {
  const DocumentKey& from = issued.key;
  // The key is the issuing one seen from the other end. An issue from unit M, warehouse 01 to unit
  // M, warehouse 02 gives a "+" document in warehouse 02 with 01 as its counterpart, under the
  // receiving number from the issuing result.
  const DocumentKey key{from.counterUnit, from.counterWarehouse, "MM", "+", issued.receivingNumber, from.unit,
                        from.warehouse};
  if (!userMayUseWarehouse(key.unit + key.warehouse, false)) {
    // With an empty button list the question is a plain message, and its answer is not used. The
    // refusal leaves the receiving document in the working set.
    context_.port.ask(polish("Nie masz uprawnień do zatwierdzenia MM przychodowej w magazynie:") + key.warehouse, {}, 1);
    return false;
  }
  // Record numbers are gathered before the first approval, since approved positions leave the
  // working set that is being searched. No match gives an empty list and counts as success.
  std::vector<std::uint32_t> lines;
  for (const auto& p : tables_.positionsOf(DocumentSet::Working, key))
    if (p.record.position == issued.position) lines.push_back(p.recno);
  for (std::uint32_t recno : lines) {
    const PositionResult result = approvePosition(context_, recno);
    if (result.outcome == PositionOutcome::Gone) continue;
    // The first failure ends the receiving side; lines approved before it keep their counts. The
    // count of failures is left to position().
    if (result.outcome != PositionOutcome::Approved) {
      if (report_) report_->failure(result.key, result.position, result.index, result.failure);
      if (failures) failures->push_back({result.key, result.position, result.failure});
      if (result.outcome == PositionOutcome::Stopped) outcome_.stopped = true;
      return false;
    }
    ApprovalCounts& c = outcome_.counts;
    ++c.approved;
    c.written += result.written;
    c.documents += result.documents;
    c.newCards += result.newCards;
  }
  return true;
}

// Takes a snapshot of the record numbers whose key in the given order starts with the prefix.
// Walking the index while approving would be unsound, because approval removes positions from the
// working set and moves the table's current record. An absent prefix gives an empty list, and
// deleted records are left out.
std::vector<std::uint32_t> Run::recnosOf(DocumentSet set, int order, const std::string& prefix) {
  std::vector<std::uint32_t> recnos;
  table::Table& t = tables_.positions(set).records().table();
  t.setOrder(order);
  if (!t.seek(xbase::Value(prefix), false, false)) return recnos;
  for (; t.valid() && t.keyValue().strOr("").starts_with(prefix); t.next())
    if (!t.deleted()) recnos.push_back(t.recno());
  return recnos;
}

// Checks the header once for the whole document, then approves its positions. The invoice check
// comes first, and the date is looked at when that check has nothing against the document. Without
// a header neither check is made and the positions are tried as they are.
void Run::document(const DocumentKey& key, std::vector<ListFailure>* failures) {
  const auto header = tables_.findHeader(DocumentSet::Working, key);
  const std::vector<catalogue::Held<DocumentPosition>> positions = tables_.positionsOf(DocumentSet::Working, key);
  std::optional<std::string> refusal;
  if (header && context_.settings.invoiceOnIssues && key.kind == "WZ" && trimmed(header->record.invoice).empty())
    refusal = polish("Na WZ brak numeru faktury");
  else if (header)
    if (const auto date = dateRefusal({header->record.date, DateCheckStage::Approval, key.warehouse, std::nullopt},
                                      context_.dates.of(key.warehouse)))
      refusal = *date;
  if (refusal) {
    context_.notice(*refusal);
    // The notice shows the full reason, but the report and the failure list get a fixed text for a
    // date refusal. The missing invoice number keeps its own text in both places.
    const std::string text = refusal->starts_with(polish("Na WZ")) ? *refusal : polish(kWrongDate);
    // No position was tried, so the results are built by hand from the records, one failure for
    // each position. The stopped flag is not touched, and a list run goes on with its next
    // document.
    for (const auto& p : positions) {
      PositionResult result;
      result.key = p.record.key;
      result.position = p.record.position;
      result.index = p.record.index;
      result.failure = text;
      failed(result, failures);
    }
    return;
  }
  for (const auto& p : positions)
    if (!position(p.recno, failures)) return;
}

void Run::warehouse(std::string_view unit, std::string_view warehouse) {
  // Both parts are padded to their field widths, so that the prefix lines up with the index key
  // and a short warehouse code does not match longer ones that begin with it.
  const std::string prefix = catalogue::padded(unit, kUnitWidth) + catalogue::padded(warehouse, kWarehouseWidth);
  for (std::uint32_t recno : recnosOf(DocumentSet::Working, kByWarehouseAndIndex, prefix)) {
    if (!position(recno)) return;
    // Asked between positions, when the last one is complete, so a stop never cuts a position in
    // half. The question appears after Esc was pressed; "TAK" is preselected, and Esc at the
    // question itself returns 0, which lets the run continue.
    if (context_.port.stopRequested() &&
        context_.port.ask(polish("Czy przerwać blokowanie?"), {polish("TAK"), polish("NIE")}, 1) == 1) {
      outcome_.stopped = true;
      return;
    }
  }
}

// Reads the working set afresh after the run, so positions approved meanwhile no longer appear.
// The parts of a row are joined without separators, to stand under the heading that runApproval()
// passes to the port.
std::vector<std::string> Run::errorRows(std::string_view unit, std::string_view warehouse) {
  const std::string prefix = catalogue::padded(unit, kUnitWidth) + catalogue::padded(warehouse, kWarehouseWidth);
  std::vector<std::string> rows;
  auto& positions = tables_.positions(DocumentSet::Working).records();
  for (std::uint32_t recno : recnosOf(DocumentSet::Working, kByWarehouseAndIndex, prefix)) {
    const DocumentPosition p = positions.read(recno);
    const auto met = failedHere_.find(recno);
    rows.push_back(p.key.kind + p.key.sign + p.key.number + p.position +
                   (met != failedHere_.end() ? met->second : letterText(p.errorLetter)));
  }
  return rows;
}

// The question whether product purchase prices follow the document (modes
// D and P).
bool followPurchasePrices(ApprovalPort& port, const ApprovalSettings& s, std::string_view kindCode) {
  const std::optional<DocumentKind> kind = kindFromCode(kindCode);
  // The question is left out, and the answer taken as yes, unless the setting asks for it, the
  // purchase method is "S" or "O", and the document's kind is known and listed.
  if (!s.askPurchasePrice || (s.purchaseMethod != 'S' && s.purchaseMethod != 'O') || !kind ||
      !cards::kindListed(*kind, s.purchaseKinds))
    return true;
  return port.ask(polish("Czy zmienić cenę w Kartotece Produktów"), {polish("TAK"), polish("NIE")}, 1) == 1;
}

// Semicolons in the text separate the lines of the report. The time line is added when an elapsed
// time is given and stands before the failed count: 125 seconds are shown as 2 min. and 5 sek.
std::string finalReport(const ApprovalCounts& c, std::optional<std::chrono::seconds> elapsed) {
  std::string text = polish("  *   RAPORT Z ZATWIERDZANIA DOKUMENTÓW   *  ;;Ilość pozycji zatwierdzonych    ") +
                     counted(c.approved) + polish(";Ilość pozycji utworzonych       ") + counted(c.written) +
                     polish(";Ilość dokumentów zatwierdzonych ") + counted(c.documents) +
                     polish(";Ilość nowych kartotek           ") + counted(c.newCards);
  if (elapsed) {
    char time[64];
    std::snprintf(time, sizeof time, "%9lld min. %2lld sek.", static_cast<long long>(elapsed->count() / 60),
                  static_cast<long long>(elapsed->count() % 60));
    text += polish(";Czas operacji  ") + time;
  }
  return text + polish(";Ilość błędnych pozycji          ") + counted(c.failed);
}

}  // namespace

ApprovalOutcome runApproval(ApprovalPort& port, const ApprovalRequest& request) {
  ApprovalOutcome none;
  std::optional<ApprovalSettings> settings = approvalSettingsFromSession();
  if (!settings) return none;
  // Declared before the Run, and so destroyed after it: the tables the run opened are closed
  // first, then the caller's work areas come back.
  table::SavedAreaState areas(xbase::context().extension<table::WorkAreas>());
  const catalogue::IdleRowsDeferral unitsInARow;
  const bool single = request.mode == 'D' || request.mode == 'P';
  Run run(port, *settings, request.mode, request.reportDirectory);
  // Leaves before the box is opened, with started still false, so succeeded() is false as well
  // although no failure was counted.
  if (!run.valid()) return none;
  ApprovalContext& context = run.context();
  context.tables.journal().setWriteProbe(request.writeProbe);
  if (single) {
    // Settled before the box opens and before the first position, so one answer holds for the
    // whole document.
    context.followPurchasePrices = followPurchasePrices(port, *settings, request.document.kind);
    port.openBox(polish("  ZATWIERDZENIE ") + (request.mode == 'D' ? polish("DOKUMENTU  ") : polish("POZYCJI  ")));
  }
  const auto started = std::chrono::steady_clock::now();
  switch (request.mode) {
    case 'Z':
      run.line(polish("Raport ze zbiorczego blokowania dokumentów wg magazynu ") + request.warehouse + dateAndTime());
      run.warehouse(request.unit, request.warehouse);
      run.line(polish("Koniec zbiorczego blokowania dokumentów  godz. ") + xbase::localNow().clockText());
      break;
    case 'D':
      run.line(polish("Raport z blokowania dokumentu") + dateAndTime());
      run.document(request.document);
      break;
    // Any mode other than "Z" and "D" lands here and approves the single record number of the
    // request; this branch writes no title line to the report.
    default: run.position(request.position); break;
  }
  if (single) port.closeBox();
  ApprovalOutcome& outcome = run.outcome();
  // Set once the run has gone through, also when it was stopped early or had nothing to approve;
  // the counts and the stopped flag tell these cases apart.
  outcome.started = true;
  outcome.reportFile = run.reportFile();
  if (request.ask) {
    std::optional<std::chrono::seconds> elapsed;
    if (request.mode == 'Z')
      elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    // The list belongs to a warehouse run with at least one failure. Its rows are read from the
    // tables when the port's answer asks for them, so the Run must still be alive here.
    const bool offerList = request.mode == 'Z' && outcome.counts.failed > 0;
    if (port.report(finalReport(outcome.counts, elapsed), offerList))
      port.errorList(polish(" Dokument   Poz.Rodzaj błędu                        *** Magazyn:") + request.warehouse +
                         polish(" ***"),
                     run.errorRows(request.unit, request.warehouse));
  }
  return outcome;
}

std::vector<ListFailure> approveDocumentList(ApprovalPort& port, const std::vector<DocumentKey>& keys,
                                             const std::string& reportDirectory) {
  std::vector<ListFailure> failures;
  std::optional<ApprovalSettings> settings = approvalSettingsFromSession();
  if (!settings) return failures;
  table::SavedAreaState areas(xbase::context().extension<table::WorkAreas>());
  const catalogue::IdleRowsDeferral unitsInARow;
  // The context gets mode "Z", as in a warehouse run, and followPurchasePrices() is not asked. One
  // Run serves all keys, so its tables, counts and report are shared by the documents.
  Run run(port, *settings, 'Z', reportDirectory);
  if (!run.valid()) return failures;
  run.line(polish("Raport z blokowania dokumentów wg listy") + dateAndTime());
  for (const DocumentKey& key : keys) {
    run.document(key, &failures);
    // document() returns nothing, so the stop is read from the outcome. The end line below is
    // written after a stop too, and the failures gathered so far are returned.
    if (run.outcome().stopped) break;
  }
  run.line(polish("Koniec blokowania dokumentów wg listy godz. ") + xbase::localNow().clockText());
  return failures;
}

}  // namespace gm::documents
