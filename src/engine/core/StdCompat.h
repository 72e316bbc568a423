#pragma once
// The few C++20 library pieces that the standard libraries we build with do not all have yet, under one
// name each in namespace lw, so that the game's code reads the same on every platform:
//
//   coroutines         lw::coroutine_handle, lw::noop_coroutine, lw::suspend_always, lw::suspend_never
//                      (the standard <coroutine>, or <experimental/coroutine> where only that exists)
//   floating charconv  lw::to_chars and lw::from_chars for float and double (and everything std has)
//   stop tokens        lw::stop_token, lw::stop_source, lw::jthread
//
// With libstdc++ (the desktop builds) every name is the standard one. The browser build's libc++ 13 has
// only the experimental coroutines and neither floating charconv nor <stop_token>; there the small
// stand-ins below fill in, with the standard's behaviour for what the game uses: to_chars writes the
// shortest text that reads back as the same value (fixed or scientific, whichever is shorter), and a
// jthread asks its function to stop and joins it when it goes away.

#include <charconv>
#include <system_error>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
#define LW_STD_COROUTINES 1
#else
#include <experimental/coroutine>
#define LW_STD_COROUTINES 0
#endif

#if defined(__cpp_lib_jthread)
#include <stop_token>
#include <thread>
#define LW_STD_JTHREAD 1
#else
#include <atomic>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>
#define LW_STD_JTHREAD 0
#endif

// libc++ wrote its version in five digits up to 15 (13000 is libc++ 13).
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define LW_STD_FLOAT_CHARCONV 0
#else
#define LW_STD_FLOAT_CHARCONV 1
#endif

namespace lw {

#if LW_STD_COROUTINES
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
#else
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
#endif

// Our own floating charconv, built everywhere (tests hold it to the standard one where that exists);
// it is lw::to_chars and lw::from_chars where the standard library has none.
namespace fallback {
// The shortest text that reads back as `value`: fixed or scientific, whichever is shorter (fixed on a
// tie), or only the given style.
std::to_chars_result to_chars(char* first, char* last, double value);
std::to_chars_result to_chars(char* first, char* last, float value);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format);
// Reads a decimal number the way the standard's from_chars does (no leading '+' or space, no "0x").
std::from_chars_result from_chars(const char* first, const char* last, double& value);
std::from_chars_result from_chars(const char* first, const char* last, float& value);
}  // namespace fallback

using std::from_chars;
using std::to_chars;
#if !LW_STD_FLOAT_CHARCONV
using fallback::from_chars;
using fallback::to_chars;
#endif

#if LW_STD_JTHREAD
using std::jthread;
using std::stop_source;
using std::stop_token;
#else
class stop_token {
public:
    stop_token() = default;
    bool stop_requested() const noexcept { return state_ && state_->load(std::memory_order_acquire); }
    bool stop_possible() const noexcept { return state_ != nullptr; }

private:
    friend class stop_source;
    explicit stop_token(std::shared_ptr<std::atomic<bool> > state) : state_(std::move(state)) {}
    std::shared_ptr<std::atomic<bool> > state_;
};

class stop_source {
public:
    stop_source() : state_(std::make_shared<std::atomic<bool> >(false)) {}
    stop_token get_token() const noexcept { return stop_token(state_); }
    bool stop_requested() const noexcept { return state_ && state_->load(std::memory_order_acquire); }
    // True for the call that made the request.
    bool request_stop() noexcept { return state_ && !state_->exchange(true, std::memory_order_acq_rel); }

private:
    std::shared_ptr<std::atomic<bool> > state_;
};

class jthread {
public:
    jthread() noexcept = default;
    template <class F, class... Args>
    explicit jthread(F&& f, Args&&... args) {
        if constexpr (std::is_invocable_v<std::decay_t<F>, stop_token, std::decay_t<Args>...>) {
            thread_ = std::thread(std::forward<F>(f), source_.get_token(), std::forward<Args>(args)...);
        } else {
            thread_ = std::thread(std::forward<F>(f), std::forward<Args>(args)...);
        }
    }
    ~jthread() { Stop(); }
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&& other) noexcept {
        if (this != &other) {
            Stop();
            thread_ = std::move(other.thread_);
            source_ = std::move(other.source_);
        }
        return *this;
    }
    jthread(const jthread&) = delete;
    jthread& operator=(const jthread&) = delete;

    bool joinable() const noexcept { return thread_.joinable(); }
    void join() { thread_.join(); }
    void detach() { thread_.detach(); }
    bool request_stop() noexcept { return source_.request_stop(); }
    stop_token get_stop_token() const noexcept { return source_.get_token(); }

private:
    void Stop() {
        if (thread_.joinable()) {
            source_.request_stop();
            thread_.join();
        }
    }
    stop_source source_;
    std::thread thread_;
};
#endif

}  // namespace lw
