// The values of the working position being approved (the A_ copies of its
// header and position, and what approval derives from them): its value at
// the value decimals, whether it is a receipt in effect (a "+" with a
// positive quantity or another sign with a negative one), the direction of
// its stock change (+1 for sign "+", else -1; a repricing keeps +1 once its
// new-index side is checked), the card it posts to, the lot route (oldest
// first, or the named lot first) and the error letters collected.
//
// The checks may change the price, the sale price and the named lot before
// posting. Plain values; one thread.
#pragma once

#include <cstdint>
#include <string>

#include "warehouse/documents/approval_letters.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_records.h"

namespace gm::documents {

struct PositionValues {
  DocumentHeader header;
  DocumentPosition position;
  DocumentKind kind = DocumentKind::PZ;
  std::uint32_t headerRecno = 0, positionRecno = 0;
  double value = 0;     // A_WARTOSC
  bool receipt = false; // PRZYCHOD
  int direction = 1;    // ZN
  std::string warehouse, index;  // KLUCZ: the card posted
  char lotRoute = 'F';  // ROZPIS: "F" oldest first, "D" the named lot first
  CollectedLetters letters;

  char sign() const { return position.key.sign.empty() ? ' ' : position.key.sign.front(); }
  // A transfer written on both sides (sign " ").
  bool twoSidedTransfer() const { return kind == DocumentKind::MM && sign() == ' '; }
  bool repricing() const { return kind == DocumentKind::PC; }
  // A repricing's new index: the first `width` characters of DODAT, or the
  // position's own index when they are blank (a repricing in place).
  std::string newIndex(std::size_t width) const;
  double signedQuantity() const { return direction * position.quantity; }
  bool outgoing() const { return signedQuantity() < 0; }
};

// The values of a position and its header, at the value decimals.
PositionValues positionValues(const DocumentHeader& header, const DocumentPosition& position, int valueDecimals);

}  // namespace gm::documents
