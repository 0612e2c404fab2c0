// The price-change log "RAPZMCEN.dbf" (alias RCEN, directory class
// "05_BA2"): one record per level price that an approved receipt proposed
// and that was not written - refused by the level's flags, or not positive -
// with the day, the index, the level's name, the stored and the proposed
// price (0 when no positive price came out). Made when missing; its index
// field is as wide as the products' index. A report lists it.
//
// Opened on first use through an ad-hoc descriptor in work area 509 and
// closed when the log object ends. One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/table/table.h"
#include "platform/xbase/date.h"

namespace gm::cards {

inline constexpr int kPriceChangeLogArea = 509;

struct PriceChangeEntry {
  xbase::Date day;
  std::string index;
  std::string levelName;
  double stored = 0;
  double proposed = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("DATAZM", r.day);
    f("SWW", r.index);
    f("RODZCENY", r.levelName);
    f("CENAZKC", r.stored);
    f("CENAN", r.proposed);
  }
};

// Opens the log in its area in the open mode (letters of the open engine),
// made when missing; false when it cannot be opened.
bool openPriceChangeLog(int indexWidth, std::string_view mode);

class PriceChangeLog {
 public:
  // `indexWidth`: the width of the products' index.
  explicit PriceChangeLog(int indexWidth) : indexWidth_(indexWidth) {}
  ~PriceChangeLog();
  PriceChangeLog(const PriceChangeLog&) = delete;
  PriceChangeLog& operator=(const PriceChangeLog&) = delete;

  // Appends the entry; false when the log cannot be opened or written.
  bool add(const PriceChangeEntry& entry);

 private:
  int indexWidth_;
  table::Table* table_ = nullptr;
  bool openedHere_ = false;
};

}  // namespace gm::cards
