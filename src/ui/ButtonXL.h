#pragma once
// A button that tints all of its graphics by state (not only its target graphic), and reports pointer
// down, up, enter and exit to the designer's listeners.

#include <vector>

#include "engine/signal/Signal.h"
#include "engine/ui/Button.h"

namespace lw {

enum class GraphicType { OnlyTarget = 0, OnlyChildren = 1, BaseAndChildren = 2 };

class ButtonXL : public Button {
public:
    GraphicType targetGraphicType = GraphicType::OnlyTarget;
    WiredEvent<> onPointerDown;
    WiredEvent<> onPointerUp;
    WiredEvent<> onPointerEnter;
    WiredEvent<> onPointerExit;
    std::vector<Ref<Graphic>> graphics;

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void DoStateTransition(SelectionState state, bool instant) override;
};

}  // namespace lw
