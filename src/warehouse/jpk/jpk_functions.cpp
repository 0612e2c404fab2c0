/*
 * Joins the export to the program: exportJpkMag() runs the dialogs, hands the answers to
 * writeJpkMag() and turns the result into a message and a logical value, true only for a written
 * file. registerJpkFunctions() enters that routine and the warehouse check in the function table
 * under the names callers use, then lets the other routines and the picker add theirs.
 */
#include "warehouse/jpk/jpk_functions.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/jpk/jpk_dialogs.h"
#include "warehouse/jpk/jpk_export.h"
#include "warehouse/jpk/jpk_routines.h"
#include "warehouse/jpk/warehouse_picker.h"

namespace gm::jpk {

namespace {

// The message of a file not written for what it would lack: the first
// lines of the list and how many more there are.
std::string missingText(const std::vector<std::string>& missing) {
  // With 8 missing facts the text lists six and ends with "... i jeszcze 2"; with exactly six
  // nothing is added.
  constexpr std::size_t kShown = 6;
  std::string text = catalogue::polish("Nie wygenerowano JPK - plik nie spełniałby schematu JPK_MAG (1):");
  for (std::size_t i = 0; i < missing.size() && i < kShown; ++i) text += ";" + missing[i];
  if (missing.size() > kShown) text += catalogue::polish(";... i jeszcze ") + std::to_string(missing.size() - kShown);
  return text;
}

}  // namespace

bool exportJpkMag() {
  const xbase::SettingSaver<std::string> isoDates(xbase::context().settings.dateFormat, "yyyy-mm-dd");
  const std::optional<ExportAnswers> answers = askExportAnswers();
  // Without answers no file has been created yet, so there is nothing to report or remove.
  if (!answers) return false;
  std::vector<std::string> missing;
  switch (writeJpkMag(*answers, missing)) {
    case ExportResult::Written:
      catalogue::ask("Wygenerowano JPK: " + answers->path, {});
      return true;
    case ExportResult::Incomplete:
      catalogue::ask(missingText(missing), {});
      return false;
    case ExportResult::WriteFailed:
      catalogue::ask(catalogue::polish("Błąd zapisu pliku JPK: ") + answers->path, {});
      return false;
    case ExportResult::TablesMissing: return false;
  }
  return false;
}

void registerJpkFunctions(xbase::FunctionTable& table) {
  table.add("JPKMAG", [](xbase::Args&) { return xbase::Value(exportJpkMag()); }, xbase::Reach::Program);
  table.add("JESTMG", [](xbase::Args& a) { return xbase::Value(warehouseExists(a[0].strOr(""))); }, xbase::Reach::Program);
  registerJpkRoutines(table);
  registerWarehousePicker(table);
}

}  // namespace gm::jpk
