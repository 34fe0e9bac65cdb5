#pragma once
// libcurl, opened on first use instead of by the loader at exec. Its dependencies (TLS, LDAP,
// Kerberos, SSH and more: some thirty libraries with their constructors) took most of the time
// from exec to main; opened by the first request, which the dashboard's background tasks make,
// that work runs beside the start-up of the screen, and `--version`, `--help` or a command-line
// error never pay for it.

#include <curl/curl.h>

#include "util/error.hpp"

namespace net::detail {

// Every libcurl function the program calls, with its own signature.
// clang-format off
#define OSTREL_CURL_FUNCTIONS(X) \
  X(global_init) \
  X(easy_init) \
  X(easy_cleanup) \
  X(easy_setopt) \
  X(easy_getinfo) \
  X(easy_strerror) \
  X(free) \
  X(multi_init) \
  X(multi_add_handle) \
  X(multi_remove_handle) \
  X(multi_perform) \
  X(multi_info_read) \
  X(multi_poll) \
  X(multi_wakeup) \
  X(slist_append) \
  X(slist_free_all) \
  X(url) \
  X(url_cleanup) \
  X(url_get) \
  X(url_set)
// clang-format on

struct CurlLibrary {
#define OSTREL_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
  OSTREL_CURL_FUNCTIONS(OSTREL_CURL_POINTER)
#undef OSTREL_CURL_POINTER
};

// The library, opened and initialised (curl_global_init) by the first caller; later callers get
// the same one, or the same error ("failed to load libcurl.so.4" with the loader's reason).
// Thread-safe.
const util::Result<const CurlLibrary*>& curl_library();

}  // namespace net::detail
