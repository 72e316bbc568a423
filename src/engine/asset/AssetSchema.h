#pragma once
// The one place where an asset (or a nested struct) says which fields it has, under which JSON names and
// with which rules. The same description reads, checks and writes the struct:
//
//   struct CombatSettings : Asset {
//       float postCombatDelay = 1.0f;
//       int maxEnemies = 5;
//       std::vector<DropSettings> drops;
//       static void Describe(AssetSchema<CombatSettings>& s) {
//           s.Field("postCombatDelay", &CombatSettings::postCombatDelay).Min(0);
//           s.Field("maxEnemies", &CombatSettings::maxEnemies).Range(1, 20).Required();
//           s.Field("drops", &CombatSettings::drops);
//       }
//   };
//
// A field missing from the file keeps the struct's default unless it is Required. Members the schema does
// not know are ignored with a warning naming the file and the member, because a typo silently dropping a
// designer's value is worse than noise. Rules that tie fields together (a name that must point at another
// entry of the same struct) go in an optional `static bool Validate(const S&, AssetContext&)`, run after
// every field was read.

#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/asset/AssetContext.h"
#include "engine/asset/AssetValue.h"

namespace lw {

struct AssetFieldRules {
    bool required = false;
    bool notEmpty = false;
    AssetLimits limits;
};

template <class Owner>
class AssetSchema {
public:
    // Chained rules of one field; use it within the statement that declared the field.
    template <class F>
    class FieldRules {
    public:
        FieldRules(AssetSchema& schema, size_t index, F Owner::*member)
            : schema_(schema), index_(index), member_(member) {}
        // The file must contain the member.
        FieldRules& Required() {
            rules().required = true;
            return *this;
        }
        // Numeric bounds, inclusive; for lists and optionals they apply to each number inside.
        FieldRules& Min(double v) {
            static_assert(kAssetNumeric<F>, "Min applies to numbers and lists or optionals of numbers");
            rules().limits.min = v;
            return *this;
        }
        FieldRules& Max(double v) {
            static_assert(kAssetNumeric<F>, "Max applies to numbers and lists or optionals of numbers");
            rules().limits.max = v;
            return *this;
        }
        FieldRules& Range(double lo, double hi) { return Min(lo).Max(hi); }
        // A string or list that must not end up empty (whether read from the file or left at its default).
        FieldRules& NotEmpty() {
            static_assert(AssetHasEmpty<F>, "NotEmpty applies to strings and lists");
            rules().notEmpty = true;
            return *this;
        }

        // A rule of the designer's own: `why` returns an empty text when the value makes sense, else what
        // is wrong with it ("maxHp must be at least 1"); the message names the file and the field.
        FieldRules& Satisfies(std::string (*why)(const F&)) {
            schema_.entries_[index_].checks.push_back([m = member_, why](const Owner& o, AssetContext& ctx) {
                const std::string problem = why(o.*m);
                return problem.empty() || ctx.Fail(problem);
            });
            return *this;
        }

    private:
        AssetFieldRules& rules() { return schema_.entries_[index_].rules; }
        AssetSchema& schema_;
        size_t index_;
        F Owner::*member_;
    };

    // The schema of S, built once from S::Describe.
    static const AssetSchema& Of() {
        static const AssetSchema schema = [] {
            AssetSchema s;
            Owner::Describe(s);
            return s;
        }();
        return schema;
    }

    // `member` may belong to a base of Owner, so a derived asset can describe inherited fields.
    template <class F, class C>
    FieldRules<F> Field(std::string key, F C::*member) {
        static_assert(std::derived_from<Owner, C>, "the field must be a member of the struct or of a base");
        F Owner::*m = member;
        Entry e;
        e.key = std::move(key);
        e.member = MemberSlot::Of(m);
        e.read = &ReadField<F>;
        if constexpr (AssetHasEmpty<F>) e.check = &CheckNotEmpty<F>;
        e.write = &WriteField<F>;
        if constexpr (AssetResolvable<F>) e.resolve = &ResolveField<F>;
        entries_.push_back(std::move(e));
        return FieldRules<F>(*this, entries_.size() - 1, m);
    }

    // Reads the members of `object` into `out`. `reserved` lists members handled by the caller ("type",
    // "name" of an asset) that must not be reported as unknown.
    bool Read(const AssetJson& object, Owner& out, AssetContext& ctx,
              std::initializer_list<std::string_view> reserved = {}) const {
        for (const auto& [key, value] : object.items()) {
            bool known = Find(key) != nullptr;
            for (auto r : reserved) known = known || key == r;
            if (!known) ctx.Warn("unknown member \"" + ctx.MemberPath(key) + "\" ignored");
        }
        for (const auto& e : entries_) {
            auto scope = ctx.Member(e.key);
            auto it = object.find(e.key);
            if (it == object.end()) {
                if (e.rules.required) return ctx.Fail("required but missing");
            } else if (!e.read(e, *it, out, ctx)) {
                return false;
            }
            if (e.check && !e.check(e, out, ctx)) return false;
            for (const auto& check : e.checks)
                if (!check(out, ctx)) return false;
        }
        if constexpr (requires(const Owner& o, AssetContext& c) {
                          { Owner::Validate(o, c) } -> std::same_as<bool>;
                      })
            return Owner::Validate(out, ctx);
        return true;
    }

    // Adds every field of `value` to `object`, in the order they were described.
    void WriteInto(const Owner& value, AssetJson& object) const {
        for (const auto& e : entries_) object[e.key] = e.write(e, value);
    }
    AssetJson Write(const Owner& value) const {
        AssetJson object = AssetJson::object();
        WriteInto(value, object);
        return object;
    }

    // Resolves every AssetRef inside `value`; fails on the first name that finds nothing.
    bool Resolve(Owner& value, AssetContext& ctx) const {
        for (const auto& e : entries_) {
            if (!e.resolve) continue;
            auto scope = ctx.Member(e.key);
            if (!e.resolve(e, value, ctx)) return false;
        }
        return true;
    }

    bool HasField(std::string_view key) const { return Find(key) != nullptr; }

private:
    // A field's member pointer, kept as bytes so that every entry has the same type. Together with the
    // plain functions below, which are made once per field type rather than once per field, this keeps
    // the code a schema instantiates small: a settings type with forty float fields gets one float reader.
    struct MemberSlot {
        unsigned char bytes[sizeof(int Owner::*)];
        template <class F>
        static MemberSlot Of(F Owner::*m) {
            static_assert(sizeof(m) == sizeof(bytes) && std::is_trivially_copyable_v<decltype(m)>);
            MemberSlot slot;
            std::memcpy(slot.bytes, &m, sizeof(m));
            return slot;
        }
        template <class F>
        F Owner::*Get() const {
            F Owner::*m;
            std::memcpy(&m, bytes, sizeof(m));
            return m;
        }
    };

    struct Entry {
        std::string key;
        AssetFieldRules rules;
        MemberSlot member;
        bool (*read)(const Entry&, const AssetJson&, Owner&, AssetContext&) = nullptr;
        bool (*check)(const Entry&, const Owner&, AssetContext&) = nullptr;
        AssetJson (*write)(const Entry&, const Owner&) = nullptr;
        bool (*resolve)(const Entry&, Owner&, AssetContext&) = nullptr;
        std::vector<std::function<bool(const Owner&, AssetContext&)>> checks;  // Satisfies rules
    };

    template <class F>
    static bool ReadField(const Entry& e, const AssetJson& j, Owner& o, AssetContext& ctx) {
        return AssetValue<F>::Read(j, o.*e.member.template Get<F>(), ctx, e.rules.limits);
    }
    template <class F>
    static bool CheckNotEmpty(const Entry& e, const Owner& o, AssetContext& ctx) {
        return !e.rules.notEmpty || !(o.*e.member.template Get<F>()).empty() || ctx.Fail("must not be empty");
    }
    template <class F>
    static AssetJson WriteField(const Entry& e, const Owner& o) {
        return AssetValue<F>::Write(o.*e.member.template Get<F>());
    }
    template <class F>
    static bool ResolveField(const Entry& e, Owner& o, AssetContext& ctx) {
        return AssetValue<F>::Resolve(o.*e.member.template Get<F>(), ctx);
    }

    AssetSchema() = default;

    const Entry* Find(std::string_view key) const {
        for (const auto& e : entries_)
            if (e.key == key) return &e;
        return nullptr;
    }

    std::vector<Entry> entries_;
};

}  // namespace lw
