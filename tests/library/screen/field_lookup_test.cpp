// A field's value looked up in a table from a form: Tab lists the records
// whose key begins with the typed text under the title "Podpowiedź dla ",
// and the chosen one's value goes into the field (no record: a beep); a
// field whose check searches lists them under "Rezultat wyszukiwania dla "
// and ends the form on the chosen one (no record: "Brak danych dla
// podanego zakresu "). Tab on a field without a lookup stays in it.
#include "library/screen/field_lookup.h"
#include "library/screen/form_objects.h"
#include "library/screen/form_reader.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "screen_fixture.h"
#include "support/temp_dir.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using xbase::Value;

class FieldLookupTest : public test::ScreenTest {
 protected:
  FieldLookupTest() : areas(xbase::context().extension<table::WorkAreas>()) {
    const std::string path = dir.file("TOWARY.DBF");
    table::WorkAreas::createTable(path, {{"KOD", 'C', 4, 0}, {"NAZWA", 'C', 30, 0}});
    areas.use({path, "", false, false});
    for (const char* code : {"A1", "B1", "B2", "B3", "D1"}) {
      table().appendBlank();
      table().setField(0, code);
      table().setField(1, std::string("Towar ") + code);
    }
    table().flush();
    table().createOrder({dir.file("TOWKOD"), "KOD"});
    table().first();
    code.prompt = "Kod:";
    script().onMarker([this] {
      for (int r = 0; r < 25; ++r) seen += row(r) + "\n";
    });
  }
  table::Table& table() { return *areas.currentTable(); }
  std::string current() { return table().field(0).str(); }
  LookupOptions list() const {
    LookupOptions options;
    options.rowBlock = Value(xbase::compileBlock("{|| KOD + NAZWA}"));
    options.heading = "Kod Nazwa";
    options.order = 1;
    return options;
  }
  FormResult read() { return readForm(console(), {&code, &name}); }

  gm::testing::TempDir dir;
  table::WorkAreas& areas;
  Value codeValue = std::string(4, ' ');
  Value nameValue = std::string(6, ' ');
  FormField code{std::make_unique<console::Get>(0, 0, console::bindTo(codeValue), "KOD")};
  FormField name{std::make_unique<console::Get>(1, 0, console::bindTo(nameValue), "NAZWA")};
  std::string seen;
};

TEST_F(FieldLookupTest, TabPutsTheChosenRecordsValueIntoTheField) {
  code.valueRoutine = [this](FormField& field, bool) {
    lookUpFieldValue(console(), table(), field, {list(), [this] { return Value(table().field(0)); }});
  };
  struct Case {
    const char* typed;
    std::vector<int> inList;  // keys in the list, when it opens
    const char* field;        // after the lookup
    int beeps;
    const char* title;        // shown when the list opens
  };
  const Case cases[] = {
      {"B", {key::Down, key::Enter}, "B2", 0, "Podpowiedź dla Kod: B"},
      {"D", {}, "D1", 0, nullptr},  // the only record: no list
      {"", {key::Down, key::Enter}, "B1", 0, "Podpowiedź dla Kod:"},
      {"X", {}, "X", 1, nullptr},
      {"B", {key::Esc}, "B", 0, "Podpowiedź dla Kod: B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    codeValue = Value(std::string(4, ' '));
    table().first();
    seen.clear();
    const int beepsBefore = script().beeps();
    script().pushText(c.typed);
    keys({key::Tab});
    if (!c.inList.empty()) keys({kSnapshot});
    for (int k : c.inList) keys({k});
    keys({key::Enter, key::Enter});
    read();
    EXPECT_EQ(codeValue.str(), (std::string(c.field) + "    ").substr(0, 4));
    EXPECT_EQ(script().beeps() - beepsBefore, c.beeps);
    if (c.title != nullptr) EXPECT_NE(seen.find(c.title), std::string::npos) << seen;
    else EXPECT_TRUE(seen.empty());
  }
}

TEST_F(FieldLookupTest, ASearchingFieldEndsTheFormOnAFoundRecordAndSaysWhenThereIsNone) {
  code.get->setValid([this](console::Get&) { return searchFromField(console(), table(), code, list()); });
  script().pushText("X");
  keys({key::Enter, kSnapshot, key::Enter});  // the message, gone
  keys({key::Backspace});
  script().pushText("B");
  keys({key::Enter, kSnapshot, key::Down, key::Enter});
  const FormResult result = read();
  EXPECT_NE(seen.find("Brak danych dla podanego zakresu Kod: X"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Rezultat wyszukiwania dla Kod: B"), std::string::npos) << seen;
  EXPECT_TRUE(result.escaped);
  EXPECT_EQ(current(), "B2  ");
}

// By name the lookups take the field object, MYDBDEFAULT its value block,
// then the arguments of MYDBLIST (the key a prefix of the field's text, a
// title given instead of the field's own) on the current work area.
TEST_F(FieldLookupTest, ByNameTheyWorkOnTheCurrentArea) {
  auto owned = std::make_unique<FormField>(std::make_unique<console::Get>(0, 0, console::bindTo(codeValue), "KOD"));
  const Value field(xbase::ObjectRef(std::make_shared<FieldObject>(std::move(owned))));
  const Value value = Value(xbase::compileBlock("{|| KOD}"));
  const Value rows = Value(xbase::compileBlock("{|| KOD + NAZWA}"));
  keys({kSnapshot, key::Down, key::Enter});
  EXPECT_TRUE(call("MYDBDEFAULT", {field, value, rows, "Kod Nazwa", 1, "B", "Towary B"}).logical());
  EXPECT_EQ(codeValue.str(), "B2  ");
  EXPECT_NE(seen.find("Towary B"), std::string::npos) << seen;
  codeValue = Value("3   ");
  EXPECT_TRUE(call("MYDBDEFAULT", {field, value, rows, "Kod Nazwa", 1, "B"}).logical());  // B3 alone
  EXPECT_EQ(codeValue.str(), "B3  ");
  EXPECT_FALSE(call("MYDBDEFAULT", {field, value, rows, "Kod Nazwa", 1, "X"}).logical());
  EXPECT_EQ(codeValue.str(), "B3  ");
}

// Without a lookup Tab keeps the typed text in the field (Enter then moves
// on to the next field), and Ctrl+F1 puts back the value it came with.
TEST_F(FieldLookupTest, TheLookupKeysOfAFieldWithoutALookupStayInIt) {
  codeValue = Value("A1  ");
  keys({key::CtrlY});
  script().pushText("B");
  keys({key::Tab, key::Enter});
  script().pushText("N");
  keys({key::Enter});
  read();
  EXPECT_EQ(codeValue.str(), "B   ");
  EXPECT_EQ(nameValue.str(), "N     ");
  keys({key::CtrlY});
  script().pushText("C");
  keys({key::ctrlF(1), key::Enter, key::Enter});
  read();
  EXPECT_EQ(codeValue.str(), "B   ");
}

}  // namespace
}  // namespace gm::screen
