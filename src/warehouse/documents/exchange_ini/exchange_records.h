// What the sections of an exchange file mean for the document tables: an
// approved document written out (its header, each position with the product
// data another installation needs to make the card), and a document read
// in placed as a working document - its warehouses swapped or replaced by
// the user's options, an unknown kind taken as IN, the file's number never
// used. Values read are data: numbers by VAL(), dates in the session's
// date format, texts as they stand. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "warehouse/cards/card_records.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/exchange_ini/exchange_file.h"

namespace gm::documents {

class KindSymbols;

// The price a written position carries (the export's radio group).
enum class ExportPrice { Unchanged = 1, Zero = 2, ProductLevel = 3 };

struct ExportOptions {
  ExportPrice price = ExportPrice::Unchanged;
  int level = 1;  // the product card's price level under ProductLevel (1..5)
};

struct DateFormat {
  std::string pattern = "yy.mm.dd";
  int epoch = 1940;
};

ExchangeSection exportedHeader(const DocumentHeader& header, const std::string& jpkMarker, const DateFormat& format);
// `product` is the position's card when it has one, `rate` its tax rate.
ExchangeSection exportedPosition(const DocumentPosition& position, const cards::ProductCard* product, double rate,
                                 const ExportOptions& options, const DateFormat& format);

// How the warehouses of a document read in are placed (the import dialog).
enum class TransferPlacement { Swapped = 1, Unchanged = 2, Chosen = 3 };

struct ImportPlacement {
  bool swapSign = false;  // receiving and issuing sides of a transfer exchanged
  TransferPlacement transfers = TransferPlacement::Swapped;
  std::string transferWarehouse, transferCounterWarehouse;  // under Chosen
  bool otherWarehouse = false;
  std::string otherDocumentsWarehouse;  // for kinds other than MM when otherWarehouse
  std::string defaultWarehouse;         // for a document without a warehouse
};

// The key of the working document a header section becomes, its number
// left empty.
DocumentKey importedKey(const ExchangeSection& header, const ImportPlacement& placement, const KindSymbols& kinds);
// The counter sign the new number is drawn under.
char importedCounterSign(const DocumentKey& key);
DocumentHeader importedHeader(const ExchangeSection& header, const DocumentKey& key, const DateFormat& format);
// A document key as a file's mark holds it (its parts between "|"), and
// back; none for a text that is no such mark.
std::string keyMark(const DocumentKey& key);
std::optional<DocumentKey> keyOfMark(std::string_view mark);

// A position of the header's document with the file's values; `carryLots`
// takes the lot of an issuing or two-sided position.
DocumentPosition importedPosition(const ExchangeSection& position, const DocumentHeader& header, bool carryLots,
                                  const DateFormat& format);

}  // namespace gm::documents
