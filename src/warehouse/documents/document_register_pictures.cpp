/*
 * Switches the four price and value pictures between the set in force when the register started
 * and the new-currency set. RegisterPictures stores the starting set in REJ_ variables, which
 * every later switch reads or tests for, so it must exist first. DocumentPictures switches for one
 * document's scope.
 */
#include "warehouse/documents/document_register_pictures.h"

#include <array>
#include <string>

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using xbase::Value;

// The three arrays run in parallel: one index means the same picture in each, so they must keep
// the same order.
constexpr std::array<const char*, 4> kPictures{"MEMGR", "MEMGR1", "MEMWAR", "MEMWAR1"};
constexpr std::array<const char*, 4> kNewCurrency{"MEMGRN", "MEMGR1N", "MEMWARN", "MEMWAR1N"};
constexpr std::array<const char*, 4> kStarted{"REJ_MEMGR", "REJ_MEMGR1", "REJ_MEMWAR", "REJ_MEMWAR1"};

// The pictures of the new currency, or those the register started with;
// nothing outside a register.
void usePictures(bool newCurrency) {
  // The first stored name stands for all four, since they are declared together.
  if (!xbase::context().memvars.exists(kStarted[0])) return;
  std::array<std::string, 4> pictures;
  for (std::size_t i = 0; i < pictures.size(); ++i) pictures[i] = textValue((newCurrency ? kNewCurrency : kStarted)[i]);
  cards::setPricePictures(pictures);
}

}  // namespace

RegisterPictures::RegisterPictures() {
  // The starting pictures must be stored before the switch below, which does nothing without them
  // and would otherwise overwrite them.
  for (std::size_t i = 0; i < kPictures.size(); ++i) declarePrivate(kStarted[i], Value(textValue(kPictures[i])));
  usePicturesOfCardCurrency();
}

void usePicturesOfYear(xbase::Date date) {
  if (date.empty()) return usePicturesOfCardCurrency();
  // A date in 1994 gives the starting pictures, one in 1995 the new ones.
  usePictures(date.year() >= kNewCurrencyYear);
}

void usePicturesOfCardCurrency() { usePictures(trimmedValue("MKCWAL0") == "ZLN"); }

DocumentPictures::DocumentPictures() { usePicturesOfYear(dateValue("R_DATAD")); }

DocumentPictures::~DocumentPictures() { usePicturesOfCardCurrency(); }

void registerRegisterPictures(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("ZMIANA_PIC", [](Args& a) {
    // An argument that is not a date, or none, falls back to the buffers' document date.
    usePicturesOfYear(a[0].isDate() ? a[0].date() : dateValue("R_DATAD"));
    return Value();
  }, Reach::Program);
  table.add("WROC_PIC", [](Args&) {
    usePicturesOfCardCurrency();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::documents
