// The contact persons of a customer as the user meets them: "3 Kartoteka
// Klientów", Alt+F8 on a customer, a person added in the dialog; the list
// shows only that customer's persons and Esc comes back to the customers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_record.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using catalogue::trimmed;
using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

// Runs the program once on a scripted sequence of keys and checks the result twice, in the screens
// photographed on the way and in the rows left in the table. Two customers and one person of BETA
// are written first; the keys are then given, run.run({}) plays the session, and the snapshots and
// rows are read after it. PersonRow ties its members to table fields, so the same struct seeds a
// row and reads the rows back.
struct PersonRow {
  std::string customer, name, position, phones, email, remarks, subject;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.customer);
    f("NAZWISKO", r.name);
    f("STANOW", r.position);
    f("TELEFON", r.phones);
    f("TELEX", r.email);
    f("UWAGI", r.remarks);
    f("TEMAT", r.subject);
  }
};

TEST(ContactPersons, APersonIsAddedForTheCurrentCustomerFromItsCard) {
  Installation installation;
  inDataSet(installation.root(), [] {
    for (const char* symbol : {"ALFA", "BETA"}) {
      customers::Customer c;
      c.symbol = symbol;
      c.name1 = std::string("FIRMA ") + symbol;
      testing::appendRecord(customers::kCustomersTable, c);
    }
    // The person belongs to BETA, so NOWAK on ALFA's screen would mean that the list ignores the
    // customer. It also makes the final count two: this row and the added one.
    testing::appendRecord(customers::kContactPersonsTable, PersonRow{"BETA", "NOWAK", "", "", "", "", ""});
  });
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* choice : {"2", "3"}) {  // "2 Obsługa Kartotek", "3 Kartoteka Klientów"
    run.type(choice);
    run.key(Enter);
  }
  run.key(console::key::altF(8));
  run.key(kSnapshot);  // no persons of ALFA yet
  run.type("D");
  run.key(Enter);
  // Typed in lower case on purpose: the screen and the stored row are both expected to have
  // KOWALSKI JAN.
  run.type("kowalski jan");
  run.key(Enter);
  run.type("PREZES");
  run.key(Enter);
  run.type("12 345 67 89");
  // PgDn closes the form from the phones field, so the fields after it are left untyped.
  run.key(PgDn);
  run.key(Esc);  // no second person
  run.key(kSnapshot);
  run.key(Esc);
  run.key(kSnapshot);  // the customers again
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const auto shots = run.snapshots();
  ASSERT_EQ(shots.size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(shots[0], "KLIENT ALFA - OSOBY DO KONTAKTU")) << shots[0];
  EXPECT_FALSE(holds(shots[0], "NOWAK")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Osoba: KOWALSKI JAN")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "Stanowisko: PREZES")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "Telefony: 12 345 67 89")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "EWIDENCJA KLIENTÓW")) << shots[2];
  const auto persons = liveRecords<PersonRow>(installation.root(), customers::kContactPersonsTable);
  ASSERT_EQ(persons.size(), 2u);
  const auto added = std::find_if(persons.begin(), persons.end(), [](const PersonRow& p) { return trimmed(p.customer) == "ALFA"; });
  ASSERT_NE(added, persons.end());
  EXPECT_EQ(trimmed(added->name), "KOWALSKI JAN");
  EXPECT_EQ(trimmed(added->position), "PREZES");
}

}  // namespace
}  // namespace gm::e2e
