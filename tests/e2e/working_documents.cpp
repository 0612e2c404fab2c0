/*
 * Writes test data into an installation's first data set for the end-to-end tests. Table work goes
 * through inDataSet, which sets up a session context, opens the data set and runs the caller's
 * code there; the document helpers all lead to addDocument, which appends a header and perhaps a
 * position. The parameter file is instead decoded, changed and written back as a plain file, with
 * no context.
 */
#include "working_documents.h"

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/host_path.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/mem_file.h"
#include "support/file_contents.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/document_sets.h"

namespace gm::e2e {

// The context lives only for this call, so the body must copy out whatever the caller needs, as
// formsFolder does through a captured string.
void inDataSet(const std::string& root, const std::function<void()>& body) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  testing::useFirstDataSet(root);
  body();
}

std::string formsFolder(const std::string& root) {
  std::string folder;
  inDataSet(root, [&] {
    folder = catalogue::hostPath(
                 xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf("ZR_FMG")) +
             "/";
  });
  return folder;
}

void setDataSetParameter(const std::string& root, const std::string& file, const std::string& name,
                         const xbase::Value& value) {
  const std::string path = root + "/DANE/F01/" + file;
  std::vector<xbase::MemVariable> variables = xbase::decodeMemFile(testing::readFile(path), path).value();
  // Removing the old entry first keeps the name from standing in the file twice when the variable
  // was already there. The name is compared exactly, case included.
  std::erase_if(variables, [&](const xbase::MemVariable& v) { return v.name == name; });
  variables.push_back({name, value});
  testing::writeFile(path, xbase::encodeMemFile(variables));
}

void addWorkingDocument(const std::string& root, const documents::DocumentHeader& header, const char* index,
                        double quantity) {
  addDocument(root, documents::DocumentSet::Working, header, index, quantity);
}

void addDocument(const std::string& root, documents::DocumentSet set, const documents::DocumentHeader& header,
                 const char* index, double quantity) {
  inDataSet(root, [&] {
    const documents::SetTables tables = documents::tablesOf(set);
    testing::appendRecord(tables.headers, header);
    // Leaves only the lambda; the header is already appended, so the document simply has no
    // position.
    if (std::string(index).empty()) return;
    documents::DocumentPosition p;
    p.key = header.key;
    p.position = documents::positionNumber(1);
    p.date = header.date;
    p.index = index;
    p.quantity = quantity;
    p.price = 2.5;
    testing::appendRecord(tables.positions, p);
  });
}

void addWorkingDocument(const std::string& root, const char* kind, const char* sign, const char* number,
                        double quantity) {
  documents::DocumentHeader h;
  h.key = documents::DocumentKey{"M", "  5", kind, sign, number, "", ""};
  h.date = xbase::today();
  addWorkingDocument(root, h, "A1", quantity);
}

}  // namespace gm::e2e
