/*
 * Passes the function table to each register routine of the catalogue directory in turn, as the
 * single entry the program's layer list holds for them.
 */
#include "library/catalogue/catalogue_functions.h"

#include "library/catalogue/catalogue.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/directory_lock.h"
#include "library/catalogue/file_resources.h"
#include "library/catalogue/free_areas.h"
#include "library/catalogue/key_functions.h"
#include "library/catalogue/lock_registry_functions.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/paths.h"
#include "library/catalogue/system_tables.h"
#include "library/catalogue/temporary_indexes.h"
#include "library/catalogue/text_files.h"

namespace gm::catalogue {

void registerCatalogueLibraryFunctions(xbase::FunctionTable& table) {
  registerSystemTableFunctions(table);
  // Adds OPUM and the ARVO lookups. This inner routine differs from the enclosing one only by
  // "Library" in the name; listing it among the layers instead would drop the other eleven groups.
  registerCatalogueFunctions(table);
  registerOpenApiFunctions(table);
  registerDbfOpenFunctions(table);
  registerDirectoryLockFunctions(table);
  registerTemporaryIndexFunctions(table);
  registerFreeAreaFunctions(table);
  registerPathFunctions(table);
  registerTextFileFunctions(table);
  registerFileResourceFunctions(table);
  registerKeyFunctions(table);
  registerLockingFunctions(table);
}

}  // namespace gm::catalogue
