// The table descriptor: what the catalogue knows about one table - its
// catalogue number (also its work area), alias, directory, files, index
// entries and the minimum field list the open engine checks the table
// against. Section code builds descriptors as C++ data; xBase code sees them
// as the nine-element array of ARVOFILE, and toValue/descriptorFromValue
// convert between the two forms.
//
// Plain data; safe to copy. Default expressions are code blocks evaluated
// by the rebuild with the new record current.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/xbase/value.h"

namespace gm::catalogue {

// A width or decimals: a number, or the name of another field of the same
// table whose width (decimals) on disk it takes.
using FieldSize = std::variant<int, std::string>;

struct FieldPattern {
  std::string name;
  char type = 'C';
  FieldSize width = 0;
  FieldSize decimals = 0;
  xbase::BlockRef defaultValue;  // fills an added or widened field during a rebuild; may be null
};

struct IndexEntry {
  std::string file;             // "KC.NTX"
  std::string key;              // key expression text
  std::optional<bool> unique;   // none counts as false
  std::string forCondition;     // empty: every record
};

struct TableDescriptor {
  int number = 0;                   // catalogue number; the work area (free-area mode: the area given)
  std::string alias;
  // Before preparation the name of the public variable holding the
  // directory ("DIRINST"), after it the resolved directory; none when unset.
  std::optional<std::string> directory;
  std::optional<std::string> defaultDirectory;
  std::string file;                 // "KC.DBF"
  std::optional<std::string> memo;  // none: the table name with ".DBT"
  std::optional<std::string> dataClass;  // directory class of the data set ("05_BA1")
  std::vector<IndexEntry> indexes;
  std::vector<FieldPattern> fields;
};

// A code block computed by C++ code (a default expression of a pattern).
xbase::BlockRef nativeBlock(std::function<xbase::Value()> compute);

// The nine-element array form.
xbase::Value toValue(const TableDescriptor& descriptor);
// The descriptor of an array of that form; none when the value is not one
// (not an array, or too short to name a table file).
std::optional<TableDescriptor> descriptorFromValue(const xbase::Value& value);

// Elements 8 and 9 of that form: the index entries and the field list of
// an array (an empty list for anything else).
std::vector<IndexEntry> indexEntriesFromValue(const xbase::Value& list);
std::vector<FieldPattern> fieldPatternsFromValue(const xbase::Value& list);

}  // namespace gm::catalogue
