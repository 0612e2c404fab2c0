// The position edit buffers of the positions register: R_ + field for the
// fields stored as they are, and those stored in another form - the
// position number R_LP (numeric; POZYCJA holds it four wide), a PC's new
// index and its account R_NIND and R_NKMAT (together in DODAT), the unit
// weight R_WAGA (the position stores weight x quantity), the quantity in
// the entry unit R_ILOSC1, the card unit R_JMIAR and the product's name
// R_NAZWA.
//
// Also the reservation a position holds (stored) or would hold (buffers),
// by the session's reservation settings (MKCREZ, MEMREZDOK, MKCREZPZ).
// Reads and writes the current context's memory variables; one thread.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/table/table.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/record_buffers.h"
#include "warehouse/documents/reservation_rules.h"

namespace gm::documents {

inline constexpr std::array<BufferField, 26> kPositionBuffers{{
    {"SWW", "R_SWW"},         {"KODPASKOWY", "R_KPAS"},   {"ILOSC", "R_ILOSC"},     {"JEDNW", "R_JEDNW"},
    {"PRZEL_JM", "R_PRZEL_JM"}, {"CENA", "R_CENA"},       {"CENA1", "R_CENA1"},     {"KONTOMAT", "R_KMAT"},
    {"NRTECH", "R_NRTECH"},   {"ZLOZONY", "R_ZLOZ"},      {"BLEDY", "R_BLEDY"},     {"UWAGIP", "R_UWAGIP"},
    {"NRKOL", "R_NRKOL"},     {"WSK_REZ", "R_WSK_REZ"},   {"RODZOP", "R_RODZOP"},   {"KONTOPRZEC", "R_KONTOPRZEC"},
    {"KONTO4", "R_KONTO4"},   {"KCKONTO4", "R_KCKONTO4"}, {"WAZNYDO", "R_WAZNYDO"}, {"NRSER", "R_NRSER"},
    {"PARTIA", "R_PARTIA"},   {"LOKALIZ", "R_LOKALIZ"},   {"UPPOS", "R_UPPOS"},     {"UPPOSKW", "R_UPPOSKW"},
    {"NOWE1", "R_NOWE1"},     {"CENAW", "R_CENAW"},
}};

// The buffers of the other forms (declared and blanked with the rest).
inline constexpr std::array<std::string_view, 7> kDerivedPositionBuffers{
    "R_LP", "R_ILOSC1", "R_JMIAR", "R_NIND", "R_NKMAT", "R_NAZWA", "R_WAGA"};

void declarePositionBuffers();
// Blank buffers by the positions table's layout.
void blankPositionBuffers(const table::RecordLayout& layout);
// From the current record; the name and material account from the product.
void loadPositionBuffers(table::Table& positions);
// Into the current (locked) record, with the key of the header buffers.
void storePositionBuffers(table::Table& positions);

// The position in the buffers, keyed as the header in the buffers.
DocumentPosition positionFromBuffers();

ReservationSettings reservationSettings();
// What the stored position holds, and what the buffers' position would hold.
std::optional<Reservation> storedReservation(const DocumentPosition& position);
std::optional<Reservation> bufferReservation();

}  // namespace gm::documents
