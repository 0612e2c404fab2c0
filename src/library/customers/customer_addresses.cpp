/*
 * Turns a stored address into one the desktop may open, or refuses it. The two converters decide,
 * and `open` carries out the decision for both kinds, so an address they refuse never reaches the
 * desktop.
 */
#include "library/customers/customer_addresses.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_checks.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/native/desktop_open.h"

namespace gm::customers {
namespace {

using catalogue::polish;

// The bytes are read as unsigned; as signed ones the UTF-8 bytes of accented letters could be
// negative and be refused as blanks.
bool plainText(std::string_view text) {
  for (unsigned char c : text)
    if (c <= ' ' || c == 0x7F) return false;
  return !text.empty();
}

// Messages show the stored text in its own code page, while the desktop gets the converted
// address.
void open(const std::optional<std::string>& address, std::string_view stored) {
  const std::string shown = catalogue::trimmed(stored);
  if (!address) {
    catalogue::ask(polish("Tego adresu nie można otworzyć:;") + shown, {});
    return;
  }
  switch (native::openOnDesktop(*address)) {
    case native::DesktopOpen::Started: return;
    case native::DesktopOpen::NoDesktop: catalogue::ask(polish("Adres do otwarcia w przeglądarce:;") + shown, {}); return;
    case native::DesktopOpen::Failed: catalogue::ask(polish("Nie udało się otworzyć adresu:;") + shown, {}); return;
  }
}

}  // namespace

std::optional<std::string> webAddressToOpen(std::string_view stored) {
  const std::string address = codepage::utf8FromPl852(catalogue::trimmed(stored));
  if (!plainText(address)) return std::nullopt;
  const std::string lower = codepage::lower(address);
  // The lower-case copy serves the comparison alone; the address goes out as stored, since the
  // case of a path can matter.
  if (lower.starts_with("http://") || lower.starts_with("https://")) return address;
  const std::size_t scheme = address.find(':');
  // A colon before the first slash counts as a scheme: "file:/x" has them at 4 and 5 and is
  // refused, "host/a:b" has the slash first and passes. Without a slash, find gives the largest
  // value, so "host:8080" is refused too.
  if (scheme != std::string::npos && address.find('/') > scheme) return std::nullopt;
  return "http://" + address;
}

// Letters, digits and the few marks an address holds: nothing that would
// add a header or an attachment to the message the mail program opens.
bool plainMailAddress(std::string_view address) {
  for (unsigned char c : address) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         std::string_view("@._-+").find(static_cast<char>(c)) != std::string_view::npos;
    if (!allowed) return false;
  }
  return !address.empty();
}

std::optional<std::string> mailAddressToOpen(std::string_view stored) {
  const std::string address = catalogue::trimmed(stored);
  if (!plainMailAddress(address) || !emailAddressValid(address)) return std::nullopt;
  return "mailto:" + address;
}

void openWebAddress(std::string_view stored) { open(webAddressToOpen(stored), stored); }
void openMailClient(std::string_view stored) { open(mailAddressToOpen(stored), stored); }

}  // namespace gm::customers
