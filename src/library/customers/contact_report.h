// The conversation and contact reports of the customer register's print
// (types 2 to 5 of "Wybierz typ wydruku:"), over the conversations
// ("ROZMOW1.DBF", alias RO) or the contact history ("HISTOR1.DBF", alias
// HI) in customer order. The layout hooks by name, suffix "SKROT" (the
// summary) or "OPIS" (the whole text):
//   WGLO..  forgets the customer printed last;
//   WNAG..  the standard page header, "ROZMOWY KLIENTÓW" or "KONTAKTY
//           KLIENTÓW" by the table, subtitle "SKRÓT TREŚCI" or "PEŁNA
//           TREŚĆ", then the column headings;
//   WLIN..  a customer block whenever the customer changes - a line of 80
//           "-", symbol and name, address, the person and the customer's
//           telephone, "?" in each when the customer is not in the customer
//           table - then the record's date, summary and mark, and with
//           "OPIS" every line of its text wrapped at 75 columns;
//   ENAG.. / ELIN..  the preview: "Klient", "Data", "Treść" (the summary)
//           or "Opis" (the text's beginning), "Smb".
// Needs the output path of a running report (library/output) and the
// customer table open; the session's thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/customers/customer_record.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::customers {

inline constexpr int kContactReportWidth = 80;
inline constexpr int kContactTextWidth = 75;

// One record of the conversations or the contact history.
struct ContactNote {
  std::string symbol, date, summary, mark, person, text;
};

// The customer block: `customer` empty when it is not in the customer table.
std::vector<std::string> contactCustomerBlock(const ContactNote& note, const std::optional<Customer>& customer);

// The record's lines: date, summary and mark; with `wholeText` the text
// after them, wrapped at 75 columns.
std::vector<std::string> contactNoteLines(const ContactNote& note, bool wholeText);

// The layout hooks of both suffixes.
void registerContactReports(xbase::FunctionTable& table);

}  // namespace gm::customers
