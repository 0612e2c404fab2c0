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
// A document is refused whole, with its reason in the report, when a value
// is no plain number, when entry would refuse it (import_checks.h: the
// warehouse, sign and date, repeated position numbers, an index, a
// quantity or price) or when a value does not fit its field. Each document
// taken is marked in the file at once (exchange_file.h), so that reading
// the file again - after some documents were refused, or after a stop -
// takes only the documents not taken; the file is marked as read once
// every document is in.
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
#include <optional>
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

// ZAPIDOK: one document written as a working document; the working
// document it became ("<warehouse> <kind><sign> <number> <counter
// warehouse>"), or none when nothing was written. A refused document is
// reported with its reason. `beforeWrite`, when given, is told the key
// the document is about to be written under; false from it writes nothing.
std::optional<std::string> writeImportedDocument(const ExchangedDocument& document, const ImportOptions& options,
                                                 ImportReport& report,
                                                 const std::function<bool(const DocumentKey&)>& beforeWrite = {});

// CZYTINI's reading after the "read again?" question: documents 1..n of the
// open file, each written in its own unit and marked taken in the file at
// once (the key it is written under is marked before the unit is, so a
// reading stopped in between is settled by the key), and the file marked
// as read when every document is in. A document taken by an earlier
// reading is passed over (reported with what it became) unless `again` -
// the user asked to read a file read whole before once more. The reading
// stops when a mark cannot be written.
// `reading` is told each document read ("<warehouse> <kind><sign>
// <number> <counter warehouse>").
void importExchangeFile(session::IniSectionFile& file, const ImportOptions& options, ImportReport& report, bool again,
                        const std::function<void(const std::string&)>& reading = {});

}  // namespace gm::documents
