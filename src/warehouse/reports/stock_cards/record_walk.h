// A pass over a table's records for the stock-card reports: every record
// in record order, deleted ones left out, decoded into one typed record
// (library/catalogue record_map.h) and handed over as a RecordWalk. The
// table's order and position are given back when the pass ends.
//
// `Reported` wraps the record the walk hands over as its member `card`
// and names the fields to decode. Used by the report run and the card
// fields (stock_card_fields.h). One thread; the table must stay open
// while the walk is called.
#pragma once

#include <cstdint>
#include <functional>

#include "library/catalogue/record_map.h"
#include "platform/table/table.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/reports/stock_cards/stock_report_computation.h"

namespace gm::reports::stock_cards {

template <class Reported, class Record = decltype(Reported::card)>
RecordWalk<Record> walkOf(table::Table* table) {
  if (table == nullptr) return {};
  return [table](const std::function<void(const Record&)>& visit) {
    const cards::KeptPosition keep(*table);
    table->setOrder(0);  // a pass in record order reads many records a call
    const catalogue::RecordMap<Reported> map(table->layout());
    // one record decoded into again and again: its texts keep their storage
    Reported record{};
    const std::uint32_t count = table->recordCount();
    for (std::uint32_t recno = 1; recno <= count; ++recno) {
      table->goTo(recno);
      if (table->deleted()) continue;
      map.readInto(*table, record);
      visit(record.card);
    }
  };
}

}  // namespace gm::reports::stock_cards
