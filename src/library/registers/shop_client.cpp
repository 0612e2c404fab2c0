/*
 * Asks the shop for one client or one order over SOAP and returns the answer unparsed. The kind
 * number selects a constant table of element names, limits and copy-file names, and one builder
 * turns that table and the request into the envelope, so both queries take the same path. The key
 * is derived first, since it goes into the envelope and is also the text masked in both copies.
 */
#include "library/registers/shop_client.h"

#include <openssl/sha.h>

#include "library/registers/exchange_text.h"
#include "library/registers/http_client.h"
#include "platform/codepage/unicode.h"

namespace gm::registers {
namespace {

std::string sha1Hex(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  std::string hex;
  // Each byte gives two digits, high half first: 0xAF is "af". The 20-byte digest makes 40
  // characters.
  for (unsigned char byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

// What differs between the two kinds of request.
struct QueryKind {
  const char* gate;
  const char* requestCopy;
  const char* answerCopy;
  const char* nameSpace;
  const char* operation;  // the RPC element, and inside it the request element
  const char* request;
  const char* keyElement;
  const char* loginElement;
  const char* numbers;  // the array of numbers inside "params", and its wrapper
  const char* wrapper;
  const char* page;
  const char* limit;
  int limitValue;
};

constexpr QueryKind kClients{"clients/getClients/168/soap", "SetIdoClient.txt", "GetIdoClient.txt", "ApiClients",
                             "getClients", "getClientsRequest", "system_key", "system_login", "client_numbers",
                             "clients", "results_page", "results_limit", 1};
// Orders have no wrapper, hence the null pointer; it must be tested before text is made from it.
constexpr QueryKind kOrders{"orders/get/179/soap", "SetIdoOrder.txt", "GetIdoOrder.txt", "ApiOrders", "get", "get",
                            "authenticateKey", "userLogin", "ordersSerialNumbers", nullptr, "resultsPage",
                            "resultsLimit", 12};

// The result points to a constant and needs no release; null stands for a number other than 1 or
// 2.
const QueryKind* kindOf(int kind) {
  if (kind == static_cast<int>(ShopQuery::Clients)) return &kClients;
  if (kind == static_cast<int>(ShopQuery::Orders)) return &kOrders;
  return nullptr;
}

// Content goes in as it stands so that elements can nest; plain values have to be escaped by the
// caller.
std::string element(std::string_view name, std::string_view content) {
  return "<" + std::string(name) + ">" + std::string(content) + "</" + std::string(name) + ">";
}

}  // namespace

std::string shopKey(std::string_view day, std::string_view password) {
  // For an eight-character day the outer hash covers 8 + 40 = 48 characters.
  return sha1Hex(std::string(day) + sha1Hex(password));
}

std::string shopEnvelope(const ShopRequest& request, std::string_view key) {
  const QueryKind* kind = kindOf(request.kind);
  if (kind == nullptr) return {};
  // The array type announces one item, in step with the single item written; sending more numbers
  // would need both changed.
  const std::string numbers = "<" + std::string(kind->numbers) +
                              " SOAP-ENC:arrayType=\"xsd:int[1]\" xsi:type=\"SOAP-ENC:Array\">"
                              "<item xsi:type=\"xsd:int\">" + xmlEscaped(request.ident) + "</item></" +
                              kind->numbers + ">";
  const std::string params =
      element("params", (kind->wrapper != nullptr ? element(kind->wrapper, numbers) : numbers) +
                            element(kind->page, "0") + element(kind->limit, std::to_string(kind->limitValue)));
  // The login is turned from PL852 into UTF-8, the encoding the envelope declares, and escaped
  // after that.
  const std::string authenticate =
      element("authenticate", element(kind->keyElement, xmlEscaped(key)) +
                                  element(kind->loginElement, xmlEscaped(codepage::utf8FromPl852(request.login))));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns1=\"" +
         std::string(kind->nameSpace) +
         "\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
         " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
         " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body>" +
         element("ns1:" + std::string(kind->operation), element(kind->request, authenticate + params)) +
         "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

ShopAnswer askShop(const ShopRequest& request) {
  ShopAnswer answer;
  const QueryKind* kind = kindOf(request.kind);
  // Settled before anything is hashed, copied or sent.
  if (kind == nullptr) {
    answer.error = -7;
    answer.problem = codepage::pl852("Brak określenia rodzaju zapytania.");
    return answer;
  }
  const std::string key = shopKey(request.day, request.password);
  const std::string envelope = shopEnvelope(request, key);
  writeExchangeCopy(kind->requestCopy, envelope, {key});
  const HttpReply reply = httpTransfer({request.address + "/api/?gate=" + kind->gate,
                                        {"Content-Type: application/soap+xml; charset=utf-8"}, envelope, true});
  // error stays 0 here, so a caller has to test ok() and not the code. An HTTP error status is no
  // failed transfer: its body comes back as the answer.
  if (!reply.ok()) {
    answer.problem = reply.problem;
    return answer;
  }
  writeExchangeCopy(kind->answerCopy, reply.body, {key});
  answer.body = reply.body;
  return answer;
}

}  // namespace gm::registers
