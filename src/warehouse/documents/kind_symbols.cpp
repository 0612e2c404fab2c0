/*
 * Translates between internal kind codes and the two-character symbols shown to users. The
 * constructor works out the symbols once from the switches and names, and the conversions only
 * read these arrays. The arrays share one index, the numeric value of DocumentKind, so kAllKinds
 * and kKindCodes must keep that same order.
 */
#include "warehouse/documents/kind_symbols.h"

#include "platform/xbase/context.h"

namespace gm::documents {
namespace {

constexpr std::string_view kBlankSymbol = "  ";

}  // namespace

KindSymbols::KindSymbols(const std::array<bool, kDocumentKindCount>& enabled,
                         const std::array<std::string, kDocumentKindCount>& names)
    : enabled_(enabled), names_(names) {
  for (std::size_t i = 0; i < symbols_.size(); ++i) {
    const bool shown = enabled_[i] || kAllKinds[i] == DocumentKind::IW;
    // A short name is padded to two characters, \"P\" becoming \"P \", so that symbols line up and
    // compare at a fixed width.
    std::string symbol = shown ? names_[i].substr(0, 2) : std::string(kBlankSymbol);
    symbol.resize(2, ' ');
    symbols_[i] = symbol;
  }
}

KindSymbols KindSymbols::fromSession() {
  std::array<bool, kDocumentKindCount> enabled{};
  std::array<std::string, kDocumentKindCount> names;
  const xbase::MemvarStore& memvars = xbase::context().memvars;
  for (std::size_t i = 0; i < kKindCodes.size(); ++i) {
    const std::string code(kKindCodes[i]);
    const xbase::Value* on = memvars.find("MEMD" + code);
    const xbase::Value* name = memvars.find("MEMND" + code);
    // A parameter that is missing, not text or anything other than exactly "T" leaves the kind
    // off; a missing name falls back to the code.
    enabled[i] = on && on->isText() && on->str() == "T";
    names[i] = name && name->isText() ? name->str() : code;
  }
  return KindSymbols(enabled, names);
}

std::string KindSymbols::symbolOf(std::string_view code) const {
  const std::optional<DocumentKind> kind = kindFromCode(code);
  return kind ? symbols_[static_cast<std::size_t>(*kind)] : std::string(kBlankSymbol);
}

std::string KindSymbols::codeOf(std::string_view symbol) const {
  if (symbol == kBlankSymbol) return std::string(symbol);
  // The comparison is exact: "P" does not match a stored "P " and is returned as it came.
  for (std::size_t i = 0; i < symbols_.size(); ++i)
    if (symbols_[i] != kBlankSymbol && symbols_[i] == symbol) return std::string(kKindCodes[i]);
  return std::string(symbol);
}

std::string KindSymbols::nameOf(std::string_view code) const {
  const std::optional<DocumentKind> kind = kindFromCode(code);
  return kind ? names_[static_cast<std::size_t>(*kind)] : std::string();
}

std::string KindSymbols::offered(bool all, bool approvedSet) const {
  std::string codes;
  for (DocumentKind kind : kAllKinds) {
    if (kind == DocumentKind::IW) continue;
    const bool pc = kind == DocumentKind::PC && approvedSet;
    if (all || enabled(kind) || pc) codes += kindCode(kind);
  }
  // IW is skipped in the loop and added here, so it comes last and only in the approved set, even
  // when `all` is given.
  if (approvedSet) codes += kindCode(DocumentKind::IW);
  return codes;
}

}  // namespace gm::documents
