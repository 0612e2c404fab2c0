// The customer register through the headless console: adding a customer
// (the presets, the derived account, the credit limit of a new receiver),
// searching, changing a name, the checks of the NIP (duplicates, a wrong
// structure), the required fields, the e-mail warning, deleting a customer
// that records name, and the hot keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "customer_fixture.h"
#include "library/customers/customer_register.h"
#include "library/output/mail_settings.h"
#include "library/session/trace_memory.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "support/current_directory.h"
#include "warehouse/documents/document_sets.h"

namespace gm::customers {
namespace {

namespace key = console::key;
using xbase::Value;

// Strips blanks from both ends, as table fields come back padded: in "ABC  " the first non-blank
// is at 0 and the last at 2, so three characters are kept. An all-blank field gives an empty
// string, which also avoids calling substr() with npos.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Each test queues its whole script first and then calls run(), which returns once the keys have
// left the register. A script therefore has to end with enough Esc keys: after a saved new
// customer, one leaves the add form, which is offered again, and one more leaves the register.
class CustomerRegisterTest : public test::CustomerTest {
 protected:
  // Picks an action of the register's menu by its letter.
  void choose(char letter) { keys({letter, key::Enter}); }
  bool run() { return runCustomerRegister(console()); }
  // The add form of a new customer with the symbol typed and accepted.
  void addCustomer(std::string_view symbol) {
    choose('d');
    type(symbol);
    keys({key::Enter});
  }
  // From the field after the symbol to the n-th field of the top of the card.
  void forward(int fields) {
    // Each Enter accepts one field unchanged, so forward(kNip) presses it three times.
    for (int i = 0; i < fields; ++i) keys({key::Enter});
  }
  // Looks for part of a dialog text, so a test may quote just the piece it cares about.
  bool said(std::string_view text) const {
    for (const std::string& message : messages())
      if (message.find(text) != std::string::npos) return true;
    return false;
  }
};

// Fields after the symbol, in the order of the add form.
constexpr int kReceiver = 1, kNip = 3, kName1 = 6, kEmail = 19;

// The deletion check needs to find a settlement by its customer, so one column is enough.
struct Settlement {
  std::string symbol;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.symbol);
  }
};

// Used to read back the limit record the register writes.
struct CreditLimit {
  std::string direction, symbol, form;
  double limit = 0, days = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KIERUNEK", r.direction), f("KLIENT", r.symbol), f("FORMAZAP", r.form), f("LIMIT", r.limit);
    f("DNZWLOKI", r.days);
  }
};

// A1 already holds account 01001, so ABC, with the same first letter, must get the next number,
// 01002. The other expectations are presets the user did not type.
TEST_F(CustomerRegisterTest, ANewCustomerGetsThePresetsAndTheAccountOfItsLetter) {
  customer("A1", [](Customer& c) { c.account = "01001"; });
  addCustomer("ABC");
  // The first snapshot shows the form with its presets before PgDn saves it; the second shows the
  // register after the add form is left.
  keys({kSnapshot, key::PgDn, key::Esc, kSnapshot, key::Esc});
  ASSERT_TRUE(run());
  const std::vector<Customer> all = customers();
  ASSERT_EQ(all.size(), 2u);
  // The new record is appended after A1, hence index 1.
  const Customer& added = all[1];
  EXPECT_EQ(trimmed(added.symbol), "ABC");
  EXPECT_EQ(trimmed(added.account), "01002");
  EXPECT_EQ(trimmed(added.country), "POLSKA");
  EXPECT_EQ(added.countryCode, "PL");
  EXPECT_EQ(added.entered, xbase::today());
  EXPECT_EQ(added.enteredBy, " 1");
  EXPECT_EQ(added.currency, "ZLN");
  EXPECT_EQ(added.priceBasis, "T");
  EXPECT_EQ(added.exportMark, "N");
  EXPECT_TRUE(added.settlements);
  EXPECT_TRUE(added.pricesOnIssues);
  EXPECT_FALSE(added.consent);
  ASSERT_EQ(snapshots().size(), 2u);
  EXPECT_NE(snapshots()[0].find("EWIDENCJA KLIENTÓW"), std::string::npos) << snapshots()[0];
  EXPECT_NE(snapshots()[0].find("01002"), std::string::npos) << snapshots()[0];
  EXPECT_NE(snapshots()[1].find("ABC"), std::string::npos) << snapshots()[1];
}

// The three parameters must be set before the run, as they supply the form, amount and days of the
// limit record. Ticking the receiver box is what calls for that record.
TEST_F(CustomerRegisterTest, ANewReceiverGetsTheCreditLimitOfTheParameters) {
  set.parameter("MKLLIMF", "G").parameter("MKLLIMK", 1000.0).parameter("MKLLIMT", 14.0);
  addCustomer("ODB");
  forward(kReceiver);
  // Space ticks the receiver box, PgDn saves the card.
  keys({key::Space, key::PgDn, key::Esc, key::Esc});
  ASSERT_TRUE(run());
  ASSERT_EQ(customers().size(), 1u);
  EXPECT_TRUE(customers()[0].receiver);
  const auto limits = set.records<CreditLimit>(kCreditLimitsTable);
  ASSERT_EQ(limits.size(), 1u);
  EXPECT_EQ(trimmed(limits[0].symbol), "ODB");
  EXPECT_EQ(trimmed(limits[0].form), "G");
  EXPECT_EQ(limits[0].direction, "N");
  EXPECT_EQ(limits[0].limit, 1000);
  EXPECT_EQ(limits[0].days, 14);
}

// The customer looked for is second of three, so neither the starting record nor the last one
// could pass for a hit. Two Downs reach the NIP field of the search form, where the beginning of
// the number is enough.
TEST_F(CustomerRegisterTest, TheSearchFindsByTheDigitsOfTheNip) {
  customer("ABC", [](Customer& c) { c.town = "WARSZAWA"; });
  customer("BCD", [](Customer& c) { c.nip = "123-45-67-890"; c.town = "KRAKOW"; });
  customer("CDE", [](Customer& c) { c.town = "GDANSK"; });
  choose('s');
  keys({key::Down, key::Down});
  type("123-45");
  keys({key::Enter, key::PgDn, kSnapshot, key::Esc});
  ASSERT_TRUE(run());
  ASSERT_EQ(snapshots().size(), 1u);
  EXPECT_NE(snapshots()[0].find("Symbol: BCD"), std::string::npos) << snapshots()[0];
  EXPECT_NE(snapshots()[0].find("KRAKOW"), std::string::npos) << snapshots()[0];
}

// Symbol is not among the fields of the change form, so the field counts of the add form, taken
// from after the symbol, fit here too.
TEST_F(CustomerRegisterTest, AChangedNameIsWrittenAndTheSymbolStays) {
  customer("ABC", [](Customer& c) { c.name1 = "Stara nazwa"; });
  choose('a');
  forward(kName1);  // the form starts at the supplier box
  // Empties the field first. Typing over "Stara nazwa", 11 characters, with the 10 of "Nowa nazwa"
  // would otherwise leave its last letter behind.
  keys({key::CtrlY});
  type("Nowa nazwa");
  keys({key::PgDn, kSnapshot, key::Esc});
  ASSERT_TRUE(run());
  ASSERT_EQ(customers().size(), 1u);
  EXPECT_EQ(trimmed(customers()[0].name1), "Nowa nazwa");
  EXPECT_EQ(trimmed(customers()[0].symbol), "ABC");
  EXPECT_NE(snapshots()[0].find("Nowa nazwa"), std::string::npos) << snapshots()[0];
}

// X1 stores the number without dashes and X2 types it with them, so the duplicate is found by
// digits alone. The two attempts take the two answers: X2 is stored, X3 is not, which leaves two
// records.
TEST_F(CustomerRegisterTest, ADuplicateNipIsSavedOnlyWhenTheUserSaysSo) {
  customer("X1", [](Customer& c) { c.nip = "5260001246"; });
  addCustomer("X2");
  forward(kNip);
  type("526-000-12-46");
  // The first Enter leaves the NIP field and raises the question, the second takes its first
  // answer.
  keys({key::Enter, key::Enter, key::PgDn, key::Esc});  // "Zapisz duplikat"
  addCustomer("X3");
  forward(kNip);
  type("5260001246");
  keys({key::Enter, key::Right, key::Enter, key::Esc, key::Esc});  // "Zmień numer", then the add is left
  ASSERT_TRUE(run());
  ASSERT_EQ(customers().size(), 2u);
  EXPECT_EQ(trimmed(customers()[1].symbol), "X2");
  EXPECT_TRUE(said("Uwaga - Duplikat!!!;Klient X1;ma ten sam numer NIP;(526-000-12-46)."));
}

// By the usual NIP check digit rule the weighted sum of 123456789 is 230, which leaves 10 on
// division by 11, and no single digit can match that. The warning does not block the save.
TEST_F(CustomerRegisterTest, ANipOfAWrongStructureIsToldAndKept) {
  addCustomer("X1");
  forward(kNip);
  type("1234567890");
  // The second Enter closes the warning.
  keys({key::Enter, key::Enter, key::PgDn, key::Esc});
  ASSERT_TRUE(run());
  ASSERT_EQ(customers().size(), 1u);
  EXPECT_EQ(trimmed(customers()[0].nip), "1234567890");
  EXPECT_TRUE(said("Niepoprawna struktura NIP"));
}

// The parameter lists field names parted by a blank. X1 is abandoned with its NIP empty, X2 is
// saved once both fields are filled, and its town stays empty because it is not on the list.
TEST_F(CustomerRegisterTest, RequiredFieldsBlockTheSaveAndOthersMayStayEmpty) {
  set.parameter("MKLPOLA", "NIP REGON");
  addCustomer("X1");
  keys({key::PgDn, kSnapshot, key::Enter, key::Esc});  // stopped on the empty NIP
  addCustomer("X2");
  forward(kNip);
  type("5260001246");
  // After the message is closed the cursor stands in the REGON field, so the digits typed next go
  // there.
  keys({key::PgDn, key::Enter});  // the REGON stops it next
  type("123456785");
  keys({key::PgDn, key::Esc, key::Esc});
  ASSERT_TRUE(run());
  ASSERT_EQ(customers().size(), 1u);
  EXPECT_EQ(trimmed(customers()[0].symbol), "X2");
  EXPECT_EQ(trimmed(customers()[0].town), "");
  EXPECT_TRUE(shown("Pole musi być wypełnione!"));
}

// The first address lacks a dot after the at sign and needs an extra Enter to close the warning;
// the second is accepted silently. A count of exactly one shows that the good address raised no
// warning.
TEST_F(CustomerRegisterTest, AWrongEmailAddressIsToldAndKept) {
  addCustomer("X1");
  forward(kEmail);
  type("a@b");
  keys({key::Enter, key::Enter, key::PgDn, key::Esc});
  addCustomer("X2");
  forward(kEmail);
  type("a@b.pl");
  keys({key::Enter, key::PgDn, key::Esc, key::Esc});
  ASSERT_TRUE(run());
  ASSERT_EQ(customers().size(), 2u);
  EXPECT_EQ(trimmed(customers()[0].email), "a@b");
  EXPECT_EQ(trimmed(customers()[1].email), "a@b.pl");
  const std::vector<std::string> told = messages();
  EXPECT_EQ(std::count(told.begin(), told.end(), "Błędny adres mailowy"), 1);
}

// Three customers cover the cases: DOK is named by a warehouse document, ROZ by a settlement,
// WOLNY by neither.
TEST_F(CustomerRegisterTest, ACustomerThatDocumentsNameIsNotDeleted) {
  customer("DOK");
  customer("ROZ");
  customer("WOLNY");
  documents::DocumentHeader header;
  header.contractor = "DOK";
  set.document(documents::DocumentSet::Working, header);
  set.append(kSettlementDocumentsTable, Settlement{"ROZ"});
  // Each pass tries to delete the current customer, closes the refusal and steps on with "n", so
  // the script after the loop acts on WOLNY.
  for (int i = 0; i < 2; ++i) keys({'k', key::Enter, key::Up, key::Enter, key::Enter, 'n', key::Enter});
  keys({'k', key::Enter, key::Up, key::Enter, key::Esc});
  ASSERT_TRUE(run());
  std::vector<std::string> left;
  for (const Customer& c : customers()) left.push_back(trimmed(c.symbol));
  // A deleted customer's record stays in the table with its symbol blanked, which is why three
  // entries are expected and the last is empty.
  EXPECT_EQ(left, (std::vector<std::string>{"DOK", "ROZ", ""}));
  EXPECT_TRUE(said("Nie można usunąć klienta, ponieważ istnieją dla niego dokumenty magazynowe."));
  EXPECT_TRUE(said("Nie można usunąć klienta, ponieważ istnieją dla niego rozrachunki."));
}

// The user of the fixture has level 1 throughout. Right moves to the second answer, which agrees
// to the change; it covers every record, not just the current one, and takes out dashes while
// keeping the PL prefix.
TEST_F(CustomerRegisterTest, DashesLeaveEveryNipOnlyForARightsLevelOneUser) {
  customer("A", [](Customer& c) { c.nip = "526-000-12-46"; });
  customer("B", [](Customer& c) { c.nip = "PL123-45-67-89"; });
  keys({key::ctrlF(11), key::Right, key::Enter, key::Esc});
  ASSERT_TRUE(run());
  EXPECT_EQ(trimmed(customers()[0].nip), "5260001246");
  EXPECT_EQ(trimmed(customers()[1].nip), "PL123456789");
}

// The dialog joins the symbol and the address with a semicolon, its line separator.
TEST_F(CustomerRegisterTest, CtrlF10ShowsTheWholeEmailAddress) {
  customer("A", [](Customer& c) { c.nip = "526-000-12-46"; c.email = "jan@firma.pl"; });
  keys({key::ctrlF(10), key::Enter, key::Esc});
  ASSERT_TRUE(run());
  EXPECT_TRUE(said("Pełny adres mailowy klienta: A;jan@firma.pl"));
}

// Covers the mail action with settings present and then absent, running the register twice on the
// same customer.
TEST_F(CustomerRegisterTest, AltF10OpensTheMailToTheCustomer) {
  customer("A", [](Customer& c) { c.email = "jan@firma.pl"; });
  output::MailSettings settings;
  settings.active = true;
  // The mail settings belong to the session, not to the register, so they must be in place before
  // the run.
  output::SessionMail::current().settings = settings;
  // The files of the folder offered, none marked: nothing to send.
  keys({key::altF(10), key::Enter, key::Enter, key::Esc});
  ASSERT_TRUE(run());
  EXPECT_TRUE(said("Nie wybrano plików do wysłania."));
  // Clearing the settings prepares the second run and also keeps them from staying on in the
  // shared session object.
  output::SessionMail::current().settings.reset();
  keys({key::altF(10), key::Enter, key::Esc});
  ASSERT_TRUE(run());
  EXPECT_TRUE(said("Brak parametrów poczty."));
}

// The filled delivery town shows in two ways: as a notice of another shipping address on the first
// page and as the town itself on the second.
TEST_F(CustomerRegisterTest, TheLowerPageSwitchesWithCtrlF2) {
  customer("A", [](Customer& c) { c.deliveryTown = "Radom"; });
  keys({kSnapshot, key::ctrlF(2), kSnapshot, key::Esc});
  ASSERT_TRUE(run());
  ASSERT_EQ(snapshots().size(), 2u);
  EXPECT_NE(snapshots()[0].find("Bank/konto:"), std::string::npos);
  EXPECT_NE(snapshots()[0].find("!inny adres wysyłkowy"), std::string::npos);
  EXPECT_NE(snapshots()[1].find("Oświadczenie odbiorcy"), std::string::npos) << snapshots()[1];
  EXPECT_NE(snapshots()[1].find("Radom"), std::string::npos);
}

TEST_F(CustomerRegisterTest, ThePrintActionPreviewsTheCustomerList) {
  customer("A", [](Customer& c) { c.postalCode = "00-001"; c.town = "WARSZAWA"; c.street = "Prosta 1"; });
  const testing::CurrentDirectory here(set.root());  // where the chooser keeps its settings
  choose('w');
  keys({key::Enter, key::Enter});            // past "no printers", "Ekran"
  keys({key::Enter, key::PgDn});             // "Klienci", the whole range
  // The three Escs close the preview, the chooser and the register in turn.
  keys({kSnapshot, key::Esc, key::Esc, key::Esc});
  ASSERT_TRUE(run());
  ASSERT_EQ(snapshots().size(), 1u);
  EXPECT_NE(snapshots()[0].find("Symbol          Adres"), std::string::npos) << snapshots()[0];
  // The symbol column is 16 wide, "A" and 15 blanks; postal code, town and street follow with
  // single blanks between them.
  EXPECT_NE(snapshots()[0].find("A               00-001 WARSZAWA Prosta 1"), std::string::npos) << snapshots()[0];
}

// Slot 3 of the trace memory holds the symbol to start on. B is the second record, so landing on
// it cannot be the default, while an unknown symbol gives a message and falls back to the first
// customer.
TEST_F(CustomerRegisterTest, TheRegisterStartsOnTheRememberedCustomer) {
  customer("A");
  customer("B");
  session::TraceMemory::current().set(3, Value("B"));
  keys({kSnapshot, key::Esc});
  ASSERT_TRUE(run());
  // The blank after B makes this match the whole symbol, not one that merely begins with B.
  EXPECT_NE(snapshots()[0].find("Symbol: B "), std::string::npos) << snapshots()[0];
  session::TraceMemory::current().set(3, Value("ZZZ"));
  // Enter closes the message about the missing customer before the snapshot is taken.
  keys({key::Enter, kSnapshot, key::Esc});
  ASSERT_TRUE(run());
  EXPECT_TRUE(said("Brak klienta ZZZ;Nastąpi przejście do pierwszego klienta."));
  // Snapshots add up over both runs, so the second run's is at index 1.
  EXPECT_NE(snapshots()[1].find("Symbol: A "), std::string::npos) << snapshots()[1];
  // On its way the register also leaves the number of its table in slot 1.
  EXPECT_EQ(session::TraceMemory::current().get(1).num(), kCustomersTable);
}

}  // namespace
}  // namespace gm::customers
