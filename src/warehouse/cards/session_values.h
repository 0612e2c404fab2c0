// Reading and setting the session's memory variables the card registers
// work with: module parameters (MKC*, MEM*), display widths (DL_*), the
// edit buffers (R_*) and the registers' private switches. A missing
// variable reads as the empty text, 0 or false; a switch is on when it
// holds "T" or a true logical.
//
// Thin helpers over the current context's memory variables; one thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/context.h"
#include "platform/xbase/value.h"

namespace gm::cards {

inline const xbase::Value* sessionValue(std::string_view name) { return xbase::context().memvars.find(name); }

inline std::string textValue(std::string_view name) {
  const xbase::Value* v = sessionValue(name);
  return v && v->isText() ? v->str() : std::string();
}

inline double numberValue(std::string_view name, double fallback = 0) {
  const xbase::Value* v = sessionValue(name);
  return v ? v->numOr(fallback) : fallback;
}

inline int intValue(std::string_view name, int fallback = 0) {
  return static_cast<int>(numberValue(name, fallback));
}

inline bool switchOn(std::string_view name) {
  const xbase::Value* v = sessionValue(name);
  if (!v) return false;
  return v->isLogical() ? v->logical() : v->isText() && v->str() == "T";
}

// Assigns the variable, declaring it public when it does not exist.
inline void setValue(std::string_view name, xbase::Value value) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  if (!memvars.exists(name)) memvars.declarePublic(name);
  memvars.assign(name, std::move(value));
}

}  // namespace gm::cards
