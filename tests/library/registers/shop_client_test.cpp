// The e-shop client against a local HTTP server: the key of the day and
// the password, the two kinds of request with their gates, envelopes and
// copies (the key masked), a kind that is neither (-7), and a failed
// transfer.
#include <gtest/gtest.h>

#include "library/registers/shop_client.h"
#include "platform/codepage/unicode.h"
#include "support/current_directory.h"
#include "support/fake_http_server.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::registers {
namespace {

using testing::CannedReply;
using testing::FakeHttpServer;
using testing::HttpExchange;

// Belongs to the day 20261215 and the password "tajne". The next test checks shopKey against it,
// and the envelopes below expect it, so changing the day or the password there needs a new value
// here.
constexpr std::string_view kKey = "4b98eebbbfd03835019cfd679888a4eddf288ee8";

TEST(ShopClient, KeyIsTheDayAndThePasswordsHashHashed) {
  // Computed independently (Python hashlib).
  EXPECT_EQ(shopKey("20261215", "tajne"), kKey);
}

TEST(ShopClient, EachKindAsksItsGateWithItsEnvelopeAndCopies) {
  const testing::TempDir dir;
  // Built after dir and destroyed before it, so the copies written by relative name land in the
  // temporary directory.
  const testing::CurrentDirectory here(dir.path());
  const FakeHttpServer server([](const HttpExchange&) { return CannedReply{200, "<a><b>ok</b></a>"}; });
  // The two kinds differ in more than the gate: the element names for the key and the login, the
  // spelling of the paging elements and the limit (1 against 12) all change, so each body is
  // written out in full.
  const struct {
    ShopQuery kind;
    std::string target, requestCopy, answerCopy, body;
  } cases[] = {
      {ShopQuery::Clients, "/api/?gate=clients/getClients/168/soap", "SetIdoClient.txt", "GetIdoClient.txt",
       "<SOAP-ENV:Body><ns1:getClients><getClientsRequest><authenticate><system_key>" + std::string(kKey) +
           "</system_key><system_login>sklep&amp;co</system_login></authenticate><params><clients>"
           "<client_numbers SOAP-ENC:arrayType=\"xsd:int[1]\" xsi:type=\"SOAP-ENC:Array\"><item xsi:type=\"xsd:int\">"
           "1234</item></client_numbers></clients><results_page>0</results_page><results_limit>1</results_limit>"
           "</params></getClientsRequest></ns1:getClients></SOAP-ENV:Body>"},
      {ShopQuery::Orders, "/api/?gate=orders/get/179/soap", "SetIdoOrder.txt", "GetIdoOrder.txt",
       "<SOAP-ENV:Body><ns1:get><get><authenticate><authenticateKey>" + std::string(kKey) +
           "</authenticateKey><userLogin>sklep&amp;co</userLogin></authenticate><params>"
           "<ordersSerialNumbers SOAP-ENC:arrayType=\"xsd:int[1]\" xsi:type=\"SOAP-ENC:Array\"><item xsi:type=\"xsd:int\">"
           "1234</item></ordersSerialNumbers><resultsPage>0</resultsPage><resultsLimit>12</resultsLimit>"
           "</params></get></ns1:get></SOAP-ENV:Body>"},
  };
  for (const auto& c : cases) {
    // The login holds an ampersand, which must reach the body as &amp;. The kind is passed as a
    // plain int, so a value outside the enum can be given too, as the next test does with 3.
    const ShopAnswer answer = askShop({server.url(), "sklep&co", "tajne", "1234", static_cast<int>(c.kind), "20261215"});
    EXPECT_TRUE(answer.ok()) << answer.problem;
    EXPECT_EQ(answer.body, "<a><b>ok</b></a>");
    // One server serves both rounds and keeps all requests, so the last one belongs to this case.
    const HttpExchange sent = server.requests().back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, c.target);
    EXPECT_EQ(sent.header("Content-Type"), "application/soap+xml; charset=utf-8");
    EXPECT_TRUE(sent.body.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "));
    EXPECT_NE(sent.body.find(c.body), std::string::npos) << sent.body;
    const std::string copy = testing::readFile(c.requestCopy);
    EXPECT_EQ(copy.find(kKey), std::string::npos) << "the key is masked in the copy";
    // The mask has 40 stars, one for each character of the key.
    EXPECT_NE(copy.find(">" + std::string(40, '*') + "<"), std::string::npos) << copy;
    // Only the copy gets line breaks between neighbouring tags; the body returned above stays as
    // the server sent it.
    EXPECT_EQ(testing::readFile(c.answerCopy), "<a>\n<b>ok</b>\n</a>");
  }
  // The requests lie in the order of the cases: clients first, orders second.
  EXPECT_NE(server.requests()[0].body.find("xmlns:ns1=\"ApiClients\""), std::string::npos);
  EXPECT_NE(server.requests()[1].body.find("xmlns:ns1=\"ApiOrders\""), std::string::npos);
}

TEST(ShopClient, AnotherKindOrAFailedTransferGivesNoAnswer) {
  const testing::TempDir dir;
  const testing::CurrentDirectory here(dir.path());
  // Nothing is expected to listen on this port, yet the error must be -7: the unknown kind is
  // reported as such and not as a failed transfer.
  const ShopAnswer unknown = askShop({"http://127.0.0.1:1", "l", "p", "1", 3, "20261215"});
  EXPECT_EQ(unknown.error, -7);
  // The problem text is in CP852, while this source is UTF-8, so the expected text is converted
  // before comparing.
  EXPECT_EQ(unknown.problem, codepage::pl852("Brak określenia rodzaju zapytania."));
  // Only the kind differs from the call above, so this time the missing server is what fails the
  // query.
  const ShopAnswer gone = askShop({"http://127.0.0.1:1", "l", "p", "1", 1, "20261215"});
  EXPECT_FALSE(gone.ok());
  EXPECT_EQ(gone.body, "");
}

}  // namespace
}  // namespace gm::registers
