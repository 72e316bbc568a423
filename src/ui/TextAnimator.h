#pragma once
// Animates a label through a list of keyframes: font size, anchored position, rotation and colour, each
// switched on or off, each running as its own sequence side by side, looped `loops` times (-1 without
// end, 0 = no looping).

#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "ui/TextAnimationNode.h"

namespace lw {

class Text;

enum class BeginAnimationType { WhenEnabled = 0, AtStart = 1, Manual = 2 };
enum class BeginStateType { AsIs = 0, AsFirst = 1, AsLast = 2 };

class TextAnimator : public Component {
public:
    Ref<Text> textToAnimate;
    bool animateSize = false;
    bool animatePosition = false;
    bool animateRotation = false;
    bool animateColor = false;
    int loops = -1;
    BeginAnimationType beginAnimationType = BeginAnimationType::WhenEnabled;
    BeginStateType beginStateType = BeginStateType::AsLast;
    std::vector<TextAnimationNode> nodes;

    bool haveAnimation() const { return animateSize || animateRotation || animateColor; }

    void Animate();
    void StopAnimation();
    // Puts the label in its start state (first or last keyframe, or as it is).
    void SetupText();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // The running sequences, per channel (inactive when not running).
    const Sequence& seqSize() const { return _seqSize; }
    const Sequence& seqPosition() const { return _seqPosition; }
    const Sequence& seqRotation() const { return _seqRotation; }
    const Sequence& seqColor() const { return _seqColor; }

private:
    void Apply(const TextAnimationNode& node);
    float Rotation() const;
    void SetRotation(float degrees);

    Sequence _seqSize;
    Sequence _seqPosition;
    Sequence _seqRotation;
    Sequence _seqColor;
};

}  // namespace lw
