// Document numbering: the counters table (DOKNR.DBF, catalogue 80, alias
// NR), one record per unit, warehouse, kind and counter sign with WSK "N",
// holding in NUMER the last number issued.
//
// Drawing (NOWY_NR) holds the whole counters table locked from the seek of
// the counter until the new number is written (it is put on disk right
// after), so two workstations never draw one number; it skips numbers that headers of either set already
// use, and never holds the lock across a question: on an overflow it lets
// the table go, asks, takes it again and starts over if another user moved
// the counter meanwhile. Giving a number back (ZWR_NR) and moving the
// counter to a typed number (ZMIEN_NR) test the counter again under its
// record lock, so a number another user drew in between is never undone.
// Waits go through the lock loop and can be abandoned with Esc.
//
// Acts on the current context's work areas (the caller's area, order and
// record are given back) and asks through the dialog port and the
// numbering prompts; one thread per session, any number of processes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "warehouse/documents/document_sets.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The text NOWY_NR gives when no number was drawn: the Esc character alone.
inline constexpr std::string_view kNoNumber = "\x1b";

// A counter: unit, warehouse, kind and counter sign.
struct CounterKey {
  std::string unit = "M";
  std::string warehouse;
  std::string kind;
  char sign = ' ';

  // WYR + MAGAZYN + RODZDOK + counter sign, padded (the seek key without WSK).
  std::string text() const;
  // From such a text (the sign is its seventh character).
  static CounterKey fromText(std::string_view text);
};

// A record of the counters table.
struct NumberCounter {
  std::string unit, warehouse, kind, sign;
  std::string flag;    // WSK: "N"
  std::string number;  // NUMER: the last number issued

  // WYR + MAGAZYN + RODZDOK + PRZYROZ + WSK, padded: the key of order 1.
  std::string key() const;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit);
    f("MAGAZYN", r.warehouse);
    f("RODZDOK", r.kind);
    f("PRZYROZ", r.sign);
    f("WSK", r.flag);
    f("NUMER", r.number);
  }
};

// UST_KLNR: the counter of R_WYR, R_MAGAZYN, TYP_DOK and the counter sign
// of R_PRZYROZ; sets R_SEEK and PRZYR.
CounterKey sessionCounterKey();

// NOWY_NR: the number drawn, padded to ten places, or kNoNumber.
std::string drawNumber(const CounterKey& counter);

// NAST_NUM: the number moved by `step`, asking on an overflow.
std::string nextNumber(std::string_view number, int step);

// SPR_NUM: whether no header of either set uses the number for the
// counter's kind and sign; `edited` is the set being edited (looked in
// first).
bool numberFree(const CounterKey& counter, std::string_view number, DocumentSet edited);

// ZWR_NR: the counter steps back when it still holds exactly `number`.
void giveNumberBack(const CounterKey& counter, std::string_view number);

// ZMIEN_NR: the counter moves to `typed` when it is not past `proposed`;
// a missing counter is made holding `typed`. Nothing when either is empty.
void moveCounter(const CounterKey& counter, std::string_view proposed, std::string_view typed);

// The drawn number, given back unless the document took it.
class DrawnNumber {
 public:
  DrawnNumber(CounterKey counter, std::string number) : counter_(std::move(counter)), number_(std::move(number)) {}
  ~DrawnNumber() {
    if (!kept_) giveNumberBack(counter_, number_);
  }
  DrawnNumber(const DrawnNumber&) = delete;
  DrawnNumber& operator=(const DrawnNumber&) = delete;
  const std::string& number() const { return number_; }
  const CounterKey& counter() const { return counter_; }
  void keep() { kept_ = true; }

 private:
  CounterKey counter_;
  std::string number_;
  bool kept_ = false;
};

// UST_KLNR, NOWY_NR, NAST_NUM, SPR_NUM, ZWR_NR, ZMIEN_NR, F_NRDOK1.
void registerNumberingFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
