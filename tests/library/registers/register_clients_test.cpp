// The white-list, VAT-status, VIES and CEIDG clients against a local HTTP
// server answering canned texts: the shape of each request (address,
// method, headers, escaped values), the reading of each kind of answer
// (found, not found, a service error, a malformed text), the copies of the
// exchanges, and a failed transfer.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "library/registers/register_clients.h"
#include "support/current_directory.h"
#include "support/fake_http_server.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::registers {
namespace {

using testing::CannedReply;
using testing::FakeHttpServer;
using testing::HttpExchange;

// A server answering every request with one canned reply, and the working
// directory the copies go to.
class RegisterClientTest : public ::testing::Test {
 protected:
  // Starts a fresh server for one reply. Emplacing destroys the previous server, so requests()
  // counts only what was sent since this call. The lambda copies the reply because the server goes
  // on answering after the parameter is gone.
  FakeHttpServer& serve(CannedReply reply) {
    server_.emplace([reply](const HttpExchange&) { return reply; });
    // A new server may listen at another address, so the endpoints are set again on every call.
    // The REGON addresses are not touched here.
    at.whiteList = at.vatStatus = at.vies = at.ceidg = server_->url();
    return *server_;
  }
  // Gives the single request of the current round. It dereferences the server, so serve() must
  // have run first. With no request it reports the failure and returns an empty exchange, because
  // front() on an empty vector is undefined.
  HttpExchange onlyRequest() const {
    const std::vector<HttpExchange> sent = server_->requests();
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? HttpExchange() : sent.front();
  }

  testing::TempDir dir;
  // Declared after dir because it reads dir.path(). Members are destroyed in reverse order, so
  // this one goes before the directory it points at.
  testing::CurrentDirectory inDir{dir.path()};
  RegisterEndpoints at;

 private:
  // Empty until serve() is called, and refilled for each case so that one test can go through
  // several replies.
  std::optional<FakeHttpServer> server_;
};

TEST_F(RegisterClientTest, WhiteListReadsTheFirstSubjectOrTheMessage) {
  // The first of two subjects wins, and an empty subject list gives no number but still keeps the
  // date and the request id. An error answer gives its message, or its code when there is no
  // message. An HTML page leaves every field empty.
  const struct {
    CannedReply reply;
    std::string nip, message, dateTime, id;
  } cases[] = {
      {{200, R"({"result": {"subjects": [{"nip": "5260001246"}, {"nip": "1"}], "requestDateTime": "15-12-2026 10:11:12",
                 "requestId": "abc-123"}})"},
       "5260001246", "", "15-12-2026 10:11:12", "abc-123"},
      {{200, R"({"result": {"subjects": [], "requestDateTime": "15-12-2026 10:11:12", "requestId": "x"}})"},
       "", "", "15-12-2026 10:11:12", "x"},
      {{400, R"({"code": "WL-113", "message": "Pole 'bank-account' ma nieprawid\u0142ow\u0105 d\u0142ugo\u015b\u0107"})"},
       "", "Pole 'bank-account' ma nieprawid?ow? d?ugo??", "", ""},
      {{400, R"({"code": "WL-100"})"}, "", "WL-100", "", ""},
      {{502, "<html>Bad gateway</html>"}, "", "", "", ""},
  };
  for (const auto& c : cases) {
    serve(c.reply);
    const WhiteListAnswer answer = whiteListByAccount(at, "12 3/4", "2026-12-15");
    // The problem stays empty even for the 400 and 502 replies: the transfer itself worked, so an
    // HTTP error status is not reported here.
    EXPECT_EQ(answer.problem, "");
    EXPECT_EQ(answer.nip, c.nip) << c.reply.body;
    EXPECT_EQ(answer.message, c.message);
    EXPECT_EQ(answer.requestDateTime, c.dateTime);
    EXPECT_EQ(answer.requestId, c.id);
    const HttpExchange sent = onlyRequest();
    EXPECT_EQ(sent.method, "GET");
    // The account goes into the path, so its space becomes %20 and its slash %2F; a bare slash
    // would split the path into another segment.
    EXPECT_EQ(sent.target, "/api/search/bank-account/12%203%2F4?date=2026-12-15");
    // The copy must equal this round's body exactly, so a later answer replaces the earlier copy
    // and is not appended to it.
    EXPECT_EQ(testing::readFile("BL_Result_R.txt"), c.reply.body);
  }
}

TEST_F(RegisterClientTest, VatStatusSendsTheEscapedNipAndReadsCodeAndMessage) {
  const std::string ns = "xmlns=\"http://www.mf.gov.pl/uslugiBiznesowe/uslugiDomenowe/AP/WeryfikacjaVAT/2018/03/01\"";
  // The elements are found whether the namespace is the default one or comes through a prefix such
  // as "a:". A SOAP fault and a text that is not XML both leave the code and the message empty,
  // with no problem set.
  const struct {
    CannedReply reply;
    std::string code, message;
  } cases[] = {
      {{200, "<s:Envelope><s:Body><TrescOdpowiedzi " + ns +
                 "><Kod>C</Kod><Komunikat>Podmiot o podanym identyfikatorze podatkowym NIP jest zarejestrowany jako "
                 "podatnik VAT czynny</Komunikat></TrescOdpowiedzi></s:Body></s:Envelope>"},
       "C", "Podmiot o podanym identyfikatorze podatkowym NIP jest zarejestrowany jako podatnik VAT czynny"},
      {{200, "<s:Envelope><s:Body><a:TrescOdpowiedzi><a:Kod>N</a:Kod><a:Komunikat>Podmiot nie jest "
                 "zarejestrowany</a:Komunikat></a:TrescOdpowiedzi></s:Body></s:Envelope>"},
       "N", "Podmiot nie jest zarejestrowany"},
      {{500, "<s:Envelope><s:Body><s:Fault><faultcode>s:Client</faultcode><faultstring>Nieprawid\xC5\x82owe "
                 "dane</faultstring></s:Fault></s:Body></s:Envelope>"},
       "", ""},
      {{200, "not xml at all"}, "", ""},
  };
  for (const auto& c : cases) {
    serve(c.reply);
    const VatStatusAnswer answer = vatStatus(at, "1<2&3");
    EXPECT_EQ(answer.problem, "");
    EXPECT_EQ(answer.code, c.code) << c.reply.body;
    EXPECT_EQ(answer.message, c.message);
    const HttpExchange sent = onlyRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(sent.header("SOAPAction"),
              "\"http://www.mf.gov.pl/uslugiBiznesowe/uslugiDomenowe/AP/WeryfikacjaVAT/2018/03/01/WeryfikacjaVAT/"
              "SprawdzNIP\"");
    // The number 1<2&3 must arrive as 1&lt;2&amp;3; unescaped it would break the envelope.
    EXPECT_NE(sent.body.find("<soapenv:Header/><soapenv:Body><ns:NIP>1&lt;2&amp;3</ns:NIP></soapenv:Body>"),
              std::string::npos)
        << sent.body;
    // The copies are broken into lines between neighbouring tags for reading, while the request
    // sent above keeps those tags on one line. In the answer's copy no two tags may touch.
    EXPECT_NE(testing::readFile("SetWeryNIP.txt").find(">\n<ns:NIP>"), std::string::npos);
    EXPECT_EQ(testing::readFile("SprawdzNIP.txt").find("><"), std::string::npos);
  }
}

TEST_F(RegisterClientTest, ViesSendsCountryAndNumberAndReadsValidityOrFault) {
  // Validity is passed on as the service's own text, "true" or "false", and stays empty when there
  // was no usable answer. That keeps a fault or a malformed reply apart from a number found
  // invalid. A missing address element gives an empty address.
  const struct {
    CannedReply reply;
    std::string valid, name, address, fault;
  } cases[] = {
      {{200, "<env:Envelope><env:Body><ns2:checkVatResponse xmlns:ns2=\"urn:x\"><ns2:countryCode>DE</ns2:countryCode>"
             "<ns2:valid>true</ns2:valid><ns2:name>Firma GmbH</ns2:name><ns2:address>Berlin</ns2:address>"
             "</ns2:checkVatResponse></env:Body></env:Envelope>"},
       "true", "Firma GmbH", "Berlin", ""},
      {{200, "<env:Envelope><env:Body><ns2:checkVatResponse><ns2:valid>false</ns2:valid><ns2:name>---</ns2:name>"
             "</ns2:checkVatResponse></env:Body></env:Envelope>"},
       "false", "---", "", ""},
      {{500, "<env:Envelope><env:Body><env:Fault><faultcode>env:Server</faultcode><faultstring>INVALID_INPUT"
             "</faultstring></env:Fault></env:Body></env:Envelope>"},
       "", "", "", "INVALID_INPUT"},
      {{200, "<<<"}, "", "", "", ""},
  };
  for (const auto& c : cases) {
    serve(c.reply);
    const ViesAnswer answer = viesCheck(at, "DE", "123");
    EXPECT_EQ(answer.problem, "");
    EXPECT_EQ(answer.valid, c.valid) << c.reply.body;
    EXPECT_EQ(answer.name, c.name);
    EXPECT_EQ(answer.address, c.address);
    EXPECT_EQ(answer.fault, c.fault);
    const HttpExchange sent = onlyRequest();
    // The country and the number travel as two separate elements, not as one joined "DE123".
    EXPECT_NE(sent.body.find("<urn:checkVat><urn:countryCode>DE</urn:countryCode><urn:vatNumber>123</urn:vatNumber>"
                             "</urn:checkVat>"),
              std::string::npos)
        << sent.body;
    EXPECT_FALSE(testing::readFile("DataVIES.txt").empty());
  }
}

TEST_F(RegisterClientTest, CeidgTokenIsSentButMaskedInTheCopies) {
  serve({200, "<s:Envelope><s:Body><GetMigrationDataExtendedAddressInfoResult/></s:Body></s:Envelope>"});
  // The token holds characters that are common in Base64 but need no escaping in XML, so the body
  // must carry it unchanged.
  at.ceidgToken = "Ab+/Cd==";
  ceidgQuery(at, "5260001246");
  const HttpExchange sent = onlyRequest();
  EXPECT_EQ(sent.header("SOAPAction"),
            "\"http://tempuri.org/IDataStoreProvider201901/GetMigrationDataExtendedAddressInfo\"");
  EXPECT_NE(sent.body.find("<tem:AuthToken>Ab+/Cd==</tem:AuthToken><tem:NIP><arr:string>5260001246</arr:string>"),
            std::string::npos);
  const std::string copy = testing::readFile("SetCEIDG.txt");
  EXPECT_EQ(copy.find("Ab+/Cd=="), std::string::npos);
  // The mask is as long as the token: 8 characters give 8 stars.
  EXPECT_NE(copy.find("<tem:AuthToken>********</tem:AuthToken>"), std::string::npos) << copy;
  EXPECT_FALSE(testing::readFile("DataCEIDG.txt").empty());
}

TEST_F(RegisterClientTest, FailedTransferGivesItsTextAndNothingElse) {
  std::string closed;
  {
    // The server lives only inside this block. Its address is taken while it runs, and afterwards
    // nothing answers there, which makes the transfer fail without relying on a fixed port.
    const FakeHttpServer gone([](const HttpExchange&) { return CannedReply{}; });
    closed = gone.url();
  }
  // Only the endpoints used below are set; the CEIDG client is not called in this test.
  at.whiteList = at.vatStatus = at.vies = closed;
  EXPECT_NE(whiteListByAccount(at, "1", "2026-12-15").problem, "");
  const VatStatusAnswer status = vatStatus(at, "5260001246");
  EXPECT_NE(status.problem, "");
  EXPECT_EQ(status.code, "");
  EXPECT_NE(viesCheck(at, "DE", "1").problem, "");
  // The test has a temporary directory of its own, so a file found here could only come from the
  // failed call above.
  EXPECT_FALSE(std::filesystem::exists("SprawdzNIP.txt")) << "no answer, no answer copy";
}

}  // namespace
}  // namespace gm::registers
