// PRZE_DZ: an external pair sent through the output chooser as the report
// "Dokument Zewnętrzny". On paper (120 columns): the header block -
// contractor, document and date, name lines, value and VAT, address,
// telephone, e-mail and fax, tax numbers, remarks -, the divider
// " P O Z Y C J E ", the column headings and three lines per position. On
// screen: the header block in rows 4-12 and one position a page in rows
// 15-22, PgDn / PgUp (or Down / Up) between them, Esc to end.
//
// pairPreviewLines is pure; the rest needs the console. One thread.
#pragma once

#include <string>
#include <vector>

#include "warehouse/documents/exchange_pairs/pair_files.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The printed lines: the header block with the headings, then each
// position's three lines.
struct PairPreviewLines {
  std::vector<std::string> head;
  std::vector<std::vector<std::string>> positions;
};
PairPreviewLines pairPreviewLines(const PairContents& pair);

// PRZE_DZ on the pair; quietly nothing when it does not open.
void previewPair(const PairPath& pair);

// PRZE_DZ(path, name).
void registerPairPreview(xbase::FunctionTable& table);

}  // namespace gm::documents
