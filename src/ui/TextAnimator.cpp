/*
 * Turns the keyframe list into one tween sequence for each channel that is switched on. Animate
 * first puts the label in its start state, then builds the sequences, and the tweens read and
 * write the label directly. The enable and start callbacks decide when this happens, and disabling
 * kills the sequences of the switched-on channels.
 */
#include "ui/TextAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace lw {

void TextAnimator::OnEnable() {
    if (!textToAnimate) textToAnimate = GetComponent<Text>();
    if (beginAnimationType == BeginAnimationType::WhenEnabled) Animate();
}

void TextAnimator::Start() {
    if (beginAnimationType == BeginAnimationType::AtStart) Animate();
    if (beginAnimationType == BeginAnimationType::Manual) SetupText();
}

void TextAnimator::OnDisable() {
    StopAnimation();
}

float TextAnimator::Rotation() const {
    float z = textToAnimate->transform().localEulerAngles().z;
    // Angles above 180 become negative, so 350 reads as -10 and a tween to 10 turns 20 degrees
    // instead of 340 backwards.
    return z > 180 ? z - 360 : z;
}

void TextAnimator::SetRotation(float degrees) {
    textToAnimate->transform().SetLocalEulerAngles({0, 0, degrees});
}

void TextAnimator::Apply(const TextAnimationNode& node) {
    Text* t = textToAnimate.get();
    if (!t) return;
    if (animateSize) t->fontSize = node.size;
    if (animatePosition) t->rectTransform().SetAnchoredPosition(node.postion);
    if (animateRotation) SetRotation(node.rotation);
    if (animateColor) t->color = node.color;
}

void TextAnimator::SetupText() {
    if (nodes.empty()) return;
    if (beginStateType == BeginStateType::AsFirst) Apply(nodes.front());
    if (beginStateType == BeginStateType::AsLast) Apply(nodes.back());
}

void TextAnimator::Animate() {
    Text* t = textToAnimate.get();
    if (!t || !haveAnimation() || nodes.empty()) return;
    // Must come before the sequences are built, so that they set out from the start state.
    SetupText();
    auto build = [&](Sequence& seq, auto&& makeTween) {
        // Kills the previous run first; otherwise two sequences would write the same property
        // after a repeated Animate.
        seq.Kill();
        seq = Tweens::NewSequence();
        for (const TextAnimationNode& node : nodes) {
            // Keyframes play one after another: with time 1 and pause 0.5 on the first, the second
            // starts at 1.5 seconds.
            seq.Append(makeTween(node).SetEase(node.ease));
            if (node.pause > 0) seq.AppendInterval(node.pause);
        }
        if (loops != 0) seq.SetLoops(loops);
        seq.SetTarget(t);
    };
    if (animateSize)
        build(_seqSize, [t](const TextAnimationNode& n) {
            return Tweens::To([t] { return t->fontSize; }, [t](float v) { t->fontSize = v; }, n.size, n.time);
        });
    if (animatePosition)
        build(_seqPosition, [t](const TextAnimationNode& n) {
            return Tweens::AnchorPos(t->rectTransform(), n.postion, n.time);
        });
    if (animateRotation)
        build(_seqRotation, [this](const TextAnimationNode& n) {
            return Tweens::To([this] { return Rotation(); }, [this](float v) { SetRotation(v); }, n.rotation,
                              n.time);
        });
    if (animateColor)
        build(_seqColor, [t](const TextAnimationNode& n) {
            return Tweens::ToColor([t] { return t->color; }, [t](Color c) { t->color = c; }, n.color, n.time);
        });
}

void TextAnimator::StopAnimation() {
    if (animateSize) _seqSize.Kill();
    if (animatePosition) _seqPosition.Kill();
    if (animateRotation) _seqRotation.Kill();
    if (animateColor) _seqColor.Kill();
}

}  // namespace lw
