// The price and value pictures of the document register (MEMGR, MEMGR1,
// MEMWAR, MEMWAR1 and their widths DL_C, DL_C1, DL_W, DL_W1). The register
// keeps the pictures it started with and puts them back when it ends;
// meanwhile a document's amounts are shown in the pictures of its year's
// currency (ZMIANA_PIC): before 1995 the old-currency ones - those the
// register started with - and from 1995 the new-currency ones (MEMGRN ...);
// WROC_PIC goes back to the pictures of the card currency MKCWAL0 ("ZLN"
// the new ones, else the old).
//
// The pictures the register started with are privates of the routine
// that holds RegisterPictures (REJESTR), so the switches act only inside a
// register. Acts on the current context's memory variables; one thread.
#pragma once

#include "platform/xbase/date.h"
#include "warehouse/cards/price_pictures.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The first year of the new currency.
inline constexpr int kNewCurrencyYear = 1995;

// The register's pictures for its life: the card currency's from the
// start (WROC_PIC), those it started with again at the end.
class RegisterPictures {
 public:
  RegisterPictures();
  RegisterPictures(const RegisterPictures&) = delete;
  RegisterPictures& operator=(const RegisterPictures&) = delete;

 private:
  cards::PricePicturesKept kept_{false};
};

// ZMIANA_PIC: the pictures of the currency of the date's year (an empty
// date: the card currency's).
void usePicturesOfYear(xbase::Date date);
// WROC_PIC.
void usePicturesOfCardCurrency();

// The pictures of the document in the buffers (R_DATAD) while a scope
// lasts, the card currency's again after it.
class DocumentPictures {
 public:
  DocumentPictures();
  ~DocumentPictures();
  DocumentPictures(const DocumentPictures&) = delete;
  DocumentPictures& operator=(const DocumentPictures&) = delete;
};

// ZMIANA_PIC (optional date; the buffers' document date) and WROC_PIC.
void registerRegisterPictures(xbase::FunctionTable& table);

}  // namespace gm::documents
