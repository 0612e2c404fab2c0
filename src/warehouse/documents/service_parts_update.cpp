/*
 * Passes an approved transfer position of the service warehouse on to DOPSV. A chain of tests lets
 * through only the positions that concern the service module; the rest return without any effect.
 */
#include "warehouse/documents/service_parts_update.h"

#include <span>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {

using catalogue::trimmed;
using xbase::Value;

void serviceTransferApproved(const PositionValues& approved) {
  const DocumentPosition& p = approved.position;
  if (!switchOn("MEMSERWIS") || approved.kind != DocumentKind::MM) return;
  if (approved.sign() != ' ' && approved.sign() != '+') return;
  // Both codes are trimmed, so a difference in padding does not hide a match.
  if (trimmed(p.key.warehouse) != trimmed(textValue("MEMSERWM"))) return;
  // Without DOPSV registered the position is passed over silently.
  if (xbase::functions().find("DOPSV") == nullptr) return;
  // DOPSV takes its ten arguments by place, so their order is part of the call.
  xbase::ValueList args{Value(p.key.warehouse), Value(p.key.number), Value(approved.header.workOrder),
                        Value(approved.header.remarks), Value(p.index), Value(p.quantity),
                        Value(p.entryUnit), Value(p.salePrice), Value(p.price), Value(p.key.sign)};
  xbase::functions().call("DOPSV", std::span<Value>(args));
}

}  // namespace gm::documents
