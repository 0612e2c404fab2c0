#include "warehouse/documents/exchange_pairs/pair_import.h"

#include <cstdio>
#include <optional>

#include "library/catalogue/change_set.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/table_error.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/approval_settings.h"
#include "warehouse/documents/approval_tables.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/exchange_ini/import_checks.h"
#include "warehouse/documents/exchange_ini/imported_products.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;

bool sameText(std::string_view a, std::string_view b) { return trimmed(a) == trimmed(b); }

std::size_t unitWidth() {
  const double width = numberValue("DL_JM", 0);
  return width > 0 ? static_cast<std::size_t>(width) : 6;
}

ImportOutcome refused(std::string message = {}) {
  ImportOutcome outcome;
  outcome.message = std::move(message);
  return outcome;
}

// A pair's position with its local index and its place in the pair.
struct TakenPosition {
  const ExternalPosition* pair;
  std::string index;
  std::size_t place = 0;
};

class PairImport {
 public:
  PairImport(const ImportRequest& request, ImportQuestions& questions) : request_(request), questions_(questions) {}
  ImportOutcome run();

 private:
  std::optional<std::string> contractor(const ExternalHeader& pair);
  std::optional<std::string> valuesRefusal(const PairContents& pair) const;
  std::vector<TakenPosition> takenPositions(const PairContents& pair, cards::CardStore& cards);
  DocumentHeader header(const ExternalHeader& pair, const DocumentKey& key, const std::string& contractor) const;
  DocumentPosition position(const TakenPosition& taken, const DocumentHeader& header) const;
  ImportOutcome write(const PairContents& pair, const std::string& contractor);

  const ImportRequest& request_;
  ImportQuestions& questions_;
  std::vector<std::size_t> places_;  // the positions to take: those no earlier import took
  std::vector<std::size_t> taken_;   // of them, those written
  int skipped_ = 0;
};

std::optional<std::string> PairImport::contractor(const ExternalHeader& pair) {
  const std::optional<DocumentKind> kind = kindFromCode(request_.kind);
  if (!request_.checkContractor || kind == DocumentKind::MM || kind == DocumentKind::IN) return std::string();
  const std::optional<Customer> local = findCustomer(trimmed(pair.contractor), customerCodeWidth());
  if (local && contractorMatches(pair, *local)) return trimmed(local->code);
  return questions_.contractorFor(pair, local);
}

// What entry would refuse of the positions' numbers, and a number their
// fields cannot hold, checked before anything is asked.
std::optional<std::string> PairImport::valuesRefusal(const PairContents& pair) const {
  const auto [headerSign, counterSign] = importSigns(request_.kind, request_.sign);
  DocumentHeader h;
  h.key = {"M", request_.warehouse, request_.kind, std::string(1, headerSign), "", "", ""};
  std::vector<DocumentPosition> positions;
  for (const std::size_t place : places_) positions.push_back(position({&pair.positions[place], "", place}, h));
  if (std::optional<std::string> refusal = positionsRefusal(h, positions, false)) return refusal;
  return fieldFitRefusal(h, positions);
}

std::vector<TakenPosition> PairImport::takenPositions(const PairContents& pair, cards::CardStore& cards) {
  std::vector<TakenPosition> taken;
  for (const std::size_t place : places_) {
    const ExternalPosition& p = pair.positions[place];
    std::optional<cards::ProductCard> local;
    if (const auto held = cards.findProduct(trimmed(p.index))) local = held->record;
    std::optional<std::string> index;
    if (local && productMatches(p, *local, unitWidth())) index = trimmed(local->index);
    else index = questions_.productFor(p, local);
    if (index && !trimmed(*index).empty()) taken.push_back({&p, *index, place});
    else ++skipped_;
  }
  return taken;
}

DocumentHeader PairImport::header(const ExternalHeader& pair, const DocumentKey& key, const std::string& contractor) const {
  DocumentHeader h;
  h.key = key;
  h.date = request_.pairDate ? pair.date : request_.today;
  h.contractor = contractor;
  h.remarks = trimmed(pair.kind) + pair.sign.substr(0, 1) + trimmed(pair.number) + " Import";
  h.workOrder = pair.workOrder;
  h.lastUser = userNumber();
  h.changed = request_.today;
  return h;
}

DocumentPosition PairImport::position(const TakenPosition& taken, const DocumentHeader& header) const {
  const ExternalPosition& e = *taken.pair;
  DocumentPosition p;
  p.key = header.key;
  p.date = header.date;
  p.position = e.position;
  p.index = taken.index;
  p.quantity = e.quantity;
  p.price = request_.swapPrices ? e.salePrice : e.purchasePrice;
  p.salePrice = request_.swapPrices ? e.purchasePrice : e.salePrice;
  p.remark = e.positionRemarks;
  p.entryUnit = e.unit;
  p.unitFactor = 1;
  p.barcode = e.barcode;
  p.operationKind = e.operation;
  p.lastUser = userNumber();
  p.changed = request_.today;
  return p;
}

ImportOutcome PairImport::write(const PairContents& pair, const std::string& contractor) {
  const std::optional<ApprovalSettings> settings = approvalSettingsFromSession();
  if (!settings) return refused();
  // Every product is settled - matched, chosen, added or declined - before
  // the unit begins.
  std::vector<TakenPosition> taken;
  {
    cards::CardStore cards(false);
    if (!cards.valid()) return refused();
    taken = takenPositions(pair, cards);
  }
  ApprovalTables tables(*settings);
  if (!tables.valid()) return refused();
  if (tables.journal().othersWaiting() == catalogue::ChangeJournal::Others::Ended && !tables.journal().finishEnded())
    return refused();

  if (request_.writing) request_.writing();
  const auto [headerSign, counterSign] = importSigns(request_.kind, request_.sign);
  const CounterKey counter{"M", request_.warehouse, request_.kind, counterSign};
  const std::string number = drawNumber(counter);
  if (number == kNoNumber) return refused(polish("Nie można nadać numeru dokumentowi w magazynie"));
  DrawnNumber drawn(counter, number);
  DocumentKey key{"M", request_.warehouse, request_.kind, std::string(1, headerSign), number, "", ""};
  if (kindFromCode(request_.kind) == DocumentKind::MM) {
    key.counterUnit = "M";
    key.counterWarehouse = request_.counterWarehouse;
  }
  if (tables.findHeader(DocumentSet::Working, key) || tables.findHeader(DocumentSet::Approved, key))
    return refused(polish("Taki nr dokumentu już jest wprowadzony"));
  const DocumentHeader h = header(pair.header, key, contractor);
  tables.headers(DocumentSet::Working).append(h);
  for (const TakenPosition& t : taken) tables.positions(DocumentSet::Working).append(position(t, h));

  ImportOutcome outcome;
  outcome.key = key;
  outcome.positions = static_cast<int>(taken.size());
  outcome.skipped = skipped_;
  catalogue::ChangeJournal& journal = tables.journal();
  journal.setWriteProbe(request_.writeProbe);
  try {
    if (catalogue::commitChanges(tables.changes(), journal) != catalogue::CommitOutcome::Written) {
      // The entry left behind is an ended owner's, finished by the next
      // unit on the directory; the number stays with it.
      journal.abandon();
      drawn.keep();
      outcome.result = ImportResult::Pending;
      outcome.message = polish("Dokument zapisany częściowo;zapis zostanie dokończony przy następnym zapisie");
      return outcome;
    }
  } catch (const xbase::RuntimeError&) {
    return refused(polish("Nie utworzono dokumentu magazynowego"));
  }
  drawn.keep();
  outcome.result = ImportResult::Written;
  // The cards learn what the pair says of them: a group where the card has
  // none, the barcodes the barcodes table lacks.
  std::vector<std::pair<std::string, std::string>> barcodes;
  for (const TakenPosition& t : taken) {
    setGroupWhenMissing(t.index, t.pair->group);
    barcodes.emplace_back(t.index, t.pair->barcode);
    taken_.push_back(t.place);
  }
  std::vector<std::string> report;
  recordBarcodes(barcodes, report);
  return outcome;
}

ImportOutcome PairImport::run() {
  const PairReading reading = readPair(request_.pair);
  if (!reading.ok) return refused();
  places_ = positionsToTake(reading.contents);
  if (const std::optional<std::string> refusal = valuesRefusal(reading.contents))
    return refused(*refusal + polish(";dokumentu nie utworzono"));
  const std::optional<std::string> chosen = contractor(reading.contents.header);
  if (!chosen) return refused();
  ImportOutcome outcome = write(reading.contents, *chosen);
  if (outcome.result != ImportResult::Written) return outcome;
  const DocumentKey& k = outcome.key;
  outcome.message = polish("Utworzono dokument magazynowy;") + trimmed(k.kind) + k.sign + trimmed(k.number) +
                    polish(" w magazynie:") + k.warehouse;
  if (outcome.skipped > 0) {
    char count[8];
    std::snprintf(count, sizeof count, "%3d", outcome.skipped);
    outcome.message += polish(";Pominięto ") + count + polish(" pozycji");
  }
  const std::string unmarked = markPairImported(request_.pair, taken_);
  if (!unmarked.empty()) {
    outcome.message += ";" + unmarked;
    return outcome;
  }
  // A pair whose positions were not all taken stays, for what it still
  // holds: its next import takes the positions not marked.
  if (outcome.skipped > 0) outcome.message += polish(";pliki pozostawiono");
  else removePair(request_.pair);
  return outcome;
}

}  // namespace

std::pair<char, char> importSigns(std::string_view kind, char answer) {
  const std::optional<DocumentKind> k = kindFromCode(trimmed(kind));
  if (!k) return {'-', ' '};
  switch (*k) {
    case DocumentKind::PZ: case DocumentKind::ZW: case DocumentKind::PW: return {'+', '+'};
    case DocumentKind::WZ: case DocumentKind::RW: case DocumentKind::WD: return {'-', '-'};
    case DocumentKind::IN: return {answer, answer};
    case DocumentKind::MM: return {answer, answer == '-' ? ' ' : answer};
    default: return {'-', ' '};
  }
}

bool contractorMatches(const ExternalHeader& pair, const Customer& local) {
  return sameText(pair.town, local.town) && sameText(pair.name1, local.name1) && sameText(pair.name2, local.name2) &&
         sameText(pair.name3, local.name3);
}

bool productMatches(const ExternalPosition& pair, const cards::ProductCard& local, std::size_t width) {
  const auto unit = [width](const std::string& u) { return trimmed(std::string_view(u).substr(0, std::min(width, u.size()))); };
  return sameText(pair.name, local.name) && sameText(pair.secondName, local.secondName) &&
         unit(pair.unit) == unit(local.unitOfMeasure);
}

ImportOutcome importPair(const ImportRequest& request, ImportQuestions& questions) {
  PairImport import(request, questions);
  return import.run();
}

}  // namespace gm::documents
