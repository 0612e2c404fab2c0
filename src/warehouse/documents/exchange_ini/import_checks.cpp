#include "warehouse/documents/exchange_ini/import_checks.h"

#include "library/catalogue/text_utilities.h"
#include "warehouse/documents/document_dates.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;

bool signFits(DocumentKind kind, char sign) {
  switch (kind) {
    case DocumentKind::MM: return sign == '+' || sign == '-' || sign == ' ';
    case DocumentKind::IN:
    case DocumentKind::NK:
    case DocumentKind::IW: return sign == '+' || sign == '-';
    default: return counterSign(kind, sign) == sign;
  }
}

}  // namespace

std::optional<std::string> importRefusal(const DocumentHeader& header) {
  const DocumentKey& key = header.key;
  if (switchOn("MEMJO")) {
    if (!findWarehouse(key.warehouse)) return polish("Brak takiego Magazynu");
    if (!userMayUseWarehouse(key.unit + key.warehouse, false))
      return polish("Brak uprawnień do magazynu ") + catalogue::trimmed(key.warehouse);
  }
  const std::optional<DocumentKind> kind = kindFromCode(key.kind);
  const char sign = key.sign.empty() ? ' ' : key.sign[0];
  if (!kind || !signFits(*kind, sign)) return polish("Niewłaściwy znak \"") + key.sign + polish("\" dla dokumentu ") + key.kind;
  if (header.date.empty()) return polish("Brak daty dokumentu");
  return dateRefusal({header.date, DateCheckStage::Entry, key.warehouse, std::nullopt},
                     dateCheckSettings(key.warehouse));
}

}  // namespace gm::documents
