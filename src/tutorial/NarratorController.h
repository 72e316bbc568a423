#pragma once
// The narrator's speech panel: the narrator's face, a bubble with the line typing itself in, and the
// button that closes the line. A press on that button while the line is still typing shows the whole
// line first; the next press closes it. The panel sits lower in a level than in the menu.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/signal/Signal.h"

namespace lw {

class Button;
class RectTransform;
class Text;

class NarratorController : public Component {
public:
    Button* skipButton = nullptr;
    RectTransform* posT = nullptr;  // the whole panel
    RectTransform* speachBubble = nullptr;
    Text* narratorText = nullptr;
    bool useTypeWriter = true;
    float charactersPerSecond = 40;  // the typewriter's pace
    float levelPosY = 0;
    float menuPosY = 0;
    // Every letter the typewriter shows, whichever narrator types it (the typing sound listens here).
    static inline Signal<> onLetterTyped;

    void Awake() override;
    void OnDestroy() override;

    // Shows `text` typing itself in; the press of the skip button that closes it calls `callback` once.
    void SetNarrator(const std::string& text, std::function<void()> callback);
    // Shows `text` at once; the skip button closes nothing (the panel stays until Hide).
    void SetNarrator(const std::string& text);
    // Shows `text` typing itself in, without the skip button: a line that goes with a step the player
    // takes elsewhere (a menu tutorial's button). The panel stays until Hide or the next line.
    void SetCaption(const std::string& text);
    void Hide();

    bool shown() const;
    // Whether the line is still typing itself in.
    bool typing() const { return typing_; }
    // The full line being said.
    const std::string& line() const { return line_; }

private:
    void Open(const std::string& text);
    void OnSkip();
    void Reveal();
    void StopTyping();
    std::string line_;
    std::function<void()> callback_;
    bool typing_ = false;
    RoutineHandle typer_;
};

}  // namespace lw
