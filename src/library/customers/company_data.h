// A company's data from the REGON register put into the customer card's
// form: the name word-wrapped into the three name lines of 35 characters,
// the postal code, the post town in upper case, the street line ("street
// house/flat", preceded by the locality in upper case and ", " when the
// locality differs from the post town) and commune, district and
// voivodeship in upper case, each cut to what the card keeps.
//
// The record is the company record of the REGON client (17 values: 1 name,
// 3 postal code, 4 post town, 5 locality, 6 street, 7 house, 8 flat,
// 9 commune, 10 district, 11 voivodeship ...). Pure functions over PL852
// text; the customer card's NIP check and the card's comparison with the
// register use them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "library/customers/customer_buffer.h"

#include "platform/xbase/value.h"

namespace gm::customers {

struct CompanyData {
  std::string name, postalCode, postTown, locality, street, house, flat, commune, district, voivodeship;

  // From the client's company record; none of its values need to be there.
  static CompanyData fromRecord(const xbase::Value& record);
};

inline constexpr std::size_t kNameLineWidth = 35;

// The name in at most three lines of 35 characters, broken at blanks
// (a word longer than a line is cut).
std::array<std::string, 3> nameLines(std::string_view name);

// The street line of the card (at most 50 characters).
std::string streetLine(const CompanyData& company);

// One value of the card from the register: the field, its slot in the
// card's buffer, the text (already cut to what the comparison with the
// card looks at) and the width the buffer pads it to when the slot holds
// no text.
struct CardValue {
  std::string_view field;
  Slot slot;
  std::string text;
  std::size_t width;
};

// The card's values in the order of the card: the three name lines, the
// postal code, the town, the street line, commune, district, voivodeship.
std::vector<CardValue> cardValues(const CompanyData& company);

// Puts the company's values into the card's buffer.
void fillFromCompany(xbase::Value& buffer, const CompanyData& company);

}  // namespace gm::customers
