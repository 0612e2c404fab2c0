// The changes one unit of work (the posting of a document position, for
// one) makes to catalogue tables, as the change journal keeps them
// (change_journal.h): records updated, appended and removed, each with the
// stored forms of its fields (record_map.h), and the byte form of such a
// list in a journal file (doc/change_journal_format.md).
//
// Pure values and functions; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/catalogue/record_map.h"

namespace gm::catalogue {

struct RecordOperation {
  enum class Kind : std::uint8_t { Update = 1, Append = 2, Remove = 3 };
  Kind kind = Kind::Update;
  int table = 0;              // catalogue number
  std::uint32_t recno = 0;    // Update and Remove
  std::uint32_t scanFrom = 0; // Append: the table's record count before the unit appended
  // Update: the changed fields, before and after. Append: every field
  // (after). Remove: the fields that identify the record (before).
  std::vector<FieldChange> fields;

  friend bool operator==(const RecordOperation&, const RecordOperation&) = default;
};

using ChangeList = std::vector<RecordOperation>;

std::string encodeChanges(const ChangeList& changes);
// None when the bytes are not a whole entry.
std::optional<ChangeList> decodeChanges(std::string_view bytes);

}  // namespace gm::catalogue
