// The card's buffer and what it stores: the slots of a record and back,
// the presets of a new customer, the invoicing modes, the consent date,
// unset slots; the company data of the REGON register put into the card;
// the field checks that need no table; the addresses that may be opened.
#include <gtest/gtest.h>

#include "library/customers/company_data.h"
#include "library/customers/customer_addresses.h"
#include "library/customers/customer_buffer.h"
#include "library/customers/customer_checks.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/context.h"

namespace gm::customers {
namespace {

using xbase::Date;
using xbase::Value;

// A fixed day, user and currency, so the expected values do not depend on the clock or on a
// running session.
const NewCustomerPresets kSession{Date::fromYmd(2024, 3, 5), " 7", "EUR"};

// The question mark stands for a slot that holds no string, which keeps an unset slot apart from a
// blank one.
std::string text(const Value& buffer, Slot which) { return std::string(slotValue(buffer, which).strOr("?")); }
std::string trimmedText(const Value& buffer, Slot which) {
  // For a text of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so substr yields an
  // empty string.
  const std::string held = text(buffer, which);
  return codepage::utf8FromPl852(held.substr(0, held.find_last_not_of(' ') + 1));
}

TEST(CustomerBuffer, TheSlotsOfARecordAndBack) {
  Customer customer;
  customer.symbol = "ABC            ";
  customer.name1 = "Firma";
  customer.nip = "526-000-12-46";
  customer.receiver = true;
  customer.invoicing = "R";
  customer.complaints = 3;
  const Value buffer = bufferOf(customer);
  ASSERT_EQ(buffer.array().size(), kBufferSlots);
  EXPECT_EQ(text(buffer, Slot::Symbol), customer.symbol);
  // Slots are numbered from 1 and the array from 0, which pins the NIP to its place and not just
  // to its enumerator.
  EXPECT_EQ(buffer.array()[15].str(), "526-000-12-46");  // slot 16
  // The one stored letter R spreads over two slots, invoices and second mode, and storedCustomer
  // joins them again below.
  EXPECT_TRUE(slotValue(buffer, Slot::Invoices).logical());
  EXPECT_TRUE(slotValue(buffer, Slot::SecondMode).logical());
  EXPECT_EQ(slotValue(buffer, Slot::Complaints).num(), 3);
  const Customer stored = storedCustomer(buffer, customer, kSession);
  EXPECT_EQ(stored.invoicing, "R");
  EXPECT_EQ(stored.nip, customer.nip);
  EXPECT_TRUE(stored.receiver);
}

// Invoices off wins over the second mode: off with the mode on gives F, on with the mode on gives
// R, and on alone gives an empty field.
TEST(CustomerBuffer, InvoicesOffStoreFAndTheSecondModeR) {
  Value buffer = bufferOf(Customer{});
  slot(buffer, Slot::Invoices) = false;
  slot(buffer, Slot::SecondMode) = true;
  EXPECT_EQ(storedCustomer(buffer, {}, kSession).invoicing, "F");
  slot(buffer, Slot::Invoices) = true;
  EXPECT_EQ(storedCustomer(buffer, {}, kSession).invoicing, "R");
  slot(buffer, Slot::SecondMode) = false;
  EXPECT_EQ(storedCustomer(buffer, {}, kSession).invoicing, "");
}

TEST(CustomerBuffer, ANewCustomersPresets) {
  Value buffer = bufferOf(Customer{});
  presetNewCustomer(buffer, kSession);
  EXPECT_TRUE(slotValue(buffer, Slot::Settlements).logical());
  EXPECT_TRUE(slotValue(buffer, Slot::PricesOnIssues).logical());
  EXPECT_FALSE(slotValue(buffer, Slot::Consent).logical());
  // text() does not trim, so the expected value carries the blanks that fill the field.
  EXPECT_EQ(text(buffer, Slot::Country), "POLSKA              ");
  EXPECT_EQ(text(buffer, Slot::CountryCode), "PL");
  EXPECT_EQ(slotValue(buffer, Slot::Entered).date(), kSession.today);
  EXPECT_EQ(text(buffer, Slot::EnteredBy), " 7");
  EXPECT_EQ(text(buffer, Slot::Currency), "EUR");
  EXPECT_EQ(text(buffer, Slot::PriceBasis), "T");
  EXPECT_EQ(text(buffer, Slot::Export), "N");
}

// Giving consent without a date stamps the session's day, withdrawing it empties the date, and a
// date already in the buffer stays while the consent stands.
TEST(CustomerBuffer, TheConsentDateFollowsTheConsent) {
  Customer before;
  Value buffer = bufferOf(before);
  slot(buffer, Slot::Consent) = true;
  const Customer given = storedCustomer(buffer, before, kSession);
  EXPECT_EQ(given.consentDate, kSession.today);
  // The stamped date goes back into the buffer so that the withdrawal below has a date to clear.
  slot(buffer, Slot::ConsentDate) = given.consentDate;
  slot(buffer, Slot::Consent) = false;
  EXPECT_TRUE(storedCustomer(buffer, given, kSession).consentDate.empty());
  slot(buffer, Slot::Consent) = true;
  // This day differs both from the session's and from the one in the record before, so the result
  // can come from the buffer alone.
  slot(buffer, Slot::ConsentDate) = Date::fromYmd(2020, 1, 1);
  EXPECT_EQ(storedCustomer(buffer, given, kSession).consentDate, Date::fromYmd(2020, 1, 1));  // kept while given
}

TEST(CustomerBuffer, UnsetSlotsStoreBlanksTodayAndTheSessionUser) {
  // An array of one element leaves the later slots unset. An unset invoices slot stores an empty
  // mode, whereas one set to false stores F.
  Value buffer = Value::makeArray({Value("NOWY")});
  const Customer stored = storedCustomer(buffer, {}, kSession);
  EXPECT_EQ(stored.symbol, "NOWY");
  EXPECT_EQ(stored.country, "");
  EXPECT_EQ(stored.team, "");
  EXPECT_EQ(stored.entered, kSession.today);
  EXPECT_EQ(stored.enteredBy, " 7");
  EXPECT_EQ(stored.invoicing, "");
}

TEST(CompanyData, NameLinesOfThirtyFive) {
  // Lines break at blanks and hold at most 35 characters. The first has 34, the second 32, since
  // SIEDZIBA would bring it to 41.
  const auto lines = nameLines("PRZEDSIEBIORSTWO HANDLOWO USLUGOWE KOWALSKI I SPOLKA SPOLKA JAWNA Z SIEDZIBA W LODZI");
  EXPECT_EQ(lines[0], "PRZEDSIEBIORSTWO HANDLOWO USLUGOWE");
  EXPECT_EQ(lines[1], "KOWALSKI I SPOLKA SPOLKA JAWNA Z");
  EXPECT_EQ(lines[2], "SIEDZIBA W LODZI");
  // A word longer than a line has no blank to break at, so it is cut: 35 characters and then the
  // remaining 5.
  EXPECT_EQ(nameLines(std::string(40, 'X'))[0], std::string(35, 'X'));
  EXPECT_EQ(nameLines(std::string(40, 'X'))[1], std::string(5, 'X'));
}

TEST(CompanyData, TheStreetLineAndTheCard) {
  // Town and locality are the same here, so the street line leaves the locality out.
  CompanyData company{"FIRMA", "90-001", codepage::pl852("Łódź"), codepage::pl852("Łódź"), "UL X", "5", "2",
                      codepage::pl852("Łódź-Śródmieście"), codepage::pl852("łódzki"), codepage::pl852("łódzkie")};
  EXPECT_EQ(streetLine(company), "UL X 5/2");
  // A locality other than the town goes before the street in capitals, and with the flat empty the
  // slash disappears too.
  company.locality = "Zgierz";
  company.flat.clear();
  EXPECT_EQ(streetLine(company), "ZGIERZ, UL X 5");
  Value buffer = bufferOf(Customer{});
  fillFromCompany(buffer, company);
  EXPECT_EQ(trimmedText(buffer, Slot::Name1), "FIRMA");
  // The name fits one line, and the next slot is filled with blanks to its full width of 45,
  // although name lines are cut at 35.
  EXPECT_EQ(text(buffer, Slot::Name2), std::string(45, ' '));
  EXPECT_EQ(trimmedText(buffer, Slot::Town), "ŁÓDŹ");
  EXPECT_EQ(trimmedText(buffer, Slot::Street), "ZGIERZ, UL X 5");
  EXPECT_EQ(trimmedText(buffer, Slot::Commune), "ŁÓDŹ-ŚRÓDMIEŚCIE");
  // The company also holds łódzki, one letter shorter, so a mix-up of the two values fails here.
  EXPECT_EQ(trimmedText(buffer, Slot::Voivodeship), "ŁÓDZKIE");
  EXPECT_EQ(trimmedText(buffer, Slot::PostalCode), "90-001");
}

TEST(CardChecks, RequiredFieldsAndEmailAddresses) {
  // A context of its own starts without MKLPOLA, which gives the first check its case: with no
  // such variable no field is required.
  xbase::Context context;
  const xbase::ContextScope scope(context);
  EXPECT_FALSE(fieldRequired("NIP"));
  context.memvars.declarePublic("MKLPOLA");
  context.memvars.assign("MKLPOLA", Value("NIP REGON"));
  EXPECT_TRUE(fieldRequired("NIP"));
  EXPECT_TRUE(fieldRequired("REGON"));
  EXPECT_FALSE(fieldRequired("MIASTO"));
  EXPECT_TRUE(emailAddressValid("a@b.pl"));
  // A blank address passes, because this check judges the form of an address and not whether one
  // was given. Otherwise the part after the @ needs a dot with text on both sides.
  EXPECT_TRUE(emailAddressValid("   "));
  EXPECT_FALSE(emailAddressValid("a@b"));
  EXPECT_FALSE(emailAddressValid("a@b."));
  EXPECT_FALSE(emailAddressValid("a@.pl"));
  EXPECT_FALSE(emailAddressValid("ab.pl"));
}

TEST(CustomerAddresses, OnlyWebPagesAndMailAddressesAreOpened) {
  EXPECT_EQ(webAddressToOpen("www.firma.pl  "), "http://www.firma.pl");
  EXPECT_EQ(webAddressToOpen("HTTPS://firma.pl/a?b=1"), "HTTPS://firma.pl/a?b=1");
  EXPECT_FALSE(webAddressToOpen("file:///etc/passwd"));
  EXPECT_FALSE(webAddressToOpen("javascript:alert(1)"));
  EXPECT_FALSE(webAddressToOpen("C:\\Windows\\calc.exe"));
  EXPECT_FALSE(webAddressToOpen("www.firma.pl; rm -rf ~"));
  EXPECT_FALSE(webAddressToOpen(""));
  EXPECT_EQ(mailAddressToOpen("jan.kowalski@firma.pl"), "mailto:jan.kowalski@firma.pl");
  EXPECT_FALSE(mailAddressToOpen("a@b"));
  // In a mailto link a question mark starts header fields and an ampersand separates them, so an
  // address holding either is refused.
  EXPECT_FALSE(mailAddressToOpen("a@b.pl?attach=/etc/passwd"));
  EXPECT_FALSE(mailAddressToOpen("a@b.pl&cc=x@y.pl"));
}

}  // namespace
}  // namespace gm::customers
