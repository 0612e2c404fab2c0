// The walk's reading of its own report of a filled form: the values typed
// into each form, the form the walk opened first and then each form of a
// code added from it (whose code, typed again there, is what the first
// form's field holds), and which of them ended for the program to save.
#include "form_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gm::e2e {
namespace {

std::string typedLine(const std::string& field, const std::string& kind, const std::string& value) {
  return std::string(kTypedLine) + field + "\t" + kind + "\t" + value + "\n";
}

std::string addingLine() { return std::string(kAddingLine) + " Brak kodu CN! Czy dopisać?\n"; }

std::vector<std::string> valuesOf(const FilledForm& form) {
  std::vector<std::string> values;
  for (const TypedValue& t : form.typed) values.push_back(t.field + "=" + t.value);
  return values;
}

TEST(FilledForms, EachFormKeepsItsOwnValuesAndEndsOnItsOwn) {
  struct Case {
    const char* name;
    std::string report;
    std::vector<std::vector<std::string>> values;  // of each form, the first first
    std::vector<bool> ended;
  };
  const std::string card = typedLine("R_SWW", "product", "000001") + "refused as a code on file, R_SWW\n" +
                           typedLine("R_SWW", "product", "999999") + typedLine("R_KODCN", "text", "1");
  const std::string codeForm = addingLine() + typedLine("R_KODCN", "text", "1") + typedLine("R_OPIS", "text", "Opis");
  const std::vector<std::vector<std::string>> both{{"R_SWW=999999", "R_KODCN=1", "R_NAZWA=Nazwa"},
                                                    {"R_KODCN=1", "R_OPIS=Opis"}};
  const Case cases[] = {
      {"a form saved", card + kEndedLine + "\n", {{"R_SWW=999999", "R_KODCN=1"}}, {true}},
      {"a form whose filling stopped", card + "refused by the form's own rule, R_KODCN: Brak kodu\n",
       {{"R_SWW=999999", "R_KODCN=1"}}, {false}},
      {"a code added and the form saved after it",
       card + codeForm + kEndedLine + "\n" + typedLine("R_NAZWA", "text", "Nazwa") + kEndedLine + "\n", both,
       {true, true}},
      {"a code added and the form stopped after it",
       card + codeForm + kEndedLine + "\n" + typedLine("R_NAZWA", "text", "Nazwa"), both, {false, true}},
      {"the code's form stopped", card + codeForm, {{"R_SWW=999999", "R_KODCN=1"}, {"R_KODCN=1", "R_OPIS=Opis"}},
       {false, false}},
      {"a code retyped in its form, the form's last field",
       card + addingLine() + typedLine("R_KODCN", "text", "99") + kEndedLine + "\n" + kEndedLine + "\n",
       {{"R_SWW=999999", "R_KODCN=99"}, {"R_KODCN=99"}}, {true, true}},
  };
  for (const Case& c : cases) {
    const std::vector<FilledForm> forms = filledForms(c.report);
    ASSERT_EQ(forms.size(), c.values.size()) << c.name;
    for (std::size_t i = 0; i < forms.size(); ++i) {
      EXPECT_EQ(valuesOf(forms[i]), c.values[i]) << c.name << ", form " << i;
      EXPECT_EQ(forms[i].ended, c.ended[i]) << c.name << ", form " << i;
    }
  }
}

}  // namespace
}  // namespace gm::e2e
