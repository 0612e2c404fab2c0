#include "library/customers/company_data.h"

#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_buffer.h"
#include "platform/codepage/pl852.h"

namespace gm::customers {
namespace {

std::string element(const xbase::Value& record, std::size_t number) {
  if (!record.isArray() || record.array().size() < number) return {};
  return catalogue::trimmed(record.array()[number - 1].strOr(""));
}

// The text cut to the width of the slot as the buffer holds it (or to
// `width` when the slot holds no text yet).
xbase::Value fitted(xbase::Value& buffer, Slot which, std::string_view text, std::size_t width) {
  const xbase::Value& current = slot(buffer, which);
  const std::size_t held = current.isText() ? current.str().size() : 0;
  return xbase::Value(catalogue::padded(text.substr(0, std::min(text.size(), width)), held > 0 ? held : width));
}

}  // namespace

CompanyData CompanyData::fromRecord(const xbase::Value& record) {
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
      current = word.substr(0, kNameLineWidth);
      at += kNameLineWidth;
    } else {
      ++line;
    }
  }
  return lines;
}

std::string streetLine(const CompanyData& company) {
  std::string line = company.street + " " + company.house;
  if (!company.flat.empty()) line += "/" + company.flat;
  const std::string locality = codepage::upper(company.locality);
  if (!locality.empty() && locality != codepage::upper(company.postTown)) line = locality + ", " + line;
  return line.substr(0, std::min<std::size_t>(line.size(), 50));
}

void fillFromCompany(xbase::Value& buffer, const CompanyData& company) {
  const std::array<std::string, 3> lines = nameLines(company.name);
  const Slot names[] = {Slot::Name1, Slot::Name2, Slot::Name3};
  for (std::size_t i = 0; i < lines.size(); ++i) slot(buffer, names[i]) = fitted(buffer, names[i], lines[i], 45);
  slot(buffer, Slot::PostalCode) = fitted(buffer, Slot::PostalCode, company.postalCode, 10);
  slot(buffer, Slot::Town) = fitted(buffer, Slot::Town, codepage::upper(company.postTown), 20);
  slot(buffer, Slot::Street) = fitted(buffer, Slot::Street, streetLine(company), 50);
  slot(buffer, Slot::Commune) = fitted(buffer, Slot::Commune, codepage::upper(company.commune), 20);
  slot(buffer, Slot::District) = fitted(buffer, Slot::District, codepage::upper(company.district), 30);
  slot(buffer, Slot::Voivodeship) = fitted(buffer, Slot::Voivodeship, codepage::upper(company.voivodeship), 20);
}

}  // namespace gm::customers
