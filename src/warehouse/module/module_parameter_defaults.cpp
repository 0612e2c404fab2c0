// The default of every module, card and customer parameter.
#include <array>
#include <string_view>

#include "platform/codepage/unicode.h"
#include "warehouse/module/module_parameters.h"

namespace gm::warehouse {
namespace {

using xbase::Value;

// One row expands into two to six parameters, depending on its two switches. PZ gives MEMDPZ,
// MEMNDPZ, MEMPZPATHI, MEMPZPATHE, MEMSZBLNPZ and MEMSZBLPPZ, MW lacks the two paths, and RS gives
// just the first two.
struct DocumentKind {
  std::string_view kind;
  std::string_view name;  // UTF-8
  bool exchangePaths;     // MEM + kind + PATHI / PATHE
  bool skippedFields;     // MEMSZBLN / MEMSZBLP + kind
};

// The names are padded to 23 characters. Their UTF-8 byte lengths differ because of the Polish
// letters, and become equal after the conversion to one byte per letter. Keep the array size equal
// to the number of rows: a larger size would add rows with an empty kind, and so parameters such
// as a bare "MEMD".
constexpr std::array<DocumentKind, 13> kDocumentKinds{{
    {"PZ", "PZ Przychód Zewnętrzny ", true, true},
    {"ZW", "ZW Zwrot Wewnętrzny    ", true, true},
    {"PW", "PW Przychód z produkcji", true, true},
    {"WZ", "WZ Wydanie Zewnętrzne  ", true, true},
    {"RW", "RW Rozchód Wewnętrzny  ", true, true},
    {"WD", "WD Zwrot do dostawcy   ", true, true},
    {"RS", "RS                     ", false, false},
    {"MM", "MM Przes. między mag.  ", true, true},
    {"MW", "MW                     ", false, true},
    {"IN", "IN Inne dokumenty      ", true, true},
    {"PC", "PC Przecena Towarów    ", true, true},
    {"NK", "NK                     ", false, false},
    {"IW", "IW Różnice inwentaryz. ", false, false},
}};

// The level is a suffix, not an index: it is appended to five parameter names, and the row's
// position in the table is a separate matter.
struct PriceLevel {
  std::string_view level;
  std::string_view name;
  std::string_view code;  // MKCSC + level
};

// The order matters, because addModuleTexts reads the third row by position to get "B" for
// MEMFWZC. A row inserted before it would silently change that default. There is no level 5, so no
// parameters ending in 5 are produced here.
constexpr std::array<PriceLevel, 5> kPriceLevels{{
    {"1", "", "Z"}, {"2", "", "H"}, {"3", "", "B"}, {"4", "", "D"}, {"6", "MINIMALNA", "M"}}};

// The thirteen kinds give 26 entries from the first two lines, 18 from the nine kinds with paths
// and 20 from the ten with skipped fields, 64 together.
void addDocumentKinds(std::vector<ParameterDefault>& out) {
  for (const DocumentKind& k : kDocumentKinds) {
    const std::string kind(k.kind);
    out.push_back({"MEMD" + kind, Value("N")});
    // Converted here because the table holds UTF-8 while the parameter value is kept in the PL852
    // code page.
    out.push_back({"MEMND" + kind, Value(codepage::pl852(k.name))});
    if (k.exchangePaths) {
      out.push_back({"MEM" + kind + "PATHI", Value("")});
      out.push_back({"MEM" + kind + "PATHE", Value("")});
    }
    if (k.skippedFields) {
      out.push_back({"MEMSZBLN" + kind, Value("")});
      out.push_back({"MEMSZBLP" + kind, Value("")});
    }
  }
}

// Each level yields five entries. Level "3" gives MKCCENA3 empty, MKCWAL3 with three blanks,
// MKCMAR3 "NM", MKCPOBC3 "N" and MKCSC3 "B"; only level "6" starts with a name.
void addPriceLevels(std::vector<ParameterDefault>& out) {
  for (const PriceLevel& p : kPriceLevels) {
    const std::string level(p.level);
    out.push_back({"MKCCENA" + level, Value(p.name)});
    out.push_back({"MKCWAL" + level, Value("   ")});
    out.push_back({"MKCMAR" + level, Value("NM")});
    out.push_back({"MKCPOBC" + level, Value("N")});
    out.push_back({"MKCSC" + level, Value(p.code)});
  }
}

void addPictures(std::vector<ParameterDefault>& out) {
  // Round brackets are needed: they mean thirteen times the character '9', whereas braces would
  // make a string of two characters.
  const std::string nines(13, '9');
  for (const char* name : {"MEMIL", "MEMIL1", "MEMGR", "MEMGR1", "MEMWAR", "MEMWAR1"}) out.push_back({name, Value(nines)});
  // The new-currency set in the room the first set takes (13 places), so
  // that values of millions show in full.
  for (const char* name : {"MEMGRN", "MEMGR1N", "MEMWARN", "MEMWAR1N"}) out.push_back({name, Value("99,999,999.99")});
  out.push_back({"MKCPICIND", Value("")});
  out.push_back({"MEMPICMAG", Value("@K 999")});
  out.push_back({"MEMPICNKOD", Value("@!")});
  out.push_back({"MKCPICN", Value("@!")});
  out.push_back({"MKCPICRT", Value("@X")});
  out.push_back({"MKCPICJM", Value("XXX")});
  // The two function characters and 18 blanks make a text of 20 characters; the blanks are part of
  // the value and must not be trimmed away.
  out.push_back({"MKCPICKRES", Value("@X" + std::string(18, ' '))});
  out.push_back({"MKLPICBR", Value("@K")});
  out.push_back({"MKLKODP", Value("##-###")});
}

// Defaults carry a type as well as a value: MKCREZ is the letter "T", MKLKPK a logical true and
// MKCDATAREZ the number 30. Keep the type when changing a value, since "N" is text and not the
// same as false. MKCKMCENA starts as "R", the letter the maintenance menus compare with to show
// their lot valuation items.
void addCardAndCustomerParameters(std::vector<ParameterDefault>& out) {
  out.insert(out.end(), {
      {"MKCCZAK", Value("N")},    {"MKCKMCENA", Value("R")}, {"MKCMC", Value("9100")},   {"MKCKONMAT", Value("331")},
      {"MKCREZ", Value("T")},     {"MKCDATAREZ", Value(30)}, {"MKCWAL0", Value("ZLS")},  {"MKCWALVIEW", Value(false)},
      {"MKC_JM", Value("N")},     {"MKC_DJM", Value(1)},     {"MKCCENW", Value("0")},    {"MKCPOWT", Value(false)},
      {"MKCINDOD", Value(false)}, {"MKCOPAK0", Value(false)}, {"MKCAKTKC", Value(false)}, {"MKCCNZA", Value(" ")},
      {"MKCJAKTAB", Value(3)},    {"MKCRODZT", Value("N")},  {"MKCREZPZ", Value("N")},   {"MKCTJM", Value(false)},
      {"MKLKONTRAH", Value("KONTRAH")}, {"MKLNRKLI", Value(5)}, {"MKLLIMF", Value("")},   {"MKLLIMT", Value(0)},
      {"MKLLIMK", Value(0)},      {"MKLWALKL", Value("ZLS")}, {"MKLWALKO", Value("ZLS")}, {"MKLKBR", Value("N")},
      {"MKLWAL", Value("ZLN")},   {"MKLPOLA", Value("")},    {"MKLNIC", Value(false)},   {"MKLKPK", Value(true)},
  });
}

void addModuleTexts(std::vector<ParameterDefault>& out) {
  // Three blank values of fixed width, for texts that start blank but keep their length. MEMGRUPY
  // gets 10 places, MEMPKONPC 20 and MEMPSERWIS 40, whereas MEMPK4IW1 starts as a text of no
  // length at all.
  const Value blanks10(std::string(10, ' '));
  const Value blanks20(std::string(20, ' '));
  const Value blanks40(std::string(40, ' '));
  // Most values here are single letters used as switches or codes, and a single blank is a value
  // of its own, distinct from an empty text: MEMFPZC1 starts as " ", MEMMARZA as "".
  out.insert(out.end(), {
      {"MEMARCH", Value("T")},    {"MEMCENAB", Value("N")},  {"MEMCENAD", Value("N")},  {"MEMCENAH", Value("N")},
      {"MEMCENAZ", Value("T")},   {"MEMDMMD", Value("T")},   {"MEMDWZCK", Value("T")},  {"MEMFA", Value("N")},
      {"MEMFK", Value("N")},      {"MEMFPZC", Value("K")},
      {"MEMFWZC", Value(std::string(kPriceLevels[2].code))},  // the default of MKCSC3
      {"MEMGRUPY", blanks10},     {"MEMINDPL", Value("N")},  {"MEMJO", Value("N")},     {"MEMKCCEN", Value("N")},
      {"MEMKH", Value("T")},      {"MEMKL", Value("T")},     {"MEMKM", Value("T")},     {"MEMKMNAZ", Value("Magazyn")},
      {"MEMKONTO1", blanks10},    {"MEMKMC", Value("N")},    {"MEMKS", Value("N")},     {"MEMKSCENA", Value("E")},
      {"MEMKSIE", Value("T")},    {"MEMKSNAZ", Value("Sklep")}, {"MEMKSTUJ", Value("T")}, {"MEMMMKS", Value("T")},
      {"MEMMARZA", Value("")},    {"MEMOP", Value("N")},     {"MEMPKONPC", blanks20},   {"MEMPKONIW1", blanks20},
      {"MEMPKONIW2", blanks20},   {"MEMPK4IW1", Value("")},  {"MEMPK4IW2", Value("")},  {"MEMPOTW", Value("T")},
      {"MEMSTAN0", Value("T")},   {"MEMSTUJ", Value("N")},   {"MEMUM", Value("N")},     {"MEMWZCENS", Value("D")},
      {"MEMWYDR", Value("T")},    {"MEMZA", Value("N")},     {"MEMZBDOD", Value("N")},  {"MEMZLEC", blanks10},
      {"MEMZLOZ", Value("N")},    {"MEMCEN0P", Value("N")},  {"MEMNALICZ", Value("T")}, {"MEMRODZM", Value("D")},
      {"MEMCENRW", Value("N")},   {"MEMCENMM", Value(" ")},  {"MEMPSERWIS", blanks40},  {"MEMSERWM", Value("  4")},
      {"MEMCENAM", Value("T")},   {"MEMFPZC1", Value(" ")},  {"MEMFWZC1", Value(" ")},  {"MEMFPWC", Value(" ")},
      {"MEMFZWC", Value(" ")},    {"MEMFRWC", Value(" ")},   {"MEMFWDC", Value(" ")},   {"MEMFMMC", Value(" ")},
      {"MEMFINC", Value(" ")},    {"MEMFMWC", Value(" ")},   {"MEMNAZC1", Value("Cena    ")},
      {"MEMNAZC2", Value("Cena sp.")}, {"MEMCENAZKP", Value("PZ")}, {"MEMCEZKP", Value("PZPWMM")},
      {"MEMCENZAK", Value(" ")},  {"MEMC0WZK", Value(" ")},  {"MEMTXTWE", blanks40},    {"MEMTXTWY", blanks40},
      {"MEMZMCEN", Value("0000000000")},
  });
}

// Numbers come first, then the switches that start true, then those that start false. A new switch
// belongs in one of the two name lists, not both, as each list appends its own entry. MEMMINMAX
// starts false; cardRepairMenu asks for that switch before offering min/max by turnover.
void addModuleNumbersAndSwitches(std::vector<ParameterDefault>& out) {
  out.insert(out.end(), {{"MEMOMC", Value(0)}, {"MEMTABN", Value(40)}, {"MEMZAOK", Value::number(0, 0, 1)},
                         {"MEMDILOSC", Value(0)}, {"MEMILKOP", Value(1)}});
  for (const char* name :
       {"MEMKODYPAW", "MEMNASTM", "MEMPOPM", "MEMUWAGI", "MEMPKW"})
    out.push_back({name, Value(true)});
  // MEMPODSUME and MEMKROP are declared without a value: false until a file sets them.
  for (const char* name :
       {"MEMDM",     "MEMEMILP",  "MEMPODSUME", "MEMDOKIL",  "MEMSUMIL",  "MEMKUVAT",     "MEMWRUCH", "MEMREZDOK",
        "MEMSERWIS", "MEMMINMAX", "MEMBLOKKL",  "MEMPRZEC",  "MEMBLOKP",  "MEMCENNIK",    "MEMKROP",  "MEMLOKAL",
        "MEMWAZ",    "MEMRAP",    "MEMVIRODIZAD", "MEMMAWENT", "MEMBEZCEN", "MEMPGDN",    "MEMOPEPOZ", "MEMODB",
        "MEMDRUK",   "MEMINW",    "MEMDOPMC",   "MEMTXTNK",  "MEMASPEC",  "MEMAPSION",    "MEMKOLLOK", "MEMZAPLA",
        "MEMNRFA",   "MEMKKART",  "MEMLIMIT",   "MEMNCENK",  "MEMPRZED",  "MEMDNKAS",     "MEMDBEZFA"})
    out.push_back({name, Value(false)});
}

}  // namespace

// The groups are appended in a fixed order into a fresh list on each call, so the caller may
// change its copy freely. Nothing here looks for a name that is already present: a parameter added
// to two groups would appear twice in the result.
std::vector<ParameterDefault> moduleParameterDefaults() {
  std::vector<ParameterDefault> out;
  addDocumentKinds(out);
  addPriceLevels(out);
  addPictures(out);
  addCardAndCustomerParameters(out);
  addModuleTexts(out);
  addModuleNumbersAndSwitches(out);
  return out;
}

}  // namespace gm::warehouse
