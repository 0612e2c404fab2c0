// The JPK_MAG file of one warehouse and period, written from the answers
// of the export's dialogs (jpk_dialogs.h): the head and subject, the warehouse line, the groups of
// the four kinds (jpk_groups.h) and the closing tag, through a checked
// file (jpk_file.h) that is removed again when any write fails or the
// tables lack what the schema requires.
//
// Acts on the current context; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "warehouse/jpk/jpk_groups.h"
#include "warehouse/jpk/jpk_layout.h"

namespace gm::jpk {

struct ExportAnswers {
  xbase::Date from, to;
  std::string warehouse;  // the code as entered, padded to the warehouse width
  std::string warehouseName;  // its NAZWA in the warehouses table
  Scope scope = Scope::Current;
  Subject subject;
  std::string path;  // Linux path of the new file
  Stamp created;
};

enum class ExportResult { Written, Incomplete, TablesMissing, WriteFailed };

// Writes the file; Incomplete, with no file left, when the file would not
// meet the published schema: `missing` then names each fact it would lack
// (a supplier, a receiver or a product not found) or hold against the
// schema (a correction, which this variant of the file does not know).
ExportResult writeJpkMag(const ExportAnswers& answers, std::vector<std::string>& missing);

// The warehouse's NAZWA from the warehouses table (JORG, "M" + code), or
// none when there is no such warehouse.
std::optional<std::string> warehouseName(std::string_view code);

}  // namespace gm::jpk
