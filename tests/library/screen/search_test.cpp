// The general search on the goods table: the plan's cases (ranges, one
// and no match, wildcards that never choose the index, a forced index,
// values with a quote or "$" bound as values) and SZUKAJ_OG through the
// dialog: the single result, the temporary index gone and the orders as
// before, report mode with its description and a second report held off.
#include <filesystem>

#include "library/screen/form_objects.h"
#include "library/screen/search_conditions.h"
#include "platform/console/get.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "register_fixture.h"
#include "support/child_process.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using test::RegisterTest;
using xbase::Value;

// Tests the search at two levels over the goods table, enlarged by two records with awkward names.
// SearchTest calls the planner directly: `found` turns values into a plan, carries out its order,
// seek and tests itself, and returns the codes it meets. SearchDialogTest runs the whole of
// SZUKAJ_OG, with form fields bound to the fixture's variables and the answers typed ahead as
// keys. There the checks fall on what the call leaves behind: the current record, the order, the
// index files in the test's directory and the arguments it writes back.
Value descriptor(std::string key, int order, bool rangeStart, double weight, std::string field) {
  // The two empty slots, 4 and 5, take the lookup's value block and row block, and slot 7 holds
  // its headings. A test that wants a lookup fills them in afterwards.
  return Value::makeArray({Value(std::move(key)), Value(order), Value(rangeStart), Value(weight), Value(), Value(),
                           Value(std::move(field)), Value::makeArray({Value("")}), Value()});
}

class SearchTest : public RegisterTest {
 protected:
  // The table then has 32 records: 30 from the fixture and D001 and D002 after them. The last step
  // goes back to the first record, because appending leaves the table on the new one.
  SearchTest() {
    areas().select(kArea);
    addGoods("D001", "PHU \"ABC\"");
    addGoods("D002", "Cena 5$");
    goods().first();
  }

  void addGoods(const std::string& code, const std::string& name) {
    goods().appendBlank();
    goods().setField(0, Value(code));
    goods().setField(1, Value(name));
    goods().unlockAll();
  }

  // The codes the plan's scan gives for the values (code from, code to, name).
  std::vector<std::string> found(const std::vector<Value>& values, double codeWeight = 1, double nameWeight = 0,
                                 int nameOrder = 0) {
    // Both ends of the range are descriptors of the same field KOD and differ in the rangeStart
    // flag. The positions matter: 0 is the lower end, 1 the upper end and 2 the name, and
    // `lastIndex` is given in these numbers.
    const auto descriptors = searchDescriptors(Value::makeArray(
        {descriptor("KOD", 1, true, codeWeight, "KOD"), descriptor("KOD", 1, false, codeWeight, "KOD"),
         descriptor("NAZWA", nameOrder, false, nameWeight, "NAZWA")}));
    std::vector<Value> searched;
    for (std::size_t i = 0; i < values.size(); ++i)
      searched.push_back(searchValue(descriptors[i], SearchInput{values[i], i == 1}));
    const SearchPlan plan = planSearch(descriptors, searched, goods(), "");
    lastIndex = plan.indexField;
    // The order is set before the seek, since a seek looks in the order in force. Without a seek
    // value the scan starts at the first record.
    if (plan.order > 0) goods().setOrder(plan.order);
    if (plan.seek) goods().seek(*plan.seek, true, false);
    else goods().first();
    std::vector<std::string> codes;
    for (; !goods().eof(); goods().next()) {
      // The two tests act differently: a failed whileTest ends the scan, as no later key can
      // belong to the range, while a failed forTest only skips the record. Either may be empty,
      // and then it limits nothing.
      if (plan.whileTest && !plan.whileTest()) break;
      if (!plan.forTest || plan.forTest()) codes.push_back(goods().field(0).str());
    }
    return codes;
  }

  // Brings a value to the field's width, as a form would hand it over: "B" becomes "B" and three
  // blanks. A longer value is cut.
  static Value text(std::string value, std::size_t width) {
    value.resize(width, ' ');
    return Value(value);
  }

  // Starts at a value that is no descriptor's position, so a test cannot pass on a plan that was
  // never made.
  int lastIndex = -2;
};

TEST_F(SearchTest, ARangeOfCodesTakesEveryKeyFromTheLowerToAllBeginningWithTheUpper) {
  const auto codes = found({text("B", 4), text("C", 4), text("", 10)});
  // All of B001 to B010 and C001 to C010. C010 sorts after a plain "C" but begins with it, so it
  // belongs to the range, while D001 ends the scan.
  ASSERT_EQ(codes.size(), 20u);
  EXPECT_EQ(codes.front(), "B001");
  EXPECT_EQ(codes.back(), "C010");
  EXPECT_EQ(lastIndex, 1);  // the filled upper end weighs more; it seeks the lower end too
}

TEST_F(SearchTest, OneMatchAndNoMatch) {
  EXPECT_EQ(found({text("B005", 4), text("B005", 4), text("", 10)}), std::vector<std::string>{"B005"});
  // The code range still holds B005, but the name condition turns it down, so all conditions must
  // be met together.
  EXPECT_TRUE(found({text("B005", 4), text("B005", 4), text("Zzz", 10)}).empty());
}

TEST_F(SearchTest, AWildcardIsMatchedButNeverChoosesTheIndex) {
  // The name gets an order and a weight here, so that only the wildcard keeps it from being
  // chosen. "?" stands for exactly one character: A001 to A009 match, A010 does not, which makes
  // nine.
  const auto codes = found({text("", 4), text("", 4), text("*A00?", 10)}, 1, 1, 1);
  EXPECT_NE(lastIndex, 2);
  EXPECT_EQ(codes.size(), 9u);
}

TEST_F(SearchTest, AForcedWeightTakesThatFieldsIndex) {
  // The codes found are not looked at: the table's single order is by KOD, and here it only lends
  // the name descriptor an order number. The test is about which descriptor is chosen.
  found({text("B", 4), text("B", 4), text("Towar", 10)}, 1, kForcedWeight, 1);
  EXPECT_EQ(lastIndex, 2);
}

TEST_F(SearchTest, AQuoteOrADollarInAValueIsJustAValue) {
  EXPECT_EQ(found({text("", 4), text("", 4), text("PHU \"ABC\"", 10)}), std::vector<std::string>{"D001"});
  EXPECT_EQ(found({text("", 4), text("", 4), text("Cena 5$", 10)}), std::vector<std::string>{"D002"});
  // A text with a quote and an operator in it is compared like any other name, and no record has
  // it.
  EXPECT_TRUE(found({text("", 4), text("", 4), text("\") .OR. .T.", 10)}).empty());
}

class SearchDialogTest : public SearchTest {
 protected:
  SearchDialogTest() {
    fields = Value::makeArray({field(0, codeFrom, "KODOD", "@!", "Kod od "), field(1, codeTo, "KODDO", "@!", "Kod do "),
                               field(2, name, "NAZWA", "", "Nazwa  ")});
    descriptors = Value::makeArray({descriptor("KOD", 1, true, 1, "KOD"), descriptor("KOD", 1, false, 1, "KOD"),
                                    descriptor("NAZWA", 0, false, 0, "NAZWA")});
  }

  Value field(int row, Value& variable, std::string name, std::string picture, std::string prompt) {
    // The Get is bound to the fixture's own variable, so what is typed can be read there after the
    // call, and the variable must live as long as the form.
    auto form = std::make_unique<FormField>(
        std::make_unique<console::Get>(row, 0, console::bindTo(variable), std::move(name), std::move(picture)));
    form->prompt = std::move(prompt);
    return Value(xbase::ObjectRef(std::make_shared<FieldObject>(std::move(form))));
  }

  // Fills the form (three fields and the order) and runs the search.
  Value search(std::string_view from, std::string_view to, bool reportMode = false) {
    for (const std::string_view text : {from, to}) {
      type(text);
      keys({key::Enter});
    }
    // The Enters after the two codes pass the empty name field and the choice of order.
    keys({key::Enter, key::Enter});
    xbase::ValueList args{fields, descriptors, Value::makeArray({Value("wg kodu"), Value("wg nazwy")}),
                          Value::makeArray({Value("KOD"), Value("NAZWA")}),
                          Value::makeArray({Value::makeArray({Value("Kod"), Value("KOD")}),
                                            Value::makeArray({Value("Nazwa"), Value("NAZWA")})}),
                          Value(false), reportMode ? Value(true) : Value(), Value(), Value(), Value(), Value(), Value(kArea),
                          Value(), Value(""), Value(), Value(1), Value(false)};
    // Passed as a span over a named list, because the function writes its results into the
    // arguments. The description of the conditions comes back in slot 12.
    const Value confirmed = xbase::functions().call("SZUKAJ_OG", std::span<Value>(args));
    description = args[12];
    return confirmed;
  }

  std::vector<std::string> indexFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().extension() == ".ntx" || entry.path().extension() == ".NTX")
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted. Capitals come first, which
    // puts TOWKOD.NTX before szukrob.ntx.
    std::sort(names.begin(), names.end());
    return names;
  }

  Value codeFrom = Value(std::string(4, ' '));
  Value codeTo = Value(std::string(4, ' '));
  Value name = Value(std::string(10, ' '));
  Value fields, descriptors, description;
};

TEST_F(SearchDialogTest, ASingleMatchIsTheResultAndTheTemporaryIndexIsGone) {
  EXPECT_TRUE(search("B005", "B005").logical());
  EXPECT_EQ(code(), "B005");
  EXPECT_EQ(goods().order(), 1);
  EXPECT_EQ(goods().orderCount(), 1);
  EXPECT_EQ(indexFiles(), std::vector<std::string>{"TOWKOD.NTX"});
}

TEST_F(SearchDialogTest, SeveralMatchesAreOfferedToChooseFrom) {
  keys({});
  type("B001");
  keys({key::Enter});
  type("B003");
  // Three Enters leave the upper code, the name and the order. Down and Enter then act in the list
  // of the three matches and take the second, B002.
  keys({key::Enter, key::Enter, key::Enter, key::Down, key::Enter});
  xbase::ValueList args{fields, descriptors, Value::makeArray({Value("wg kodu")}), Value::makeArray({Value("KOD")}),
                        Value::makeArray({Value::makeArray({Value("Kod"), Value("KOD")})}), Value(false), Value(false)};
  args.resize(17);
  args[11] = Value(kArea);
  EXPECT_TRUE(xbase::functions().call("SZUKAJ_OG", std::span<Value>(args)).logical());
  EXPECT_EQ(code(), "B002");
}

// A field without a lookup of its own gets, for the dialog's time, its
// descriptor's value and row blocks as a lookup list headed by the label;
// with the lookup flag, a field whose key no column shows gets a lookup
// list of the key.
TEST_F(SearchDialogTest, FieldsLookUpThroughTheirDescriptorsOrTheirKey) {
  // Only the first field's descriptor gets lookup blocks. The second field has none and depends on
  // the lookup flag in slot 5, with NAZWA as the only column shown, so its key KOD gets a list of
  // its own.
  xbase::ValueList& first = descriptors.array()[0].array();
  first[4] = Value(xbase::nativeBlock([this](std::span<Value>) { return goods().field(0); }));
  first[5] = Value(xbase::nativeBlock([this](std::span<Value>) { return Value(goods().field(1).str() + std::string(30, ' ')); }));
  first[7] = Value::makeArray({Value("Nazwa towaru")});
  std::string seen;
  script().onMarker([&] {
    for (int r = 0; r < 25; ++r) seen += row(r) + "\n";
  });
  type("C00");
  // The list opens on C001, the first code beginning with the typed "C00", and Down moves to C002.
  // One Enter takes it and the next leaves the field.
  keys({key::Tab, kSnapshot, key::Down, key::Enter, key::Enter});
  type("C00");
  // The list starts on C002, where the first lookup left the table.
  keys({key::Tab, key::Down, key::Enter, key::Enter, key::Enter, key::Enter, key::Enter});
  xbase::ValueList args{fields, descriptors, Value::makeArray({Value("wg nazwy")}), Value::makeArray({Value("NAZWA")}),
                        Value::makeArray({Value::makeArray({Value("Nazwa"), Value("NAZWA")})}), Value(true), Value()};
  args.resize(17);
  args[11] = Value(kArea);
  EXPECT_TRUE(xbase::functions().call("SZUKAJ_OG", std::span<Value>(args)).logical());
  EXPECT_EQ(codeFrom.str(), "C002");
  EXPECT_EQ(codeTo.str(), "C003");
  EXPECT_EQ(code(), "C002");  // the first of the two found
  EXPECT_NE(seen.find("Podpowiedź dla >Kod od  C00"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Nazwa towaru"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Towar C001"), std::string::npos) << seen;
  for (const Value& f : fields.array()) EXPECT_FALSE(fieldOf(f)->valueRoutine);  // taken off again
}

TEST_F(SearchDialogTest, NoMatchSaysSoAndEscLeavesWithTheRecordAsItWas) {
  goods().goTo(7);
  // No key is queued for the message or for leaving the form, so both are ended by the Esc of the
  // exhausted script.
  EXPECT_FALSE(search("Z001", "Z009").logical());
  EXPECT_EQ(goods().recno(), 7u);
  EXPECT_EQ(indexFiles(), std::vector<std::string>{"TOWKOD.NTX"});
}

TEST_F(SearchDialogTest, ReportModeLeavesItsIndexActiveAndDescribesTheConditions) {
  EXPECT_TRUE(search("B001", "B003", true).logical());
  EXPECT_EQ(indexFiles(), (std::vector<std::string>{"TOWKOD.NTX", "szukrob.ntx"}));
  EXPECT_EQ(goods().orderPath(goods().order()).substr(dir.path().size() + 1), "szukrob.ntx");
  int count = 0;
  // The walk goes through the index left active, which holds only the records found: three of the
  // table's 32.
  for (goods().first(); !goods().eof(); goods().next()) ++count;
  EXPECT_EQ(count, 3);
  // Built from the prompts and the values typed. The name was left blank and is not mentioned.
  EXPECT_EQ(description.str(), "Kod od B001, Kod do B003");
}

TEST_F(SearchDialogTest, ASecondReportInTheDirectoryIsHeldOff) {
  // Closed before the fork so that the two processes share no open file. Each then opens the table
  // for itself.
  closeGoods();
  gm::testing::Signal opened, release;
  gm::testing::ChildProcess other([&] {
    openGoods();
    search("B001", "B003", true);
    // Posted once the child's report is made, and the child then waits with its index still open,
    // so this process meets a report in use.
    opened.post();
    release.wait();
    return true;
  });
  ASSERT_TRUE(opened.wait());
  openGoods();
  std::vector<std::string> shown;
  script().onMarker([&] {
    std::string screen;
    for (int r = 0; r < 25; ++r) screen += row(r) + "\n";
    shown.push_back(screen);
  });
  keys({});
  type("B001");
  keys({key::Enter});
  type("B003");
  // The snapshot catches the message after the form is confirmed, Enter closes it and Esc leaves
  // the search.
  keys({key::Enter, key::Enter, key::Enter, kSnapshot, key::Enter, key::Esc});
  xbase::ValueList args(17);
  args[0] = fields;
  args[1] = descriptors;
  args[2] = Value::makeArray({Value("wg kodu")});
  args[3] = Value::makeArray({Value("KOD")});
  args[4] = Value::makeArray();
  args[6] = Value(true);
  args[11] = Value(kArea);
  EXPECT_FALSE(xbase::functions().call("SZUKAJ_OG", std::span<Value>(args)).logical());
  // Must come before the wait for the child, which ends only after this signal.
  release.post();
  EXPECT_TRUE(other.wait());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("konieczne jest zakończenie innego"), std::string::npos) << shown[0];
}

}  // namespace
}  // namespace gm::screen
