// The customer's web and e-mail addresses opened on the desktop (the
// register's Alt+F11 and its right-click menus). A stored address is data,
// so only a web page (http or https; an address without a scheme is taken
// as http) or an e-mail address (as "mailto:") is ever handed on, never a
// program or a file; a session without a desktop shows the address
// instead. What could not be opened is told. Messages go through the
// dialog port; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::customers {

// The address that may be opened for a stored web address (UTF-8), none
// when it may not be opened (an empty text, blanks or control characters
// inside, another scheme).
std::optional<std::string> webAddressToOpen(std::string_view stored);
// "mailto:" and the address, none for an address that is not valid.
std::optional<std::string> mailAddressToOpen(std::string_view stored);

void openWebAddress(std::string_view stored);
void openMailClient(std::string_view stored);

}  // namespace gm::customers
