#pragma once
// What a value reader needs while it walks one file: the file's display path, the current field path
// ("drops[2].chance"), the first error, warnings, and (after every file is read) a way to find other
// assets by name. Errors read `<file>: field "<path>": <message>`; only the first one of a file is kept,
// since later ones are usually consequences of it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json.hpp>

namespace lw {

class Asset;

// Member order is kept so that written files follow the order the fields were described in, and warnings
// about unknown members come in the order the designer wrote them.
using AssetJson = nlohmann::ordered_json;

// Numeric bounds of a field (Min/Max/Range); they apply to every number inside it (list elements too).
struct AssetLimits {
    std::optional<double> min, max;

    bool Allows(double v) const { return (!min || v >= *min) && (!max || v <= *max); }
    // "a number >= 0", "an integer in [1, 20]"; `noun` carries its article ("a number").
    std::string Describe(std::string_view noun) const;
};

// Finds assets for reference resolution; implemented by the database during a load.
class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    // The first asset called `name` for which `matches` holds, among those loaded before and in this load.
    virtual Asset* FindAsset(std::string_view name, bool (*matches)(const Asset&)) const = 0;
    // The registered type key of `type`, or empty when it is not registered (an abstract base, say).
    virtual std::string TypeKeyOf(const std::type_info& type) const = 0;
};

class AssetContext {
public:
    explicit AssetContext(std::string file, std::string path = {}, const AssetResolver* resolver = nullptr);

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const AssetResolver* resolver() const { return resolver_; }

    // Extends the field path for the lifetime of the returned scope.
    class PathScope {
    public:
        PathScope(AssetContext& ctx, size_t restore) : ctx_(ctx), restore_(restore) {}
        ~PathScope() { ctx_.path_.resize(restore_); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        AssetContext& ctx_;
        size_t restore_;
    };
    [[nodiscard]] PathScope Member(std::string_view key);
    [[nodiscard]] PathScope Index(size_t index);
    // The path a member of the current object would have, for messages about members we do not read.
    std::string MemberPath(std::string_view key) const;

    // Records the first error of the file and returns false, so readers can `return ctx.Fail(...)`.
    bool Fail(std::string_view message);
    // "expected <expected>, got <a short rendering of the value>".
    bool Mismatch(std::string_view expected, const AssetJson& got);
    void Warn(std::string_view message) const;

    bool failed() const { return error_.has_value(); }
    const std::string& error() const { return *error_; }

    // Nesting guard for recursive structs: a hostile file must not exhaust the stack.
    class Depth {
    public:
        explicit Depth(AssetContext& ctx) : ctx_(ctx) { ++ctx_.depth_; }
        ~Depth() { --ctx_.depth_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        bool ok() const { return ctx_.depth_ <= kMaxDepth; }

    private:
        AssetContext& ctx_;
    };
    static constexpr int kMaxDepth = 64;

    // Shortest text that reads back to the same number ("0.1", "20", "1e+30").
    static std::string FormatNumber(double v);
    // A short rendering of a JSON value for messages: scalars as written, lists and objects summarised.
    static std::string Summarize(const AssetJson& value);

private:
    std::string file_;
    std::string path_;
    const AssetResolver* resolver_;
    std::optional<std::string> error_;
    int depth_ = 0;
};

}  // namespace lw
