/*
 * Reads and writes the session's memory variables by name, with the type checked on each read, so
 * that a value of the wrong type counts as a missing one. The readers share one lookup in the
 * current context; the roundings, the valuation method and the register's state are built on them.
 */
#include "warehouse/documents/session_values.h"

#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/xbase/context.h"

namespace gm::documents {
namespace {

using xbase::Value;

// Null when there is no such variable; the readers use the pointer at once and do not keep it.
const Value* find(std::string_view name) { return xbase::context().memvars.find(name); }

}  // namespace

std::string textValue(std::string_view name) {
  const Value* v = find(name);
  return v && v->isText() ? v->str() : std::string();
}

std::string trimmedValue(std::string_view name) { return catalogue::trimmed(textValue(name)); }

bool switchOn(std::string_view name) {
  const Value* v = find(name);
  if (v == nullptr) return false;
  if (v->isLogical()) return v->logical();
  // Only the first character counts: "T" and "T  " are on, while "N", an empty text and a number
  // are off.
  return v->isText() && v->str().starts_with('T');
}

// A text holding digits is not converted: "3" gives the fallback.
double numberValue(std::string_view name, double fallback) {
  const Value* v = find(name);
  return v && v->isNumber() ? v->num() : fallback;
}

xbase::Date dateValue(std::string_view name) {
  const Value* v = find(name);
  return v && v->isDate() ? v->date() : xbase::Date();
}

void setValue(std::string_view name, const Value& value) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  // Existence is tested first, so a variable already there is assigned and not declared again.
  if (!memvars.exists(name)) memvars.declarePublic(name);
  memvars.assign(name, value);
}

void declarePrivate(std::string_view name, const Value& value) { xbase::context().memvars.declarePrivate(name, value); }

bool userHasRight(int level) { return session::UserSession::current().right(level); }

std::string userNumber() { return session::UserSession::current().user.number; }

int quantityDecimals() { return static_cast<int>(numberValue("A_ROU1", 3)); }
int priceDecimals() { return static_cast<int>(numberValue("A_ROU2", 2)); }
int valueDecimals() { return static_cast<int>(numberValue("A_ROU", 2)); }

// Only the first character is used, and a missing or empty parameter counts as 'S'.
char valuationMethod() {
  const std::string method = textValue("MKCKMCENA");
  return method.empty() ? 'S' : method[0];
}

bool approvedSetShown() { return textValue("RODZ_DOK") == "O"; }

}  // namespace gm::documents
