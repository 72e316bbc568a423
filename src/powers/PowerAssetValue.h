#pragma once
// Lets asset files name power records: a stats asset lists its attacks and defence by asset name. The
// live records hold powers through shared pointers (run-time records are owned by whoever holds them);
// a pointer to a designed record does not own it, the asset database does.
//
// Until references are resolved the pointer holds a placeholder that carries only the name.

#include <memory>

#include "engine/asset/AssetValue.h"
#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"

namespace lw {

template <class P>
requires std::derived_from<P, PowerSettings>
struct AssetValue<std::shared_ptr<P>> {
    static bool Read(const AssetJson& j, std::shared_ptr<P>& out, AssetContext& ctx, const AssetLimits&) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return ctx.Mismatch("an asset name (a string) or null", j);
        auto placeholder = std::make_shared<P>();
        placeholder->name = j.get<std::string>();
        out = std::move(placeholder);
        return true;
    }
    static AssetJson Write(const std::shared_ptr<P>& power) {
        return power ? AssetJson(power->name) : AssetJson(nullptr);
    }
    static bool Resolve(std::shared_ptr<P>& power, AssetContext& ctx) {
        if (!power) return true;
        const AssetResolver* resolver = ctx.resolver();
        Asset* found = resolver ? resolver->FindAsset(power->name, &IsP) : nullptr;
        if (!found) {
            std::string type = resolver ? resolver->TypeKeyOf(typeid(P)) : std::string();
            return ctx.Fail("no " + (type.empty() ? std::string("matching") : type) + " asset named \"" +
                            power->name + "\"");
        }
        // Aliasing constructor with no owner: the database keeps the asset alive.
        power = std::shared_ptr<P>(std::shared_ptr<P>(), static_cast<P*>(found));
        return true;
    }

private:
    static bool IsP(const Asset& a) { return dynamic_cast<const P*>(&a) != nullptr; }
};

// The attack list of a stats record may be absent (null) as well as empty.
template <>
struct AssetValue<std::shared_ptr<AttackList>> {
    static bool Read(const AssetJson& j, std::shared_ptr<AttackList>& out, AssetContext& ctx,
                     const AssetLimits& limits) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        auto list = std::make_shared<AttackList>();
        if (!AssetValue<AttackList>::Read(j, *list, ctx, limits)) return false;
        out = std::move(list);
        return true;
    }
    static AssetJson Write(const std::shared_ptr<AttackList>& list) {
        return list ? AssetValue<AttackList>::Write(*list) : AssetJson(nullptr);
    }
    static bool Resolve(std::shared_ptr<AttackList>& list, AssetContext& ctx) {
        return !list || AssetValue<AttackList>::Resolve(*list, ctx);
    }
};

}  // namespace lw
