// Test data written straight into an end-to-end installation's data set:
// the scenarios of approval from the menus and from run mode M seed their
// working documents this way before the program runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "platform/xbase/value.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"

namespace gm::e2e {

// Runs `body` with the installation's first data set open, in an
// evaluation context of its own.
void inDataSet(const std::string& root, const std::function<void()>& body);

// The folder of the installation's forms (directory class ZR_FMG), ending
// with "/".
std::string formsFolder(const std::string& root);

// The live records of a catalogue table of the installation's first data
// set, in the order of its first index (`order` 0: record order).
template <class Record>
std::vector<Record> liveRecords(const std::string& root, int table, int order = -1) {
  std::vector<Record> all;
  inDataSet(root, [&] {
    catalogue::TableUse use(table, "");
    if (!use) return;
    if (order >= 0) use->setOrder(order);
    const catalogue::RecordMap<Record> map(use->layout());
    for (use->first(); !use->eof(); use->skip(1))
      if (!use->deleted()) all.push_back(map.read(*use));
  });
  return all;
}

// The installation's first data set's parameter file (e.g. "kcmem.mem")
// with the variable set to the value, added when missing.
void setDataSetParameter(const std::string& root, const std::string& file, const std::string& name,
                         const xbase::Value& value);

// A working document: the header and one position of `index` (`quantity`
// at 2.50) when the index is not empty.
void addWorkingDocument(const std::string& root, const documents::DocumentHeader& header, const char* index,
                        double quantity);

// The same in either set.
void addDocument(const std::string& root, documents::DocumentSet set, const documents::DocumentHeader& header,
                 const char* index, double quantity);

// A working document of warehouse 5 with one position: `quantity` of
// product "A1" at 2.50.
void addWorkingDocument(const std::string& root, const char* kind, const char* sign, const char* number,
                        double quantity);

}  // namespace gm::e2e
