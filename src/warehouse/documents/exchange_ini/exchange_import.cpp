#include "warehouse/documents/exchange_ini/exchange_import.h"

#include <cstdio>
#include <algorithm>
#include <optional>
#include <tuple>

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

std::string documentLine(const DocumentKey& key, std::string_view number) {
  return key.warehouse + " " + key.kind + key.sign + " " + std::string(number) + " " + key.counterWarehouse;
}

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
  std::vector<std::string> asked;
  for (const ExchangeSection& position : document.positions) {
    const std::string index = catalogue::trimmed(position.value("SWW"));
    if (index.empty() || std::find(asked.begin(), asked.end(), index) != asked.end() || productExists(index)) continue;
    asked.push_back(index);
    offerProduct(position, report);
  }
}

}  // namespace

bool writeImportedDocument(const ExchangedDocument& document, const ImportOptions& options, ImportReport& report) {
  DocumentKey key = importedKey(document.header, options.placement, KindSymbols::fromSession());
  if (const std::optional<std::string> refusal = importRefusal(importedHeader(document.header, key, options.format))) {
    report.push_back(documentLine(key, document.header.value("NRDOK")) + polish(" -Nie zapisano dokumentu: ") + *refusal);
    return false;
  }
  offerCustomer(key, document.header.value("KLIENT"), report);
  offerProducts(document, report);
  const CounterKey counter{key.unit, key.warehouse, key.kind, importedCounterSign(key)};
  const std::string number = drawNumber(counter);
  if (number == kNoNumber) return false;
  DrawnNumber drawn(counter, number);
  key.number = number;

  PositionEdit edit(DocumentSet::Working);
  if (!edit.valid()) {
    catalogue::ask(polish("Nie otwarto zbiorów"), {});
    return false;
  }
  ApprovalTables& tables = edit.tables();
  if (tables.findHeader(DocumentSet::Working, key) || tables.findHeader(DocumentSet::Approved, key)) return false;
  DocumentHeader header = importedHeader(document.header, key, options.format);
  header.lastUser = userNumber();
  tables.headers(DocumentSet::Working).append(header);
  ImportReport lines{documentLine(key, number) + " -Zapisano dokument"};
  std::vector<DocumentPosition> written;
  for (const ExchangeSection& section : document.positions) {
    DocumentPosition p = importedPosition(section, header, options.carryLots, options.format);
    p.price = priceOf(options.purchase, p.price, tables, p);
    p.salePrice = priceOf(options.sale, p.salePrice, tables, p);
    p.lastUser = userNumber();
    edit.positions().append(p);
    lines.push_back("pozycja:" + p.position + " sww: " + p.index);
    written.push_back(std::move(p));
  }
  // Once the unit has begun its number stays taken: a unit that failed
  // midway is finished by the next one on the directory.
  drawn.keep();
  if (!edit.commit()) return false;
  report.insert(report.end(), lines.begin(), lines.end());
  std::vector<std::pair<std::string, std::string>> barcodes;
  for (const DocumentPosition& p : written) barcodes.emplace_back(p.index, p.barcode);
  recordBarcodes(barcodes, report);
  return true;
}

void importExchangeFile(session::IniSectionFile& file, const ImportOptions& options, ImportReport& report,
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
    if (reading) reading(read);
    report.push_back(read + " odczytano:" + headerSectionName(n));
    if (!writeImportedDocument(*document, options, report)) everyTaken = false;
  }
  // A file read only in part stays unread, so that the next reading is
  // not taken for a repetition.
  if (everyTaken) file.setValue(kStatusSection, kReadMarkKey, "TAK");
}

}  // namespace gm::documents
