/*
 * Rebuilds the referenced label's mesh on request; without a label nothing happens.
 */
#include "ui/TextMeshUpdater.h"

#include "engine/ui/Text.h"

namespace lw {

void TextMeshUpdater::DoThing() {
    if (Text* t = text.get()) t->ForceMeshUpdate();
}

}  // namespace lw
