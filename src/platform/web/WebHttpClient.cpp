#include "platform/web/WebHttpClient.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace lw {

namespace {

// One exchange, shared by the waiting thread and the page's fetch (either may finish first).
struct Exchange {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    HttpResponse response;
};

struct Job {
    std::shared_ptr<Exchange> exchange;
    std::string method, url, headers, body;
    int timeoutMs = 0;
    size_t maxBody = 0;
};

}  // namespace

}  // namespace lw

extern "C" {

// Called by the page when its fetch has ended; `status` 0 means no answer and `error` says why.
EMSCRIPTEN_KEEPALIVE void lw_fetch_done(lw::Job* job, int status, const char* body, int length,
                                        const char* error) {
    {
        std::lock_guard lock(job->exchange->mutex);
        lw::HttpResponse& r = job->exchange->response;
        if (length > 0 && static_cast<size_t>(length) > job->maxBody) {
            // A longer answer is no answer, as on the desktop.
            r.status = 0;
            r.error = "the answer's body longer than " + std::to_string(job->maxBody) + " bytes";
        } else {
            r.status = status;
            if (body && length > 0) r.body.assign(body, static_cast<size_t>(length));
            if (error) r.error = error;
        }
        job->exchange->done = true;
    }
    job->exchange->finished.notify_all();
    delete job;
}

}  // extern "C"

namespace lw {

namespace {

// Starts the page's fetch, which calls lw_fetch_done once, whatever happens. Main thread only.
// clang-format off
EM_JS(void, lw_fetch_start,
      (void* job, const char* method, const char* url, const char* headers, const char* body, int length,
       int timeout),
      {
          const bytes = length > 0 ? HEAPU8.slice(body, body + length) : undefined;
          const done = function(status, answer, error) {
              let ptr = 0;
              let len = 0;
              let errPtr = 0;
              if (answer && answer.length) {
                  len = answer.length;
                  ptr = _malloc(len);
                  HEAPU8.set(answer, ptr);
              }
              if (error) {
                  const size = lengthBytesUTF8(error) + 1;
                  errPtr = _malloc(size);
                  stringToUTF8(error, errPtr, size);
              }
              _lw_fetch_done(job, status, ptr, len, errPtr);
              if (ptr) _free(ptr);
              if (errPtr) _free(errPtr);
          };
          const abort = new AbortController();
          const timer = setTimeout(
              function() { abort.abort(); }, timeout);
          const init = {
              method : UTF8ToString(method),
              headers : JSON.parse(UTF8ToString(headers)),
              body : bytes,
              signal : abort.signal,
              redirect : "manual",
              cache : "no-store"
          };
          fetch(UTF8ToString(url), init)
              .then(function(response) {
                  return response.arrayBuffer().then(function(buffer) {
                      clearTimeout(timer);
                      done(response.status, new Uint8Array(buffer), "");
                  });
                  // clang-format on
              })
              .catch(function(e) {
                  clearTimeout(timer);
                  done(0, null, abort.signal.aborted ? "timed out" : "no answer (" + String(e) + ")");
              });
      });

void StartFetch(Job* job) {
    lw_fetch_start(job, job->method.c_str(), job->url.c_str(), job->headers.c_str(), job->body.data(),
                   static_cast<int>(job->body.size()), job->timeoutMs);
}

}  // namespace

HttpResponse WebHttpClient::Send(const HttpRequest& request, lw::stop_token stop) {
    if (emscripten_is_main_runtime_thread())
        return {0, {}, "a waiting request cannot run on the page's main thread"};
    auto exchange = std::make_shared<Exchange>();
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) headers[name] = value;
    auto* job = new Job{exchange,
                        request.method,
                        request.url,
                        headers.dump(),
                        request.body,
                        static_cast<int>(request.timeout.count()),
                        request.maxResponseBodyBytes};
    // fetch exists on the page's main thread only.
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, &StartFetch, job);
    // The page aborts the fetch at the time-out; the wait here ends a little later at the latest, and at
    // once when asked to stop.
    const auto deadline = std::chrono::steady_clock::now() + request.timeout + std::chrono::milliseconds(250);
    std::unique_lock lock(exchange->mutex);
    while (!exchange->done) {
        if (stop.stop_requested()) return {0, {}, "canceled"};
        if (std::chrono::steady_clock::now() >= deadline) return {0, {}, "timed out"};
        exchange->finished.wait_for(lock, std::chrono::milliseconds(20));
    }
    return exchange->response;
}

std::shared_ptr<HttpClient> MakeHttpClient() {
    return std::make_shared<WebHttpClient>();
}

}  // namespace lw
