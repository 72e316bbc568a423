#pragma once
// Sizes its own rectangle to what its content asks for (a text, or a layout group on the same object):
// the usual companion of a scroll view's content.

#include "engine/core/Component.h"

namespace lw {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis);
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace lw
