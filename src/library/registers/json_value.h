// U_FROMJSON: a JSON text read (json_reader.h) into the runtime's values.
// Objects become JsonMap objects (key text to value, a repeated key keeping
// its last value), arrays become arrays, numbers numbers, strings text
// (their UTF-8 bytes kept), true and false logical values, null NIL; text
// that is not valid JSON gives NIL.
//
// Called by the customer checks' function registration and by anyone who
// holds a JSON answer. Pure; safe from any thread.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::registers {

class JsonMap : public xbase::Object {
 public:
  std::string_view className() const override { return "HASH"; }
  // The value of a key, nullptr when the object lacks it.
  const xbase::Value* find(std::string_view key) const;

  std::map<std::string, xbase::Value, std::less<>> members;
};

xbase::Value valueFromJson(std::string_view text);

}  // namespace gm::registers
