#pragma once
// A persisted value of the save document (int, float, bool or DateTime). Setting it to something new asks
// the save system to save (which coalesces a burst of changes into one write) and then tells the
// listeners of OnValueChanged; setting it to what it already holds does neither.
//
// "What it already holds" is the type's own equality: floats compare equal when both are NaN (and 0 equals
// -0), date-times compare their ticks alone.
//
// Copying a stored value copies the value only; the copy has listeners of its own (none, when new).
// Moving one carries its listeners along, so records can move inside the document's lists.

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/signal/Signal.h"
#include "save/DateTime.h"

namespace lw {

namespace detail {
// Defined by the save system: asks the registered one to save; nothing happens when none is registered.
void RequestSaveFromStoredValue();
struct StoredValueAccess;
}  // namespace detail

template <class T>
class StoredValue {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, DateTime>,
                  "the save document stores int, float, bool and DateTime values");

public:
    // The default of T: 0, 0.0, false, or the minimum date-time.
    StoredValue() : value_() {}
    explicit StoredValue(T value) : value_(value) {}

    StoredValue(const StoredValue& other) : value_(other.value_) {}
    StoredValue& operator=(const StoredValue& other) {
        value_ = other.value_;
        return *this;
    }
    StoredValue(StoredValue&& other) noexcept
        : OnValueChanged(std::exchange(other.OnValueChanged, Signal<T>{})), value_(other.value_) {}
    StoredValue& operator=(StoredValue&& other) noexcept {
        OnValueChanged = std::exchange(other.OnValueChanged, Signal<T>{});
        value_ = other.value_;
        return *this;
    }

    const T& Value() const { return value_; }
    void SetValue(T value) {
        if (Same(value, value_)) return;
        value_ = value;
        detail::RequestSaveFromStoredValue();
        if (!OnValueChanged.Empty()) OnValueChanged.Invoke(value_);
    }

    // Counts by `amount`, stopping at the ends of int instead of wrapping (a counter at its maximum stays
    // there rather than turning negative and being saved so).
    void Add(int amount) requires std::is_same_v<T, int> {
        const long long sum = static_cast<long long>(value_) + amount;
        SetValue(static_cast<int>(
            std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    }

    // Raised with the new value after a change, once the save was asked for.
    Signal<T> OnValueChanged;

private:
    friend struct detail::StoredValueAccess;

    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, float>)
            return a == b || (std::isnan(a) && std::isnan(b));
        else
            return a == b;
    }

    T value_;
};

namespace detail {
// The document reader fills values in quietly: loading is not a change and asks for no save.
struct StoredValueAccess {
    template <class T>
    static void Restore(StoredValue<T>& stored, T value) {
        stored.value_ = value;
    }
};
}  // namespace detail

}  // namespace lw
