// The thirteen warehouse document kinds in their fixed order (the kind
// menus and the symbol conversions count on it), with their internal
// two-letter codes, which never change, and the sign of each kind's
// numbering counter.
//
// Header-only and pure: the card rules name kinds through it too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gm::documents {

enum class DocumentKind : std::uint8_t { PZ, ZW, PW, WZ, RW, WD, RS, MM, MW, IN, PC, NK, IW };

inline constexpr int kDocumentKindCount = 13;

// MEN_DOK: the internal codes in kind order.
inline constexpr std::array<std::string_view, kDocumentKindCount> kKindCodes{
    "PZ", "ZW", "PW", "WZ", "RW", "WD", "RS", "MM", "MW", "IN", "PC", "NK", "IW"};

inline constexpr std::array<DocumentKind, kDocumentKindCount> kAllKinds{
    DocumentKind::PZ, DocumentKind::ZW, DocumentKind::PW, DocumentKind::WZ, DocumentKind::RW,
    DocumentKind::WD, DocumentKind::RS, DocumentKind::MM, DocumentKind::MW, DocumentKind::IN,
    DocumentKind::PC, DocumentKind::NK, DocumentKind::IW};

// 0-based position in kind order.
constexpr int kindPosition(DocumentKind kind) { return static_cast<int>(kind); }

constexpr std::string_view kindCode(DocumentKind kind) { return kKindCodes[static_cast<std::size_t>(kind)]; }

// The kind of an internal code (exactly two letters), or none.
constexpr std::optional<DocumentKind> kindFromCode(std::string_view code) {
  for (std::size_t i = 0; i < kKindCodes.size(); ++i)
    if (kKindCodes[i] == code) return kAllKinds[i];
  return std::nullopt;
}

// The sign of the kind's numbering counter for a document of `documentSign`:
// receipt kinds "+", issue kinds "-", a transfer "+" only when it is a
// one-sided receipt (else " "), repricing " ", and the kinds whose sign the
// user chooses (IN, NK, IW) their own.
constexpr char counterSign(DocumentKind kind, char documentSign) {
  switch (kind) {
    case DocumentKind::PZ:
    case DocumentKind::ZW:
    case DocumentKind::PW:
    case DocumentKind::MW: return '+';
    case DocumentKind::WZ:
    case DocumentKind::RW:
    case DocumentKind::WD:
    case DocumentKind::RS: return '-';
    case DocumentKind::MM: return documentSign == '+' ? '+' : ' ';
    case DocumentKind::PC: return ' ';
    case DocumentKind::IN:
    case DocumentKind::NK:
    case DocumentKind::IW: return documentSign;
  }
  return documentSign;
}

}  // namespace gm::documents
