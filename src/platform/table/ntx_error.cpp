/*
 * Builds a corruption error whose text names the index file and then the problem, sets the subcode
 * on it, and lets failCorrupt raise it through failWith.
 */
#include "platform/table/ntx_error.h"

#include "platform/table/table_error.h"

namespace gm::table {

xbase::Error ntxCorruption(const std::string& path, std::string_view problem) {
  std::string description = "Corruption detected in index " + path + ": ";
  description += problem;
  xbase::Error e = tableError(xbase::GenCode::Corruption, description, path);
  e.subCode = kNtxSubCodeCorrupt;
  return e;
}

void failCorrupt(const std::string& path, std::string_view problem) { failWith(ntxCorruption(path, problem)); }

}  // namespace gm::table
