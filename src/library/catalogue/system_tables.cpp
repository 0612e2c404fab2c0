/*
 * Builds the descriptors of the system tables, such as users, help, currencies, groups and locks,
 * anew for each request by number. systemTable picks the case, and small makers fill in the common
 * parts; they differ mainly in the location, which is a directory variable with a fallback, a data
 * class, or left unset. Several orders use the key function SSS, so registerSystemTableFunctions
 * has to run before their keys are evaluated. installDirectory turns the same variable and
 * fallback into a host path.
 */
#include "library/catalogue/system_tables.h"

#include <cstdio>

#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/host_path.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/clock.h"

namespace gm::catalogue {
namespace {

using xbase::Value;

// Stores the variable name and the fallback side by side, not a resolved path. Fields may be left
// out, as for tables 5, 6 and 7.
TableDescriptor installTable(int number, std::string alias, std::string file, std::vector<IndexEntry> indexes,
                             std::vector<FieldPattern> fields = {}) {
  TableDescriptor d;
  d.number = number;
  d.alias = std::move(alias);
  d.directory = kInstallDirectoryVariable;
  d.defaultDirectory = kInstallDirectory;
  d.file = std::move(file);
  d.indexes = std::move(indexes);
  d.fields = std::move(fields);
  return d;
}

// Both variants share file and fields; the flag only adds three orders. Two of these start with
// eleven upper-cased characters of LINIA or TEKST, so a search ignores case provided the sought
// text is upper-cased too.
TableDescriptor helpTable(bool allIndexes) {
  std::vector<IndexEntry> indexes{{"ARVOHELP.NTX", "FIELD->POLE+STR(FIELD->SYSTEM,2,0)", {}, {}}};
  if (allIndexes) {
    indexes.push_back({"ARVOHEL2.NTX", "STR(FIELD->SYSTEM,2,0)+FIELD->POLE", {}, {}});
    indexes.push_back({"ARVOHEL3.NTX", "UPPER(SUBSTR(FIELD->LINIA,1,11))+POLE+STR(FIELD->SYSTEM,2,0)", {}, {}});
    indexes.push_back({"ARVOHEL4.NTX", "UPPER(SUBSTR(FIELD->TEKST,1,11))+POLE+STR(FIELD->SYSTEM,2,0)", {}, {}});
  }
  return installTable(1, "ARVOHELP", "ARVOHELP.DBF", std::move(indexes),
                      {charField("POLE", 10), numField("SYSTEM", 2), charField("LINIA", 80), memoField("TEKST")});
}

TableDescriptor usersTable() {
  // UZYTKA and UZYTKALL have the same key, but the first holds only records with AKTYWNY true;
  // code that must reach an inactive user needs UZYTKALL or UZYTKID. By default AKTYWNY is true,
  // and WYDRUK is filled to its whole width of 26.
  return installTable(3, "UZ", "UZYTK.DBF",
                      {{"UZYTKA.NTX", "FIELD->NR_UZYTK", {}, "FIELD->AKTYWNY"},
                       {"UZYTKID.NTX", "FIELD->IDENT", {}, {}},
                       {"UZYTKALL.NTX", "FIELD->NR_UZYTK", {}, {}}},
                      {charField("NR_UZYTK", 2), charField("IDENT", 8), charField("NAZWISKO", 20),
                       charField("KATALOG", 40), numField("HASLO", 9), charField("UPR", 20), charField("SETS", 100),
                       charField("GROUPS", 100), charField("KASAZAPLA", 3), charField("DR_FISK", 30),
                       charField("WYDRUK", 26, constantDefault(Value(std::string(26, '1')))),
                       logicalField("AKTYWNY", constantDefault(Value(true))), numField("NRMOD", 2)});
}

TableDescriptor formTable(int number, std::string alias, std::string file, IndexEntry index,
                          std::vector<FieldPattern> fields) {
  TableDescriptor d;
  d.number = number;
  d.alias = std::move(alias);
  d.file = std::move(file);
  d.indexes = {std::move(index)};
  d.fields = std::move(fields);
  return d;
}

TableDescriptor currencyTable(int number, std::string alias, std::string file, std::vector<IndexEntry> indexes,
                              std::vector<FieldPattern> fields) {
  TableDescriptor d;
  d.number = number;
  d.alias = std::move(alias);
  d.file = std::move(file);
  d.dataClass = "05_WAL";
  d.indexes = std::move(indexes);
  d.fields = std::move(fields);
  return d;
}

xbase::BlockRef currencyKindDefault() {
  return nativeBlock([] {
    Value code = currentFieldValue("WALUTA");
    // The search finds ZLS at 0 and ZLN at 4, which gives S; EUR is not found and gives P. Empty
    // text is excluded first because find returns 0 for it, which would count as domestic.
    bool domestic = code.isText() && !code.str().empty() && std::string_view("ZLS ZLN").find(code.str()) != std::string_view::npos;
    return Value(domestic ? "S" : "P");
  });
}

xbase::BlockRef groupCurrencyDefault() {
  return nativeBlock([] {
    // The clock is read when the block runs, not when the table is described. The comparison is
    // strict, so 1 January 1995 itself already gives ZLN.
    return Value(xbase::today() < xbase::Date::fromYmd(1995, 1, 1) ? "ZLS" : "ZLN");
  });
}

xbase::BlockRef recordNumberDefault() {
  return nativeBlock([] {
    // The number comes from whichever work area is current, so the block must run while the
    // record's own table is selected. Without a current table the result is 0.
    table::Table* current = xbase::context().extension<table::WorkAreas>().currentTable();
    return Value(current ? static_cast<double>(current->recno()) : 0.0);
  });
}

TableDescriptor groupTable() {
  std::vector<FieldPattern> fields{charField("SETGROUP", 15), charField("NAME", 20, fieldDefault("GROUPTYPE")),
                                   charField("PREFIX", 4), charField("ACCOUNT", 4),
                                   numField("GROUP", 6, 0, recordNumberDefault()), charField("PATH", 30),
                                   charField("NAZWA1", 35, fieldDefault("SETGROUP")), charField("NAZWA2", 35),
                                   charField("NAZWA3", 35), charField("KOD_POCZ", 10), charField("MIASTO", 20),
                                   charField("ULICA", 50), charField("TELEFON", 20), charField("FAX", 20),
                                   charField("NIP", 14), charField("NAZWAF1", 60, fieldDefault("SETGROUP"))};
  for (int i = 2; i <= 7; ++i) fields.push_back(charField("NAZWAF" + std::to_string(i), 60));
  // Each field is taken by value because the elements of an initializer list are const; the local
  // copy can then be moved into the vector.
  for (FieldPattern field : {charField("WALUTA", 3, groupCurrencyDefault()), charField("REGON", 14),
                             charField("WOJ", 20), charField("POWIAT", 20), charField("GMINA", 20),
                             charField("ULICA1", 50), charField("NRDOMU", 10), charField("NRLOKALU", 10),
                             charField("POCZTA", 20), charField("KODUS", 4), charField("PATHJPK", 50),
                             charField("MAIL", 50), charField("KRS", 14)})
    fields.push_back(std::move(field));
  return installTable(23, "GROUP", "SETGROUP.DBF",
                      {{"SETGGROU.NTX", "FIELD->SETGROUP+FIELD->NAME", {}, {}},
                       {"SETGNUM.NTX", "SSS(FIELD->GROUP)", {}, {}}},
                      std::move(fields));
}

}  // namespace

std::optional<TableDescriptor> systemTable(int number) {
  switch (number) {
    case 1: return helpTable(false);
    case 2: return helpTable(true);
    case 3: return usersTable();
    case 4:
      return installTable(4, "UZP", "UZYTKP.DBF", {{"UZYTKP.NTX", "FIELD->NR_UZYTK+FIELD->KATEX", {}, {}}},
                          {charField("NR_UZYTK", 2), charField("KATEX", 15), charField("UWAGI", 40)});
    case 5: return installTable(5, "SCH", "SCHEMAT.DBF", {{"SCHEMAT.NTX", "FIELD->TYP_ZB+FIELD->NAZWA_POLA", {}, {}}});
    case 6:
      return installTable(6, "TZB", "TYPYZB.DBF",
                          {{"TYPYZB1.NTX", "FIELD->SYSTEM+FIELD->TYP_ZB+FIELD->NAZWA_ZB+FIELD->ZM_DIR", {}, {}},
                           {"TYPYZB2.NTX", "FIELD->SYSTEM+FIELD->ZM_DIR+FIELD->TYP_ZB+FIELD->NAZWA_ZB", {}, {}}});
    case 7: return installTable(7, "MOD", "MODULY.DBF", {});
    case 9:
      // Descend reverses the date, so within one user and PASSWD value the latest DATA comes
      // first, while UZPSSWDD runs from oldest to latest.
      return installTable(9, "UZPSSWD", "UZPSSWD.DBF",
                          {{"UZPSSWDD.NTX", "FIELD->NR_UZYTK+DToS(FIELD->DATA)", {}, {}},
                           {"UZPSSWDP.NTX", "FIELD->NR_UZYTK+Str(FIELD->PASSWD, 9)+Descend(DToS(FIELD->DATA))", {}, {}}},
                          {charField("NR_UZYTK", 2), numField("PASSWD", 9), dateField("DATA")});
    case 10:
    case 11:
    case 12:
      return formTable(number, "FORM", "FORM.DBF", {"FORM.NTX", "str(FIELD->NRLINII,4,0)", {}, {}},
                       {charField("LINIA", 0), numField("NRLINII", 4), charField("ZNAKI", 42)});
    case 13: {
      TableDescriptor d = formTable(13, "ERR", "ERRORLOG.DBF", {}, {});
      // formTable has stored the blank entry it was given; without this call the table would seem
      // to have one index with no file name or key.
      d.indexes.clear();
      d.defaultDirectory = kInstallDirectory;
      d.fields = {charField("NS", 3),         dateField("DATE"),         charField("TIME", 8),
                  charField("ERROR", 20),     charField("LOCATION", 20), charField("OPERATION", 40),
                  memoField("MEMO")};
      return d;
    }
    case 15:
      return currencyTable(15, "WKD", "WALUTY.DBF", {{"WALUTY.NTX", "FIELD->WALUTA", {}, {}}},
                           {charField("WALUTA", 3), charField("NAZWA", 20), charField("SKROT", 10),
                            charField("KRAJ", 20), numField("KURS", 11, 4), dateField("DATA"),
                            numField("P_EURO", 16, 8), charField("TYP_WAL", 1, currencyKindDefault()),
                            numField("JEDNOSTKA", 5, 0, constantDefault(Value(1)))});
    case 16:
      // KURS_KOD puts the latest rate first within a currency, so a seek for EUR alone lands on
      // its newest record. KURS_DAT puts the latest day first across currencies.
      return currencyTable(16, "WKR", "KURSY.DBF",
                           {{"KURS_KOD.NTX", "FIELD->WALUTA+descend(dtos(FIELD->data))", {}, {}},
                            {"KURS_DAT.NTX", "descend(dtos(FIELD->DATA))+FIELD->WALUTA", {}, {}}},
                           {charField("WALUTA", 3), dateField("DATA"), charField("TABELA_KUR", 5),
                            numField("KURS_ZAKUP", 11, 4), numField("KURS_SPRZE", 11, 4), numField("KURS_SRED", 11, 4),
                            numField("JEDNOSTKA", 5, 0, constantDefault(Value(1)))});
    case 20:
      return installTable(20, "HEAD", "SETHEADS.DBF",
                          {{"SETHNAME.NTX", "UPPER(FIELD->SETGROUP+FIELD->SYMBOL+FIELD->NAME)", {}, {}},
                           {"SETHSET.NTX", "SSS(FIELD->SET)", {}, {}}},
                          {numField("SET", 6), charField("NAME", 40), charField("SYSTEMS", 40), charField("SYMBOL", 4),
                           charField("SETGROUP", 15)});
    case 21:
      // SSS gives SET a constant six characters, so set 7 with type 03_BA1 becomes five blanks, 7
      // and 03_BA1, and the items of a set stand together.
      return installTable(21, "ITEM", "SETITEMS.DBF",
                          {{"SETISET.NTX", "SSS(FIELD->SET)+FIELD->TYPE", {}, {}},
                           {"SETICLAS.NTX", "SSS(FIELD->CLASS)", {}, {}}},
                          {numField("SET", 6), numField("CLASS", 6), charField("TYPE", 6)});
    case 22:
      // SETCTDZI has the key of SETCTYPE but keeps only some types: 03_BA2 is found in its list,
      // 03_BA3 is not.
      return installTable(22, "CLASS", "SETCLASS.DBF",
                          {{"SETCCLAS.NTX", "SSS(FIELD->CLASS)", {}, {}},
                           {"SETCTYPE.NTX", "FIELD->TYPE+UPPER(FIELD->NAME)", {}, {}},
                           {"SETCTPAT.NTX", "FIELD->TYPE+FIELD->PATH", {}, {}},
                           {"SETCTDZI.NTX", "FIELD->TYPE+UPPER(FIELD->NAME)", {}, "FIELD->TYPE$\"03_BA1|03_BA2|03_BA5\""}},
                          {numField("CLASS", 6), charField("NAME", 40), charField("TYPE", 6), charField("PATH", 40)});
    case 23: return groupTable();
    case 24:
      return installTable(24, "DEPTS", "SETDEPTS.DBF",
                          {{"SETDDEPT.NTX", "UPPER(FIELD->DEPT)+FIELD->TYPE", {}, {}},
                           {"SETDCLAS.NTX", "SSS(FIELD->CLASS)", {}, {}}},
                          {charField("TYPE", 1), charField("DEPT", 6), charField("NAME", 20), numField("CLASS", 6),
                           charField("BACCOUNT", 5), charField("STATE", 1)});
    case 56:
      // The registered SSS reads only its first argument, so the 6 passed here does not affect the
      // width, which is six anyway.
      return installTable(56, "AKASA", "AUTOKASA.DBF",
                          {{"AUTOKASA.NTX", "SSS(FIELD->SET,6)+FIELD->NR_UZYTK+KODF", {}, {}}},
                          {numField("SET", 6), charField("NR_UZYTK", 2), charField("KODF", 1),
                           charField("KASAZAPLA", 3), logicalField("CZYBANK")});
    case 248:
      return formTable(248, "FORM_G", "FORM_G.DBF",
                       {"FORM_G.NTX", "FIELD->FLAGS+str(FIELD->TOP,5,0)+str(FIELD->LEFT,5,0)", {}, {}},
                       {charField("FLAGS", 1), charField("PATHF", 80), numField("LEFT", 5), numField("TOP", 5),
                        numField("WIDTH_CH", 5), numField("HEIGHT_CH", 5), numField("WIDTH", 5), numField("HEIGHT", 5),
                        logicalField("UNDER_TXT")});
    case 500:
      // TABLE takes 128 characters in the keys, RECORD 12 and USER_ID 8, so a seek has to pad the
      // table name to 128 before adding the record number. The orders start from the table, the
      // process and the user in turn.
      return installTable(
          500, "LOCKS", "LOCKS.DBF",
          {{"LOCKTBL.NTX", "FIELD->TABLE+STR(FIELD->RECORD,12,0)+FIELD->USER_ID", {}, {}},
           {"LOCKPRTB.NTX", "STR(FIELD->PROC_ID,12,0)+FIELD->TABLE+STR(FIELD->RECORD,12,0)+FIELD->USER_ID", {}, {}},
           {"LOCKUS.NTX", "FIELD->USER_ID+STR(FIELD->PROC_ID,12,0)+FIELD->TABLE+STR(FIELD->RECORD,12,0)", {}, {}}},
          {numField("PROC_ID", 12), charField("TABLE", 128), numField("RECORD", 12), charField("USER_ID", 8),
           dateField("DATE_L"), charField("TIME_L", 8)});
    default: return std::nullopt;
  }
}

std::string installDirectory() {
  // The variable is looked up on each call, so a change takes effect with the next one. If it does
  // not exist, is not text or is empty, the fallback is used.
  const xbase::Value* variable = xbase::context().memvars.find(kInstallDirectoryVariable);
  if (variable && variable->isText() && !variable->str().empty()) return hostPath(variable->str());
  return hostPath(kInstallDirectory);
}

std::string sss(double number) {
  char buffer[64];
  // This format writes whole numbers without a decimal point, so 42 ends up as four blanks and 42,
  // and 12.5 as two blanks and 12.5.
  std::snprintf(buffer, sizeof buffer, "%.15g", number);
  // The six blanks guarantee at least six characters, so the subtraction below cannot go under
  // zero. Longer texts lose their front: 1234567 becomes 234567, so whole numbers get distinct
  // keys only up to 999999.
  std::string text = std::string(6, ' ') + buffer;
  return text.substr(text.size() - 6);
}

// An argument that is not a number counts as 0 and yields five blanks and 0. A change to the
// format would put new keys at odds with those already stored in index files.
void registerSystemTableFunctions(xbase::FunctionTable& table) {
  // Keys read from index files call it: it has no effect besides its value.
  table.add("SSS", [](xbase::Args& args) { return Value(sss(args[0].numOr(0))); }, xbase::Reach::Pure);
}

}  // namespace gm::catalogue
