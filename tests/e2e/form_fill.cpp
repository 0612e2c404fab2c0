#include "form_fill.h"

#include <algorithm>
#include <sstream>

#include "library/screen/form_field.h"
#include "library/screen/form_reader.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/picture.h"
#include "table_images.h"

namespace gm::e2e {
namespace {

namespace key = console::key;

// The messages of checks that refuse a plausible value by the form's own
// rule: a code typed into a new record that another record holds already,
// or a code the table it names does not hold.
constexpr const char* kOwnRuleRefusals[] = {"już jest", "Jest już",    "już istnieje", "Brak kodu",
                                            "nie istnieje", "Brak klienta", "BRAK INDEKSU"};

// The message of a product index check that wants a new card's index.
constexpr const char* kNewIndexWanted = "Indeks już istnieje";

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The first record's field of the table whose file ends so.
std::string firstValue(const std::vector<ChangedRecord>& records, const std::string& file, const std::string& field) {
  for (const ChangedRecord& record : records)
    if (record.table.ends_with(file))
      for (const StoredField& f : record.fields)
        if (f.def.name == field) return trimmed(f.stored);
  return {};
}

bool holdsAny(const std::string& text, std::initializer_list<const char*> parts) {
  return std::any_of(parts.begin(), parts.end(), [&](const char* part) { return text.find(part) != std::string::npos; });
}

FieldKind kindOf(const screen::FormField& field) {
  if (field.button) return FieldKind::None;
  const xbase::Value value = field.get->value();
  const std::string name = field.get->name();
  const std::string prompt = codepage::utf8FromPl852(codepage::lower(field.prompt));
  if (value.isDate()) return FieldKind::Date;
  if (value.isNumber()) {
    if (holdsAny(name, {"IL"}) || holdsAny(prompt, {"ilo"})) return FieldKind::Quantity;
    if (holdsAny(name, {"CEN", "WART"}) || holdsAny(prompt, {"cen", "wart"})) return FieldKind::Price;
    return FieldKind::Number;
  }
  if (!value.isChar()) return FieldKind::None;
  if (holdsAny(name, {"INDEKS", "SWW"}) || holdsAny(prompt, {"indeks"})) return FieldKind::Product;
  if (holdsAny(name, {"KLIENT", "KONTR", "DOSTAW", "ODBIOR"}) ||
      holdsAny(prompt, {"klient", "kontrahent", "dostawc", "odbiorc"}))
    return FieldKind::Customer;
  if (holdsAny(name, {"MAG"}) || holdsAny(prompt, {"magazyn"})) return FieldKind::Warehouse;
  return FieldKind::Text;
}

const char* kindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Product: return "product";
    case FieldKind::Customer: return "customer";
    case FieldKind::Warehouse: return "warehouse";
    case FieldKind::Date: return "date";
    case FieldKind::Quantity: return "quantity";
    case FieldKind::Price: return "price";
    case FieldKind::Number: return "number";
    case FieldKind::Text: return "text";
    case FieldKind::None: break;
  }
  return "none";
}

// A day of the open month (the session's MC, "yymm"): today when the
// month is today's, else its fifteenth.
xbase::Date openMonthDay() {
  const xbase::Date today = xbase::today();
  const xbase::Value* month = xbase::context().memvars.find("MC");
  if (month == nullptr || !month->isChar() || month->str().size() < 4) return today;
  const int year = 2000 + std::stoi(month->str().substr(0, 2));
  const int number = std::stoi(month->str().substr(2, 2));
  if (today.year() == year && today.month() == number) return today;
  return xbase::Date::fromYmd(year, number, 15);
}

// How many characters the field takes (its template's input places).
int placesOf(const screen::FormField& field) {
  const std::string& mask = field.get->picture().mask;
  if (mask.empty()) return static_cast<int>(field.get->value().str().size());
  return static_cast<int>(std::count_if(mask.begin(), mask.end(), [](char c) {
    return std::string_view("X9AN!#LY").find(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) !=
           std::string_view::npos;
  }));
}

// A one-letter "T"/"N" answer, which takes those two letters only.
bool isYesNoFlag(const screen::FormField& field) {
  const std::string value(field.get->value().strOr(""));
  return placesOf(field) == 1 && (value == "T" || value == "N");
}

bool takesDigitsOnly(const screen::FormField& field) {
  const std::string& mask = field.get->picture().mask;
  return !mask.empty() && mask.find_first_not_of("9#.,- ") == std::string::npos;
}

}  // namespace

PlausibleValues plausibleValues(const std::string& root) {
  const std::vector<ChangedRecord> records = TableImages().changedIn(TableImages::of(root));
  const std::string product = firstValue(records, "KC.DBF", "SWW");
  return PlausibleValues{product, std::string(product.size(), '9'), firstValue(records, "KLIENCI.DBF", "KLIENT"),
                         firstValue(records, "KM.DBF", "MAGAZYN")};
}

std::optional<std::vector<int>> FormFiller::next(const std::string& screen) {
  screen::FormField* field = screen::activeField();
  if (acted_ != nullptr && field == acted_) return refused(*field, screen);
  if (field == nullptr || visited_.contains(field)) {
    // The read ended: the form was taken, or gone.
    if (typedAny_ && acted_ != nullptr) report_ << kEndedLine << "\n";
    return std::nullopt;
  }
  if (acted_ != nullptr && std::none_of(visited_.begin(), visited_.end(), [&](const screen::FormField* f) {
        for (int n = 1; screen::readField(n) != nullptr; ++n)
          if (screen::readField(n) == f) return true;
        return false;
      })) {
    // A new read: the form ended and another began (the next record's).
    if (typedAny_) report_ << kEndedLine << "\n";
    return std::nullopt;
  }
  visited_.insert(field);
  acted_ = field;
  retyped_ = false;
  before_ = screen;
  return fill(*field);
}

std::vector<int> FormFiller::fill(screen::FormField& field, bool newIndex) {
  const FieldKind kind = kindOf(field);
  std::string text;  // PL852
  std::string reported;  // the value as the report gives it, where not the text
  switch (kind) {
    case FieldKind::Product: text = newIndex ? values_.newProduct : values_.product; break;
    case FieldKind::Customer: text = values_.customer; break;
    case FieldKind::Warehouse: text = values_.warehouse; break;
    case FieldKind::Date: {
      const xbase::Date day = openMonthDay();
      for (char c : xbase::transform(xbase::Value(day), "").value_or(""))
        if (std::isdigit(static_cast<unsigned char>(c))) text += c;
      reported = xbase::toDtos(day);
      break;
    }
    case FieldKind::Quantity: text = "3"; break;
    case FieldKind::Price: text = "12,5"; break;
    case FieldKind::Number: text = "1"; break;
    case FieldKind::Text:
      text = isYesNoFlag(field) ? "N" : takesDigitsOnly(field) ? "1" : codepage::pl852("Próba");
      text.resize(std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(placesOf(field), 0))));
      break;
    case FieldKind::None: break;
  }
  std::vector<int> keys;
  if (kind != FieldKind::None && !text.empty()) {
    if (kind != FieldKind::Date && !field.get->value().isNumber()) keys = {key::Home, key::CtrlY};
    if (kind == FieldKind::Date) keys = {key::Home};
    for (unsigned char c : text) keys.push_back(c);
    typedAny_ = true;
    report_ << kTypedLine << field.get->name() << "\t" << kindName(kind) << "\t"
            << codepage::utf8FromPl852(reported.empty() ? text : reported) << "\n";
  }
  keys.push_back(key::Enter);
  return keys;
}

std::optional<std::vector<int>> FormFiller::refused(screen::FormField& field, const std::string& screen) {
  // The message is what the screen shows now that it did not before.
  std::istringstream now(screen), was(before_);
  std::string message;
  for (std::string line, old; std::getline(now, line);) {
    std::getline(was, old);
    if (line != old) message += " " + trimmed(line);
  }
  if (!retyped_ && kindOf(field) == FieldKind::Product && message.find(kNewIndexWanted) != std::string::npos) {
    report_ << "refused as an index on file, " << field.get->name() << ": a new index typed\n";
    retyped_ = true;
    std::vector<int> keys{key::Esc};  // the message goes
    for (int k : fill(field, true)) keys.push_back(k);
    return keys;
  }
  if (std::any_of(std::begin(kOwnRuleRefusals), std::end(kOwnRuleRefusals),
                  [&](const char* rule) { return message.find(rule) != std::string::npos; }))
    report_ << "refused by the form's own rule, " << field.get->name() << ":" << message << "\n";
  else
    report_ << "FAULT the form refused the value typed into " << field.get->name() << ":" << message << "\n" << screen;
  return std::nullopt;
}

}  // namespace gm::e2e
