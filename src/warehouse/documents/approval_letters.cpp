/*
 * Turns the first of a position's collected letters into its Polish message, by a search through a
 * fixed table.
 */
#include "warehouse/documents/approval_letters.h"

#include <array>
#include <utility>

#include "library/catalogue/text_utilities.h"

namespace gm::documents {

std::string letterText(std::string_view letters) {
  // The size is given outright, so a new letter needs the count raised as well.
  static const std::array<std::pair<char, const char*>, 18> kTexts{{
      {'C', "Niezgodne ceny na Kartotece Magazynowej"},
      {'D', "Niezgodna cena na Kartotece Produktów"},
      {'I', "Niezgodna ilość na Kartotece Magazynowej"},
      {'J', "Niezgodna ilość na Kartotece Produktów"},
      {'W', "Niezgodna wartość na Kartotece Magazynowej"},
      {'V', "Niezgodna wartość na Kartotece Produktów"},
      {'P', "Przepełnienie przychodu"},
      {'R', "Przepełnienie rozchodu"},
      {'U', "Niedopuszczalne stany ujemne"},
      {'N', "Inwentaryzacja"},
      {'Z', "Błędy zbiorów - brak dostepu"},
      {'O', "Błędy zbiorów - błąd otwarcia"},
      {'A', "Brak kartoteki dla rozchodu."},
      {'B', "Blokada z powodu przeceny."},
      {'E', "Brak nagłówka dokumentu."},
      {'S', "Nie dopisano specyfikacji"},
      {'F', "Zerowa cena przychodu"},
      {'K', "Brak dostawy z taką ceną"},
  }};
  // The test must come first, since front() on an empty text is undefined. For UC the loop
  // compares only U and gives the message on negative stock.
  if (letters.empty()) return {};
  for (const auto& [letter, text] : kTexts)
    if (letter == letters.front()) return catalogue::polish(text);
  return {};
}

}  // namespace gm::documents
