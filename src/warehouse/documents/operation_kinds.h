// The default operation kind of a new header or position (PODP_ROP), from
// the operation kinds table (catalogue 108, order 2: kind + sign + code):
// the first entry of the document's kind and sign marked default (WSK "T");
// without one, the first entry of the kind and sign - for a position the
// operation of the last saved position (ZAPROP) when the table still has
// it. A header fills R_RODZOPN, R_KONTOPRZEN and R_KONTO4N, a position
// R_RODZOP, R_KONTOPRZEC and R_KONTO4. Nothing when the table has no entry.
// One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::documents {

inline constexpr int kOperationKindsTable = 108;

// A row of the operation kinds table.
struct OperationKindRow {
  std::string kind, sign, code, counterAccount, classFourAccount, description, isDefault;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("RODZDOK", r.kind);
    f("PRZYROZ", r.sign);
    f("RODZOP", r.code);
    f("KONTOPRZEC", r.counterAccount);
    f("KONTO4", r.classFourAccount);
    f("UWAGI", r.description);
    f("WSK", r.isDefault);
  }
};

// An operation kind with its accounts.
struct OperationKindEntry {
  std::string code, counterAccount, classFourAccount;
};

// The entry of the kind and sign marked default, else the first entry of
// the kind and sign; none when the table has none (or cannot be opened).
std::optional<OperationKindEntry> defaultOperationKind(std::string_view kind, std::string_view sign);

void proposeOperationKind(bool forHeader);

}  // namespace gm::documents
