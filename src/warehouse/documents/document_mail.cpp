/*
 * Sends the highlighted document to its customer: MAILDOK reads the header under the pointer of
 * the browsed table, looks up its contractor for an e-mail address and passes address and subject
 * to ARVOSENDMAIL.
 */
#include "warehouse/documents/document_mail.h"

#include <optional>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::trimmed;
using xbase::Value;

// With no header table, at end of file or with IL_REK at zero or below there is no record to read,
// so nothing is sent.
bool mailHighlighted() {
  table::Table* headers = headerTable(SetSide::Browsed);
  if (headers == nullptr || headers->eof() || numberValue("IL_REK") <= 0) return false;
  const DocumentHeader header = currentRecord<DocumentHeader>(*headers);
  const std::optional<Customer> customer = findCustomer(header.contractor, customerCodeWidth());
  // An unknown customer gives an empty recipient; the call is still made.
  const std::string address = customer ? trimmed(customer->email) : std::string();
  return xbase::functions()
      .call("ARVOSENDMAIL", xbase::ValueList{Value(address), Value(documentMailSubject(header.key)), Value()})
      .logicalOr(false);
}

}  // namespace

std::string documentMailSubject(const DocumentKey& key) { return trimmed(key.kind) + " " + trimmed(key.number); }

void registerDocumentMail(xbase::FunctionTable& table) {
  table.add("MAILDOK", [](xbase::Args&) { return Value(mailHighlighted()); }, xbase::Reach::Program);
}

}  // namespace gm::documents
