/*
 * Moves a position between its table record and the memory variables edited by the form, and works
 * out the reservation it holds. Fields with the same form on both sides go through the
 * kPositionBuffers list, the others are converted here. Loading blanks the buffers first, and
 * storing takes the document key from the header buffers, which must be filled by then.
 */
#include "warehouse/documents/position_buffers.h"

#include <cmath>
#include <cstdlib>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using xbase::Value;

// The index and account widths stand in when the layout lacks the field; the name and measure
// widths are fixed.
constexpr std::size_t kIndexWidth = 6, kAccountWidth = 3, kNameWidth = 40, kMeasureWidth = 6;

bool repricing() { return textValue("TYP_DOK") == kindCode(DocumentKind::PC); }

std::size_t widthOf(const table::RecordLayout& layout, std::string_view field, std::size_t fallback) {
  const int index = layout.find(field);
  return index < 0 ? fallback : static_cast<std::size_t>(layout.field(index).width);
}

// Without a card store or a product the name and unit stay as they were, which after
// loadPositionBuffers has blanked them means blank.
void productIntoBuffers(std::string_view index) {
  cards::CardStore store(false);
  if (!store.valid()) return;
  const auto product = store.findProduct(index);
  if (!product) return;
  setValue("R_NAZWA", Value(padded(product->record.name, kNameWidth)));
  setValue("R_JMIAR", Value(padded(product->record.unitOfMeasure, kMeasureWidth)));
}

}  // namespace

void declarePositionBuffers() {
  declareBuffers(kPositionBuffers);
  // These have no value of a proper type until blankPositionBuffers gives them one.
  for (std::string_view name : kDerivedPositionBuffers) declarePrivate(name, Value());
}

void blankPositionBuffers(const table::RecordLayout& layout) {
  blankBuffers(kPositionBuffers, layout);
  const std::size_t index = widthOf(layout, "SWW", kIndexWidth);
  setValue("R_LP", Value::number(0, 4, 0));
  setValue("R_ILOSC1", blankValue({"ILOSC", 'N', 13, 3}));
  setValue("R_JMIAR", Value(std::string(kMeasureWidth, ' ')));
  setValue("R_NIND", Value(std::string(index, ' ')));
  setValue("R_NKMAT", Value(std::string(widthOf(layout, "KONTOMAT", kAccountWidth), ' ')));
  setValue("R_NAZWA", Value(std::string(kNameWidth, ' ')));
  setValue("R_WAGA", Value::number(0, 12, 3));
}

void loadPositionBuffers(table::Table& positions) {
  const table::RecordLayout& layout = positions.layout();
  blankPositionBuffers(layout);
  loadBuffers(kPositionBuffers, positions);
  const DocumentPosition p = catalogue::RecordMap<DocumentPosition>(layout).read(positions);
  // atoi skips leading blanks and gives 0 for a blank position.
  setValue("R_LP", Value::number(std::atoi(p.position.c_str()), 4, 0));
  if (repricing()) {
    const std::size_t index = widthOf(layout, "SWW", kIndexWidth);
    setValue("R_NIND", Value(padded(p.extra, index)));
    // The account is what follows the index: with an index six wide, "000123201" gives "201". A
    // shorter DODAT gives a blank account.
    setValue("R_NKMAT", Value(padded(p.extra.size() > index ? p.extra.substr(index) : std::string(), kAccountWidth)));
  }
  // A stored weight of 7.5 for 3 pieces gives 2.5 each, and storing multiplies it back. A zero
  // quantity gives 0 instead of a division by zero.
  setValue("R_WAGA", Value::number(p.quantity != 0 ? xbase::xround(p.weight / p.quantity, 3) : 0, 12, 3));
  // A quantity of 24 with a factor of 12 is shown as 2; without units or with a zero factor it is
  // shown as stored.
  const bool units = switchOn("MKC_JM") && p.unitFactor != 0;
  setValue("R_ILOSC1", Value::number(units ? xbase::xround(p.quantity / p.unitFactor, quantityDecimals()) : p.quantity,
                                     13, quantityDecimals()));
  productIntoBuffers(p.index);
}

void storePositionBuffers(table::Table& positions) {
  storeBuffers(kPositionBuffers, positions);
  const table::RecordLayout& layout = positions.layout();
  const DocumentKey key = keyFromBuffers();
  DocumentKey::fields(key, [&](std::string_view name, const std::string& value) {
    const int field = layout.find(name);
    if (field >= 0) positions.setField(field, Value(value));
  });
  // A field missing from the layout is skipped.
  const auto set = [&](std::string_view name, const Value& value) {
    const int field = layout.find(name);
    if (field >= 0) positions.setField(field, value);
  };
  set("POZYCJA", Value(positionNumber(static_cast<int>(numberValue("R_LP")))));
  set("DATAD", Value(dateValue("R_DATAD")));
  // R_NIND must keep its full index width, blanks included, because loading splits DODAT at that
  // column.
  if (repricing()) set("DODAT", Value(textValue("R_NIND") + textValue("R_NKMAT")));
  set("WAGA", Value(xbase::xround(numberValue("R_WAGA") * numberValue("R_ILOSC"), 3)));
}

DocumentPosition positionFromBuffers() {
  // The list does not cover R_WAGA, R_NIND or R_NKMAT, so they are not taken into this record.
  DocumentPosition p = recordFromBuffers<DocumentPosition>(kPositionBuffers);
  p.key = keyFromBuffers();
  p.position = positionNumber(static_cast<int>(numberValue("R_LP")));
  p.date = dateValue("R_DATAD");
  return p;
}

ReservationSettings reservationSettings() {
  return {switchOn("MKCREZ"), switchOn("MEMREZDOK"), switchOn("MKCREZPZ")};
}

std::optional<Reservation> storedReservation(const DocumentPosition& p) {
  const std::optional<DocumentKind> kind = kindFromCode(p.key.kind);
  // An unknown document kind holds no reservation, and an empty sign is read as a blank.
  if (!kind) return std::nullopt;
  return reservationOf({*kind, p.key.sign.empty() ? ' ' : p.key.sign[0], p.key.warehouse, p.index, p.quantity,
                        catalogue::trimmed(p.reserving) == "T"},
                       reservationSettings());
}

std::optional<Reservation> bufferReservation() {
  // With the approved set shown the answer is none, whatever the buffers say.
  if (approvedSetShown()) return std::nullopt;
  DocumentPosition p = positionFromBuffers();
  p.reserving = textValue("R_WSK_REZ");
  return storedReservation(p);
}

}  // namespace gm::documents
