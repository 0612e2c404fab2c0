#include "warehouse/jpk/jpk_functions.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/jpk/jpk_dialogs.h"
#include "warehouse/jpk/jpk_export.h"
#include "warehouse/jpk/jpk_routines.h"
#include "warehouse/jpk/warehouse_picker.h"

namespace gm::jpk {

bool exportJpkMag() {
  const xbase::SettingSaver<std::string> isoDates(xbase::context().settings.dateFormat, "yyyy-mm-dd");
  const std::optional<ExportAnswers> answers = askExportAnswers();
  if (!answers) return false;
  switch (writeJpkMag(*answers)) {
    case ExportResult::Written:
      catalogue::ask("Wygenerowano JPK: " + answers->path, {});
      return true;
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
