// A document laid out for its item list (item_list_lines.h): the layout
// from the form's width and the session's widths, pictures and switches,
// the price columns of its kind (RCEDOK) and its positions as the item list
// prints them - names, units, VAT, weight, volume and PKWiU from the
// product cards, prices by the columns' codes (the card's price kinds
// among them), the partner's codes (partner_codes.h), lots, locations (the
// stock card's when the position has none), operation kinds, the quantity
// in the alternative unit, and for a PC the new index and price. With
// MEMKOLLOK the positions come in location order.
//
// Called by document_job.cpp; needs the data set's tables (products,
// stock cards, rate codes) and the session's values. One thread.
#pragma once

#include <string>
#include <vector>

#include "platform/table/table.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/printing/item_list_lines.h"
#include "warehouse/documents/printing/price_columns.h"

namespace gm::documents {

// The batch, serial-number and location widths are those of the positions
// table's fields.
ItemListLayout itemListLayout(const DocumentHeader& header, int formWidth, const table::Table& positions);
PriceColumns documentPriceColumns(const DocumentHeader& header);
// WYBCEN: the price of a position for a price code (price_columns.h), with
// the VAT and card prices of its product.
double documentPositionPrice(char code, const DocumentPosition& position);
std::vector<ItemListPosition> itemListPositions(const DocumentHeader& header, table::Table& positions,
                                                const PriceColumns& columns);

}  // namespace gm::documents
