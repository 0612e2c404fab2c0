#include "warehouse/documents/generation/target_number_check.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/number_text.h"

namespace gm::documents {
namespace {

using catalogue::polish;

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
  if (used(DocumentSet::Working, keyWithSign(key, sign)) ||
      (transfer && otherIssueSign && sign != '+' &&
       used(DocumentSet::Working, keyWithSign(key, sign == ' ' ? '-' : ' '))))
    return polish("Taki nr dokumentu już jest wprowadzony");
  const bool twoSided = (transfer || key.kind == "PC") && sign == ' ';
  if (used(DocumentSet::Approved, keyWithSign(key, twoSided ? '-' : sign)))
    return polish("Taki nr dokumentu już jest zatwierdzony");
  return std::nullopt;
}

}  // namespace gm::documents
