#include "library/session/error_log.h"

#include "library/catalogue/open_api.h"
#include "library/session/error_texts.h"
#include "library/session/module_identity.h"
#include "library/session/report_layout.h"
#include "library/session/trapped_execution.h"
#include "platform/codepage/unicode.h"
#include "platform/native/directories.h"
#include "platform/native/file_writes.h"
#include "platform/table/work_areas.h"

namespace gm::session {
namespace {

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
