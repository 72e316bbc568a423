#include "content/AutoPlayer.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/GameC.h"
#include "game/InputController.h"
#include "game/LevelController.h"
#include "game/MenuController.h"
#include "map/IPlayerChoice.h"
#include "map/PlayerLoopController.h"

namespace lw {

// A choice provider of the player loop, taken over.
class AutoPlayer::Answer : public IPlayerChoice {
public:
    Answer(AutoPlayer& owner, IPlayerChoice* inner) : owner_(owner), inner_(inner) {}
    IPlayerChoice* inner() const { return inner_; }

    bool HasChoice() const override { return inner_ && inner_->HasChoice(); }
    void ShowChoice(std::function<void()> done) override {
        if (!owner_.on_ && inner_) {
            inner_->ShowChoice(std::move(done));
            return;
        }
        ++owner_.choicesAnswered_;
        if (done) done();
    }

private:
    AutoPlayer& owner_;
    IPlayerChoice* inner_;
};

// Frames after a tap at which a level still waiting gets tapped again (the first press can land on a
// frame in which the level is not listening yet).
static constexpr uint64_t kRetapFrames = 30;

AutoPlayer::AutoPlayer(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(FrameStage::AfterLateUpdate, [this] { Frame(); });
}

AutoPlayer::~AutoPlayer() {
    engine_.RemoveFrameHook(FrameStage::AfterLateUpdate, hook_);
    // Give the loop its own providers back, so it never reads a wrapper that is gone.
    if (PlayerLoopController* loop = loop_.get()) {
        if (item_ && loop->itemChoice == item_.get()) loop->itemChoice = item_->inner();
        if (build_ && loop->buildChoice == build_.get()) loop->buildChoice = build_->inner();
    }
}

void AutoPlayer::Frame() {
    if (releasePending_) {
        Input::QueuePointer({0, PointerPhase::Up, tapAt_});
        releasePending_ = false;
    }
    TakeOverChoices();
    if (!on_) return;
    PlayFromMenu();
    BeginLevel();
}

// In the menu it presses play once the menu has settled (the loading cover has faded).
void AutoPlayer::PlayFromMenu() {
    static constexpr uint64_t kMenuSettleFrames = 60;
    auto* menu = dynamic_cast<MenuController*>(GameC::currentState.get());
    if (!menu || LevelController::registered()) {
        menu_ = nullptr;
        return;
    }
    const uint64_t frame = Time::frameCount();
    if (menu_.get() != menu) {
        menu_ = menu;
        menuSince_ = frame;
        return;
    }
    if (frame == menuSince_ + kMenuSettleFrames)
        if (GameC* game = GameC::inst()) game->LoadLevel();
}

void AutoPlayer::BeginLevel() {
    LevelController* level = LevelController::registered();
    InputController* input = InputController::registered();
    if (!level || !input || LevelController::levelState != LevelState::PreLevel) return;
    const uint64_t frame = Time::frameCount();
    if (begun_.get() == level && frame < tapFrame_ + kRetapFrames) return;
    if (begun_.get() != level) ++levelsBegun_;
    begun_ = level;
    tapFrame_ = frame;
    if (input->beginType == BeginType::Button) {
        input->OnPlayButton.Invoke();
        return;
    }
    tapAt_ = Input::ScreenPointOf(input->gameObject());
    Input::QueuePointer({0, PointerPhase::Down, tapAt_});
    releasePending_ = true;
}

void AutoPlayer::TakeOverChoices() {
    PlayerLoopController* loop = PlayerLoopController::registered();
    if (!loop) return;
    if (loop_.get() != loop) {
        loop_ = loop;
        item_.reset();
        build_.reset();
    }
    // A provider set after the last look (its system woke later) is taken over as well.
    if (loop->itemChoice && loop->itemChoice != item_.get()) {
        item_ = std::make_unique<Answer>(*this, loop->itemChoice);
        loop->itemChoice = item_.get();
    }
    if (loop->buildChoice && loop->buildChoice != build_.get()) {
        build_ = std::make_unique<Answer>(*this, loop->buildChoice);
        loop->buildChoice = build_.get();
    }
}

}  // namespace lw
