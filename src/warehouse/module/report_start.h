// STARTWYDR, the start of a report printed from a register: routed by the
// register suffix NT to the report start of the register's part of the
// module (document reports, opening balance and card reports, stocktaking,
// repricing, lots, reservations, barcodes, warehouse and operation-kind
// lists, substitutes, product history), or, for the price-limit report
// "RP" on screen, the work table of price_limit_table.h. A report start
// cancels the report by setting TWYB to "R".
//
// Reads NT, A_DO and T; sets NZ. Needs the current context, and the
// console for the order menu of the operation-kind lists.
#pragma once

namespace gm::warehouse {

void startRegisterReport();

}  // namespace gm::warehouse
