/*
 * Switches the session's price pictures for a scope and formats amounts with them. The constructor
 * saves the eight variables before it sets the second pictures, and the destructor writes the
 * saved values back.
 */
#include "warehouse/cards/price_pictures.h"

#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using xbase::Value;

constexpr const char* kNames[] = {"MEMWAR1", "MEMWAR", "MEMGR1", "MEMGR", "DL_C1", "DL_C", "DL_W1", "DL_W"};

}  // namespace

PricePicturesKept::PricePicturesKept() : PricePicturesKept(textValue("MKCWAL0") == "ZLN") {}

PricePicturesKept::PricePicturesKept(bool newCurrency) {
  // A variable that does not exist is saved as an empty Value, and that is what the destructor
  // sets.
  for (const char* name : kNames) saved_.emplace_back(name, sessionValue(name) ? *sessionValue(name) : Value());
  // The order here must be that of kPictures in setPricePictures, which differs from kNames.
  if (newCurrency)
    setPricePictures({textValue("MEMGRN"), textValue("MEMGR1N"), textValue("MEMWARN"), textValue("MEMWAR1N")});
}

PricePicturesKept::~PricePicturesKept() {
  for (const auto& [name, value] : saved_) setValue(name, value);
}

void setPricePictures(const std::array<std::string, 4>& pictures) {
  constexpr const char* kPictures[] = {"MEMGR", "MEMGR1", "MEMWAR", "MEMWAR1"};
  constexpr const char* kWidths[] = {"DL_C", "DL_C1", "DL_W", "DL_W1"};
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    setValue(kPictures[i], Value(pictures[i]));
    // Picture "999.99" gives width 6; a picture that cannot be applied gives 0.
    setValue(kWidths[i], Value(static_cast<int>(xbase::transform(Value(0), pictures[i]).value_or("").size())));
  }
}

std::string pictured(double amount, const char* picture, int width, int decimals) {
  const std::string text = textValue(picture);
  if (text.empty()) return xbase::formatNumber(amount, width, decimals);
  // The leading space makes the result one character longer than the picture; `width` and
  // `decimals` are not used here.
  return " " + xbase::transform(Value(amount), text).value_or("");
}

}  // namespace gm::cards
