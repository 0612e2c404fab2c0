/*
 * Finds values in XML answers by plain text search, without a parser, then reads the entities back
 * and converts the result to PL852.
 */
#include "library/registers/soap_text.h"

#include "library/registers/exchange_text.h"
#include "platform/codepage/unicode.h"

namespace gm::registers {

std::string elementText(std::string_view answer, std::string_view name) {
  const std::string plain = "<" + std::string(name) + ">";
  const std::string prefixed = ":" + std::string(name) + ">";
  std::size_t open = answer.find(plain);
  std::size_t length = plain.size();
  for (std::size_t at = answer.find(prefixed); at != std::string_view::npos; at = answer.find(prefixed, at + 1)) {
    // Walks back to the tag's "<"; a blank, slash or quote in between means a closing tag such as
    // "</a:Kod>" or an attribute, not an opening tag.
    const std::size_t lt = answer.rfind('<', at);
    const bool tagStart = lt != std::string_view::npos && answer.substr(lt + 1, at - lt - 1).find_first_of(" /\"") ==
                                                               std::string_view::npos;
    if (tagStart && (open == std::string_view::npos || lt < open)) {
      open = lt;
      // For "<a:Kod>" the colon is 2 past "<" and ":Kod>" has 5 characters, so the length is 7.
      length = at + prefixed.size() - lt;
    }
    if (tagStart) break;
  }
  if (open == std::string_view::npos) return {};
  const std::size_t from = open + length;
  const std::size_t end = answer.find("</", from);
  return end == std::string_view::npos ? std::string() : codepage::pl852(xmlUnescaped(answer.substr(from, end - from)));
}

std::string escapedText(std::string_view answer, std::string_view open, std::string_view close) {
  // Unescaped twice, since the inner XML is itself escaped: "&amp;amp;" becomes "&amp;", then "&".
  return codepage::pl852(xmlUnescaped(xmlUnescaped(textBetween(answer, open, close))));
}

std::string escapedElementText(std::string_view answer, std::string_view name) {
  return escapedText(answer, std::string(name) + "&gt;", "&lt;/");
}

}  // namespace gm::registers
