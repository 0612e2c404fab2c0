/*
 * Turns the documents of an exchange file into working documents, one commit for each, and
 * collects the lines of the user's report. The reading loop first asks takenBefore about a
 * document, then hands it to writeImportedDocument, which builds key, header and positions, tests
 * them for refusal, offers missing customers and products, draws a number and appends the records.
 * A callback stores the pending key in the file just before the commit, and the taken mark follows
 * after it. That order lets a later reading settle a document whose reading stopped between the
 * two.
 */
#include "warehouse/documents/exchange_ini/exchange_import.h"

#include <cstdio>
#include <algorithm>
#include <optional>
#include <tuple>

#include "library/catalogue/change_journal.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/ini_section_file.h"
#include "library/catalogue/dialogs.h"
#include "library/customers/customer_addition.h"
#include "platform/console/console.h"
#include "platform/xbase/numbers.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/approval_tables.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/exchange_ini/import_checks.h"
#include "warehouse/documents/exchange_ini/imported_products.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/tools/position_edit.h"

namespace gm::documents {
namespace {

using catalogue::polish;

// The number comes apart from the key because a refused document is reported under the number from
// the file, before its key has one. Warehouse 01, kind WZ, sign -, number 17 and no counter
// warehouse give "01 WZ- 17 ", trailing blank included.
std::string documentLine(const DocumentKey& key, std::string_view number) {
  return key.warehouse + " " + key.kind + key.sign + " " + std::string(number) + " " + key.counterWarehouse;
}

// A stock card or product that is not found gives 0, not the file's price. The stock card is
// looked up by the position's own warehouse and index, so both must be set before the call.
double priceOf(const ImportPrice& choice, double fromFile, ApprovalTables& tables, const DocumentPosition& p) {
  switch (choice.source) {
    case ImportPrice::Source::Unchanged: return fromFile;
    case ImportPrice::Source::Zero: return 0;
    case ImportPrice::Source::StockCard: {
      const auto card = tables.cards().findStockCard(p.key.warehouse, p.index);
      return card ? card->record.price : 0;
    }
    case ImportPrice::Source::ProductLevel: {
      const auto product = tables.cards().findProduct(p.index);
      // Levels count from 1: level 3 reads levels[2]. Level 0 becomes the largest size_t in the
      // cast, fails the bound test below and so gives 0.
      const std::size_t level = static_cast<std::size_t>(choice.level - 1);
      return product && level < product->record.levels.size() ? product->record.levels[level] : 0;
    }
  }
  return fromFile;
}

// A receipt's or issue's contractor missing from the customers offered for
// addition, before anything of the document is held.
void offerCustomer(const DocumentKey& key, const std::string& contractor, ImportReport& report) {
  const std::optional<DocumentKind> kind = kindFromCode(key.kind);
  const std::string symbol = catalogue::trimmed(contractor);
  if (symbol.empty() || (kind != DocumentKind::PZ && kind != DocumentKind::WZ)) return;
  if (findCustomer(symbol, customerCodeWidth())) return;
  console::Console* console = console::currentConsole();
  // The chain stops at the first failure: without a console nothing is asked, and without the
  // first answer no addition is tried. The report line below is written either way.
  const bool added = console != nullptr &&
                     catalogue::ask(polish("Brak w zbiorze klienta:") + symbol + polish(" Czy dopisać?"),
                                    {polish("Dopisać"), polish("Rezygnacja")}) == 1 &&
                     customers::addCustomerFromOutside(*console, catalogue::padded(symbol, 15)).has_value();
  report.push_back("Nowy klient:" + symbol + (added ? " dopisano do kartoteki" : " nie dopisano do kartoteki!"));
}

std::string rateText(double rate) {
  char text[16];
  std::snprintf(text, sizeof text, "%6.2f", rate);
  return text;
}

bool yes(const std::string& text) { return catalogue::trimmed(text) == "TAK"; }

NewProduct productOf(const ExchangeSection& position) {
  NewProduct p;
  p.index = catalogue::trimmed(position.value("SWW"));
  std::tie(p.name, p.secondName) = splitProductName(position.value("NAZWA"));
  p.unit = position.value("JEDNM");
  p.pkwiu = position.value("SWW_KU");
  p.vatCode = catalogue::trimmed(position.value("VAT"));
  p.vatRate = xbase::parseNumber(catalogue::trimmed(position.value("PROCENT"))).value;
  p.kind = position.value("RODZT");
  p.group = position.value("SIGP");
  p.supplier = position.value("DOSTAWCA");
  p.reverseCharge = yes(position.value("VATOO"));
  p.splitPayment = yes(position.value("WSK_MPP"));
  p.notes = position.value("NOTATKA");
  p.cnCode = position.value("KODCN");
  p.gtu = position.value("GTU");
  return p;
}

// The product of a position the product file lacks offered for addition:
// its VAT code matched by its rate, then the quick product form.
void offerProduct(const ExchangeSection& position, ImportReport& report) {
  NewProduct product = productOf(position);
  const std::string question = polish("Brak indeksu w Kartotece Produktów;indeks:") + product.index +
                               polish(";nazwa: ") + product.name + ":Czy " + polish("Dopisać?");
  bool added = false;
  if (console::currentConsole() != nullptr && catalogue::ask(question, {"TAK", "NIE"}) == 1) {
    // A rate with no code leaves `added` false, so the report gets two lines, this reason and the
    // closing one. A different code replaces the file's before the card is added: with A at 23 in
    // the file and B returned, addProductCard gets B.
    if (const std::optional<std::string> code = vatCodeOfRate(product.vatCode, product.vatRate); !code) {
      report.push_back("Nie ma w QD-Arvo takiego kodu VAT; Kod:" + product.vatCode + "Procent:" +
                       rateText(product.vatRate));
    } else if (*code != product.vatCode) {
      report.push_back("Dla indeksu:" + product.index + " wstawiono kod VAT:" + *code + " procent:" +
                       rateText(product.vatRate) + polish(", był:") + "\"" + product.vatCode + "\"");
      product.vatCode = *code;
    }
    added = addProductCard(product);
  }
  report.push_back("Nowy indeks:" + product.index +
                   (added ? " dopisano do kartoteki   MPP:" + std::string(product.splitPayment ? "TAK" : "NIE") +
                                "  GTU:" + catalogue::trimmed(product.gtu)
                          : " nie dopisano do kartoteki!"));
}

// Each product of the document the product file lacks offered once, before
// anything of the document is held.
void offerProducts(const ExchangedDocument& document, ImportReport& report) {
  // Holds the indexes already offered, whatever the answer, so an index on three positions brings
  // one question. It starts empty for each document, so a declined index is offered again with the
  // next document that has it.
  std::vector<std::string> asked;
  for (const ExchangeSection& position : document.positions) {
    const std::string index = catalogue::trimmed(position.value("SWW"));
    if (index.empty() || std::find(asked.begin(), asked.end(), index) != asked.end() || productExists(index)) continue;
    asked.push_back(index);
    offerProduct(position, report);
  }
}

}  // namespace

namespace {

// The reason the document is refused before anything is asked or held.
std::optional<std::string> documentRefusal(const ExchangedDocument& document, const DocumentHeader& header,
                                           const std::vector<DocumentPosition>& positions) {
  // Tested first, on the file's own text: header and positions already hold parsed numbers, from
  // which a malformed text can no longer be told. The tests stop at the first reason, so a
  // document is reported with one.
  if (const std::optional<std::string> malformed = malformedNumber(document))
    return polish("niepoprawna liczba ") + *malformed;
  if (std::optional<std::string> refusal = importRefusal(header)) return refusal;
  if (std::optional<std::string> refusal = positionsRefusal(header, positions, true)) return refusal;
  return fieldFitRefusal(header, positions);
}

}  // namespace

std::optional<std::string> writeImportedDocument(const ExchangedDocument& document, const ImportOptions& options,
                                                 ImportReport& report,
                                                 const std::function<bool(const DocumentKey&)>& beforeWrite) {
  // This key has no number yet. Header and positions are built with it as it stands and get the
  // final key once a number is drawn.
  DocumentKey key = importedKey(document.header, options.placement, KindSymbols::fromSession());
  DocumentHeader header = importedHeader(document.header, key, options.format);
  std::vector<DocumentPosition> positions;
  for (const ExchangeSection& section : document.positions)
    positions.push_back(importedPosition(section, header, options.carryLots, options.format));
  if (const std::optional<std::string> refusal = documentRefusal(document, header, positions)) {
    report.push_back(documentLine(key, document.header.value("NRDOK")) + polish(" -Nie zapisano dokumentu: ") + *refusal);
    return std::nullopt;
  }
  offerCustomer(key, document.header.value("KLIENT"), report);
  offerProducts(document, report);
  const CounterKey counter{key.unit, key.warehouse, key.kind, importedCounterSign(key)};
  const std::string number = drawNumber(counter);
  if (number == kNoNumber) return std::nullopt;
  // Has to exist before the early returns below: each of them up to keep() destroys it unkept.
  DrawnNumber drawn(counter, number);
  key.number = number;
  header.key = key;

  PositionEdit edit(DocumentSet::Working);
  if (!edit.valid()) {
    catalogue::ask(polish("Nie otwarto zbiorów"), {});
    return std::nullopt;
  }
  ApprovalTables& tables = edit.tables();
  if (tables.findHeader(DocumentSet::Working, key) || tables.findHeader(DocumentSet::Approved, key)) return std::nullopt;
  header.lastUser = userNumber();
  tables.headers(DocumentSet::Working).append(header);
  // Collected apart and joined to the report after the commit, so that a document whose commit
  // fails is not reported as saved.
  ImportReport lines{documentLine(key, number) + " -Zapisano dokument"};
  for (DocumentPosition& p : positions) {
    // Replaces the numberless key that importedPosition copied from the header; without this the
    // positions would not match the header just appended.
    p.key = key;
    p.price = priceOf(options.purchase, p.price, tables, p);
    p.salePrice = priceOf(options.sale, p.salePrice, tables, p);
    p.lastUser = userNumber();
    edit.positions().append(p);
    lines.push_back("pozycja:" + p.position + " sww: " + p.index);
  }
  // Stands last before the commit, with the records appended but not committed. A false answer
  // leaves here, so no document is written whose key the caller failed to note.
  if (beforeWrite && !beforeWrite(key)) return std::nullopt;
  // Once the unit has begun its number stays taken: a unit that failed
  // midway is finished by the next one on the directory.
  drawn.keep();
  // After a failed commit the caller sets no taken mark. The key noted by `beforeWrite` is already
  // in the file, so takenBefore can look the document up at the next reading.
  if (!edit.commit()) return std::nullopt;
  report.insert(report.end(), lines.begin(), lines.end());
  std::vector<std::pair<std::string, std::string>> barcodes;
  for (const DocumentPosition& p : positions) barcodes.emplace_back(p.index, p.barcode);
  recordBarcodes(barcodes, report);
  // The caller stores this text as the taken mark, so it must not be empty: an empty mark reads as
  // not taken.
  return documentLine(key, number);
}

namespace {

// What document n of the file became in an earlier reading; empty when it
// was not taken. A document whose reading stopped between its write and
// its mark is looked for under the key marked before the write, and marked
// now when it is in.
std::string takenBefore(session::IniSectionFile& file, int n) {
  if (std::string taken = documentTakenAs(file, n); !taken.empty()) return taken;
  // With no pending mark the text is empty, which keyOfMark splits into one part instead of seven,
  // so the document counts as not taken and no table is opened.
  const std::optional<DocumentKey> key = keyOfMark(documentPendingAs(file, n));
  if (!key) return {};
  PositionEdit edit(DocumentSet::Working);
  if (!edit.valid()) return {};
  // A unit a stopped reading left half written is finished first: its
  // document is then in.
  ApprovalTables& tables = edit.tables();
  if (tables.journal().othersWaiting() == catalogue::ChangeJournal::Others::Ended) tables.journal().finishEnded();
  // Both sets are searched because a document written by the stopped reading may have been
  // approved since.
  if (!tables.findHeader(DocumentSet::Working, *key) && !tables.findHeader(DocumentSet::Approved, *key)) return {};
  const std::string line = documentLine(*key, key->number);
  markDocumentTaken(file, n, line);
  return line;
}

}  // namespace

void importExchangeFile(session::IniSectionFile& file, const ImportOptions& options, ImportReport& report, bool again,
                        const std::function<void(const std::string&)>& reading) {
  const int count = exchangeDocumentCount(file);
  bool everyTaken = true;
  for (int n = 1; n <= count; ++n) {
    const std::optional<ExchangedDocument> document = readExchangedDocument(file, n);
    if (!document) {
      char line[48];
      std::snprintf(line, sizeof line, "%4d", n);
      report.push_back(polish("Brak nagłówka dla dokumentu:") + line);
      everyTaken = false;
      continue;
    }
    const ExchangeSection& h = document->header;
    const std::string read = cards::warehouseCode(h.value("MAGAZYN")) + " " + h.value("RODZDOK") + h.value("PRZYROZ") + " " +
                             h.value("NRDOK") + " " + h.value("MAG1");
    // With `again` the marks are not consulted, so a document taken before is written once more
    // under a newly drawn number.
    const std::string before = again ? std::string() : takenBefore(file, n);
    if (!before.empty()) {
      report.push_back(read + polish(" wczytano wcześniej jako ") + before);
      continue;
    }
    if (reading) reading(read);
    report.push_back(read + " odczytano:" + headerSectionName(n));
    // Saves before the unit is committed, since a mark held only in memory would be lost with a
    // stopped process. A failed save returns false, and the document is then not written.
    const auto pending = [&file, n](const DocumentKey& key) {
      markDocumentPending(file, n, keyMark(key));
      return file.save();
    };
    const std::optional<std::string> written = writeImportedDocument(*document, options, report, pending);
    // The mark is written at once: a reading stopped later never takes
    // this document again.
    if (written) markDocumentTaken(file, n, *written);
    // A document not written has no taken mark to save, so the loop goes on as long as the file is
    // open. Documents committed earlier stay in the tables when the reading stops here.
    if (!file.isOpen() || (written && !file.save())) {
      report.push_back(polish("Nie zapisano znacznika odczytu w zbiorze; odczyt przerwano"));
      return;
    }
    // Once false it stays false, so one document not written keeps the whole file unread.
    // Documents taken in an earlier reading skip this line and do not count against it.
    everyTaken = everyTaken && written;
  }
  // A file read only in part stays unread: its next reading takes the
  // documents not taken without asking.
  if (everyTaken) file.setValue(kStatusSection, kReadMarkKey, "TAK");
}

}  // namespace gm::documents
