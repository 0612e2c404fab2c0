// What the pages of the system-parameter form share: the price levels in
// the form's order, reading texts of the values, the document price codes,
// and the page routines with the parameters each group of pages shows.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "warehouse/module/parameter_page.h"

namespace gm::warehouse {

struct FormPriceLevel {
  const char* level;       // "1" ... "4", "6"
  const char* name;        // " I." ... " V."
  const char* hiddenFlag;  // its "cena ukryta" parameter
};
inline constexpr std::array<FormPriceLevel, 5> kFormPriceLevels{{{"1", " I.", "MEMCENAZ"},
                                                                 {"2", "II.", "MEMCENAB"},
                                                                 {"3", "III.", "MEMCENAH"},
                                                                 {"4", "IV.", "MEMCENAD"},
                                                                 {"6", " V.", "MEMCENAM"}}};

// The document kinds of the skipped-field lists and directories.
inline constexpr std::array<const char*, 9> kExchangeKinds{"PZ", "ZW", "PW", "WZ", "RW", "WD", "IN", "MM", "PC"};

// The key hint of the middle pages.
inline constexpr const char* kNextHint = " PgDn/PgUp - następna/poprzednia strona ";

// The text of a value, "" when absent or not text.
std::string textIn(const ParameterMap& values, const std::string& name);
// The trimmed name of the price level (MKCCENA + level).
std::string levelName(const ParameterMap& values, const std::string& level);
// The session's display width of that name (DL_RT ...), or the fallback.
int sessionWidth(const char* name, int fallback);
// A text given in UTF-8, as the screen shows it.
std::string pl(const char* utf8);

using LabelledCodes = std::vector<std::pair<std::string, std::string>>;
// The document price codes: labels (PL852) and codes, from the level names
// and symbols of the values.
LabelledCodes documentPriceCodes(const ParameterMap& values);

// F_ZAOK: the rounding accepted, or refused with its message.
bool roundingChecked(double rounding);

// WYBSZBLN and WYBSZBLP: the dialogs choosing the header or position
// fields skipped when a document of the kind is added.
void chooseSkippedHeaderFields(xbase::Value& list, const std::string& kind);
void chooseSkippedPositionFields(xbase::Value& list, const std::string& kind);

void formatsPage(ParameterPage& page, const ParameterMap& copies);
void priceLevelsPage(ParameterPage& page, const ParameterMap& copies);
void accountsPage(ParameterPage& page, const ParameterMap& copies);
void dataEntryPage(ParameterPage& page, const ParameterMap& copies);
void monthPage(ParameterPage& page, const ParameterMap& copies);
void printingPage(ParameterPage& page, const ParameterMap& copies);
void otherParametersPage(ParameterPage& page, const ParameterMap& copies);
void documentPricesPage(ParameterPage& page, const ParameterMap& copies);
void skippedFieldsPage(ParameterPage& page, const ParameterMap& copies);
void directoriesPage(ParameterPage& page, const ParameterMap& copies);
void priceFlagsPage(ParameterPage& page, const ParameterMap& copies);

// The parameters shown by the general pages (1, 4, 5, 6), the price pages
// (2, 3, 7, 8, 11) and the document pages (9, 10).
std::vector<ShownParameter> generalPageFields();
std::vector<ShownParameter> pricePageFields();
std::vector<ShownParameter> documentPageFields();

}  // namespace gm::warehouse
