#pragma once
// A designer's hook to make a label rebuild its text now (after its text was changed by a binding that
// does not notify it).

#include "engine/core/Component.h"

namespace lw {

class Text;

class TextMeshUpdater : public Component {
public:
    Ref<Text> text;
    void DoThing();
};

}  // namespace lw
