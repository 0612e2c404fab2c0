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
  for (const char* name : kNames) saved_.emplace_back(name, sessionValue(name) ? *sessionValue(name) : Value());
  if (!newCurrency) return;
  const std::pair<const char*, const char*> second[] = {
      {"MEMGR", "MEMGRN"}, {"MEMGR1", "MEMGR1N"}, {"MEMWAR", "MEMWARN"}, {"MEMWAR1", "MEMWAR1N"}};
  for (const auto& [picture, alternative] : second) setValue(picture, Value(textValue(alternative)));
  const std::pair<const char*, const char*> widths[] = {
      {"DL_C1", "MEMGR1"}, {"DL_C", "MEMGR"}, {"DL_W1", "MEMWAR1"}, {"DL_W", "MEMWAR"}};
  for (const auto& [width, picture] : widths)
    setValue(width, Value(static_cast<int>(xbase::transform(Value(0), textValue(picture)).value_or("").size())));
}

PricePicturesKept::~PricePicturesKept() {
  for (const auto& [name, value] : saved_) setValue(name, value);
}

std::string pictured(double amount, const char* picture, int width, int decimals) {
  const std::string text = textValue(picture);
  if (text.empty()) return xbase::formatNumber(amount, width, decimals);
  return " " + xbase::transform(Value(amount), text).value_or("");
}

}  // namespace gm::cards
