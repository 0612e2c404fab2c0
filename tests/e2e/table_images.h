// The records of an installation's tables as their bytes, taken before and
// after a run of the menu walk, so that the walk reads back what a form it
// filled saved: the records the run added or changed, each field as stored.
// Reads the DBF files directly (every *.DBF under the installation, any
// case), with no locks: only between runs, when no program has them open.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/table/dbf_structure.h"

namespace gm::e2e {

struct StoredField {
  table::FieldDef def;
  std::string stored;  // the field's bytes in the record (PL852), as stored
};

struct ChangedRecord {
  std::string table;  // the file, relative to the installation
  std::uint32_t recno = 0;
  bool added = false;
  std::vector<StoredField> fields;
};

class TableImages {
 public:
  static TableImages of(const std::string& root);
  // The records `after` holds that this image does not hold as they are.
  std::vector<ChangedRecord> changedIn(const TableImages& after) const;

 private:
  struct Image {
    table::RecordLayout layout;
    std::vector<std::string> records;  // each whole, deletion flag first
  };
  std::map<std::string, Image> tables_;
};

}  // namespace gm::e2e
