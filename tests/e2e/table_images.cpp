/*
 * Takes the raw record bytes of the DBF tables under a directory and compares two such takings.
 * Tables are matched by their path relative to the root, records by their position. A file whose
 * header, field list or record length does not fit together is left out without an error, so it
 * yields no changes either.
 */
#include "table_images.h"

#include <cctype>
#include <filesystem>

#include "support/file_contents.h"

namespace gm::e2e {

TableImages TableImages::of(const std::string& root) {
  TableImages images;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension != ".DBF") continue;
    const std::string bytes = testing::readFile(entry.path().string());
    if (bytes.size() < table::kHeaderPrefixSize) continue;
    const table::DbfHeader header = table::decodeHeaderPrefix(reinterpret_cast<const unsigned char*>(bytes.data()));
    if (header.headerLength <= table::kHeaderPrefixSize || header.headerLength > bytes.size()) continue;
    table::FieldList fields;
    const std::string_view descriptors(bytes.data() + table::kHeaderPrefixSize,
                                       header.headerLength - table::kHeaderPrefixSize);
    if (!table::decodeFields(descriptors, fields).empty()) continue;
    Image image{table::RecordLayout(fields), {}};
    // The later cutting of fields relies on this: equal lengths keep each field's offset and width
    // inside the stored record.
    if (image.layout.recordLength() != header.recordLength) continue;
    for (std::uint32_t n = 0; n < header.recordCount; ++n) {
      const std::size_t at = header.headerLength + std::size_t{n} * header.recordLength;
      // The header may count more records than the file holds; an incomplete one ends the reading.
      if (at + header.recordLength > bytes.size()) break;
      image.records.push_back(bytes.substr(at, header.recordLength));
    }
    images.tables_[std::filesystem::relative(entry.path(), root).string()] = std::move(image);
  }
  return images;
}

std::vector<ChangedRecord> TableImages::changedIn(const TableImages& after) const {
  std::vector<ChangedRecord> changed;
  for (const auto& [name, image] : after.tables_) {
    const auto was = tables_.find(name);
    for (std::size_t n = 0; n < image.records.size(); ++n) {
      // In a table that the earlier image lacks, each record counts as added. With 3 records
      // before and 5 after, numbers 4 and 5 are added, while 1 to 3 are reported only if their
      // bytes differ.
      const bool added = was == tables_.end() || n >= was->second.records.size();
      if (!added && was->second.records[n] == image.records[n]) continue;
      ChangedRecord record{name, static_cast<std::uint32_t>(n + 1), added, {}};
      for (int f = 0; f < image.layout.fieldCount(); ++f)
        record.fields.push_back({image.layout.field(f),
                                 image.records[n].substr(static_cast<std::size_t>(image.layout.offset(f)),
                                                         static_cast<std::size_t>(image.layout.field(f).width))});
      changed.push_back(std::move(record));
    }
  }
  return changed;
}

}  // namespace gm::e2e
