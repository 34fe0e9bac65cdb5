#include "net/engine.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "util/text.hpp"

namespace net::detail {

namespace {

using Clock = std::chrono::steady_clock;

// Same-origin redirects followed for one request; the services never redirect their API calls,
// so this only has to cover a moved path.
constexpr int MAX_REDIRECTS = 5;

struct Transfer {
  std::uint64_t id = 0;
  TransferSpec spec;
  std::unique_ptr<Completion> completion;  // guarded by the engine mutex
  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;  // curl keeps a pointer to it: must live as long as `easy`
  Response response;
  int status_seen = 0;  // the status of the final response, once its status line arrived
  int redirects = 0;
  Clock::time_point deadline;  // the time limit covers the redirects too
  bool body_too_big = false;
  char error_buffer[CURL_ERROR_SIZE] = {};
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Content-Length alone does not bound a chunked or compressed body: cap what is kept.
  if (t->response.body.size() + n > t->spec.max_body_bytes) {
    t->body_too_big = true;
    return 0;  // makes curl fail the transfer with CURLE_WRITE_ERROR
  }
  t->response.body.append(data, n);
  return n;
}

// "HTTP/1.1 200 OK" -> 200; 0 for an informational (1xx) or unreadable status line.
int status_of(std::string_view line) {
  auto space = line.find(' ');
  if (space == std::string_view::npos) return 0;
  int status = 0;
  auto digits = line.substr(space + 1, 3);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), status);
  if (ec != std::errc() || end != digits.data() + digits.size() || status < 200) return 0;
  return status;
}

// A body of known length grows once instead of doubling its way up.
void reserve_body(Transfer& t, std::string_view length) {
  std::size_t bytes = 0;
  auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), bytes);
  if (ec == std::errc() && end == length.data() + length.size()) {
    t.response.body.reserve(std::min(bytes, t.spec.max_body_bytes));
  }
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {  // a new response (100 Continue before the real one)
    t->response.headers.clear();
    t->status_seen = status_of(line);
    return n;
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  auto colon = line.find(':');
  if (colon == std::string_view::npos) return n;
  std::string_view name = line.substr(0, colon);
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  if (util::iequals_ascii(name, "content-length")) reserve_body(*t, value);
  t->response.headers.emplace_back(std::string(name), std::string(value));
  return n;
}

// The transport error in words, without the request URL: a query may carry an API key.
std::string transport_error(const Transfer& t, CURLcode code) {
  if (t.body_too_big || code == CURLE_FILESIZE_EXCEEDED) {
    return "response body larger than " + std::to_string(t.spec.max_body_bytes) + " bytes";
  }
  std::string text = t.error_buffer[0] != '\0' ? t.error_buffer : curl_easy_strerror(code);
  for (auto pos = text.find(t.spec.url); pos != std::string::npos; pos = text.find(t.spec.url)) {
    text.replace(pos, t.spec.url.size(), "<url>");
  }
  if (auto q = t.spec.url.find('?'); q != std::string::npos) {
    std::string query = t.spec.url.substr(q);
    for (auto pos = text.find(query); pos != std::string::npos; pos = text.find(query)) {
      text.replace(pos, query.size(), "");
    }
  }
  return text;
}

}  // namespace

// Long enough that an idle engine costs nothing; short enough to stay a plain int of ms.
constexpr int IDLE_WAIT_MS = 60 * 60 * 1000;

struct Engine::Impl {
  std::mutex mutex;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;  // structure guarded by mutex
  std::vector<Transfer*> to_add;
  std::vector<std::uint64_t> to_remove;
  std::uint64_t next_id = 1;
  CURLM* multi = nullptr;
  std::thread thread;

  // Set when libcurl could not be set up: every transfer fails with this, and there is no engine
  // thread. Never changes after construction.
  std::optional<util::Error> failure;

  // The process's one curl_global_init, which must finish before another thread uses curl: the
  // engine is made once (Engine::instance), by the thread of the first request, before its own
  // thread exists. That thread is the main one or one of the runtime's, joined before the program
  // returns, so an early exit never tears the TLS library down while it is being set up.
  Impl() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      failure = util::Error("curl_global_init failed");
      return;
    }
    multi = curl_multi_init();
    if (multi == nullptr) {
      failure = util::Error("curl_multi_init failed");
      return;
    }
    thread = std::thread([this] { run(); });
    thread.detach();  // the engine lives until the process exits
  }

  void wake() { curl_multi_wakeup(multi); }

  void setup(Transfer& t) {
    CURL* e = curl_easy_init();
    t.easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t.spec.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    t.deadline = Clock::now() + std::chrono::milliseconds(t.spec.timeout_ms);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.spec.timeout_ms);
    curl_easy_setopt(e, CURLOPT_USERAGENT, t.spec.user_agent.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // Redirects are followed by hand (follow_redirect), only within the origin.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error_buffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (t.spec.max_body_bytes > 0) {
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                       static_cast<curl_off_t>(t.spec.max_body_bytes));
    }
    for (const auto& [name, value] : t.spec.headers) {
      std::string line = name + ": " + value;
      t.header_list = curl_slist_append(t.header_list, line.c_str());
    }
    if (t.header_list) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.header_list);
    curl_multi_add_handle(multi, e);
  }

  // Starts the transfer again at the redirect's target when it stays within the origin; false
  // when the response is to be delivered as it is. Engine thread only.
  bool follow_redirect(Transfer& t, long status) {
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
      return false;
    char* location = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    if (location == nullptr || t.redirects >= MAX_REDIRECTS || !same_origin(t.spec.url, location)) {
      return false;
    }
    curl_multi_remove_handle(multi, t.easy);
    t.spec.url = location;
    ++t.redirects;
    t.response = Response{};
    t.status_seen = 0;
    t.error_buffer[0] = '\0';
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - Clock::now());
    curl_easy_setopt(t.easy, CURLOPT_URL, t.spec.url.c_str());
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS,
                     std::max<long>(1, static_cast<long>(left.count())));
    curl_multi_add_handle(multi, t.easy);
    return true;
  }

  // What a finished transfer delivers: the response, possibly with a body that failed half-way,
  // or the transport error when no response arrived.
  util::Result<Response> outcome(Transfer& t, CURLcode code) {
    if (code != CURLE_OK && t.status_seen == 0) return util::fail(transport_error(t, code));
    if (code != CURLE_OK) {
      t.response.status = t.status_seen;
      t.response.body_error = util::Error(transport_error(t, code));
    } else {
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      t.response.status = static_cast<int>(status);
    }
    return std::move(t.response);
  }

  // Frees the curl side of a transfer and forgets it. Engine thread only.
  void finish(std::uint64_t id, std::optional<util::Result<Response>> result) {
    std::unique_ptr<Transfer> t;
    std::unique_ptr<Completion> completion;
    {
      std::lock_guard lock(mutex);
      auto it = transfers.find(id);
      if (it == transfers.end()) return;
      t = std::move(it->second);
      transfers.erase(it);
      completion = std::move(t->completion);
      // Complete under the lock so that abandon() never races with a completion in flight.
      if (completion && result) completion->complete(std::move(*result));
    }
    if (t->easy) {
      curl_multi_remove_handle(multi, t->easy);
      curl_easy_cleanup(t->easy);
    }
    curl_slist_free_all(t->header_list);
  }

  void run() {
    for (;;) {
      std::vector<Transfer*> adding;
      std::vector<std::uint64_t> removing;
      {
        std::lock_guard lock(mutex);
        adding.swap(to_add);
        removing.swap(to_remove);
      }
      for (Transfer* t : adding) setup(*t);
      for (std::uint64_t id : removing) finish(id, std::nullopt);

      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURLcode code = msg->data.result;  // read before the handle is removed
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        if (code == CURLE_OK) {
          long status = 0;
          curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
          if (follow_redirect(*t, status)) continue;
        }
        finish(t->id, outcome(*t, code));
      }
      // Sleeps until a socket is ready, a timer of curl's own is due (it shortens the wait) or
      // start/cancel wakes it: an idle dashboard should not wake this thread at all.
      curl_multi_poll(multi, nullptr, 0, IDLE_WAIT_MS, nullptr);
    }
  }
};

Engine& Engine::instance() {
  static Engine* engine = new Engine();  // never destroyed: see Impl
  return *engine;
}

Engine::Engine() : impl_(new Impl()) {}

std::uint64_t Engine::reserve_id() {
  std::lock_guard lock(impl_->mutex);
  return impl_->next_id++;
}

void Engine::start(std::uint64_t id, TransferSpec spec, std::unique_ptr<Completion> completion) {
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->spec = std::move(spec);
  t->completion = std::move(completion);
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->failure) {
      t->completion->complete(std::unexpected(*impl_->failure));
      return;
    }
    impl_->to_add.push_back(t.get());
    impl_->transfers.emplace(id, std::move(t));
  }
  impl_->wake();
}

void Engine::cancel(std::uint64_t id) {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->transfers.find(id);
  if (it == impl_->transfers.end() || !it->second->completion) return;
  auto completion = std::move(it->second->completion);
  completion->complete(util::fail("request cancelled"));
  impl_->to_remove.push_back(id);
  impl_->wake();
}

void Engine::abandon(std::uint64_t id) {
  std::unique_ptr<Completion> dropped;
  {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->transfers.find(id);
    if (it == impl_->transfers.end()) return;
    dropped = std::move(it->second->completion);
    impl_->to_remove.push_back(id);
  }
  impl_->wake();
  // `dropped` is destroyed here, outside the lock: it may own a whole coroutine frame.
}

}  // namespace net::detail
