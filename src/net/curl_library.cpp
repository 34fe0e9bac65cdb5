/*
 * Loads libcurl at run time and fills a table of its function pointers. The first call to
 * curl_library() does the work and later calls return the stored outcome.
 */
#include "net/curl_library.hpp"

#include <dlfcn.h>

#include <string>

namespace net::detail {

namespace {

constexpr const char* SONAME = "libcurl.so.4";

util::Result<const CurlLibrary*> open_library() {
  void* handle = dlopen(SONAME, RTLD_LAZY | RTLD_LOCAL);
  const std::string failed = std::string("failed to load ") + SONAME;
  if (handle == nullptr) {
    // dlerror() may return null, from which no string can be built.
    const char* reason = dlerror();
    return util::fail(failed, util::Error(reason != nullptr ? reason : "unknown reason"));
  }
  // Never closed: the engine's thread uses it until the process exits.
  static CurlLibrary library;
// For easy_init this looks up "curl_easy_init"; the first missing symbol fails the whole load.
#define OSTREL_CURL_RESOLVE(name)                                                        \
  library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "curl_" #name)); \
  if (library.name == nullptr) return util::fail(failed, util::Error("no curl_" #name " in it"));
  OSTREL_CURL_FUNCTIONS(OSTREL_CURL_RESOLVE)
#undef OSTREL_CURL_RESOLVE
  if (library.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    return util::fail(failed, util::Error("curl_global_init failed"));
  }
  return &library;
}

}  // namespace

const util::Result<const CurlLibrary*>& curl_library() {
  // Initialised once even with concurrent callers; a failure is kept too, so loading is not
  // retried.
  static const util::Result<const CurlLibrary*> library = open_library();
  return library;
}

}  // namespace net::detail
