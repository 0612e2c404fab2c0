// Documents read from an exchange file become working documents (CZYTINI,
// ZAPIDOK): each is numbered afresh from the counter of its unit,
// warehouse, kind and sign, and written - header and every position - as
// one unit of work through the change journal, so a failure or a killed
// process never leaves a header without its positions; a unit left half
// written is finished by the next unit on the directory. A document whose
// number cannot be drawn is not written and the reading goes on. Working
// documents change no stock. Once a document is written, the barcodes of
// its positions the barcodes table lacks are added for their index (a
// barcode the table holds for another index is reported, not added).
//
// Before a document is begun, a contractor of a receipt or an issue
// missing from the customers, and each product missing from the product
// file, are offered for addition (imported_products.h; without a console
// they are reported as not added). A product's position is written either
// way.
//
// Acts on the current context's work areas and the session's values; one
// thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "warehouse/documents/exchange_ini/exchange_records.h"

namespace gm::session {
class IniSectionFile;
}

namespace gm::documents {

// A position's price on import (the two drop-downs).
struct ImportPrice {
  enum class Source { Zero, Unchanged, StockCard, ProductLevel };
  Source source = Source::Unchanged;
  int level = 1;  // the product card's level under ProductLevel
};

struct ImportOptions {
  ImportPlacement placement;
  ImportPrice purchase, sale;
  bool carryLots = false;  // NRKOL of issuing positions
  DateFormat format;
};

// The report of a run, one line each.
using ImportReport = std::vector<std::string>;

// ZAPIDOK: one document written as a working document; false when nothing
// was written. A document the entry checks refuse (import_checks.h) is
// reported with its reason and not written.
bool writeImportedDocument(const ExchangedDocument& document, const ImportOptions& options, ImportReport& report);

// CZYTINI's reading after the "read again?" question: documents 1..n of the
// open file, each written in its own unit, and the file marked as read
// when every document was written;
// `reading` is told each document read ("<warehouse> <kind><sign> <number>
// <counter warehouse>").
void importExchangeFile(session::IniSectionFile& file, const ImportOptions& options, ImportReport& report,
                        const std::function<void(const std::string&)>& reading = {});

}  // namespace gm::documents
