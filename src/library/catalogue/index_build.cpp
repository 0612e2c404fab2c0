/*
 * Brings a table's index files into line with its descriptor, which fixes both their order and
 * their texts. A build closes the orders, then erases and rebuilds the files one by one and
 * commits once after the last. An open closes the orders too, opens the files in sequence, makes
 * the first controlling and goes to the top. Runtime errors from building or opening leave as
 * OpenFailure with a text naming the table.
 */
#include "library/catalogue/index_build.h"

#include "library/catalogue/open_failure.h"
#include "library/catalogue/status_line.h"
#include "platform/native/directories.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"

namespace gm::catalogue {
namespace {

std::string suffix(bool keyMismatch) { return keyMismatch ? " (KLUCZ);" : ";"; }

}  // namespace

void eraseOldIndex(const std::string& name, const std::string& path, const std::string& prefix) {
  const int failure = native::eraseFile(native::resolveCaseInsensitive(path));
  // A file that was not there counts as erased, so a first build passes here just as a rebuild
  // does.
  if (failure == native::kOsOk || failure == native::kOsFileNotFound) return;
  xbase::Error error;
  error.description = polish("Skasowanie starego zbioru indeksowego;") + name +
                      polish(" nie jest możliwe;Prawdopodobnie zbiór w użyciu;z innego stanowiska.");
  error.osCode = failure;
  throw OpenFailure(prefix, error);
}

void buildIndexes(table::Table& table, const OpenJob& job, bool keyMismatch) {
  const std::string prefix = polish("Błąd tworzenia indeksów zbioru ") + job.tableName + suffix(keyMismatch);
  // The orders are closed before the loop because it erases the files they may have open.
  table.closeOrders();
  for (const IndexEntry& entry : job.descriptor.indexes) {
    showStatus({});
    eraseOldIndex(job.indexName(entry), job.indexPath(entry), prefix);
    showStatus(polish("Indeksowanie zbioru: ") + job.tableName + "  " + polish("Indeks: ") + job.indexName(entry));
    table::OrderSpec spec(job.indexPath(entry), entry.key, entry.forCondition);
    // An entry that does not say whether it is unique is built as a non-unique index.
    spec.unique = entry.unique.value_or(false);
    try {
      table.buildOrder(spec);
    } catch (const xbase::RuntimeError& failure) {
      throw OpenFailure(prefix, failure.error());
    }
  }
  table.commit();
  showStatus({});
}

void openIndexes(table::Table& table, const OpenJob& job, bool keyMismatch) {
  table.closeOrders();
  // With no indexes there is no order 1 to select, so the table keeps its position.
  if (job.descriptor.indexes.empty()) return;
  try {
    for (const IndexEntry& entry : job.descriptor.indexes) table.openOrder(job.indexPath(entry));
    table.setOrder(1);
    table.first();
  } catch (const xbase::RuntimeError& failure) {
    throw OpenFailure(polish("Błąd otwierania indeksów zbioru ") + job.tableName + suffix(keyMismatch),
                      failure.error());
  }
}

bool indexesMatch(table::Table& table, const TableDescriptor& descriptor) {
  // Only the pairs present on both sides are compared: with 3 open orders and 2 entries the count
  // is 2, and with no open orders the result is true. Orders count from 1, entries from 0.
  const int count = std::min<int>(table.orderCount(), static_cast<int>(descriptor.indexes.size()));
  for (int i = 1; i <= count; ++i) {
    const table::IndexDefinition& stored = table.orderDefinition(i);
    const IndexEntry& entry = descriptor.indexes[static_cast<std::size_t>(i - 1)];
    if (!equalIgnoringCase(stored.keyExpression, entry.key)) return false;
    if (!trimmed(entry.forCondition).empty() && !equalIgnoringCase(stored.forExpression, entry.forCondition))
      return false;
  }
  return true;
}

bool anyIndexMissing(const OpenJob& job) {
  for (const IndexEntry& entry : job.descriptor.indexes)
    if (!native::fileExists(job.indexPath(entry))) return true;
  return false;
}

}  // namespace gm::catalogue
