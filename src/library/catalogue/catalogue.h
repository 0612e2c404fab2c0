// The catalogue: catalogue numbers turned into table descriptors (system
// tables first, then the sections in order), ad-hoc descriptors for work
// files, and the preparation that resolves a descriptor's directory for the
// current data set.
//
// Called by the open API (open_api.h) and by code that needs a table's
// files (ARVODBF, ARVONTX ...). Reads the current context's memory
// variables and catalogue state; not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/table_descriptor.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

inline constexpr int kCatalogueLimit = 501;

// The descriptor of a catalogue number, or none for an unknown number.
// While the sections run, the privates FIFO, MEMKMCENA, MEMKSCENA, NAZWADBF
// and AZB exist with their defaults when no variable of the expected type
// does.
std::optional<TableDescriptor> findTable(int number);

// The Linux path of the number's table file, prepared for the current data
// set; empty for an unknown number. No file access.
std::string tableFile(int number);

// A descriptor for a work file (numbers above the catalogue's).
TableDescriptor adHocTable(int number, std::string alias, std::optional<std::string> directory, std::string file,
                           std::optional<std::string> memo, std::optional<std::string> dataClass,
                           std::vector<IndexEntry> indexes, std::vector<FieldPattern> fields);

struct FileOverride {
  std::string table;                 // replaces the table file name
  std::vector<std::string> indexes;  // replace the index file names, in order
};

struct PrepareOptions {
  std::string alias;                      // used when not empty
  std::optional<FileOverride> files;
  std::optional<std::string> path;        // wins over every other directory
};

// The descriptor ready for opening: override, alias, then the directory by
// precedence - explicit path, class directory, named variable, default
// directory, current directory - trimmed and upper-cased.
TableDescriptor prepare(TableDescriptor descriptor, const PrepareOptions& options = {});

// The override argument {table file, {index files}} of ARVOPREPARE and
// ARVOOPEN; none when the value is not of that form.
std::optional<FileOverride> fileOverrideFrom(const xbase::Value& value);

// The index file names of a descriptor.
std::vector<std::string> indexFiles(const TableDescriptor& descriptor);

// OPUM, ARVOFILE, ARVOPREPARE, ARVOCLASS, ARVODBF, ARVODBT, ARVONTX.
void registerCatalogueFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
