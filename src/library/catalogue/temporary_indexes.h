// Temporary and conditional indexes on the current table: building one
// from the current record under WHILE and FOR conditions (CRTINDEX) and
// making it the controlling order (ADDINDEX), dropping one of the open
// indexes (DELINDEX), listing them (INFOIND, LASTINDEX) and opening a saved
// list again (RESTIND). Each saves and restores the screen.
//
// Acts on the current context's current area; errors are shown through the
// dialog port and reported as false. Not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

struct TemporaryIndex {
  std::string file;  // Windows form, as given
  std::string key;
  std::string whileCondition;
  std::string forCondition;
  std::uint32_t next = 0;
  bool rest = false;
  bool descending = false;
  bool unique = false;
};

// CRTINDEX: builds the file only.
bool createIndexFile(const TemporaryIndex& index);
// ADDINDEX: builds it and adds it as the controlling order, at the top; on
// failure the area's order and record are as before.
bool addIndex(const TemporaryIndex& index);
// DELINDEX: closes the first open index whose name (or file name) begins
// with `name`, any case; the others stay open in their order.
bool dropIndex(std::string_view name);
// INFOIND: the open index files in order.
std::vector<std::string> openIndexNames();
// RESTIND: closes all indexes and opens the list.
bool restoreIndexes(const std::vector<std::string>& files);

// ADDINDEX, CRTINDEX, DELINDEX, INFOIND, LASTINDEX, RESTIND.
void registerTemporaryIndexFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
