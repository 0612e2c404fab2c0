/*
 * Asks three register services about a taxpayer over SOAP 1.1 and turns the replies into plain
 * results. Each query builds its message with envelope11 and sends it through soap11; the VAT and
 * VIES queries then cut single values out of the reply with elementText, while the CEIDG one hands
 * the body back whole. The queries share no state, but each one leaves copies of its exchange
 * under fixed file names.
 */
#include "library/registers/exchange_text.h"
#include "library/registers/http_client.h"
#include "library/registers/register_clients.h"
#include "library/registers/soap_text.h"

namespace gm::registers {
namespace {

constexpr std::string_view kVatNamespace = "http://www.mf.gov.pl/uslugiBiznesowe/uslugiDomenowe/AP/WeryfikacjaVAT/2018/03/01";
constexpr std::string_view kViesNamespace = "urn:ec.europa.eu:taxud:vies:services:checkVat:types";
constexpr std::string_view kCeidgNamespace = "http://tempuri.org/";
constexpr std::string_view kArrayNamespace = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";

// A SOAP 1.1 request: its body posted with the text/xml content type and
// the action when there is one, the request and the answer copied.
HttpReply soap11(const std::string& url, std::string_view action, const std::string& envelope,
                 const std::string& requestCopy, const std::string& answerCopy, std::string_view secret = {}) {
  std::vector<std::string> headers{"Content-Type: text/xml; charset=utf-8"};
  // The action travels in double quotes, as SOAP 1.1 wants it. viesCheck passes an empty action,
  // so its request carries no such header.
  if (!action.empty()) headers.push_back("SOAPAction: \"" + std::string(action) + "\"");
  // Copied before the transfer, so the request is on disk even when the service does not answer.
  // The secret goes with both copies because the CEIDG body contains the token.
  writeExchangeCopy(requestCopy, envelope, {secret});
  HttpReply reply = httpTransfer({url, std::move(headers), envelope, true});
  if (reply.ok()) writeExchangeCopy(answerCopy, reply.body, {secret});
  return reply;
}

// Both arguments are pasted in as they are: `prefixes` must begin with a blank to stay apart from
// the attribute before it, and values inside `body` must already be XML-escaped.
std::string envelope11(std::string_view prefixes, std::string_view body) {
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"" + std::string(prefixes) +
         "><soapenv:Header/><soapenv:Body>" + std::string(body) + "</soapenv:Body></soapenv:Envelope>";
}

}  // namespace

VatStatusAnswer vatStatus(const RegisterEndpoints& at, std::string_view nip) {
  const std::string body = envelope11(" xmlns:ns=\"" + std::string(kVatNamespace) + "\"",
                                      "<ns:NIP>" + xmlEscaped(nip) + "</ns:NIP>");
  const HttpReply reply = soap11(at.vatStatus, std::string(kVatNamespace) + "/WeryfikacjaVAT/SprawdzNIP", body,
                                 "SetWeryNIP.txt", "SprawdzNIP.txt");
  if (!reply.ok()) return {reply.problem, {}, {}};
  // Tested only after the exchange, so an empty number is still sent and copied, but nothing is
  // read from its reply.
  if (nip.empty()) return {};
  return {{}, elementText(reply.body, "Kod"), elementText(reply.body, "Komunikat")};
}

ViesAnswer viesCheck(const RegisterEndpoints& at, std::string_view country, std::string_view number) {
  const std::string body =
      envelope11(" xmlns:urn=\"" + std::string(kViesNamespace) + "\"",
                 "<urn:checkVat><urn:countryCode>" + xmlEscaped(country) + "</urn:countryCode><urn:vatNumber>" +
                     xmlEscaped(number) + "</urn:vatNumber></urn:checkVat>");
  const HttpReply reply = soap11(at.vies, {}, body, "SetVIES.txt", "DataVIES.txt");
  ViesAnswer answer;
  if (!reply.ok()) {
    answer.problem = reply.problem;
    return answer;
  }
  if (country.empty() || number.empty()) return answer;
  answer.valid = elementText(reply.body, "valid");
  // A reply without a "valid" element is taken as a fault and its faultstring is kept. A "false"
  // is not empty, so it still goes on to name and address.
  if (answer.valid.empty()) {
    answer.fault = elementText(reply.body, "faultstring");
  } else {
    answer.name = elementText(reply.body, "name");
    answer.address = elementText(reply.body, "address");
  }
  return answer;
}

std::string ceidgQuery(const RegisterEndpoints& at, std::string_view nip) {
  const std::string body = envelope11(
      " xmlns:tem=\"" + std::string(kCeidgNamespace) + "\" xmlns:arr=\"" + std::string(kArrayNamespace) + "\"",
      "<tem:GetMigrationDataExtendedAddressInfo><tem:AuthToken>" + xmlEscaped(at.ceidgToken) +
          "</tem:AuthToken><tem:NIP><arr:string>" + xmlEscaped(nip) +
          "</arr:string></tem:NIP></tem:GetMigrationDataExtendedAddressInfo>");
  const HttpReply reply =
      soap11(at.ceidg, "http://tempuri.org/IDataStoreProvider201901/GetMigrationDataExtendedAddressInfo", body,
             "SetCEIDG.txt", "DataCEIDG.txt", at.ceidgToken);
  // The XML is returned unparsed. A failed transfer gives "", so the caller gets no problem text
  // here.
  return reply.ok() ? reply.body : std::string();
}

}  // namespace gm::registers
