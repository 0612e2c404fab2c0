#include <openssl/sha.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "library/registers/exchange_text.h"
#include "library/registers/http_client.h"
#include "library/registers/json_reader.h"
#include "library/registers/register_clients.h"
#include "platform/codepage/unicode.h"

namespace gm::registers {
namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

WhiteListAnswer whiteListByAccount(const RegisterEndpoints& at, std::string_view account, std::string_view isoDay) {
  const HttpReply reply = httpTransfer(
      {at.whiteList + "/api/search/bank-account/" + urlEncoded(account) + "?date=" + urlEncoded(isoDay),
       {"Content-Type: application/json, text/plain; charset=utf-8"}, {}, false});
  WhiteListAnswer answer;
  if (!reply.ok()) {
    answer.problem = reply.problem;
    return answer;
  }
  writeExchangeCopy("BL_Result_R.txt", reply.body, {});
  const std::optional<JsonValue> json = readJson(reply.body);
  if (!json || !json->isObject()) return answer;
  if (const JsonValue* result = json->member("result")) {
    if (const JsonValue* subjects = result->member("subjects"); subjects != nullptr && subjects->element(0) != nullptr)
      if (const JsonValue* nip = subjects->element(0)->member("nip")) answer.nip = nip->text();
    if (const JsonValue* when = result->member("requestDateTime")) answer.requestDateTime = when->text();
    if (const JsonValue* id = result->member("requestId")) answer.requestId = id->text();
  } else if (const JsonValue* message = json->member("message")) {
    answer.message = codepage::pl852(message->text());
  } else if (const JsonValue* code = json->member("code")) {
    answer.message = codepage::pl852(code->text());
  }
  return answer;
}

std::string flatFileHash(std::string_view day, std::string_view nip, std::string_view account) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string h = std::string(day) + std::string(nip) + std::string(account);
  unsigned char digest[SHA512_DIGEST_LENGTH];
  for (int round = 0; round < 5000; ++round) {
    SHA512(reinterpret_cast<const unsigned char*>(h.data()), h.size(), digest);
    h.resize(2 * SHA512_DIGEST_LENGTH);
    for (int i = 0; i < SHA512_DIGEST_LENGTH; ++i) {
      h[2 * i] = kHex[digest[i] >> 4];
      h[2 * i + 1] = kHex[digest[i] & 15];
    }
  }
  return h;
}

std::optional<FlatFileVerdict> flatFileCheck(const std::string& directory, std::string_view day, std::string_view nip,
                                             std::string_view account) {
  const std::filesystem::path base = std::filesystem::path(directory) / std::string(day);
  const std::filesystem::path active = std::filesystem::path(base).replace_extension(".spc");
  const std::filesystem::path exempt = std::filesystem::path(base).replace_extension(".spz");
  if (!std::filesystem::exists(active) || !std::filesystem::exists(exempt)) return std::nullopt;
  FlatFileVerdict verdict{std::string(nip), {}, std::string(day), "PP-" + std::string(day),
                          flatFileHash(day, nip, account)};
  const auto listed = [&](const std::filesystem::path& list) {
    return fileText(list).find(verdict.hash) != std::string::npos;
  };
  if (!listed(active) && !listed(exempt)) {
    verdict.message = "Rachunek nie jest poprawny";
    verdict.nip.clear();
    verdict.day.clear();
  }
  return verdict;
}

}  // namespace gm::registers
