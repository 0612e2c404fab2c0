// Wiping secrets (passwords typed or handed over) from memory once they are
// used, so that they do not linger in freed heap blocks or core files. The
// write is one the compiler may not leave out.
#pragma once

#include <optional>
#include <string>

namespace gm::native {

// Overwrites the text's bytes with zeros and empties it.
void wipeSecret(std::string& secret);

// Wipes a secret held by a scope (a text, or a text that may be absent)
// when the scope ends, whatever it holds then.
class SecretWipe {
 public:
  explicit SecretWipe(std::string& secret) : text_(&secret) {}
  explicit SecretWipe(std::optional<std::string>& secret) : optional_(&secret) {}
  ~SecretWipe() {
    if (text_) wipeSecret(*text_);
    if (optional_ && *optional_) wipeSecret(**optional_);
  }
  SecretWipe(const SecretWipe&) = delete;
  SecretWipe& operator=(const SecretWipe&) = delete;

 private:
  std::string* text_ = nullptr;
  std::optional<std::string>* optional_ = nullptr;
};

}  // namespace gm::native
