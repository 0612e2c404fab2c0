// The change register's rows of what approval and the changes of approved
// documents add to or delete from the approved set and the lots: one row
// per record, an event ("DOPISANO-Bl" for approval, "DOPISANO" and
// "SKASOWANO" for the changes) with the document's kind, sign and number
// as its value before. Collected during a unit of work and written only
// when the unit was committed, so the rows describe changes that stand;
// nothing is collected when the register is off for the session.
// One unit, one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/changes/change_register.h"
#include "warehouse/documents/document_records.h"

namespace gm::documents {

inline constexpr std::string_view kApprovedEvent = "DOPISANO-Bl";
inline constexpr std::string_view kAddedEvent = "DOPISANO";
inline constexpr std::string_view kDeletedEvent = "SKASOWANO";

class ChangeRows {
 public:
  // A record of the table ("obrn", "obrp", "kmp") about the document;
  // `symbol` empty: the document's kind, sign and number.
  void note(std::string_view event, std::string_view table, const DocumentKey& document, std::string position = {},
            std::string symbol = {});
  // The end of the unit: the rows appended when it was written; forgotten
  // either way.
  void end(bool written);

 private:
  struct Row {
    changes::FieldChange change;
    changes::RowKey key;
  };
  std::vector<Row> rows_;
};

}  // namespace gm::documents
