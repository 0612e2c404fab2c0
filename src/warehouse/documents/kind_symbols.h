// The symbols users see for the document kinds. Each kind is switched on
// by its parameter MEMD + kind ("T") and named by MEMND + kind, whose first
// two letters are its symbol (DOK); a kind switched off has two blanks,
// except IW, which always has its symbol. Conversions between internal
// codes and symbols (KONWER_DK, WROC_DK), the configured names (NAZWA_DOK)
// and the codes offered in a document set (LIST_DK).
//
// A value built from the session's parameters when needed; pure after that.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "warehouse/documents/document_kind.h"

namespace gm::documents {

class KindSymbols {
 public:
  KindSymbols(const std::array<bool, kDocumentKindCount>& enabled,
              const std::array<std::string, kDocumentKindCount>& names);
  // From MEMD + kind and MEMND + kind of the current context.
  static KindSymbols fromSession();

  // DOK: the symbols in kind order.
  const std::array<std::string, kDocumentKindCount>& symbols() const { return symbols_; }
  bool enabled(DocumentKind kind) const { return enabled_[static_cast<std::size_t>(kind)]; }
  // KONWER_DK: the symbol of an internal code; two blanks for another code.
  std::string symbolOf(std::string_view code) const;
  // WROC_DK: the internal code of a symbol (the first kind in order when
  // two share it); two blanks stay blanks and an unknown symbol comes back.
  std::string codeOf(std::string_view symbol) const;
  // NAZWA_DOK: the configured name of a kind; empty for another code.
  std::string nameOf(std::string_view code) const;
  // LIST_DK: the internal codes offered, in the order PZ ... NK, each when
  // switched on or `all`; in the approved set PC always, then IW.
  std::string offered(bool all, bool approvedSet) const;

 private:
  std::array<bool, kDocumentKindCount> enabled_;
  std::array<std::string, kDocumentKindCount> names_;
  std::array<std::string, kDocumentKindCount> symbols_;
};

}  // namespace gm::documents
