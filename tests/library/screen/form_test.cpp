// Forms of fields and buttons read by the field reader, with checks.
#include "library/screen/buttons.h"
#include "library/screen/field_checks.h"
#include "library/screen/field_clipboard.h"
#include "library/screen/form_reader.h"
#include "platform/console/keys.h"
#include "screen_fixture.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using console::bindTo;
using xbase::Value;

// Reads forms with scripted keys and mouse clicks, and compares the edited values, the screen, the
// beeps and the button counts. The fixture owns the values, the fields bound to them and the list
// of pointers that readForm goes through in order. A test may change a value, a check or the
// clipboard first, then queues its input, and only then starts the read. The shared form is drawn
// two rows down and three columns to the right, so a field at row 0 is found on screen row 2.
class FormTest : public test::ScreenTest {
 protected:
  FormTest() {
    name.get->setValid([this](console::Get& g) { return checkFilled(console(), g.value()); });
    name.prompt = "Nazwa: ";
    quantity.prompt = pl("Ilość: ");
    // The order here is the order in which Enter and the arrows move. The vector holds bare
    // pointers, so the fields must live as long as it is used.
    fields = {&name, &quantity, box.get(), ok.get(), cancel.get()};
  }
  // The result says whether a value was changed, not how the form ended: a form left by Cancel can
  // still give true.
  bool read() { return readForm(console(), fields, FormOptions{2, 3, true}).updated; }

  // The values are declared before the fields because members are initialised in this order and
  // the fields bind to them. Eight blanks give the name a width of eight.
  Value nameValue = std::string(8, ' ');
  Value quantityValue = Value::number(0, 5, 0);
  Value boxValue = false;
  int boxChecks = 0;
  int okPressed = 0;
  FormField name{std::make_unique<console::Get>(0, 0, bindTo(nameValue), "NAZWA")};
  FormField quantity{std::make_unique<console::Get>(1, 0, bindTo(quantityValue), "ILOSC", "99999")};
  std::unique_ptr<FormField> box = makeCheckBox(bindTo(boxValue), 2, 0);
  std::unique_ptr<FormField> ok = makeOkButton([this](FormField&) { ++okPressed; }, 4, 0);
  std::unique_ptr<FormField> cancel = makeCancelButton({}, 4, 6);
  std::vector<FormField*> fields;
};

TEST_F(FormTest, FieldsAndButtonsAreReadInTurn) {
  // Always passes and counts its calls along the way.
  box->get->setValid([this](console::Get&) { return ++boxChecks > 0; });
  script().pushText("Stal");
  // Enter goes from the name to the quantity and on to the check box, Space sets it, and the last
  // two Enters move to OK and press it.
  keys({key::Enter, '1', '2', key::Enter, key::Space, key::Enter, key::Enter});
  EXPECT_TRUE(read());
  EXPECT_EQ(nameValue.str(), "Stal    ");
  EXPECT_EQ(quantityValue.num(), 12);
  EXPECT_TRUE(boxValue.logical());
  EXPECT_EQ(boxChecks, 2);  // at once on Space, and on leaving
  EXPECT_EQ(okPressed, 1);
  EXPECT_EQ(row(2), "   Nazwa: Stal");
  // The quantity is right-aligned in its five columns, so three blanks come before 12, after the
  // one that ends the prompt.
  EXPECT_EQ(row(3), "   Ilość:    12");
  EXPECT_EQ(row(4), "   [X]");
  // OK starts at column 0 + 3 and Cancel at 6 + 3 = 9.
  EXPECT_EQ(row(6), "   [OK]  [Przerwij]");
  EXPECT_EQ(name.get->row(), 0);  // positions are given back
  EXPECT_EQ(name.get->col(), 0);
}

// A key bound elsewhere (a lookup key, a hot key) finds the field it was
// pressed in, the first key of the form included.
TEST_F(FormTest, AKeyBoundElsewhereFindsTheFieldInHand) {
  std::vector<std::string> found;
  // The binding lasts as long as this object, so it has to stay in scope until the read is over.
  const console::ScopedKeyBinding bound(console().keyboard(), key::f(5), [&](int) {
    const FormField* field = activeField();
    // An empty name is recorded when no field is active, which would then show up in the
    // comparison.
    found.push_back(field != nullptr ? field->get->name() : "");
  });
  keys({key::f(5)});
  script().pushText("A");
  keys({key::Enter, key::f(5), key::Esc});
  read();
  EXPECT_EQ(found, (std::vector<std::string>{"NAZWA", "ILOSC"}));
}

TEST_F(FormTest, EnterOnACheckBoxMovesOnWithoutToggling) {
  script().pushText("A");
  // Three Enters pass the name, the quantity and the check box, Right goes from OK to Cancel and
  // the last Enter presses it.
  keys({key::Enter, key::Enter, key::Enter, key::Right, key::Enter});
  EXPECT_TRUE(read());
  EXPECT_FALSE(boxValue.logical());
  EXPECT_EQ(okPressed, 0);  // Cancel ended the form
  EXPECT_EQ(console().keyboard().lastKey(), key::Enter);
}

TEST_F(FormTest, EndingTheFormChecksEveryFieldAndStopsOnTheFirstFailure) {
  keys({key::Down, key::PgDn, key::Enter});  // the empty name fails: its message
  // The X arrives in the name, which shows that the reader went back to the field whose check
  // failed.
  script().pushText("X");
  keys({key::PgDn});
  EXPECT_TRUE(read());
  EXPECT_EQ(nameValue.str(), "X       ");
  EXPECT_EQ(script().beeps(), 1);
}

TEST_F(FormTest, AFailedValueIsNeverAcceptedByEnterAgain) {
  // Keys work in pairs: one Enter fails the check and the next closes the message, so four give
  // two beeps.
  keys({key::Enter, key::Enter, key::Enter, key::Enter, key::Esc});  // each Enter fails and is told so
  EXPECT_FALSE(read());
  EXPECT_EQ(script().beeps(), 2);
}

TEST_F(FormTest, UpOnTheFirstFieldStaysAndEscLeaves) {
  script().pushText("Ab");
  // Up has no earlier field to go to. End puts the cursor behind "Ab" wherever the new entry left
  // it, so c is appended.
  keys({key::Up, key::End, 'c', key::PgDn});  // the field is entered again
  EXPECT_TRUE(read());
  EXPECT_EQ(nameValue.str(), "Abc     ");
  script().pushText("Xy");
  keys({key::Esc});
  EXPECT_FALSE(read());
  EXPECT_EQ(nameValue.str(), "Abc     ");
}

TEST_F(FormTest, ValidKeyRejectsAKey) {
  // Looks at the value with the new key already in it. One beep for three typed keys shows that
  // the 9 was taken out again before B came.
  name.validKey = [](FormField& f) { return f.get->value().str().find('9') == std::string::npos; };
  script().pushText("A9B");
  keys({key::Esc});
  readForm(console(), {&name}, {});
  EXPECT_EQ(nameValue.str(), std::string(8, ' '));  // Esc undid the field
  EXPECT_EQ(script().beeps(), 1);
}

TEST_F(FormTest, DropDownNearTheBottomRowOpensAboveItsField) {
  Value unit = "kg";
  FormField* list = nullptr;
  // The field is on row 22 of 25. Three entries and a frame need five rows, and only 23 and 24 are
  // free below.
  auto dropDown = makeDropDown({{"sztuka", "kilogram", "metr"}, {"szt", "kg", "m"}, 1}, bindTo(unit), 22, 10);
  list = dropDown.get();
  std::vector<std::string> seen;
  script().onMarker([&] {
    for (int r = 0; r < 25; ++r) seen.push_back(row(r));
  });
  // The list opens on the current "kg", the second entry, so one Down reaches "metr". PgDn then
  // ends the form.
  keys({key::Space, kSnapshot, key::Down, key::Enter, key::PgDn});
  readForm(console(), {list}, {});
  EXPECT_EQ(unit.str(), "m");
  // The label is filled to the eight letters of "kilogram".
  EXPECT_EQ(row(22), std::string(10, ' ') + "[metr    ]v");
  ASSERT_EQ(seen.size(), 25u);
  // A window of the list's rows, one blank column either side of the
  // longest label, its frame's lower edge just above the field.
  EXPECT_EQ(seen[18].find("║ sztuka   ║"), 10u);
  // The found position is a byte offset; it equals the column because only blanks come before the
  // frame.
  EXPECT_EQ(seen[20].find("║ metr     ║"), 10u);
  EXPECT_EQ(seen[21].find("╚══════════╝"), 10u);
}

TEST_F(FormTest, LabelsOfAValueListDropTheirCodeAndArePadded) {
  const ValueList list{"Rodzaj", {"Ttowar", pl("Uusługa")}, {"T", "U"}};
  EXPECT_EQ(valueLabel(list, "T"), "towar ");
  // A value that is not listed gives blanks of the full label width, so the text next to it keeps
  // its place.
  EXPECT_EQ(valueLabel(list, "X"), "      ");
}

TEST_F(FormTest, ThousandsAreEditedWithoutCommasAndShownWithThemAgain) {
  Value amount = Value::number(1234.5, 10, 2);
  FormField field(std::make_unique<console::Get>(0, 0, bindTo(amount), "KWOTA", "999,999.99"));
  std::string editing;
  script().onMarker([&] { editing = row(0); });
  script().pushText("12345.6");
  keys({kSnapshot, key::Enter});
  readForm(console(), {&field});
  EXPECT_DOUBLE_EQ(amount.num(), 12345.6);
  // Taken while the field is still being edited: the comma is gone and the digits stand together.
  EXPECT_EQ(editing, "▒ 12345.60");
  EXPECT_EQ(row(0), " 12,345.60");
  // The picture of the field is the same after the read, although the editing went on without its
  // commas.
  EXPECT_EQ(field.get->picture().mask, "999,999.99");
}

TEST_F(FormTest, TypedNumbersTakeTheirDecimalsFromThePicture) {
  // In the last case the point is dropped and both digits are kept, so "8.2" gives 82.
  const struct {
    const char* picture;
    const char* typed;
    double value;
  } cases[] = {
      {"9999999999.99", "8.2", 8.2},
      {"@E 9999999999.99", "8.2", 8.2},   // the point key under a decimal comma
      {"@E 9999999999.99", "8,2", 8.2},   // and the comma key
      {"@E 999,999.99", "1234.5", 1234.5},
      {"99999.99", "-8.2", -8.2},
      {"", "8.2", 8.2},                   // no picture: the value's width and decimals
      {"@E 9999999999999", "8.2", 82},    // a picture without decimal places takes none
  };
  for (const auto& c : cases) {
    // Made anew for each case. No case expects 5.5, so typing that never reached the value would
    // fail.
    Value price = Value::number(5.5, 13, 2);
    FormField field(std::make_unique<console::Get>(0, 0, bindTo(price), "CENA", c.picture));
    script().pushText(c.typed);
    keys({key::Enter});
    readForm(console(), {&field});
    EXPECT_DOUBLE_EQ(price.num(), c.value) << c.picture << " <- " << c.typed;
  }
}

TEST_F(FormTest, ClicksJumpToFieldsAndPressButtons) {
  script().pushText("A");
  // Clicks are given in screen positions. The first click on a field or button moves to it, and a
  // second one on the same place presses it.
  script().push(console::InputEvent::mouse(key::LeftDown, 4, 3));  // the check box (row 2 + 2, column 0 + 3)
  script().push(console::InputEvent::mouse(key::LeftDown, 4, 4));  // pressed
  script().push(console::InputEvent::mouse(key::LeftDown, 6, 4));  // to OK
  script().push(console::InputEvent::mouse(key::LeftDown, 6, 4));  // pressed
  EXPECT_TRUE(read());
  EXPECT_TRUE(boxValue.logical());
  EXPECT_EQ(okPressed, 1);
}

TEST_F(FormTest, AJumpStopsOnAFieldPassedOverWhoseCheckFails) {
  // The quantity starts at 0 and so fails until something positive is typed; a value that is not a
  // number counts as 0.
  quantity.get->setValid([](console::Get& g) { return g.value().numOr(0) > 0; });
  script().pushText("A");
  script().push(console::InputEvent::mouse(key::LeftDown, 4, 3));  // to the check box, over the quantity
  // The 5 goes into the quantity because the jump ended there, and with that check passing PgDn
  // can end the form.
  keys({'5', key::PgDn});
  EXPECT_TRUE(read());
  EXPECT_DOUBLE_EQ(quantityValue.num(), 5);
  EXPECT_FALSE(boxValue.logical());
}

TEST_F(FormTest, AClickInTheFieldMovesTheCursorThere) {
  nameValue = "Abcdef  ";
  // Column 13 is the fourth letter, d. The X replaces it and the letters after it stay where they
  // are.
  script().push(console::InputEvent::mouse(key::LeftDown, 2, 13));  // column 3 + "Nazwa: " + 3
  keys({'X', key::PgDn});
  EXPECT_TRUE(read());
  EXPECT_EQ(nameValue.str(), "AbcXef  ");
}

TEST_F(FormTest, ASelectionIsCopiedDeletedAndPastedElsewhere) {
  nameValue = "Abcdef  ";
  using console::InputEvent;
  script().push(InputEvent::key(key::Right, console::kShift));
  script().push(InputEvent::key(key::Right, console::kShift));
  // The key code is that of PgDn and the Ctrl flag tells the two apart; the plain PgDn below ends
  // the form.
  script().push(InputEvent::key(key::PgDn, console::kCtrl));  // Ctrl+C
  // Del removes the two selected letters and leaves "cdef", and End puts the cursor behind it for
  // the paste.
  keys({key::Del, key::End});
  script().push(InputEvent::key(key::Ins, console::kCtrl));  // Ctrl+V
  keys({key::PgDn});
  EXPECT_TRUE(read());
  EXPECT_EQ(nameValue.str(), "cdefAb  ");
  EXPECT_EQ(clipboard().text, "Ab");
}

TEST_F(FormTest, TheSelectionIsShownInTheFieldsOtherColour) {
  nameValue = "Abcdef  ";
  std::vector<console::Attr> seen;
  script().onMarker([&] {
    // The text starts at column 3 + 7 = 10, so the two selected letters are in 10 and 11, and 12
    // is the first one outside the selection.
    for (int col = 10; col <= 12; ++col) seen.push_back(console().screen().at(2, col).attr);
  });
  script().push(console::InputEvent::key(key::Right, console::kShift));
  script().push(console::InputEvent::key(key::Right, console::kShift));
  keys({kSnapshot, key::PgDn});
  EXPECT_FALSE(read());  // nothing was changed
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
}

TEST_F(FormTest, TheSecondaryClickMenuPastesWhenNothingIsSelected) {
  nameValue = "Abcdef  ";
  // Filled directly, so that there is something to paste without a copy first.
  clipboard().text = "Z";
  std::vector<std::string> seen;
  script().onMarker([&] {
    for (int r = 0; r < 25; ++r) seen.push_back(row(r));
  });
  script().push(console::InputEvent::mouse(key::RightDown, 2, 12));
  keys({kSnapshot, key::Enter, key::PgDn});  // only "Wklej" may be chosen
  EXPECT_TRUE(read());
  // The click was on the third letter, yet the Z goes in at the start: opening the menu leaves the
  // cursor alone. The text moves right and takes up one of the two blanks at the end.
  EXPECT_EQ(nameValue.str(), "ZAbcdef ");
  bool offered = false;
  // The entry for cutting is listed too, although without a selection it cannot be chosen.
  for (const std::string& r : seen) offered = offered || r.find("Wytnij") != std::string::npos;
  EXPECT_TRUE(offered);
}

}  // namespace
}  // namespace gm::screen
