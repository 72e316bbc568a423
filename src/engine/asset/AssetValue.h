/*
 * Turns JSON into typed field values and back, chosen at compile time: AssetSchema takes
 * AssetValue<F> for a field's type F and calls its Read, its Write and, where there is one, its
 * Resolve. Lists, optionals and nested structs call the specialization of what they hold, so one
 * call walks a whole tree while AssetContext carries the path for messages and the nesting depth.
 * Lists and optionals hand their AssetLimits down to their contents. A reference that was read
 * holds just a name until the later Resolve pass sets its pointer.
 */
#pragma once
// How each kind of field value is read from JSON, checked and written back. One specialization of
// AssetValue<V> per supported kind:
//   bool, integers (int, int64_t, ...), float, double, std::string,
//   enums with a name table (by name, or by number),
//   Vector2, Vector2Int, Vector3 ([x, y] / [x, y, z] or {"x": .., "y": ..}),
//   Color ("#RRGGBB" / "#RRGGBBAA"),
//   std::vector<V>, std::optional<V> (null = empty), AssetRef<T> (a name, or null),
//   nested plain structs that have a static Describe(AssetSchema<S>&).
// Readers report through AssetContext and return false on the first error.
//
// An enum becomes readable by declaring its name table next to it, found by argument-dependent lookup:
//   enum class Element { Fire, Ice };
//   inline constexpr AssetEnumName<Element> kElementNames[] = {{Element::Fire, "Fire"}, {Element::Ice,
//   "Ice"}}; constexpr std::span<const AssetEnumName<Element>> AssetEnumNames(Element) { return
//   kElementNames; }

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetContext.h"
#include "engine/asset/AssetRef.h"
#include "engine/core/StdCompat.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace lw {

// Declared here and not included, because AssetSchema.h includes this header. The full class is
// needed once a nested struct's Read, Write or Resolve is instantiated.
template <class Owner>
class AssetSchema;

template <class E>
struct AssetEnumName {
    E value;
    // A view owns no text, so it must point at storage that outlives the table, such as a string
    // literal.
    std::string_view name;
};

// An enum without a table fails this and AssetIntegral too (std::integral is false for enums), so
// it ends at the undefined primary template instead of being read as a bare number.
template <class E>
concept AssetEnum = std::is_enum_v<E> && requires(E e) {
    { AssetEnumNames(e) } -> std::convertible_to<std::span<const AssetEnumName<E>>>;
};

template <class S>
concept AssetDescribed = std::is_class_v<S> && requires(AssetSchema<S>& s) {
    S::Describe(s);
};

// bool has its own specialization below. Character types are left out, so a field of type signed
// char or unsigned char, which int8_t and uint8_t usually are, does not compile as a number.
template <class V>
concept AssetIntegral =
    std::integral<V> && !std::same_as<V, bool> && !std::same_as<V, char> && !std::same_as<V, signed char> &&
    !std::same_as<V, unsigned char> && !std::same_as<V, wchar_t> && !std::same_as<V, char8_t> &&
    !std::same_as<V, char16_t> && !std::same_as<V, char32_t>;

// Whether Min/Max make sense for a field of type V (numbers, and lists or optionals of numbers).
template <class V>
inline constexpr bool kAssetNumeric = AssetIntegral<V> || std::floating_point<V>;
// Recursive, so a std::vector<std::optional<int>> counts as numeric as well.
template <class V>
inline constexpr bool kAssetNumeric<std::vector<V>> = kAssetNumeric<V>;
template <class V>
inline constexpr bool kAssetNumeric<std::optional<V>> = kAssetNumeric<V>;
// Pairs take the bounds on both numbers.
template <>
inline constexpr bool kAssetNumeric<Vector2> = true;
// Vector3 has no such line, so Min or Max on a Vector3 field does not compile; its reader takes no
// notice of limits.
template <>
inline constexpr bool kAssetNumeric<Vector2Int> = true;

// Strings and lists, for NotEmpty.
template <class V>
concept AssetHasEmpty = requires(const V& v) {
    // AssetRef has empty() too, so NotEmpty also compiles for a reference and then demands a name.
    v.empty();
};

template <class V>
struct AssetValue;  // An unsupported field type fails here: add a specialization or a Describe.

// Values that may hold references to other assets have a Resolve step, run once every file is read.
template <class V>
concept AssetResolvable = requires(V& v, AssetContext& ctx) {
    { AssetValue<V>::Resolve(v, ctx) } -> std::same_as<bool>;
};

template <>
struct AssetValue<bool> {
    static bool Read(const AssetJson& j, bool& out, AssetContext& ctx, const AssetLimits&) {
        // The numbers 0 and 1 are not taken as booleans.
        if (!j.is_boolean()) return ctx.Mismatch("true or false", j);
        out = j.get<bool>();
        return true;
    }
    static AssetJson Write(bool v) { return v; }
};

template <AssetIntegral V>
struct AssetValue<V> {
    static bool Read(const AssetJson& j, V& out, AssetContext& ctx, const AssetLimits& limits) {
        std::optional<V> value;
        bool wholeNumber = j.is_number_integer() || j.is_number_unsigned();
        // Unsigned is tested first because is_number_integer() is true for unsigned values as
        // well, and a number above INT64_MAX would not survive get<std::int64_t>().
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (std::in_range<V>(u)) value = static_cast<V>(u);
        } else if (j.is_number_integer()) {
            auto i = j.get<std::int64_t>();
            if (std::in_range<V>(i)) value = static_cast<V>(i);
        } else if (j.is_number_float()) {
            // Designers write 3.0 for 3; accept it, but not 2.5.
            double d = j.get<double>();
            wholeNumber = std::trunc(d) == d;
            // The size test must come before the cast, since converting a double outside int64 is
            // undefined. 3.0 gives 3; 2.5 is not whole; 1e19 is whole but gets no value, so it is
            // reported below as out of range.
            if (wholeNumber && std::fabs(d) < 9.2e18 /* inside int64 */ &&
                std::in_range<V>(static_cast<std::int64_t>(d)))
                value = static_cast<V>(static_cast<std::int64_t>(d));
        }
        bool hasLimits = limits.min || limits.max;
        // A number too big for V is reported with the field's own limits if it has some, else with
        // the range of V. For a 32-bit int without limits, 5000000000 gives "an integer from
        // -2147483648 to 2147483647".
        if (!wholeNumber || (!value && hasLimits)) return ctx.Mismatch(limits.Describe("an integer"), j);
        if (!value) {
            return ctx.Mismatch("an integer from " + std::to_string(std::numeric_limits<V>::min()) + " to " +
                                    std::to_string(std::numeric_limits<V>::max()),
                                j);
        }
        if (!limits.Allows(static_cast<double>(*value)))
            return ctx.Mismatch(limits.Describe("an integer"), j);
        // Assigned after the last check, so a rejected value leaves the struct's default in place.
        out = *value;
        return true;
    }
    static AssetJson Write(V v) { return v; }
};

template <std::floating_point V>
struct AssetValue<V> {
    static bool Read(const AssetJson& j, V& out, AssetContext& ctx, const AssetLimits& limits) {
        // The type test has to come first, because get<double>() throws on a string or an object.
        if (!j.is_number() || !limits.Allows(j.get<double>()))
            return ctx.Mismatch(limits.Describe("a number"), j);
        double d = j.get<double>();
        // Checked before narrowing: 1e39 is a valid double but has no finite float.
        if (std::is_same_v<V, float> && std::fabs(d) > FLT_MAX)
            return ctx.Mismatch("a number that fits a float", j);
        out = static_cast<V>(d);
        return true;
    }
    static AssetJson Write(V v) {
        if constexpr (std::is_same_v<V, float>) {
            // Widening 0.1f gives 0.10000000149011612; write the shortest text that reads back as the float.
            char buffer[32];
            // 0.1f becomes the text "0.1", which parses to the double 0.1 and so prints as 0.1 in
            // the file. The shortest form of a float fits easily in 32 characters.
            auto end = lw::to_chars(buffer, buffer + sizeof buffer, v).ptr;
            double d = 0;
            lw::from_chars(buffer, end, d);
            return d;
        } else {
            return static_cast<double>(v);
        }
    }
};

template <>
struct AssetValue<std::string> {
    static bool Read(const AssetJson& j, std::string& out, AssetContext& ctx, const AssetLimits&) {
        if (!j.is_string()) return ctx.Mismatch("a string", j);
        out = j.get<std::string>();
        return true;
    }
    static AssetJson Write(const std::string& v) { return v; }
};

template <AssetEnum E>
struct AssetValue<E> {
    static bool Read(const AssetJson& j, E& out, AssetContext& ctx, const AssetLimits&) {
        // E{} is passed just to select the enum's overload. Names are compared exactly, case
        // included. If two entries share a value, both names can be read, but Write uses the first
        // one.
        auto names = std::span<const AssetEnumName<E>>(AssetEnumNames(E{}));
        using U = std::underlying_type_t<E>;
        for (const auto& entry : names) {
            bool byName = j.is_string() && j.get_ref<const std::string&>() == entry.name;
            // A float such as 1.0 does not match here, unlike in an integer field.
            bool byNumber = (j.is_number_integer() || j.is_number_unsigned()) &&
                            j.get<std::int64_t>() == static_cast<std::int64_t>(static_cast<U>(entry.value)) &&
                            (j.is_number_integer() || j.get<std::uint64_t>() <= INT64_MAX);
            if (byName || byNumber) {
                out = entry.value;
                return true;
            }
        }
        // For a table of Fire and Ice this builds "one of Fire, Ice (or its number)".
        std::string expected = "one of ";
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0) expected += ", ";
            expected += names[i].name;
        }
        expected += " (or its number)";
        return ctx.Mismatch(expected, j);
    }
    static AssetJson Write(E v) {
        for (const auto& entry : std::span<const AssetEnumName<E>>(AssetEnumNames(E{})))
            if (entry.value == v) return std::string(entry.name);
        // A value outside the table can only come from code; write its number so reading it back flags it.
        return static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(v));
    }
};

// Vectors read as a list of N numbers or an object with one member per component.
template <class C, size_t N>
bool ReadAssetVectorComponents(const AssetJson& j, C* (&components)[N], const char* const (&names)[N],
                               const char* expected, AssetContext& ctx) {
    if (j.is_array()) {
        if (j.size() != N) return ctx.Mismatch(expected, j);
        for (size_t i = 0; i < N; ++i) {
            auto scope = ctx.Index(i);
            // Components are read without limits; a caller that has bounds checks them once the
            // whole vector is read.
            if (!AssetValue<C>::Read(j[i], *components[i], ctx, {})) return false;
        }
        return true;
    }
    if (!j.is_object()) return ctx.Mismatch(expected, j);
    // Extra members only warn: {"x": 1, "y": 2, "z": 3} still reads as a Vector2.
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* n : names) known = known || key == n;
        if (!known) ctx.Warn("unknown member \"" + ctx.MemberPath(key) + "\" ignored");
    }
    for (size_t i = 0; i < N; ++i) {
        // Opened before the lookup so that a missing component is reported under its own path.
        // Unlike schema fields, components have no default to fall back on.
        auto scope = ctx.Member(names[i]);
        auto it = j.find(names[i]);
        if (it == j.end()) return ctx.Fail("required but missing");
        if (!AssetValue<C>::Read(*it, *components[i], ctx, {})) return false;
    }
    return true;
}

template <>
struct AssetValue<Vector2> {
    static bool Read(const AssetJson& j, Vector2& out, AssetContext& ctx, const AssetLimits& limits) {
        // Components go into a local first, so [1, "a"] fails without leaving a half-changed
        // vector in out.
        Vector2 v;
        float* c[2] = {&v.x, &v.y};
        static constexpr const char* names[2] = {"x", "y"};
        if (!ReadAssetVectorComponents<float, 2>(j, c, names, "[x, y] or {\"x\", \"y\"}", ctx)) return false;
        // With Range(0, 1), [0.5, 2] fails as a whole: the component scopes are closed by now, so
        // the message belongs to the vector and not to y.
        if (!limits.Allows(v.x) || !limits.Allows(v.y))
            return ctx.Fail("expected two of " + limits.Describe("a number"));
        out = v;
        return true;
    }
    // Goes through the float writer so that components also get their shortest text.
    static AssetJson Write(Vector2 v) {
        return AssetJson::array({AssetValue<float>::Write(v.x), AssetValue<float>::Write(v.y)});
    }
};

template <>
struct AssetValue<Vector2Int> {
    static bool Read(const AssetJson& j, Vector2Int& out, AssetContext& ctx, const AssetLimits& limits) {
        Vector2Int v;
        int* c[2] = {&v.x, &v.y};
        static constexpr const char* names[2] = {"x", "y"};
        // Uses the integer reader for each component, so [3.0, 4] is accepted and [2.5, 4] is not.
        if (!ReadAssetVectorComponents<int, 2>(j, c, names, "[x, y] or {\"x\", \"y\"} of integers", ctx))
            return false;
        if (!limits.Allows(v.x) || !limits.Allows(v.y))
            return ctx.Fail("expected two of " + limits.Describe("an integer"));
        out = v;
        return true;
    }
    static AssetJson Write(Vector2Int v) { return AssetJson::array({v.x, v.y}); }
};

template <>
struct AssetValue<Vector3> {
    static bool Read(const AssetJson& j, Vector3& out, AssetContext& ctx, const AssetLimits&) {
        Vector3 v;
        float* c[3] = {&v.x, &v.y, &v.z};
        static constexpr const char* names[3] = {"x", "y", "z"};
        if (!ReadAssetVectorComponents<float, 3>(j, c, names, "[x, y, z] or {\"x\", \"y\", \"z\"}", ctx))
            return false;
        out = v;
        return true;
    }
    static AssetJson Write(Vector3 v) {
        return AssetJson::array(
            {AssetValue<float>::Write(v.x), AssetValue<float>::Write(v.y), AssetValue<float>::Write(v.z)});
    }
};

template <>
struct AssetValue<Color> {
    static bool Read(const AssetJson& j, Color& out, AssetContext& ctx, const AssetLimits&) {
        if (j.is_string() && Color::TryParseHex(j.get_ref<const std::string&>(), out)) return true;
        return ctx.Mismatch("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
    }
    static AssetJson Write(Color c) {
        // Clamps first, so a channel above 1 is written as FF, then rounds: 0.5 becomes 127.5,
        // then 128, which is 80 in hex.
        auto byte = [](float channel) {
            return static_cast<unsigned>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
        };
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string text = "#";
        unsigned channels[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        // Full alpha is left out: (1, 0.5, 0, 1) gives #FF8000, and with alpha 0.5 it gives
        // #FF800080.
        for (int i = 0; i < (channels[3] == 255 ? 3 : 4); ++i) {
            text += kHex[channels[i] >> 4];
            text += kHex[channels[i] & 0xF];
        }
        return text;
    }
};

template <class V>
struct AssetValue<std::vector<V>> {
    static bool Read(const AssetJson& j, std::vector<V>& out, AssetContext& ctx, const AssetLimits& limits) {
        if (!j.is_array()) return ctx.Mismatch("a list", j);
        AssetContext::Depth depth(ctx);
        // Tested before an element is read, so deeply nested input ends in an error instead of
        // deeper recursion.
        if (!depth.ok()) return ctx.Fail("nested too deeply");
        // The list from the file replaces the default list and is not appended to it; [] therefore
        // empties it. If an element fails, out keeps its old contents.
        std::vector<V> items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            auto scope = ctx.Index(i);
            // A fresh element each time: members missing from a nested struct take that struct's
            // defaults, not those of an entry in the default list.
            V item{};
            if (!AssetValue<V>::Read(j[i], item, ctx, limits)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    static AssetJson Write(const std::vector<V>& items) {
        AssetJson list = AssetJson::array();
        for (const auto& item : items) list.push_back(AssetValue<V>::Write(item));
        return list;
    }
    // The constraint removes Resolve for lists such as std::vector<int>, so AssetResolvable is
    // false for them and the schema skips the field in its resolve pass.
    static bool Resolve(std::vector<V>& items, AssetContext& ctx) requires AssetResolvable<V> {
        for (size_t i = 0; i < items.size(); ++i) {
            auto scope = ctx.Index(i);
            if (!AssetValue<V>::Resolve(items[i], ctx)) return false;
        }
        return true;
    }
};

template <class V>
struct AssetValue<std::optional<V>> {
    static bool Read(const AssetJson& j, std::optional<V>& out, AssetContext& ctx,
                     const AssetLimits& limits) {
        // An explicit null clears even a default that holds a value, whereas a missing member
        // never gets here and keeps the default.
        if (j.is_null()) {
            out.reset();
            return true;
        }
        V value{};
        if (!AssetValue<V>::Read(j, value, ctx, limits)) return false;
        out = std::move(value);
        return true;
    }
    static AssetJson Write(const std::optional<V>& v) {
        // Null is written out because leaving the member away would bring back the struct's
        // default on the next read.
        return v ? AssetValue<V>::Write(*v) : AssetJson(nullptr);
    }
    static bool Resolve(std::optional<V>& v, AssetContext& ctx) requires AssetResolvable<V> {
        return !v || AssetValue<V>::Resolve(*v, ctx);
    }
};

template <class T>
struct AssetValue<AssetRef<T>> {
    static bool Read(const AssetJson& j, AssetRef<T>& out, AssetContext& ctx, const AssetLimits&) {
        if (j.is_null()) {
            out = AssetRef<T>();
            return true;
        }
        if (!j.is_string()) return ctx.Mismatch("an asset name (a string) or null", j);
        // The pointer stays null until Resolve runs. An empty string is accepted and means the
        // same as null, which is also how Write stores it.
        out = AssetRef<T>(j.get<std::string>());
        return true;
    }
    static AssetJson Write(const AssetRef<T>& ref) {
        return ref.empty() ? AssetJson(nullptr) : AssetJson(ref.name());
    }
    static bool Resolve(AssetRef<T>& ref, AssetContext& ctx) {
        if (ref.empty()) {
            ref.ptr_ = nullptr;
            return true;
        }
        const AssetResolver* resolver = ctx.resolver();
        // IsT is passed along so that the lookup can tell assets of the wanted type from others.
        // Without a resolver in the context, a reference with a name fails.
        Asset* found = resolver ? resolver->FindAsset(ref.name(), &IsT) : nullptr;
        if (!found) {
            std::string type = resolver ? resolver->TypeKeyOf(typeid(T)) : std::string();
            // If the resolver has no key for T, the text reads "no matching asset named ...".
            return ctx.Fail("no " + (type.empty() ? std::string("matching") : type) + " asset named \"" +
                            ref.name() + "\"");
        }
        // The static_cast is valid only because FindAsset is expected to return an asset that IsT
        // accepted.
        ref.ptr_ = static_cast<T*>(found);
        return true;
    }

private:
    // dynamic_cast also accepts types derived from T, so a reference to a base asset type can name
    // a derived asset.
    static bool IsT(const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; }
};

// Assets are never nested by value; they refer to each other through AssetRef.
template <class S>
concept AssetNestedStruct = AssetDescribed<S> && !std::derived_from<S, Asset>;

template <AssetNestedStruct S>
struct AssetValue<S> {
    // Limits are ignored because each member of S follows the rules in its own schema.
    static bool Read(const AssetJson& j, S& out, AssetContext& ctx, const AssetLimits&) {
        if (!j.is_object()) return ctx.Mismatch("an object", j);
        AssetContext::Depth depth(ctx);
        if (!depth.ok()) return ctx.Fail("nested too deeply");
        // Fills out in place, so missing members keep what it already holds, and after a failure
        // the members read before the error stay changed.
        return AssetSchema<S>::Of().Read(j, out, ctx);
    }
    static AssetJson Write(const S& v) { return AssetSchema<S>::Of().Write(v); }
    // Present for every nested struct, even one without references; the schema then finds no field
    // to resolve and returns true.
    static bool Resolve(S& v, AssetContext& ctx) { return AssetSchema<S>::Of().Resolve(v, ctx); }
};

}  // namespace lw
