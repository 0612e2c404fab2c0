// The JPK_MAG file of one warehouse and period, written from the answers
// of the export's dialogs (jpk_dialogs.h): the head and subject, the warehouse line, the groups of
// the four kinds (jpk_groups.h) and the closing tag, through a checked
// file (jpk_file.h) that is removed again when any write fails.
//
// Acts on the current context; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

enum class ExportResult { Written, TablesMissing, WriteFailed };

ExportResult writeJpkMag(const ExportAnswers& answers);

// The warehouse's NAZWA from the warehouses table (JORG, "M" + code), or
// none when there is no such warehouse.
std::optional<std::string> warehouseName(std::string_view code);

}  // namespace gm::jpk
