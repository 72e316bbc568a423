#pragma once
// Conversions between live power records and their stored form in the save document. Every conversion
// makes a new record: identity does not survive a save and a load. The picture travels as its id in
// the power generator's sprite table.

#include <memory>

#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"
#include "save/StoredAttackSettings.h"
#include "save/StoredDefenceSettings.h"

namespace lw {

inline std::shared_ptr<AttackSettings> ConvertToScriptable(const StoredAttackSettings& stored) {
    return stored.ConvertToScriptable();
}

inline std::shared_ptr<DefenceSettings> ConvertToScriptable(const StoredDefenceSettings& stored) {
    return stored.ConvertToScriptable();
}

// Fills a stored value without asking for a save: a record being built is not in the document yet,
// and the caller saves once it has appended it.
template <class T>
void SetQuietly(StoredValue<T>& stored, T value) {
    const StoredValue<T> fresh(value);
    stored = fresh;
}

}  // namespace lw
