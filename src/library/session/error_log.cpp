#include "library/session/error_log.h"

#include "library/catalogue/catalogue.h"
#include "library/catalogue/open_api.h"
#include "library/session/error_texts.h"
#include "library/session/module_identity.h"
#include "library/session/report_layout.h"
#include "library/session/trapped_execution.h"
#include "platform/codepage/unicode.h"
#include "platform/native/directories.h"
#include "platform/native/file_names.h"
#include "platform/native/file_writes.h"
#include "platform/table/work_areas.h"

namespace gm::session {
namespace {

// Whether the table layer refuses the table as damaged.
bool damaged(table::WorkAreas& areas, const std::string& file) {
  table::AreaSelection free(areas, 0);
  try {
    areas.use({file, "ERRORLOG_CHECK", false, true});
    areas.close(areas.current());
    return false;
  } catch (const xbase::RuntimeError& failure) {
    areas.close(areas.current());
    return failure.error().genCode == xbase::GenCode::Corruption;
  }
}

// A log the table layer cannot read - its header cut short by a full disk
// or a kill while it was made - would refuse every later record: it is
// renamed aside with its memo file, under the first free name
// ERRORLOG_1.DBF, ERRORLOG_2.DBF ..., and the open that follows makes a
// new one.
void setAsideDamagedLog(table::WorkAreas& areas) {
  const std::string file = catalogue::tableFile(kErrorLogTable);
  if (file.empty() || !native::fileExists(file) || !damaged(areas, file)) return;
  const std::string stem = file.substr(0, file.rfind('.'));
  int number = 1;
  while (native::fileExists(stem + "_" + std::to_string(number) + ".DBF")) ++number;
  const std::string aside = stem + "_" + std::to_string(number);
  if (const std::string memo = native::resolveCaseInsensitive(native::withExtension(file, ".DBT"));
      native::exactFileExists(memo))
    native::renameEntry(memo, aside + ".DBT");
  native::renameEntry(native::resolveCaseInsensitive(file), aside + ".DBF");
}

// The log table in its catalogue area: created when missing, shared, no
// questions, no directory check. The only place the handler reaches the
// catalogue.
table::Table* openErrorLogTable() {
  if (!catalogue::openTable(kErrorLogTable, "AHPL")) return nullptr;
  return xbase::context().extension<table::WorkAreas>().table(kErrorLogTable);
}

void setField(table::Table& log, std::string_view name, const xbase::Value& value) {
  const int index = log.layout().find(name);
  if (index >= 0) log.setField(index, value);
}

}  // namespace

bool writeErrorLog(const xbase::Error& error, const std::string& report, const Moment& moment,
                   const SecretMask& mask) {
  auto& areas = xbase::context().extension<table::WorkAreas>();
  table::AreaSelection keepCurrent(areas, areas.current());
  ErrorTrap trap;
  try {
    setAsideDamagedLog(areas);
    table::Table* log = openErrorLogTable();
    if (!log || !log->appendBlank()) return false;
    setField(*log, "NS", xbase::Value(moduleIdentity().shortName));
    setField(*log, "DATE", xbase::Value(moment.date));
    setField(*log, "TIME", xbase::Value(moment.time));
    setField(*log, "ERROR", xbase::Value(mask.apply(errorLogCode(error))));
    setField(*log, "LOCATION", xbase::Value(errorLocation(error)));
    setField(*log, "OPERATION", xbase::Value(mask.apply(error.operation + " " + error.description)));
    setField(*log, "MEMO", xbase::Value::memo(report));
    log->commit();
    areas.close(kErrorLogTable);
    return true;
  } catch (const xbase::RuntimeError&) {
    areas.close(kErrorLogTable);
    return false;
  }
}

bool appendErrorText(const std::string& report) {
  const std::string written = native::absolutePath(kErrorTextFile);
  return native::appendToFile(kErrorTextFile, report + reportLine(codepage::pl852("Opis błędu wysłany do: ") + written)) == 0;
}

}  // namespace gm::session
