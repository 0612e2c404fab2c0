// The e-shop client's names for the suite's modules (library/registers/
// shop_client.h): GETIDOSELL (number, kind) the answer text, or
// "Wystąpił błąd." and nothing; GETIDOCLIENT (number, names) the texts of a
// client's elements; GETIDOORDER (number) the order answer.
//
// GETIDOCLIENT's second argument is the calling module's table of element
// names: the error code, the error text, then the client's elements. The
// login and password are the settings IDOLOG and IDOPSW (the password kept
// scrambled with the installation's key, as the mail password is), the
// shop's address the session value IDOURL. Messages go through the
// context's dialog port. One thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/functions.h"

namespace gm::customers {

// The plain shop password of a stored IDOPSW value (scrambled values begin
// with a byte of 128 or more; a plain one is taken as it is).
std::string shopPassword(std::string_view stored);

void registerShopFunctions(xbase::FunctionTable& table);

}  // namespace gm::customers
