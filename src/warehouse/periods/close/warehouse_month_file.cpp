/*
 * Reads and saves the warehouse month through the session's variables, which are first refreshed
 * from the parameter file where it exists. Saving does this under the store's lock and then writes
 * the whole family back, so the new month has to be set between the restore and the write.
 */
#include "warehouse/periods/close/warehouse_month_file.h"

#include "library/catalogue/catalogue_state.h"
#include "library/session/parameter_files.h"
#include "library/session/parameter_store_lock.h"
#include "platform/xbase/context.h"
#include "warehouse/documents/session_values.h"

namespace gm::periods {
namespace {

constexpr const char* kParameterClass = "05_BA1";
constexpr const char* kMask = "MKC*";

std::string parameterDirectory() {
  return xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf(kParameterClass);
}

// The family is returned even when its file does not exist, so the caller still learns the file
// name; null means the class has no registered family.
const session::ParameterFamily* restoredFamily(const std::string& directory) {
  const session::ParameterFamily* family = session::ParameterFamilies::current().find(kParameterClass);
  if (family != nullptr && session::familyFileExists(*family, directory)) session::restoreFamily(*family, directory);
  return family;
}

}  // namespace

std::string savedWarehouseMonth() {
  restoredFamily(parameterDirectory());
  return documents::textValue("MKCMC");
}

bool saveWarehouseMonth(const std::string& month) {
  const std::string directory = parameterDirectory();
  const session::ParameterStoreLock lock({directory}, session::ParameterStoreLock::Wait::Yes);
  if (!lock.held()) return false;
  const session::ParameterFamily* family = restoredFamily(directory);
  // Set after the restore, which would otherwise put the file's old month back. MC lies outside
  // the saved mask, so it is set only in the session, whether or not the save succeeded.
  documents::setValue("MKCMC", xbase::Value(month));
  const bool saved =
      session::saveVariables(directory + (family != nullptr ? family->file : std::string("kcmem.mem")), kMask);
  documents::setValue("MC", xbase::Value(month));
  return saved;
}

std::string monthStatus(const std::string& month) {
  // "2501" gives "M-C 25.01". The text needs at least two characters, or substr throws.
  return "M-C " + month.substr(0, 2) + "." + month.substr(2, 2);
}

}  // namespace gm::periods
