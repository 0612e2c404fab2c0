/*
 * Builds the collector's product list by walking the product table once and gathering the text in
 * memory, so that nothing reaches the disk until the last card has been read. Each card passes
 * through collectorProductLine, which needs the tax rate looked up here and the net switches read
 * once before the loop. The finished text is converted from the tables' letters to Windows-1250 in
 * one go and then handed over as a single replacement of the file. KOLPRODU takes no arguments and
 * returns an empty value whether or not the list was written.
 */
#include "warehouse/documents/exchange_ini/collector_products.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/paths.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "platform/codepage/cpxchange.h"
#include "platform/native/os_error.h"
#include "platform/native/posix_file.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/exchange_ini/progress_box.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;

// A whole number right-aligned in `digits` places; asterisks when it does
// not fit.
std::string wholeNumber(double value, int digits) {
  char text[64];
  // std::round takes halves away from zero, so 12.5 prints as 13, where the format alone may give
  // 12. A number too long for the buffer is cut to 63 characters, still more than the places used
  // here, and so ends as asterisks.
  std::snprintf(text, sizeof text, "%*.0f", digits, std::round(value));
  const std::string result = text;
  return static_cast<int>(result.size()) > digits ? std::string(static_cast<std::size_t>(digits), '*') : result;
}

// Net takes the tax out of a gross price: 123 at a rate of 23 gives 123 / 1.23 = 100, returned as
// 10000.
double hundredths(double price, bool net, double rate) { return (net ? price / (1 + rate / 100) : price) * 100; }

void writeProductList() {
  const std::string shown = catalogue::pathSlash(textValue("MEMTXTWY")) + "KolPROD.txt";
  const std::filesystem::path file = catalogue::hostPath(shown);
  catalogue::TableUse products(cards::kProductsTable, "");
  if (!products) return;
  const TablePlace kept(*products);
  const catalogue::RecordMap<cards::ProductCard> map(products->layout());
  const CollectorPriceSwitches net{switchOn("MKCPOBC1"), switchOn("MKCPOBC2")};
  cards::RateCodes rates;
  std::string content;
  ProgressBox box(polish("Trwa generowanie pliku dla kolektora danych"));
  for (products->first(); !products->eof(); products->skip()) {
    if (products->deleted()) continue;
    const cards::ProductCard product = map.read(*products);
    if (trimmed(product.goods) == "N") continue;
    box.show("Indeks:" + trimmed(product.index));
    // A tax code without a known percentage counts as 0, which makes the net price equal the gross
    // one.
    content += collectorProductLine(product, rates.percent('V', product.vatCode).value_or(0), net) + "\r\n";
  }
  box.close();
  content = codepage::exchangeLetters(content, codepage::LetterRow::Pl852, codepage::LetterRow::Windows1250).text;
  if (native::replaceFileAtomically(file, content) != native::kOsOk) {
    catalogue::ask(polish("Nie można utworzyć zbioru ") + shown, {});
    return;
  }
  catalogue::ask(polish("Utworzono plik ") + shown, {});
}

}  // namespace

std::string collectorProductLine(const cards::ProductCard& product, double rate, const CollectorPriceSwitches& net) {
  std::string name = trimmed(product.name);
  const std::string second = trimmed(product.secondName);
  if (!second.empty()) name += " " + second;
  // A stock of 1.5 becomes "    1500", padded to 8 places; the prices take 9.
  return trimmed(product.index) + "\t" + name + "\t" + wholeNumber(product.stock * 1000, 8) + "\t" +
         wholeNumber(hundredths(product.levels[0], net.firstNet, rate), 9) + "\t" +
         wholeNumber(hundredths(product.levels[1], net.secondNet, rate), 9);
}

void registerCollectorProducts(xbase::FunctionTable& table) {
  table.add("KOLPRODU", [](xbase::Args&) {
    writeProductList();
    return xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
