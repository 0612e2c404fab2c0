/*
 * Describes a customer's two check logs as data for the sub-register engine and turns stored
 * values into readable text. Registration passes both descriptions to registerSubRegister with no
 * hooks of their own. Where a column names a function, that function gets the table and supplies
 * the text in place of the raw field, and the list and the printout of the NIP log share the same
 * functions.
 */
#include "warehouse/admin/customer_check_logs.h"

#include "library/catalogue/text_utilities.h"
#include "library/session/users_table.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/customer_sub_register.h"
#include "warehouse/cards/card_tables.h"

namespace gm::admin {
namespace {

constexpr int kNipLogTable = 303, kAccountLogTable = 305;

struct ResultText {
  int code;
  const char* text;
};
// Searched from the front, so the codes need no order. The longest text, "NIE jest podatnikiem
// VAT", has 24 characters, the width given to WYNIK in the NIP log's list and printout; a longer
// text needs both widened.
constexpr ResultText kResults[] = {{0, "Jest podatnikiem VAT"}, {1, "NIE jest podatnikiem VAT"},
                                   {2, "Niepoprawny"},          {7, "Zwolniony"},
                                   {9, "Nie otrzymano wyniku"}, {3, "Jest poprawny w UE"},
                                   {4, "Nie jest poprawny w UE"}, {5, "Nie otrzymano wyniku"}};

std::string resultOf(table::Table& t) {
  // A table without the field gives an empty text. A value that is not a number becomes -1, which
  // kResults does not list, so it ends up empty too.
  const int index = t.layout().find("WYNIK");
  return index < 0 ? std::string() : nipCheckResultText(static_cast<int>(t.field(index).numOr(-1)));
}

// The name of the user who checked, when the users table knows the number.
std::string checkedBy(table::Table& t) {
  const std::optional<session::SessionUserRecord> user = session::findActiveUser(cards::fieldText(t, "NR_UZYTK"));
  return user ? user->name : std::string();
}

// A missing field, or one holding no logical value, counts as "VIES".
std::string registerAsked(table::Table& t) {
  const int index = t.layout().find("BAZA");
  return index >= 0 && t.field(index).logicalOr(false) ? "GUS" : "VIES";
}

// The heading is spaced by hand to match the columns: WYNIK starts at 18 and is 24 wide, so it
// ends at 41 and the user follows at 43. Moving a column means moving its heading as well.
const SubRegister kNipLog{
    .starter = "STDEWISN",
    .table = kNipLogTable,
    .openMode = "A",
    .suffix = "SNIP",
    .title = "EWIDENCJA HISTORII SPRAWDZANIA NIP",
    .heading = "Data     Czas     WYNIK                    Sprawdzał            Baza",
    .columns = {{"DATA", 0, 8},
                {"CZAS", 9, 8},
                {"WYNIK", 18, 24, false, resultOf},
                {"NR_UZYTK", 43, 20, false, checkedBy},
                {"BAZA", 64, 4, false, registerAsked}},
    .summarySearch = false,
    .readOnly = true,
    .reportTitle = "KONTROLE NIP KLIENTA: ",
    .report = {{"Data", {"DATA", 0, 8}},
               {"Czas", {"CZAS", 0, 8}},
               {"Wynik", {"WYNIK", 0, 24, false, resultOf}},
               {"Sprawdził", {"NR_UZYTK", 0, 20, false, checkedBy}},
               {"Baza", {"BAZA", 0, 4, false, registerAsked}}},
};

// The account log has no summary, so its search asks for none.
const SubRegister kAccountLog{
    .starter = "STDEWISBL",
    .table = kAccountLogTable,
    .openMode = "A",
    .suffix = "SBL",
    .title = "EWIDENCJA HISTORII SPRAWDZANIA BL",
    .heading = "Data     Czas     W ID Weryf        NIP        Nr Rachunku               Spr",
    .columns = {{"DATA", 0, 8},
                {"CZAS", 9, 8},
                {"WYNIK", 18, 1},
                {"WERYF", 20, 15},
                {"NIP", 36, 10},
                {"NRRACH", 47, 26},
                {"NR_UZYTK", 73, 2}},
    .summarySearch = false,
    .readOnly = true,
    .reportTitle = "KONTROLE BL KLIENTA: ",
    .report = {{"Data", {"DATA", 0, 8}},
               {"Czas", {"CZAS", 0, 8}},
               {"W", {"WYNIK", 0, 1}},
               {"ID Weryfikacji", {"WERYF", 0, 15}},
               {"Nr rachunku", {"NRRACH", 0, 26}},
               {"NIP", {"NIP", 0, 10}},
               {"Sprawdził", {"NR_UZYTK", 0, 20, false, checkedBy}}},
    .ownPreview = false,
    .dateRange = true,
    .reportNote = "W kolumnie W wynik kontroli: N-Niepoprawny, T-Poprawny",
};

}  // namespace

std::string nipCheckResultText(int code) {
  // Code 7 gives "Zwolniony"; a code not listed, such as 6, gives an empty text.
  for (const ResultText& r : kResults)
    if (r.code == code) return r.text;
  return {};
}

void registerCustomerCheckLogFunctions(xbase::FunctionTable& table) {
  registerSubRegister(table, kNipLog, {});
  registerSubRegister(table, kAccountLog, {});
}

}  // namespace gm::admin
