/*
 * Looks up the default operation kind in the operation kinds table. Both functions read the
 * entries matching kind and sign and prefer the first one marked "T". proposeOperationKind takes
 * its key from session variables and writes the choice back to them, while defaultOperationKind
 * gets its key as arguments and returns the entry.
 */
#include "warehouse/documents/operation_kinds.h"

#include <algorithm>
#include <optional>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

constexpr int kKindSignCodeOrder = 2;

}  // namespace

void proposeOperationKind(bool forHeader) {
  catalogue::TableUse use(kOperationKindsTable, "");
  if (!use || use->orderCount() < kKindSignCodeOrder) return;
  catalogue::TableRecords<OperationKindRow> rows(*use);
  const std::string kind = textValue("TYP_DOK");
  // A PC is looked up with a blank sign whatever R_PRZYROZ holds. For other kinds the sign is one
  // character wide: "WZ" and "-" make the key "WZ-".
  const std::string sign = kind == kindCode(DocumentKind::PC) ? " " : catalogue::padded(textValue("R_PRZYROZ"), 1);
  const auto entries = rows.every(kKindSignCodeOrder, catalogue::padded(kind, 2) + sign);
  if (entries.empty()) return;
  std::optional<OperationKindRow> chosen;
  for (const auto& held : entries)
    if (held.record.isDefault == "T") {
      chosen = held.record;
      break;
    }
  if (!chosen) {
    chosen = entries.front().record;
    const std::string last = textValue("ZAPROP");
    // ZAPROP is tested trimmed but compared as it stands, so its width must match the stored code.
    // If several entries carry that code the last one wins, as the loop does not stop.
    if (!forHeader && !catalogue::trimmed(last).empty())
      for (const auto& held : entries)
        if (held.record.code == last) chosen = held.record;
  }
  setValue(forHeader ? "R_RODZOPN" : "R_RODZOP", xbase::Value(chosen->code));
  setValue(forHeader ? "R_KONTOPRZEN" : "R_KONTOPRZEC", xbase::Value(chosen->counterAccount));
  setValue(forHeader ? "R_KONTO4N" : "R_KONTO4", xbase::Value(chosen->classFourAccount));
}

std::optional<OperationKindEntry> defaultOperationKind(std::string_view kind, std::string_view sign) {
  catalogue::TableUse use(kOperationKindsTable, "");
  if (!use || use->orderCount() < kKindSignCodeOrder) return std::nullopt;
  catalogue::TableRecords<OperationKindRow> rows(*use);
  // The sign is used as given; unlike proposeOperationKind, there is no special case for PC.
  const auto entries = rows.every(kKindSignCodeOrder, catalogue::padded(kind, 2) + catalogue::padded(sign, 1));
  if (entries.empty()) return std::nullopt;
  const auto marked = std::find_if(entries.begin(), entries.end(), [](const auto& held) { return held.record.isDefault == "T"; });
  const OperationKindRow& chosen = (marked != entries.end() ? *marked : entries.front()).record;
  return OperationKindEntry{chosen.code, chosen.counterAccount, chosen.classFourAccount};
}

}  // namespace gm::documents
