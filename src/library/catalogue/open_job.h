// One DBFOPEN call's working data, shared by the steps of the open engine
// (waiting open, structure rebuild, index build): the descriptor, the mode,
// the work area, and the table's names - in Windows form for messages and
// the checked-tables memory, and as the Linux path the files have.
#pragma once

#include <string>

#include "library/catalogue/host_path.h"
#include "library/catalogue/open_mode.h"
#include "library/catalogue/table_descriptor.h"
#include "library/catalogue/text_utilities.h"

namespace gm::catalogue {

struct OpenJob {
  OpenJob(TableDescriptor d, OpenMode m)
      : descriptor(std::move(d)),
        mode(m),
        directory(rightTrimmed(descriptor.directory.value_or(""))),
        tableName(tableNameOf(descriptor)),
        tablePath(hostPath(tableName)) {}

  // The table file in Windows form: the directory (trailing blanks
  // removed) and the file name, trimmed and upper-cased. No file access.
  static std::string tableNameOf(const TableDescriptor& d) {
    return rightTrimmed(d.directory.value_or("")) + codepage::upper(trimmed(d.file));
  }

  // The index file of an entry, in Windows form and as a Linux path.
  std::string indexName(const IndexEntry& entry) const { return directory + codepage::upper(trimmed(entry.file)); }
  std::string indexPath(const IndexEntry& entry) const { return hostPath(indexName(entry)); }

  TableDescriptor descriptor;
  OpenMode mode;
  std::string directory;  // as given, trailing blanks removed
  std::string tableName;  // "\QD\INSTAL\UZYTK.DBF"
  std::string tablePath;  // its Linux path
  int area() const { return descriptor.number; }
};

}  // namespace gm::catalogue
