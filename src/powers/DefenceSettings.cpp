#include "powers/DefenceSettings.h"

#include "save/StoredDefenceSettings.h"

namespace lw {

void DefenceSettings::LoadStored(const StoredDefenceSettings& stored) {
    element = static_cast<Element>(stored.element.Value());
    defencePercent = stored.defencePercent.Value();
    rareness = stored.rareness.Value();
    level = stored.level.Value();
}

}  // namespace lw
