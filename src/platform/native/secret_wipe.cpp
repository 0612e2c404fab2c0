#include "platform/native/secret_wipe.h"

#include <string.h>

namespace gm::native {

void wipeSecret(std::string& secret) {
  // The whole buffer, not only the text: a shorter earlier value may sit
  // behind the terminating zero.
  secret.resize(secret.capacity());
  ::explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

}  // namespace gm::native
