/*
 * Checks the country, postal and branch codes of the customer card against their tables, offers
 * lists to choose them from, and writes the texts that belong to a code into the card's buffer. A
 * check opens its table with TableUse, seeks with seekCode and, for an unknown code, may add it if
 * the user has the adding right. The lists share chosenCode, which returns the code and lets a
 * callback copy further fields while the chosen record is still current. Texts reach the buffer
 * through fill, which limits them to the card's widths. The functions registered at the end wrap
 * the same code for calls by name, with withBuffer supplying the buffer and onConsole the console.
 */
#include "library/customers/customer_code_fields.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/record_reuse.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_buffer.h"
#include "library/customers/customer_card.h"
#include "library/customers/customer_record.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/dialog_form.h"
#include "library/screen/field_checks.h"
#include "library/screen/kit_support.h"
#include "library/screen/lookup_list.h"
#include "library/session/session_user.h"
#include "platform/codepage/pl852.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"

namespace gm::customers {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

constexpr int kAddingRight = 1;
// What the card keeps of the code tables' texts.
constexpr std::size_t kCountryWidth = 20, kTownWidth = 20, kVoivodeshipWidth = 20, kDistrictWidth = 30,
                      kCommuneWidth = 20;

// A field the table does not have reads as an empty text, so tables with fewer columns can still
// be listed and copied from.
std::string text(table::Table& t, std::string_view field) {
  const int index = t.layout().find(field);
  return index < 0 ? std::string() : std::string(t.field(index).strOr(""));
}

// Seeks the code in the table's first order (whose key begins with it).
bool seekCode(table::Table& t, std::string_view field, std::string_view code) {
  // The code is padded to its field's width, so a short code does not match a longer one that
  // begins with it. The table is left in order 1 and on the record found, which the callers then
  // read.
  const int index = t.layout().find(field);
  if (index < 0) return false;
  t.setOrder(1);
  return t.seek(Value(catalogue::padded(code, static_cast<std::size_t>(t.layout().field(index).width))), false, false);
}

// The position in this array gives the number of the item in the list of chooseVoivodeship. The
// names go through polish there, not here.
constexpr std::array<std::string_view, 16> kVoivodeships{
    "DOLNOŚLĄSKIE", "KUJAWSKO-POMORSKIE", "LUBELSKIE", "LUBUSKIE", "ŁÓDZKIE", "MAŁOPOLSKIE", "MAZOWIECKIE",
    "OPOLSKIE", "PODKARPACKIE", "PODLASKIE", "POMORSKIE", "ŚLĄSKIE", "ŚWIĘTOKRZYSKIE", "WARMIŃSKO-MAZURSKIE",
    "WIELKOPOLSKIE", "ZACHODNIOPOMORSKIE"};

// A customer parameter holding a picture; `fallback` when it holds none.
std::string pictureParameter(const char* name, const char* fallback) {
  // A missing variable, one that is not text and a blank one all give the fallback.
  const Value* picture = xbase::context().memvars.find(name);
  return picture != nullptr && picture->isText() && !trimmed(picture->str()).empty() ? trimmed(picture->str())
                                                                                     : std::string(fallback);
}

bool userMayAdd() { return session::UserSession::current().right(kAddingRight); }

// The customer parameter, on unless it is set off.
bool postalCodesChecked() {
  // Only a logical false switches the check off; a missing variable or one of another type leaves
  // it on. branchesChecked works the other way round and is off unless its parameter is the text
  // "T".
  const Value* value = xbase::context().memvars.find("MKLKPK");
  return value == nullptr || !value->isLogical() || value->logical();
}

// The list of a code table in its first order, each row the text of
// `row`: the code (field `field`) of the record chosen, after `chosen` has
// seen it; "" after Esc. The table's record is given back.
std::string chosenCode(console::Console& console, int number, std::string_view field, std::string heading,
                       const std::function<std::string(table::Table&)>& row,
                       const std::function<void(table::Table&)>& chosen = {}) {
  // When the table cannot be opened the result is "", the same as after Esc, so callers need only
  // one test.
  catalogue::TableUse use(number, "");
  if (!use) return {};
  table::Table& t = *use;
  const screen::RecordGuard record(t);
  screen::LookupOptions options;
  options.order = 1;
  options.heading = std::move(heading);
  options.showSingle = true;
  // The block holds the table and the row function by reference, which is sound because it is used
  // only by the list below, while both still exist.
  options.rowBlock = Value(xbase::nativeBlock([&t, &row](std::span<Value>) { return Value(row(t)); }));
  const int result = screen::lookupList(console, t, options);
  // Results 1 and 2 both count as a choice; with any other the callback is not run and nothing is
  // copied.
  if (result != 1 && result != 2) return {};
  if (chosen) chosen(t);
  // The code is read before the record guard ends, so it comes from the chosen record and not from
  // the one given back.
  return text(t, field);
}

// The place that goes with a postal code, as trimmed texts in the case they were stored or typed
// in; fillPlace is what turns them to upper case.
struct PostalPlace {
  std::string town, voivodeship, district, commune;
};

PostalPlace placeOf(table::Table& codes) {
  return {trimmed(text(codes, "MIASTO")), trimmed(text(codes, "WOJEW")), trimmed(text(codes, "POWIAT")),
          trimmed(text(codes, "GMINA"))};
}

void fill(Value& buffer, Slot which, const std::string& value, std::size_t width) {
  slot(buffer, which) = fittedText(buffer, which, value, width);
}

// All four slots are overwritten, also with blanks where the table holds none, so nothing of the
// former place stays beside the new code.
void fillPlace(Value& buffer, const PostalPlace& place) {
  fill(buffer, Slot::Town, codepage::upper(place.town), kTownWidth);
  fill(buffer, Slot::Voivodeship, codepage::upper(place.voivodeship), kVoivodeshipWidth);
  fill(buffer, Slot::District, codepage::upper(place.district), kDistrictWidth);
  fill(buffer, Slot::Commune, codepage::upper(place.commune), kCommuneWidth);
}

// The customer parameter MKLKBR: branch codes must be in the branch table.
bool branchesChecked() {
  // A missing parameter, a value that is not text and a text other than "T" leave branch codes
  // unchecked.
  const Value* value = xbase::context().memvars.find("MKLKBR");
  return value != nullptr && value->isText() && trimmed(value->str()) == "T";
}

// A branch code missing from the table: added with the description asked
// by a user of rights level 1 who wants it; told to the others.
bool addedBranch(console::Console& console, table::Table& branches, const std::string& code) {
  const std::string missing = polish("Brak symbolu ") + code + polish(" w tabeli BRANŻ");
  if (!userMayAdd()) {
    catalogue::ask(missing, {});
    return false;
  }
  if (catalogue::ask(missing + polish(".;Dopisać ten symbol ?"), {"TAK", "NIE"}) != 1) return false;
  const int described = branches.layout().find("OPIS");
  // The padding gives the form a text as wide as the OPIS field to edit; without that field the
  // width is 0.
  Value description(catalogue::padded("", described < 0 ? 0 : static_cast<std::size_t>(branches.layout().field(described).width)));
  screen::DialogForm form;
  form.text(description, 0, "");
  // The description is asked before a record is taken, so leaving the form adds nothing to the
  // table.
  if (!form.read(console, "", polish("Wprowadź opis branży."))) return false;
  const screen::RecordGuard record(branches);
  // reuseOrAppendRecord is given no table and works on the selected work area, so the branch
  // table's area must be selected first; the selection lasts until the function returns.
  const table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), branches.area());
  if (!catalogue::reuseOrAppendRecord(true, false)) return false;
  // The code is stored padded to the field's width, the same form in which seekCode looks for it.
  branches.setField(branches.layout().find("BRANZA"), Value(catalogue::padded(code, static_cast<std::size_t>(
                                                                                          branches.layout().field(branches.layout().find("BRANZA")).width))));
  if (described >= 0) branches.setField(described, description);
  branches.unlockRecord(branches.recno());
  branches.commit();
  return true;
}

// "Brak kodu pocztowego! Czy dopisać?": the code's place asked (the town
// required) and the code appended; none when the user did not add it.
std::optional<PostalPlace> addedPostalCode(table::Table& codes, std::string_view code, const Value& buffer) {
  console::Console* console = console::currentConsole();
  // The console and the right are tested before the question, so a user who may not add codes is
  // not asked, and the code simply stays without a place.
  if (console == nullptr || !userMayAdd() ||
      catalogue::ask(polish("Brak kodu pocztowego! Czy dopisać?"), {"TAK", "NIE"}) != 1)
    return std::nullopt;
  const auto value = [&](std::string_view field, std::string_view preset) {
    const int index = codes.layout().find(field);
    // Each text is padded to the width of its table field, which is also the room the user gets to
    // type in.
    return Value(catalogue::padded(preset, index < 0 ? 0 : static_cast<std::size_t>(codes.layout().field(index).width)));
  };
  Value shownCode = value("KOD_POCZ", code);
  // A town already typed on the card is offered as the preset, so it need not be typed again.
  Value town = value("MIASTO", trimmed(slotValue(buffer, Slot::Town).strOr("")));
  Value voivodeship = value("WOJEW", ""), district = value("POWIAT", ""), commune = value("GMINA", "");
  screen::DialogForm form;
  // A when condition that is false keeps the cursor out, so the code is shown but cannot be
  // changed here.
  form.text(shownCode, 0, "Kod:   ").when = [](screen::FormField&) { return false; };
  form.text(town, 1, "Miasto:", "@!").get->setValid([console](console::Get& get) {
    return screen::checkFilled(*console, get.value());
  });
  form.text(voivodeship, 2, "Woj   :", "@!");
  form.text(district, 3, "Powiat:", "@!");
  form.text(commune, 4, "Gmina :", "@!");
  // The town is tested again after the form, so no record is taken for a blank town however the
  // form was ended.
  if (!form.read(*console, "") || trimmed(town.strOr("")).empty()) return std::nullopt;
  // As in addedBranch, the new record is made in the selected work area, which must be that of the
  // postal codes.
  const table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), codes.area());
  if (!catalogue::reuseOrAppendRecord(true, false)) return std::nullopt;
  // The pairs point at the values the form has edited. A name the table does not have is passed
  // over in the loop, so a table without districts or communes still takes the code.
  const std::pair<const char*, const Value*> fields[] = {
      {"KOD_POCZ", &shownCode}, {"MIASTO", &town}, {"WOJEW", &voivodeship}, {"POWIAT", &district}, {"GMINA", &commune}};
  for (const auto& [field, held] : fields)
    if (const int index = codes.layout().find(field); index >= 0) codes.setField(index, *held);
  codes.unlockRecord(codes.recno());
  codes.commit();
  // The place is returned as typed, so the caller can fill the card without seeking the new
  // record.
  return PostalPlace{trimmed(town.strOr("")), trimmed(voivodeship.strOr("")), trimmed(district.strOr("")),
                     trimmed(commune.strOr(""))};
}

// The card's buffer by reference as argument i, or a buffer of the call's
// own when it is not given.
template <class Act>
Value withBuffer(Args& a, std::size_t i, Act act) {
  // The local buffer lets a check run for its answer alone: with one argument a call that looks
  // for the buffer at index 1 finds a size of 1, uses own, and whatever is written there is
  // dropped.
  Value own;
  return Value(act(a.size() > i ? a.ref(i) : own));
}

// Without a console the answer is "", which callers see as nothing chosen.
Value onConsole(const std::function<std::string(console::Console&)>& act) {
  console::Console* console = console::currentConsole();
  return console == nullptr ? Value("") : Value(act(*console));
}

}  // namespace

bool countryAccepted(std::string_view code, Value& buffer) {
  // The code is compared in upper case, so "pl" is sought as "PL"; the buffer's code slot itself
  // is not changed here.
  const std::string wanted = codepage::upper(trimmed(code));
  if (wanted.empty()) return true;
  catalogue::TableUse countries(kCountriesTable, "");
  // If the countries cannot be opened the code is accepted unchecked and the country name stays as
  // it was.
  if (!countries) return true;
  table::Table& t = *countries;
  // The guards are declared after the table use, so they end before it and give back order and
  // record while the table is still held.
  const screen::OrderGuard order(t);
  const screen::RecordGuard record(t);
  bool known = seekCode(t, "KODKRAJU", wanted);
  if (!known) {
    if (!userMayAdd()) {
      catalogue::ask("Brak takiego kodu kraju!", {});
      return false;
    }
    if (catalogue::ask(polish("Brak kodu kraju! Czy dopisać?"), {"TAK", "NIE"}) != 1) return false;
    // The country form belongs to the code tables of the module.
    known = xbase::functions().find("DOPKRAJP") != nullptr &&
            xbase::functions().call("DOPKRAJP", {Value(wanted)}).logicalOr(false) && seekCode(t, "KODKRAJU", wanted);
    // DOPKRAJP must exist, report success and leave a code that the second seek finds. The seek is
    // needed as well because the country name below is read from the current record.
    if (!known) return false;
  }
  // This step needs the table to stand on the country's record, which both the first seek and the
  // one after adding ensure.
  fill(buffer, Slot::Country, text(t, "OPIS"), kCountryWidth);
  return true;
}

std::string chooseCountry(console::Console& console) {
  return chosenCode(console, kCountriesTable, "KODKRAJU", "Kod Nazwa", [](table::Table& t) {
    // The UE column is optional; without it no country gets the mark.
    const bool member = t.layout().find("UE") >= 0 && t.field(t.layout().find("UE")).logicalOr(false);
    return text(t, "KODKRAJU") + "  " + text(t, "OPIS") + (member ? " UE" : "");
  });
}

bool postalCodeChecked(std::string_view code, Value& buffer) {
  std::string bare(code);
  // The copy without hyphens serves only to tell an empty field: the picture "##-###" leaves "  -
  // " when nothing is typed, which becomes all blanks. The seek below uses the code with its
  // hyphen.
  std::erase(bare, '-');
  // A blank country code is not "PL", so the country must be filled in before its postal codes are
  // checked.
  if (trimmed(slotValue(buffer, Slot::CountryCode).strOr("")) != "PL" || !postalCodesChecked() || trimmed(bare).empty())
    return false;
  catalogue::TableUse codes(kPostalCodesTable, "");
  if (!codes) return false;
  table::Table& t = *codes;
  const screen::OrderGuard order(t);
  const screen::RecordGuard record(t);
  std::optional<PostalPlace> place;
  if (seekCode(t, "KOD_POCZ", trimmed(code))) place = placeOf(t);
  else place = addedPostalCode(t, trimmed(code), buffer);
  // False means only that nothing was filled, whether the code is unknown, was not added or the
  // check does not apply; it does not refuse the code.
  if (!place) return false;
  fillPlace(buffer, *place);
  return true;
}

std::string choosePostalCode(console::Console& console, Value& buffer) {
  // The widths must agree with the heading below: the code takes 10 and a blank, so the town
  // starts at 11, the voivodeship at 11 + 21 = 32 and the district at 53, cut to 20.
  const auto row = [](table::Table& t) {
    return catalogue::padded(text(t, "KOD_POCZ"), 10) + " " + catalogue::padded(text(t, "MIASTO"), 20) + " " +
           catalogue::padded(text(t, "WOJEW"), 20) + " " + text(t, "POWIAT").substr(0, 20);
  };
  return chosenCode(console, kPostalCodesTable, "KOD_POCZ", "Kod        Miasto               Wojew                Powiat",
                    row, [&buffer](table::Table& t) {
                      // This runs while the chosen record is current. Unlike fillPlace it keeps
                      // the case of the table's texts.
                      const PostalPlace place = placeOf(t);
                      fill(buffer, Slot::Town, place.town, kTownWidth);
                      const std::pair<Slot, std::pair<const std::string*, std::size_t>> others[] = {
                          {Slot::Voivodeship, {&place.voivodeship, kVoivodeshipWidth}},
                          {Slot::District, {&place.district, kDistrictWidth}},
                          {Slot::Commune, {&place.commune, kCommuneWidth}}};
                      // Each slot is judged by itself: a card with a voivodeship but no district
                      // keeps the first and takes the second from the table.
                      for (const auto& [which, value] : others)
                        if (trimmed(slotValue(buffer, which).strOr("")).empty()) fill(buffer, which, *value.first, value.second);
                    });
}

std::string postalCodePicture() { return pictureParameter("MKLKODP", "##-###"); }
std::string branchPicture() { return pictureParameter("MKLPICBR", "@K"); }

std::string chooseVoivodeship(console::Console& console) {
  std::vector<screen::DialogItem> items;
  // The size is read before the item is added, so the numbers run from 1 to 16 and equal the
  // positions in the list.
  for (const std::string_view name : kVoivodeships) items.push_back({polish(name), true, static_cast<int>(items.size()) + 1});
  const int chosen = screen::listDialog(console, polish("Województwo"), items, 1, screen::DialogOptions{});
  // Numbers start at 1 and the vector at 0: MAZOWIECKIE is number 7 and is taken from index 6. A
  // result of 0 or less means no choice.
  return chosen > 0 ? items[static_cast<std::size_t>(chosen - 1)].text : std::string();
}

void showBranch(console::Console& console, std::string_view code) {
  // The description is always 16 characters, blank for a code that is not found, so it also wipes
  // the text of the code shown before.
  console.screen().write(5, 35, codeDescription(kBranchesTable, code, "OPIS", 16), screen::roleAttr(screen::role::Normal));
}

bool branchAccepted(console::Console& console, std::string_view code) {
  const std::string wanted = trimmed(code);
  if (!wanted.empty() && branchesChecked()) {
    catalogue::TableUse branches(kBranchesTable, "");
    // Any code passes when the table cannot be opened or has no BRANZA field. A refusal leaves
    // before showBranch, so the description on the screen stays that of the former code.
    if (branches && branches->layout().find("BRANZA") >= 0 && !seekCode(*branches, "BRANZA", wanted) && !addedBranch(console, *branches, wanted)) return false;
  }
  showBranch(console, code);
  return true;
}

std::string chooseBranch(console::Console& console) {
  // The code takes 6 characters and a blank, so the description starts at 7, as "Opis" does in
  // both headings.
  return chosenCode(console, kBranchesTable, "BRANZA", branchesChecked() ? polish("Branża Opis") : "Kod    Opis",
                    [](table::Table& t) { return catalogue::padded(text(t, "BRANZA"), 6) + " " + text(t, "OPIS"); });
}

// Makes the checks and lists callable by name. The buffer is the second argument of the two checks
// but the first of PODPKODP, so the index given to withBuffer differs.
void registerCustomerCodeFieldFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("SPRKRAJP", [](Args& a) {
    return withBuffer(a, 1, [&](Value& buffer) { return countryAccepted(a[0].strOr(""), buffer); });
  }, Reach::Program);
  table.add("PODPKRAJP", [](Args&) { return onConsole(chooseCountry); }, Reach::Program);
  table.add("SPRKODP", [](Args& a) {
    // The result is dropped on purpose: the code is accepted whether or not a place was filled, so
    // the caller gets true.
    withBuffer(a, 1, [&](Value& buffer) { return postalCodeChecked(a[0].strOr(""), buffer); });
    return Value(true);
  }, Reach::Program);
  table.add("PODPKODP", [](Args& a) {
    return withBuffer(a, 0, [](Value& buffer) {
      return onConsole([&buffer](console::Console& console) { return choosePostalCode(console, buffer); });
    });
  }, Reach::Program);
  table.add("WYSWBRA", [](Args& a) {
    // Without a console nothing is shown, yet the call still answers true, so it cannot hold up
    // the field.
    if (console::Console* console = console::currentConsole()) showBranch(*console, a[0].strOr(""));
    return Value(true);
  }, Reach::Program);
  table.add("DEFAULTBRA", [](Args&) { return onConsole(chooseBranch); }, Reach::Program);
}

}  // namespace gm::customers
