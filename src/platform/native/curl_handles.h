// The libcurl pieces every transfer of the program holds: the library's
// one-time start, and its easy handle and header list owned by unique
// pointers. Header only; the callers link libcurl.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

namespace gm::native::curl {

inline void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

// Appends a line to the list; false (the list as it was) when libcurl could
// not keep it.
inline bool append(List& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (grown == nullptr) return false;
  (void)list.release();
  list.reset(grown);
  return true;
}

}  // namespace gm::native::curl
