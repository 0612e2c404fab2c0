/*
 * Tells whether a document number is still free by looking in the headers of the working and
 * approved sets for a key that begins with everything up to the number. The generation form gets a
 * refusal text, or nothing, and its check knows how transfer signs relate. The program function
 * cuts a key out of one text and searches both sets under exactly that key.
 */
#include "warehouse/documents/generation/target_number_check.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/number_text.h"

namespace gm::documents {
namespace {

using catalogue::polish;

// The sign is a separate argument so that a caller can search under a sign other than the key's
// own.
std::string keyWithSign(const DocumentKey& key, char sign) {
  return kindKey(key.unit, key.warehouse, key.kind, std::string(1, sign)) + paddedNumber(key.number);
}

bool used(DocumentSet set, const std::string& prefix) {
  catalogue::TableUse headers(tablesOf(set).headers, "");
  return headers && keyExists(headers.get(), prefix);
}

}  // namespace

std::optional<std::string> targetNumberRefusal(const DocumentKey& key, bool otherIssueSign) {
  if (catalogue::trimmed(key.number).empty()) return polish("Nr dokumentu musi być wypełniony");
  const char sign = key.sign.empty() ? ' ' : key.sign[0];
  const bool transfer = key.kind == "MM";
  // When `otherIssueSign` is set, a transfer of sign "-" also collides with one of sign space, and
  // the reverse; a "+" transfer is compared only with its own sign.
  if (used(DocumentSet::Working, keyWithSign(key, sign)) ||
      (transfer && otherIssueSign && sign != '+' &&
       used(DocumentSet::Working, keyWithSign(key, sign == ' ' ? '-' : ' '))))
    return polish("Taki nr dokumentu już jest wprowadzony");
  // A two-sided transfer or repricing is looked for among approved documents under "-", not under
  // a space: MM with a space and number 7 is searched as MM, "-", 7.
  const bool twoSided = (transfer || key.kind == "PC") && sign == ' ';
  if (used(DocumentSet::Approved, keyWithSign(key, twoSided ? '-' : sign)))
    return polish("Taki nr dokumentu już jest zatwierdzony");
  return std::nullopt;
}

bool documentKeyFree(const DocumentKey& key) {
  const std::string prefix = keyUpToNumber(key);
  if (!used(DocumentSet::Working, prefix) && !used(DocumentSet::Approved, prefix)) return true;
  return refuse(polish("Jest już taki nr dokumentu"));
}

void registerDocumentKeyCheck(xbase::FunctionTable& table) {
  table.add("KONTR_NRDOK", [](xbase::Args& a) {
    const std::string text(a[0].strOr(""));
    // Each call takes the next piece and moves on, so the calls below must follow the order of the
    // key's fields. A text that is too short gives empty pieces, as substr would throw for a start
    // past the end.
    auto part = [&text, at = std::size_t{0}](std::size_t width) mutable {
      const std::string piece = at < text.size() ? text.substr(at, width) : std::string();
      at += width;
      return piece;
    };
    DocumentKey key;
    key.unit = part(kUnitWidth);
    key.warehouse = part(kWarehouseWidth);
    key.kind = part(kKindWidth);
    key.sign = part(kSignWidth);
    key.number = part(kNumberWidth);
    return xbase::Value(documentKeyFree(key));
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
