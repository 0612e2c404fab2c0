// The session values the document registers read and write by name: the
// module parameters (MEM*, MKC*, MKL*), the register's buffers (R_*) and
// state (TYP_DOK, RODZ_DOK, T_MAGAZYN ...), the roundings and the user's
// rights (USER_RIGHT, called by name so that this layer stays below the
// session's).
//
// Thin, typed reads of the current context's memory variables: a missing
// variable reads as empty, false or the fallback. One thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/date.h"
#include "platform/xbase/value.h"

namespace gm::documents {

// The text of a variable ("" when it is missing or not text).
std::string textValue(std::string_view name);
// The text, trimmed at both ends.
std::string trimmedValue(std::string_view name);
// Whether a parameter holds "T" (a character switch) or .T. (a logical one).
bool switchOn(std::string_view name);
double numberValue(std::string_view name, double fallback = 0);
xbase::Date dateValue(std::string_view name);
// Assigns an existing variable, or makes it public.
void setValue(std::string_view name, const xbase::Value& value);
// Makes a private of the current routine holding the value.
void declarePrivate(std::string_view name, const xbase::Value& value);

// USER_RIGHT(level): the user's level for the module is not above it.
bool userHasRight(int level);
// The session user's number (USER_STR), two characters.
std::string userNumber();

// A_ROU1 (quantities), A_ROU2 (prices), A_ROU (values).
int quantityDecimals();
int priceDecimals();
int valueDecimals();

// The valuation method MKCKMCENA: 'S', 'R' or 'E'.
char valuationMethod();

// "RODZ_DOK" is "O": the register shows the approved set (or the archive).
bool approvedSetShown();

}  // namespace gm::documents
