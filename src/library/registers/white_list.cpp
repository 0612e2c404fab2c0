/*
 * Checks a bank account against the taxpayers' white list, either online or in a flat file kept on
 * disk. The online way sends one request and reads its JSON answer. The offline way has two
 * stages: prepareFlatFileLists cuts a day's JSON file into an .spc and an .spz list, and
 * flatFileCheck later looks in them for the hash made by flatFileHash. The lists must therefore be
 * prepared before the check can give a verdict.
 */
#include <openssl/sha.h>

#include <filesystem>

#include "library/registers/exchange_text.h"
#include "library/registers/http_client.h"
#include "library/registers/json_reader.h"
#include "library/registers/register_clients.h"
#include "platform/codepage/unicode.h"
#include "platform/native/file_copy.h"
#include "platform/native/os_error.h"
#include "platform/native/posix_file.h"

namespace gm::registers {
namespace {

// The file's bytes; empty when it cannot be read.
std::string fileText(const std::filesystem::path& path) {
  std::string text;
  if (native::readWholeFile(path, text) != native::kOsOk) text.clear();
  return text;
}

// A list of the flat file: the section from `key` to `next`, inside its
// brackets, the character before the closing one dropped.
std::optional<std::string> hashList(std::string_view json, std::string_view key, std::string_view next) {
  // The keys are searched with their quotes, and `next` only after `key`, so the order of the
  // sections in the file matters. A missing key gives nullopt, which stops the caller from
  // writing; an empty list gives "" and is written as an empty file.
  const std::size_t start = json.find("\"" + std::string(key) + "\"");
  const std::size_t end = start == std::string_view::npos ? start : json.find("\"" + std::string(next) + "\"", start);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view section = json.substr(start, end - start);
  const std::size_t open = section.find('['), close = section.rfind(']');
  // "[]" has its closing bracket at open + 1 and ends here; without this test the length below
  // would wrap around to a huge number.
  if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2) return std::string();
  std::string list;
  for (char c : section.substr(open + 1, close - 1 - (open + 1)))
    if (c != '\n' && c != '\r') list += c;
  const std::size_t first = list.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : list.substr(first, list.find_last_not_of(' ') + 1 - first);
}

}  // namespace

bool prepareFlatFileLists(const std::string& directory, std::string_view day,
                          const std::function<void(bool exempt)>& announce) {
  // replace_extension changes the path it is called on, so every name starts from a fresh copy of
  // `base`: day 20240115 gives 20240115.json, .spc and .spz.
  const std::filesystem::path base = std::filesystem::path(directory) / std::string(day);
  const std::string json = fileText(std::filesystem::path(base).replace_extension(".json"));
  const auto write = [&](bool exempt, std::string_view key, std::string_view next, const char* extension) {
    // Announced before the work starts, so the caller hears of a list even when it then cannot be
    // written.
    if (announce) announce(exempt);
    const std::optional<std::string> list = hashList(json, key, next);
    return list &&
           native::replaceFileDurably(std::filesystem::path(base).replace_extension(extension).string(), *list).ok();
  };
  // The second list is tried only after the first was written. "maski" serves just as the mark
  // where the second section ends.
  return write(false, "skrotyPodatnikowCzynnych", "skrotyPodatnikowZwolnionych", ".spc") &&
         write(true, "skrotyPodatnikowZwolnionych", "maski", ".spz");
}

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
  // A reply that is not a JSON object gives an answer with every field empty, the problem
  // included.
  if (!json || !json->isObject()) return answer;
  // A "result" wins over the error forms; without one, "message" is preferred to "code". An empty
  // or absent subject list leaves the nip empty while the request's time and id are still taken,
  // so the query can be proved.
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

// Hashes day, nip and account, joined without separators, with SHA-512, then hashes the lower-case
// hex text of each digest again, 5000 rounds in all. The round count, the letter case and the
// order of the parts must match those used for the lists, or no lookup succeeds.
std::string flatFileHash(std::string_view day, std::string_view nip, std::string_view account) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string h = std::string(day) + std::string(nip) + std::string(account);
  unsigned char digest[SHA512_DIGEST_LENGTH];
  for (int round = 0; round < 5000; ++round) {
    SHA512(reinterpret_cast<const unsigned char*>(h.data()), h.size(), digest);
    // The digest is already complete, so its source text can be overwritten. From the first round
    // on the text has 128 characters, two for each of the 64 bytes.
    h.resize(2 * SHA512_DIGEST_LENGTH);
    for (int i = 0; i < SHA512_DIGEST_LENGTH; ++i) {
      // High half first: byte 0xAF gives 10 and 15, written as "af".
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
  // Without both lists there is no verdict at all, which is different from a verdict that the
  // account is not listed.
  if (!std::filesystem::exists(active) || !std::filesystem::exists(exempt)) return std::nullopt;
  FlatFileVerdict verdict{std::string(nip), {}, std::string(day), "PP-" + std::string(day),
                          flatFileHash(day, nip, account)};
  // Looks for the hash anywhere in the list's text; the exempt list is read only when the active
  // one does not have it.
  const auto listed = [&](const std::filesystem::path& list) {
    return fileText(list).find(verdict.hash) != std::string::npos;
  };
  if (!listed(active) && !listed(exempt)) {
    verdict.message = "Rachunek nie jest poprawny";
    // An unlisted account keeps its hash and the "PP-" mark, but loses the nip and day, which are
    // filled only for a match.
    verdict.nip.clear();
    verdict.day.clear();
  }
  return verdict;
}

}  // namespace gm::registers
