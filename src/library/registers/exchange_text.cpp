/*
 * Escapes and reads back XML text, cuts a value out from between two markers and writes a readable
 * copy of an exchange. The copy is made on its own string, so masking and line breaks do not touch
 * the caller's text.
 */
#include "library/registers/exchange_text.h"

#include "platform/native/file_copy.h"

namespace gm::registers {
namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` cannot loop
  // for ever. An empty `from` would, so callers must not pass one.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string xmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string xmlUnescaped(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : kEntities)
      if (text.substr(at, entity.size()) == entity) {
        out += c;
        // Going past the whole entity means its result is not decoded again: an escaped ampersand
        // followed by "lt;" stays text and does not become a bracket.
        at += entity.size();
        replaced = true;
        break;
      }
    if (!replaced) out += text[at++];
  }
  return out;
}

std::string textBetween(std::string_view text, std::string_view open, std::string_view close) {
  // An empty marker would match at once, so it counts as missing.
  if (open.empty() || close.empty()) return {};
  const std::size_t start = text.find(open);
  if (start == std::string_view::npos) return {};
  const std::size_t from = start + open.size();
  // Starting after the opening text lets both markers be the same: "a|b|c" between bars gives "b".
  const std::size_t end = text.find(close, from);
  return end == std::string_view::npos ? std::string() : std::string(text.substr(from, end - from));
}

void writeExchangeCopy(const std::string& fileName, std::string text, std::initializer_list<std::string_view> secrets) {
  for (std::string_view secret : secrets)
    if (!secret.empty()) replaceAll(text, secret, std::string(secret.size(), '*'));
  replaceAll(text, "><", ">\n<");
  native::replaceFileDurably(fileName, text);  // a copy for the user to read: a failure loses nothing
}

}  // namespace gm::registers
