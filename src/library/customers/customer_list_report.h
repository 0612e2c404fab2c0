// The customer list printed and previewed from the customer register
// ("Wydrukuj" runs the output chooser with the register's suffix "KL" on the
// customer table in its current order): the layout hooks by name -
//   WNAGKL  the standard page header "KLIENCI" (82 columns) and the column
//           headings: "Symbol", "Branża", "Rodzaj i opis ", "Nr konta ";
//           "Nazwa"; "Ulica, kod, miasto, województwo"; "Telefon",
//           "E-mail", "Fax"; a line of 82 "-";
//   WLINKL  eight lines per customer: symbol, branch, kind and its name
//           (from the kind table when it is open), accounting account; the
//           three name lines; street, postal code, town, voivodeship;
//           telephones, e-mail, fax; the receiver's declaration and the
//           disabled-persons fund deduction ("TAK  Od dnia .. Do dnia .."
//           or "NIE"); the sheltered employer ("TAK"/"NIE"); a line of 82
//           "-";
//   ENAGKL / ELINKL  the preview: "Symbol" and "Adres" (postal code, town,
//           street).
// Needs the output path of a running report (library/output).
#pragma once

#include <string>
#include <vector>

#include "library/customers/customer_record.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::customers {

inline constexpr int kCustomerListWidth = 82;

// The eight printed lines of a customer; `kindName` is its kind's name.
std::vector<std::string> customerListLines(const Customer& customer, const std::string& kindName);

// WNAGKL, WLINKL, ENAGKL, ELINKL.
void registerCustomerListReport(xbase::FunctionTable& table);

}  // namespace gm::customers
