/*
 * Drives a speech panel: a line comes in through SetNarrator or SetCaption and is either typed by
 * a routine or set at once. Both ways pass through Open, which stops the previous typing, so two
 * routines do not write the same label. typing_ decides whether a press on the skip button reveals
 * the line or runs the stored callback. A press does not hide the panel by itself; that takes a
 * call to Hide.
 */
#include "tutorial/NarratorController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"

namespace lw {

namespace {

// Byte length of a UTF-8 character from its first byte: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3.
// The result is at least 1, so the typing loop always moves on.
size_t CharLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Types `line` into `label` at `perSecond` characters a second of real time (the game is often paused
// while the narrator speaks), then calls `done`.
Routine TypeLine(Text* label, std::string line, float perSecond, std::function<void()> done) {
    // 40 characters a second give a step of 0.025 seconds; a pace of zero or less gives a step of
    // 0 instead of a division by zero.
    const double step = perSecond > 0 ? 1.0 / perSecond : 0;
    std::string shown;
    for (size_t i = 0; i < line.size();) {
        co_await WaitRealSeconds{step};
        const size_t n = CharLength(static_cast<unsigned char>(line[i]));
        const bool space = line[i] == ' ' || line[i] == '\n';
        shown += line.substr(i, n);
        i += n;
        label->SetText(shown);
        if (!space) NarratorController::onLetterTyped.Invoke();
    }
    done();
}

void SetY(RectTransform* rt, float y) {
    if (!rt) return;
    Vector2 p = rt->anchoredPosition();
    rt->SetAnchoredPosition({p.x, y});
}

}  // namespace

void NarratorController::Awake() {
    GameC::onLevelLoad.Add([this](int) { SetY(posT, levelPosY); }, this);
    GameC::onMenuLoad.Add([this] { SetY(posT, menuPosY); }, this);
    if (skipButton) skipButton->onClick.Add([this] { OnSkip(); }, this);
    Hide();
}

void NarratorController::OnDestroy() {
    GameC::onLevelLoad.RemoveByKey(this);
    GameC::onMenuLoad.RemoveByKey(this);
    StopTyping();
}

void NarratorController::Open(const std::string& text) {
    StopTyping();
    line_ = text;
    if (posT) posT->gameObject().SetActive(true);
    if (skipButton) skipButton->gameObject().SetActive(true);
}

void NarratorController::SetNarrator(const std::string& text, std::function<void()> callback) {
    Open(text);
    // A callback still waiting from the previous line is dropped here without being called.
    callback_ = std::move(callback);
    if (!narratorText) return;
    // Text set at once leaves typing_ false, so the first press already runs the callback.
    if (!useTypeWriter || text.empty()) {
        narratorText->SetText(text);
        return;
    }
    narratorText->SetText("");
    // Set before the routine starts, so that clearing it at the end of the line is always the
    // later write.
    typing_ = true;
    typer_ = Engine::Get().routines().Start(
        TypeLine(narratorText, text, charactersPerSecond, [this] { typing_ = false; }), this);
}

void NarratorController::SetNarrator(const std::string& text) {
    Open(text);
    callback_ = nullptr;
    if (narratorText) {
        narratorText->SetText(text);
        narratorText->ForceMeshUpdate();
    }
}

void NarratorController::SetCaption(const std::string& text) {
    // Asking again for the caption already on screen does not restart its typing. A visible skip
    // button means the line came from SetNarrator, so the caption then takes the panel over.
    if (line_ == text && shown() && !(skipButton && skipButton->gameObject().activeSelf())) return;
    SetNarrator(text, nullptr);
    if (skipButton) skipButton->gameObject().SetActive(false);
}

void NarratorController::StopTyping() {
    if (typer_) Engine::Get().routines().Stop(typer_);
    typer_ = {};
    typing_ = false;
}

void NarratorController::Reveal() {
    // The routine has to end first, or its next step would put the partly typed text back over the
    // whole line.
    StopTyping();
    if (narratorText) narratorText->SetText(line_);
}

void NarratorController::OnSkip() {
    // The first press on a line still typing shows it whole, so nobody closes a line unread.
    if (typing_) {
        Reveal();
        return;
    }
    // The member is emptied before the call, so the callback may set a new line with its own
    // callback, and a second press does not run the old one again.
    if (auto cb = std::exchange(callback_, nullptr)) cb();
}

void NarratorController::Hide() {
    StopTyping();
    callback_ = nullptr;
    if (skipButton) skipButton->gameObject().SetActive(false);
    if (posT) posT->gameObject().SetActive(false);
}

bool NarratorController::shown() const {
    return posT && posT->gameObject().activeInHierarchy();
}

}  // namespace lw
