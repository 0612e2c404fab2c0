// The per-customer registers as the user meets them from the customer
// card ("2 Obsługa Kartotek", "3 Kartoteka Klientów"): F8 conversations
// (a new one whose person is unknown is offered to the contact persons,
// then changed), PgDn between customers up to "Koniec zbioru.", Ctrl+F8
// projects switched between the active and all ones, Ctrl+F9 the NIP check
// log that cannot be edited, the account check log printed for a range
// of dates, and Alt+F8 contact persons sought by name and stepped between
// customers with PgDn and PgUp; and the card's dates shown whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_record.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using catalogue::trimmed;
using console::key::Down;
using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

// Replays keys in the registers opened from a customer's card, then compares the photographed
// screens, the stored rows and the printed files with what was seeded. A test of the fixture first
// calls seed, which writes the two customers and the test's own rows, and then inRegister, which
// logs in, opens the register, plays the script, leaves the menus and returns the snapshots. Both
// work on the fixture's installation_, which is also where the tables and printouts are read from
// afterwards. The row structs tie members to table fields and serve for writing as well as
// reading; their brace lists depend on the order of the members.
constexpr int kPersonsTable = 17, kConversationsTable = 34, kProjectsTable = 302, kNipLogTable = 303,
              kAccountLogTable = 305;

// Maps just the three fields these tests look at; FullPerson below maps the same table more fully
// for the tests of column widths.
struct PersonRow {
  std::string customer, name, position;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.customer), f("NAZWISKO", r.name), f("STANOW", r.position);
  }
};

// The seeds fill this by position and often stop early: {"ALFA", today(), "1000", "Rozmowa o
// cenach"} sets the customer, date, time and summary and leaves the five members after them empty.
// A member put in the middle would shift the values of those lists.
struct NoteRow {
  std::string customer;
  xbase::Date date;
  std::string time, summary, person, mark, enteredBy, changedBy, text;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.customer), f("DATA", r.date), f("CZAS", r.time), f("SKROT", r.summary), f("NAZWISKO", r.person);
    f("SYMB", r.mark), f("NR_UZYTK", r.enteredBy), f("ZMIENIL", r.changedBy), f("TRESC", r.text);
  }
};

struct ProjectRow {
  std::string customer;
  xbase::Date date;
  std::string summary;
  bool active = true;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    // One member stands for three date fields, so a seeded project has the same day in all of
    // them. No test here reads the date back.
    f("KLIENT", r.customer), f("DATA", r.date), f("DATAA", r.date), f("DATAR", r.date), f("SKROT", r.summary);
    f("AKTYWNY", r.active);
  }
};

struct NipCheckRow {
  std::string customer;
  xbase::Date date;
  std::string time;
  double result = 0;
  std::string user;
  bool national = true;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.customer), f("DATA", r.date), f("CZAS", r.time), f("WYNIK", r.result), f("NR_UZYTK", r.user);
    f("BAZA", r.national);
  }
};

// The result is a letter here ("T" or "N" in the seeds), unlike the number in NipCheckRow, so the
// two logs can't share a row type.
struct AccountCheckRow {
  std::string customer;
  xbase::Date date;
  std::string time, result, verification, nip, account, user;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.customer), f("DATA", r.date), f("CZAS", r.time), f("WYNIK", r.result), f("WERYF", r.verification);
    f("NIP", r.nip), f("NRRACH", r.account), f("NR_UZYTK", r.user);
  }
};

xbase::Date today() { return xbase::today(); }

// Keys and typed texts in order.
void keys(ProgramRun& run, const std::vector<std::variant<int, const char*>>& steps) {
  for (const auto& step : steps) {
    // The type of a step decides what it does: an int is pressed as a key code, a string literal
    // is typed. get_if gives null for a text, and with two alternatives the std::get in the else
    // branch then always matches. A one-letter choice must therefore be written "D", since a char
    // 'D' would not be taken as text.
    if (const int* code = std::get_if<int>(&step)) run.key(*code);
    else run.type(std::get<const char*>(step));
  }
}

// An installation with customers ALFA and BETA and the rows `seed` adds.
class SubRegisterTest : public ::testing::Test {
 protected:
  // To be called before inRegister, which plays the whole session and returns after it has ended.
  void seed(const std::function<void()>& rows) {
    inDataSet(installation_.root(), [&] {
      for (const char* symbol : {"ALFA", "BETA"}) {
        customers::Customer c;
        c.symbol = symbol;
        c.name1 = std::string("FIRMA ") + symbol;
        testing::appendRecord(customers::kCustomersTable, c);
      }
      // Called inside the same inDataSet block as the customers, so a test's lambda can append its
      // rows without opening the data set itself.
      rows();
    });
  }

  // The customer card of ALFA, the register's key, the keys; every menu
  // left afterwards. The snapshots taken.
  std::vector<std::string> inRegister(int registerKey, const std::function<void(ProgramRun&)>& script) {
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    for (const char* choice : {"2", "3"}) {  // "2 Obsługa Kartotek", "3 Kartoteka Klientów"
      run.type(choice);
      run.key(Enter);
    }
    // No customer is selected before the register's key, so the register opens for the one the
    // list starts on, which the tests expect to be ALFA.
    run.key(registerKey);
    script(run);
    // The first Esc leaves the register and the other three, with the Enter, leave the customers
    // and the menus. A script should therefore close its own forms and lists and end on the
    // register's list, or these keys fall short.
    for (int i = 0; i < 4; ++i) run.key(Esc);
    run.key(Enter);
    // EXPECT and not ASSERT: the function returns a value, which a fatal assertion does not allow,
    // and the snapshots still reach the caller when the exit code is wrong.
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    return run.snapshots();
  }

  // GoogleTest builds a new fixture object for each test, so no test sees the rows of another.
  Installation installation_;
};

TEST_F(SubRegisterTest, AConversationWithAnUnknownPersonAddsThePersonAndAnUpdateMarksWhoChangedIt) {
  // Another person of ALFA exists, so "kowalski" is unknown by name and not merely because the
  // table is empty.
  seed([] { testing::appendRecord(kPersonsTable, PersonRow{"ALFA", "NOWAK", ""}); });
  const auto shots = inRegister(console::key::f(8), [](ProgramRun& run) {
    run.key(kSnapshot);
    // The first Enter takes "D", the second passes the date as offered, which is why the stored
    // row is expected to have today's date. The Enter after "kowalski" brings up the question that
    // the snapshot shows.
    keys(run, {"D", Enter, Enter, "Oferta", Enter, "kowalski", Enter, kSnapshot});
    // Only the position is typed: the name has to come over from the conversation, since the
    // stored person is expected to be KOWALSKI with PREZES.
    keys(run, {Enter, Enter, "PREZES", PgDn});  // "TAK", then the person's form
    keys(run, {"TEL", Enter, Esc, kSnapshot});  // no second conversation
    // One Enter takes "A" and four pass the date, summary, person and mark unchanged. The update
    // is thus expected to record who made it even though no value was retyped.
    keys(run, {"A", Enter, Enter, Enter, Enter, Enter, kSnapshot});
  });
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(holds(shots[0], "EWIDENCJA ROZMÓW Z KLIENTEM")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Data     Skrócona treść rozmowy                   Osoba           Sym Pr Zm")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "FIRMA ALFA")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Nieznane nazwisko")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "Oferta")) << shots[2];
  EXPECT_TRUE(holds(shots[2], "KOWALSKI")) << shots[2];

  const auto notes = liveRecords<NoteRow>(installation_.root(), kConversationsTable);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(trimmed(notes[0].customer), "ALFA");
  EXPECT_EQ(notes[0].date, today());
  EXPECT_EQ(trimmed(notes[0].summary), "Oferta");
  EXPECT_EQ(trimmed(notes[0].person), "KOWALSKI");
  EXPECT_EQ(trimmed(notes[0].mark), "TEL");
  // The hour depends on when the test runs, so only its length is checked: four digits without a
  // colon, as in the seeded "1000".
  EXPECT_EQ(notes[0].time.size(), 4u);
  EXPECT_EQ(trimmed(notes[0].enteredBy), "0");
  EXPECT_EQ(trimmed(notes[0].changedBy), "0");
  const auto persons = liveRecords<PersonRow>(installation_.root(), kPersonsTable);
  const auto added = std::find_if(persons.begin(), persons.end(), [](const PersonRow& p) { return trimmed(p.name) == "KOWALSKI"; });
  ASSERT_NE(added, persons.end());
  EXPECT_EQ(trimmed(added->customer), "ALFA");
  EXPECT_EQ(trimmed(added->position), "PREZES");
}

// F8, Dopisz: the row's date is typed in the width of its column, and the
// lookup key in the person's field lists the customer's contact persons;
// the one chosen is written.
TEST_F(SubRegisterTest, AConversationsPersonIsChosenFromTheContactPersonsList) {
  // Two persons, so that the one chosen with Down differs from the one the list starts on.
  seed([] {
    for (const char* name : {"ADAMSKI", "NOWAK"}) testing::appendRecord(kPersonsTable, PersonRow{"ALFA", name, "KIEROWNIK"});
  });
  const auto shots = inRegister(console::key::f(8), [](ProgramRun& run) {
    // Tab opens the list on ADAMSKI and Down moves to NOWAK. The first Enter chooses it, the next
    // two pass the person and the mark, which stores the row, and Esc declines a second
    // conversation.
    keys(run, {"D", Enter, Enter, "Oferta", Enter, kSnapshot, console::key::Tab, kSnapshot, Down, Enter, Enter, Enter, Esc});
  });
  ASSERT_EQ(shots.size(), 2u);
  // The year has two digits here: a conversation of 1 March 2026 would show as "26.03.01 Oferta",
  // the summary one space after the date.
  EXPECT_TRUE(holds(shots[0], xbase::formatDate(today(), "yy.mm.dd") + " Oferta")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Nazwisko")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "ADAMSKI")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "NOWAK")) << shots[1];
  const auto notes = liveRecords<NoteRow>(installation_.root(), kConversationsTable);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(trimmed(notes[0].person), "NOWAK");
  EXPECT_EQ(notes[0].date, today());
}

TEST_F(SubRegisterTest, PgDnStepsToTheNextCustomerAndStaysOnTheLastWithKoniecZbioru) {
  seed([] {
    // The two summaries share no words, so each can be sought on its own customer's screen and
    // shown to be absent from the other's.
    testing::appendRecord(kConversationsTable, NoteRow{"ALFA", today(), "1000", "Rozmowa o cenach", "", "", "", ""});
    testing::appendRecord(kConversationsTable, NoteRow{"BETA", today(), "1100", "Reklamacja dostawy", "", "", "", ""});
  });
  const auto shots = inRegister(console::key::f(8), [](ProgramRun& run) {
    // The first PgDn goes from ALFA to BETA. The second finds no customer after BETA and brings
    // the message; Enter closes it, and the last snapshot must still show BETA.
    keys(run, {kSnapshot, PgDn, kSnapshot, PgDn, kSnapshot, Enter, kSnapshot});
  });
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(holds(shots[0], "Rozmowa o cenach")) << shots[0];
  EXPECT_FALSE(holds(shots[0], "Reklamacja dostawy")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "FIRMA BETA")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "Reklamacja dostawy")) << shots[1];
  EXPECT_FALSE(holds(shots[1], "Rozmowa o cenach")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "Koniec zbioru.")) << shots[2];
  EXPECT_TRUE(holds(shots[3], "FIRMA BETA")) << shots[3];
  EXPECT_TRUE(holds(shots[3], "Reklamacja dostawy")) << shots[3];
}

TEST_F(SubRegisterTest, TheSearchByTheSummaryMovesToTheCustomerOfTheRecordFound) {
  seed([] {
    testing::appendRecord(kConversationsTable, NoteRow{"ALFA", today(), "1000", "Rozmowa o cenach"});
    testing::appendRecord(kConversationsTable, NoteRow{"BETA", today(), "1100", "Reklamacja dostawy"});
  });
  const auto shots = inRegister(console::key::f(8), [](ProgramRun& run) {
    // After "S" is taken, three Enters pass the search fields that stand before the summary.
    // "reklam" is in lower case while the record has "Reklamacja dostawy", so the search has to
    // ignore case. PgDn starts it, and the register is expected to move from ALFA to BETA.
    keys(run, {"S", Enter, kSnapshot, Enter, Enter, Enter, "reklam", Enter, kSnapshot, PgDn, kSnapshot});
  });
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(holds(shots[0], "Skrócona treść zawiera:")) << shots[0];
  EXPECT_TRUE(holds(shots[2], "FIRMA BETA")) << shots[2];
  EXPECT_TRUE(holds(shots[2], "Reklamacja dostawy")) << shots[2];
}

// Tab in the customer field of the search lists the customers by symbol
// and puts the chosen one's symbol into the field.
TEST_F(SubRegisterTest, TheSearchLooksUpTheCustomerOfItsCustomerField) {
  seed([] {
    testing::appendRecord(kConversationsTable, NoteRow{"ALFA", today(), "1000", "Rozmowa o cenach"});
    testing::appendRecord(kConversationsTable, NoteRow{"BETA", today(), "1100", "Reklamacja dostawy"});
  });
  const auto shots = inRegister(console::key::f(8), [](ProgramRun& run) {
    // The customer is the first field, so Tab works there at once. Down goes from ALFA to BETA,
    // Enter puts the symbol into the field, and PgDn searches with that field alone filled.
    keys(run, {"S", Enter, console::key::Tab, kSnapshot, Down, Enter, kSnapshot, PgDn, kSnapshot});
  });
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(holds(shots[0], "Podpowiedź dla >        Klient:")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "ALFA            FIRMA ALFA")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Klient:BETA")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "FIRMA BETA")) << shots[2];
  EXPECT_TRUE(holds(shots[2], "Reklamacja dostawy")) << shots[2];
}

TEST_F(SubRegisterTest, F2EditsTheTextOfTheConversationAndMarksWhoChangedIt) {
  seed([] { testing::appendRecord(kConversationsTable, NoteRow{"ALFA", today(), "1000", "Rozmowa o cenach"}); });
  const auto shots = inRegister(console::key::f(8), [](ProgramRun& run) {
    // Ctrl+W ends the editor and keeps the text, as the stored row checked below shows.
    keys(run, {console::key::f(2), kSnapshot, "Klient prosi o rabat", console::key::ctrl('w'), kSnapshot});
  });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "Tresc rozmowy z dnia")) << shots[0];
  const auto notes = liveRecords<NoteRow>(installation_.root(), kConversationsTable);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].text.find("Klient prosi o rabat"), std::string::npos) << notes[0].text;
  // The row was seeded with this field empty, so the "0" can only come from the edit of the text.
  EXPECT_EQ(trimmed(notes[0].changedBy), "0");
}

TEST_F(SubRegisterTest, ProjectsShowTheActiveOnesUntilTheGroupActionSwitchesToAll) {
  seed([] {
    testing::appendRecord(kProjectsTable, ProjectRow{"ALFA", today(), "Hala magazynowa", true});
    // Inactive from the start, so its presence on the screen tells which of the two views is
    // shown.
    testing::appendRecord(kProjectsTable, ProjectRow{"ALFA", today().plusDays(-3), "Stary projekt", false});
  });
  // Grupa twice, then the active project made inactive in its form.
  const auto shots = inRegister(console::key::ctrlF(8), [](ProgramRun& run) {
    // The group action works as a switch: the three snapshots show the active projects, all of
    // them, and the active ones again.
    keys(run, {kSnapshot, "G", Enter, kSnapshot, "G", Enter, kSnapshot});
    // The first Enter takes "A" and seven more pass the fields before the active box; the space
    // clears the box and the last Enter leaves it. A field added to the form before that box would
    // need another Enter here.
    keys(run, {"A", Enter, Enter, Enter, Enter, Enter, Enter, Enter, Enter, " ", Enter, kSnapshot});
  });
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(holds(shots[0], "EWIDENCJA PROJEKTÓW KLIENTA - AKTYWNE")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Hala magazynowa")) << shots[0];
  EXPECT_FALSE(holds(shots[0], "Stary projekt")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "EWIDENCJA PROJEKTÓW KLIENTA - WSZYSTKIE")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "Hala magazynowa")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "Stary projekt")) << shots[1];
  EXPECT_FALSE(holds(shots[2], "Stary projekt")) << shots[2];
  // The list is back on the active projects, so the one just made inactive must drop out of it,
  // while both rows stay in the table.
  EXPECT_FALSE(holds(shots[3], "Hala magazynowa")) << shots[3];
  const auto projects = liveRecords<ProjectRow>(installation_.root(), kProjectsTable, 0);
  ASSERT_EQ(projects.size(), 2u);
  // Counts on the rows coming in the order they were seeded, with "Hala magazynowa" first.
  EXPECT_FALSE(projects[0].active);
}

TEST_F(SubRegisterTest, TheNipCheckLogShowsItsResultsAndOffersNoEdits) {
  seed([] {
    // The two rows differ in the result, 0 and 4, and in the BAZA flag, so one snapshot covers two
    // wordings of the result.
    testing::appendRecord(kNipLogTable, NipCheckRow{"ALFA", today(), "10:15:00", 0, " 0", true});
    testing::appendRecord(kNipLogTable, NipCheckRow{"ALFA", today(), "09:00:00", 4, " 0", false});
  });
  const auto shots = inRegister(console::key::ctrlF(9), [](ProgramRun& run) {
    run.key(kSnapshot);
  });
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(holds(shots[0], "EWIDENCJA HISTORII SPRAWDZANIA NIP")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Jest podatnikiem VAT")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Nie jest poprawny w UE")) << shots[0];
  // The rows hold the user as " 0"; the screen is expected to show a name in its place.
  EXPECT_TRUE(holds(shots[0], "Administrator")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "VIES")) << shots[0];
  for (const char* hidden : {"Dopisz", "Aktualizuj", "Kasuj"}) EXPECT_FALSE(holds(shots[0], hidden)) << shots[0];
}

TEST_F(SubRegisterTest, TheAccountLogPrintsTheChecksOfTheDatesAsked) {
  seed([] {
    testing::appendRecord(kAccountLogTable,
                          AccountCheckRow{"ALFA", today(), "08:00:00", "T", "ABC123", "5260250274", "12345678901234567890123456", " 0"});
    // Forty days old, so it lies outside a range of today only; its "OLD999" must not appear in
    // the printout.
    testing::appendRecord(kAccountLogTable, AccountCheckRow{"ALFA", today().plusDays(-40), "08:00:00", "N", "OLD999",
                                                            "5260250274", "99999999999999999999999999", " 0"});
  });
  installation_.allowPrinting("ADMIN");
  // Wydrukuj (no printers installed: told so), "Zbiór" named WYDRUK, the
  // range of today only. The snapshots wait for each step, so that no key
  // reaches the printout's own watch for Esc.
  inRegister(console::key::ctrl('p'), [](ProgramRun& run) {
    // Nothing is typed, so the file name and both dates are taken as offered. Compared with the
    // contact persons' printout below, there are two more Enters after the file name, one for each
    // end of the range.
    keys(run, {"W", Enter, Enter, kSnapshot, Down, Down, Enter, kSnapshot, Enter, kSnapshot, Enter, kSnapshot, Enter,
               kSnapshot, Esc, kSnapshot});
  });
  // The file is written in code page 852 while the literals here are UTF-8, so it is converted
  // before any text is sought in it.
  const std::string printed = codepage::utf8FromPl852(testing::readFile(installation_.root() + "/WYDRUK.PRN"));
  EXPECT_NE(printed.find("KONTROLE BL KLIENTA: ALFA"), std::string::npos) << printed;
  EXPECT_NE(printed.find("W kolumnie W wynik kontroli: N-Niepoprawny, T-Poprawny"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ID Weryfikacji"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ABC123"), std::string::npos) << printed;
  EXPECT_NE(printed.find("12345678901234567890123456"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("OLD999"), std::string::npos) << printed;
}

// Alt+F8, "Szukaj": the person of the customer whose name begins with the
// one typed, or the one chosen from the list of the customer's persons; a
// name the customer has not leaves the list where it was.
TEST_F(SubRegisterTest, TheContactPersonsAreSoughtByNameAmongTheCustomersOwn) {
  seed([] {
    // Enough persons that NOWAK, the fifth, is not on the first screen; seeing it later proves
    // that the search moved the list.
    for (const char* name : {"ADAMSKI", "BRZOZA", "CHMIEL", "DUDA", "NOWAK", "ZIELINSKI"})
      testing::appendRecord(kPersonsTable, PersonRow{"ALFA", name, ""});
    testing::appendRecord(kPersonsTable, PersonRow{"BETA", "KOWAL", ""});
  });
  const auto shots = inRegister(console::key::altF(8), [](ProgramRun& run) {
    keys(run, {kSnapshot, "S", Enter, kSnapshot, "NO", Enter, kSnapshot});
    // No person of ALFA begins with "ZZ", not even ZIELINSKI, so the list must stay on NOWAK,
    // where the search before it ended.
    keys(run, {"S", Enter, "ZZ", Enter, kSnapshot});
    // The list opens on ADAMSKI and Down moves to BRZOZA. The first Enter puts the name into the
    // field, the second runs the search.
    keys(run, {"S", Enter, console::key::Tab, kSnapshot, Down, Enter, Enter, kSnapshot});
  });
  ASSERT_EQ(shots.size(), 6u);
  EXPECT_TRUE(holds(shots[0], "KLIENT ALFA - OSOBY DO KONTAKTU")) << shots[0];
  EXPECT_FALSE(holds(shots[0], "NOWAK")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Podaj warunki wyszukiwania:")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "Osoba: ")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "Osoba: NOWAK")) << shots[2];
  EXPECT_TRUE(holds(shots[3], "Osoba: NOWAK")) << shots[3];
  EXPECT_FALSE(holds(shots[3], "KOWAL")) << shots[3];
  EXPECT_TRUE(holds(shots[4], "Nazwisko")) << shots[4];
  EXPECT_TRUE(holds(shots[4], "ADAMSKI")) << shots[4];
  EXPECT_FALSE(holds(shots[4], "KOWAL ")) << shots[4];
  EXPECT_TRUE(holds(shots[5], "Osoba: BRZOZA")) << shots[5];
}

TEST_F(SubRegisterTest, PgDnAndPgUpStepTheContactPersonsBetweenCustomers) {
  seed([] {
    testing::appendRecord(kPersonsTable, PersonRow{"ALFA", "NOWAK", ""});
    testing::appendRecord(kPersonsTable, PersonRow{"BETA", "KOWAL", ""});
  });
  const auto shots = inRegister(console::key::altF(8), [](ProgramRun& run) {
    // PgDn reaches BETA and the second one meets the end of the customers. The Enter closes that
    // message before PgUp goes back to ALFA.
    keys(run, {PgDn, kSnapshot, PgDn, kSnapshot, Enter, console::key::PgUp, kSnapshot});
  });
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(holds(shots[0], "KLIENT BETA - OSOBY DO KONTAKTU")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Osoba: KOWAL")) << shots[0];
  EXPECT_FALSE(holds(shots[0], "NOWAK")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Koniec zbioru.")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "KLIENT ALFA - OSOBY DO KONTAKTU")) << shots[2];
  EXPECT_TRUE(holds(shots[2], "Osoba: NOWAK")) << shots[2];
  EXPECT_FALSE(holds(shots[2], "KOWAL")) << "only the customer's own persons: " << shots[2];
}

// A contact person of ALFA with every field full.
struct FullPerson {
  std::string customer, name, position, phones, email, remarks, subject;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.customer), f("NAZWISKO", r.name), f("STANOW", r.position), f("TELEFON", r.phones);
    f("TELEX", r.email), f("UWAGI", r.remarks), f("TEMAT", r.subject);
  }
};

// Pads the name to 30 characters and the address to 51 whatever the name: NOWAK gets 25 X's and 43
// e's (5 + 1 + 43 + 2). The name must not exceed 30 characters, because the unsigned subtraction
// would wrap and the string constructor throw. The name stays at the front of both values, so the
// tests can find a row by "NOWAKXX" and an address by "NOWAK@".
FullPerson fullPerson(const char* customer, const std::string& name) {
  return {customer,
          name + std::string(30 - name.size(), 'X'),
          "KIEROWNIK ZMIAN",
          "601100200 601100201 601100202 601100203",
          name + "@" + std::string(48 - name.size(), 'e') + ".p",
          "UWAGI" + std::string(25, 'u'),
          "TEMATTEMATTEMAT"};
}

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). The frame's "║"
// is three bytes, E2 95 91, and only the first is counted, so it gives one column. This equals the
// width on the screen as long as each character takes one cell.
std::size_t columnsOf(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Alt+F8, "Szukaj", Tab: the list of the customer's persons, its rows as
// wide as the screen allows, stands inside its window's frame, each column
// under its title.
TEST_F(SubRegisterTest, TheContactPersonsListStaysInsideItsWindow) {
  seed([] {
    for (const char* name : {"ADAMSKI", "NOWAK"}) testing::appendRecord(kPersonsTable, fullPerson("ALFA", name));
  });
  // Declared outside the script because the callback fills it during the run and it is read after
  // inRegister has returned and its ProgramRun is gone.
  std::vector<std::string> lost;
  const auto shots = inRegister(console::key::altF(8), [&lost](ProgramRun& run) {
    run.onDrawnPastEdges([&lost](const console::Rect&, const std::string& text) { lost.push_back(text); });
    // The two Esc close the list and then the search form, so that inRegister's own Esc keys start
    // from the register.
    keys(run, {"S", Enter, console::key::Tab, kSnapshot, Esc, Esc});
  });
  ASSERT_EQ(shots.size(), 1u);
  // The streamed part is evaluated only when the check fails, so front() is never called on an
  // empty vector.
  EXPECT_TRUE(lost.empty()) << lost.front();
  const std::vector<std::string> rows = screenRows(shots[0]);
  const auto row = std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return holds(r, "NOWAKXX"); });
  const auto heading = std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return holds(r, "Nazwisko"); });
  ASSERT_NE(row, rows.end()) << shots[0];
  ASSERT_NE(heading, rows.end()) << shots[0];
  // The row must fill all 80 columns and still end with the frame: a value drawn too wide would
  // overwrite the "║" or push it out.
  for (const std::string& r : {*row, *heading}) EXPECT_TRUE(r.ends_with("║") && columnsOf(r) == 80) << r;
  for (const auto& [title, value] : {std::pair{"Nazwisko", "NOWAKXX"}, std::pair{"Stanowisko", "KIEROWNIK"},
                                     std::pair{"Telefony", "601100200"}, std::pair{"E-mail", "NOWAK@"}, std::pair{"Uwagi", "UWAGIuuu"}})
    EXPECT_EQ(row->find(value), heading->find(title)) << *heading << "\n" << *row;
}

// Alt+F8, "Wydrukuj" into a file: the customer's persons only, two lines
// each under two lines of titles, within the width of a wide page.
TEST_F(SubRegisterTest, TheContactPersonsArePrintedTwoLinesEachWithinAWidePage) {
  // skip
  seed([] {
    for (const char* name : {"ADAMSKI", "NOWAK"}) testing::appendRecord(kPersonsTable, fullPerson("ALFA", name));
    testing::appendRecord(kPersonsTable, fullPerson("BETA", "KOWAL"));
  });
  installation_.allowPrinting("ADMIN");
  inRegister(console::key::altF(8), [](ProgramRun& run) {
    // After the choice of the file one Enter accepts its name and the printing starts, as this
    // printout asks for no dates. The snapshots between the keys make each step finish before the
    // next key is sent.
    keys(run, {"W", Enter, Enter, kSnapshot, Down, Down, Enter, kSnapshot, Enter, kSnapshot, Esc, kSnapshot});
  });
  const std::string printed = codepage::utf8FromPl852(testing::readFile(installation_.root() + "/WYDRUK.PRN"));
  std::vector<std::string> lines;
  std::istringstream in(printed);
  // Cuts trailing spaces and the carriage return so that padding does not count as width. On a
  // blank line find_last_not_of gives npos, and npos + 1 is 0, so the line becomes empty.
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find_last_not_of(" \r") + 1));
  for (const std::string& line : lines) EXPECT_LE(columnsOf(line), 132u) << line;
  EXPECT_NE(printed.find("OSOBY DO KONTAKTU Z KLIENTEM: ALFA"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("KOWAL"), std::string::npos) << printed;
  const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Nazwisko"); });
  ASSERT_NE(first, lines.end()) << printed;
  // The second line of titles is dereferenced next, so there must be a line after the first.
  ASSERT_LT(std::next(first), lines.end());
  const std::string& second = *std::next(first);
  for (const char* name : {"ADAMSKI", "NOWAK"}) {
    const auto person = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(name); });
    ASSERT_NE(person, lines.end()) << printed;
    ASSERT_LT(std::next(person), lines.end());
    const std::string& under = *std::next(person);
    // Each person takes two lines that match the two title lines: position and phones stand under
    // the first, and the address, remarks and subject under the second. Equal offsets mean that a
    // value starts exactly under its title.
    EXPECT_EQ(person->find("KIEROWNIK ZMIAN"), first->find("Stanowisko")) << *first << "\n" << *person;
    EXPECT_EQ(person->find("601100200"), first->find("Telefony")) << *first << "\n" << *person;
    EXPECT_EQ(under.find(std::string(name) + "@"), second.find("E-mail")) << second << "\n" << under;
    EXPECT_EQ(under.find("UWAGIuuu"), second.find("Uwagi")) << second << "\n" << under;
    EXPECT_EQ(under.find("TEMATTEMAT"), second.find("Temat")) << second << "\n" << under;
  }
}

// The card of a customer that consented and gave both declarations: every
// date whole, in the session's format, beside its label, on both pages.
TEST(CustomerCard, ShowsItsDatesWhole) {
  Installation installation;
  // The two dates differ in month and day, so a label showing the wrong end of the period would be
  // noticed.
  const xbase::Date from = xbase::Date::fromYmd(2026, 3, 1), to = xbase::Date::fromYmd(2026, 12, 31);
  inDataSet(installation.root(), [&] {
    customers::Customer c;
    c.symbol = "ALFA";
    c.consent = c.declaration = c.pfron = true;
    c.consentDate = c.declarationFrom = c.pfronFrom = from;
    c.declarationTo = c.pfronTo = to;
    testing::appendRecord(customers::kCustomersTable, c);
  });
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  // Ctrl+F2 turns the card to its second page, where the declarations stand; the first page has
  // the consent.
  keys(run, {"2", Enter, "3", Enter, kSnapshot, console::key::ctrlF(2), kSnapshot, Esc, Esc, Esc, Enter});
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const auto shots = run.snapshots();
  ASSERT_EQ(shots.size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(shots[0], "Zgoda: [X] 2026.03.01")) << shots[0];
  // Both lines have the same layout after the label, so one expected text serves for the two.
  for (const char* label : {"Oświadczenie odbiorcy   [X]", "Odliczenie PFRON        [X]"})
    EXPECT_TRUE(holds(shots[1], std::string(label) + "  z dnia 2026.03.01  do dnia 2026.12.31")) << shots[1];
}

}  // namespace
}  // namespace gm::e2e
