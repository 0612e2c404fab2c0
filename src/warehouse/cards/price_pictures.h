// The pictures of prices and values (MEMGR, MEMGR1, MEMWAR, MEMWAR1) and
// their widths (DL_C, DL_C1, DL_W, DL_W1) for a scope: with the base
// currency "ZLN" (or for a document of the new currency) switched to their
// second set (MEMGRN ...), the widths
// recomputed as the length of 0 shown with each picture; put back as they
// were when the scope ends.
//
// Acts on the current context's memory variables; one thread.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/xbase/value.h"

namespace gm::cards {

class PricePicturesKept {
 public:
  PricePicturesKept();
  // The second set when `newCurrency`, whatever the base currency.
  explicit PricePicturesKept(bool newCurrency);
  ~PricePicturesKept();
  PricePicturesKept(const PricePicturesKept&) = delete;
  PricePicturesKept& operator=(const PricePicturesKept&) = delete;

 private:
  std::vector<std::pair<std::string, xbase::Value>> saved_;
};

// The four pictures MEMGR, MEMGR1, MEMWAR and MEMWAR1 set to the texts
// given, in that order, with their widths recomputed.
void setPricePictures(const std::array<std::string, 4>& pictures);

// A price or value through the session's picture of that name (a plain
// number of `decimals` in `width` when the picture is not set).
std::string pictured(double amount, const char* picture, int width, int decimals);

}  // namespace gm::cards
