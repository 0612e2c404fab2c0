/*
 * Turns a company record into the texts of the customer card and writes them to its buffer.
 * fromRecord picks the values by position, cardValues shapes them with nameLines and streetLine
 * into a list of field, slot, text and width, and fillFromCompany stores that list. The list is
 * built without touching the buffer, so it can also serve for comparison alone.
 */
#include "library/customers/company_data.h"

#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_buffer.h"
#include "platform/codepage/pl852.h"

namespace gm::customers {
namespace {

// Numbers count from 1. A record that is no array, or is too short, gives an empty text instead of
// an error.
std::string element(const xbase::Value& record, std::size_t number) {
  if (!record.isArray() || record.array().size() < number) return {};
  return catalogue::trimmed(record.array()[number - 1].strOr(""));
}

}  // namespace

CompanyData CompanyData::fromRecord(const xbase::Value& record) {
  // The values are matched to the members by order alone, so this list must follow the declaration
  // order in CompanyData. Value 2 is skipped.
  return {element(record, 1), element(record, 3), element(record, 4), element(record, 5),  element(record, 6),
          element(record, 7), element(record, 8), element(record, 9), element(record, 10), element(record, 11)};
}

std::array<std::string, 3> nameLines(std::string_view name) {
  std::array<std::string, 3> lines;
  std::size_t line = 0;
  std::size_t at = 0;
  while (line < lines.size()) {
    while (at < name.size() && name[at] == ' ') ++at;
    if (at >= name.size()) break;
    std::size_t end = at;
    while (end < name.size() && name[end] != ' ') ++end;
    std::string_view word = name.substr(at, end - at);
    std::string& current = lines[line];
    const std::size_t needed = current.empty() ? word.size() : current.size() + 1 + word.size();
    if (needed <= kNameLineWidth) {
      if (!current.empty()) current += ' ';
      current += word;
      at = end;
    } else if (current.empty()) {
      // A word of 40 characters leaves its first 35 here; the other 5 are read as a new word on
      // the next pass and go to the next line.
      current = word.substr(0, kNameLineWidth);
      at += kNameLineWidth;
    } else {
      // The word is not consumed, so the next pass tries it again on the empty line. After the
      // third line the rest of the name is dropped.
      ++line;
    }
  }
  return lines;
}

std::string streetLine(const CompanyData& company) {
  std::string line = company.street + " " + company.house;
  if (!company.flat.empty()) line += "/" + company.flat;
  const std::string locality = codepage::upper(company.locality);
  // Locality "Wola" with post town "Radom" gives "WOLA, Polna 12/3". The prefix goes on before the
  // cut to 50, so an overlong line loses its end, the house and flat first.
  if (!locality.empty() && locality != codepage::upper(company.postTown)) line = locality + ", " + line;
  return line.substr(0, std::min<std::size_t>(line.size(), 50));
}

std::vector<CardValue> cardValues(const CompanyData& company) {
  const auto cut = [](std::string text, std::size_t width) { return text.substr(0, std::min(text.size(), width)); };
  const std::array<std::string, 3> lines = nameLines(company.name);
  return {{"NAZWA1", Slot::Name1, lines[0], 45},
          {"NAZWA2", Slot::Name2, lines[1], 45},
          {"NAZWA3", Slot::Name3, lines[2], 45},
          {"KOD_POCZ", Slot::PostalCode, cut(company.postalCode, 10), 10},
          {"MIASTO", Slot::Town, cut(codepage::upper(company.postTown), 20), 20},
          {"ULICA", Slot::Street, streetLine(company), 50},
          {"GMINA", Slot::Commune, cut(codepage::upper(company.commune), 20), 20},
          {"POWIAT", Slot::District, cut(codepage::upper(company.district), 30), 30},
          {"WOJEW", Slot::Voivodeship, cut(codepage::upper(company.voivodeship), 20), 20}};
}

// Empty values are written too, not skipped. The fitted text is worked out from the buffer before
// its slot is overwritten.
void fillFromCompany(xbase::Value& buffer, const CompanyData& company) {
  for (const CardValue& value : cardValues(company))
    slot(buffer, value.slot) = fittedText(buffer, value.slot, value.text, value.width);
}

}  // namespace gm::customers
