/*
 * Walks the whole stock card table under its file lock and writes back just the cards the callback
 * changed, releasing the locks at the end.
 */
#include "warehouse/periods/stocktaking/card_marks.h"

#include "library/catalogue/lock_loop.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/context.h"

namespace gm::stocktaking {

bool clearMarksUnderFileLock(cards::CardStore& store, const std::function<bool(cards::StockCard&)>& clear) {
  catalogue::TableRecords<cards::StockCard>& records = store.stockCards().records();
  table::Table& t = records.table();
  {
    // lockCurrentTable acts on the selected area, so the cards are selected for this block alone
    // and the caller's selection returns before the walk.
    table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), t.area());
    if (!catalogue::lockCurrentTable(false)) return false;
  }
  for (std::uint32_t recno = 1; recno <= t.recordCount(); ++recno) {
    cards::StockCard card = records.read(recno);
    if (clear(card)) records.write(recno, card);
  }
  t.unlockAll();
  return true;
}

}  // namespace gm::stocktaking
