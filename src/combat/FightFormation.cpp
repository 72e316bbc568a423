#include "combat/FightFormation.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "combat/CombatController.h"
#include "combat/DamageVfxController.h"
#include "combat/HpBarController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TokenRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "map/AbstractCharacterController.h"
#include "map/SlotNPC.h"

namespace lw {

namespace {

constexpr float kViewDistance = 50;      // how far back along its axis the fight camera stands
constexpr float kBehindTheFight = 1000;  // world units a faded bystander sorts back, behind any fighter

float CellWidth(const FightFormation::Fighter& f, float gap) {
    return std::max(2 * f.radius, f.bar.x) + gap;
}

float CellHeight(const FightFormation::Fighter& f, const FightFormationSettings& s) {
    const float bar = f.bar.y > 0 ? s.barGap + f.bar.y : 0;
    return 2 * f.radius + bar + s.numberBand;
}

// The view's yaw and pitch in degrees (its rotation is made from them).
Vector2 PitchYaw(const Quaternion& rotation) {
    const Vector3 fwd = rotation * Vector3::Forward();
    return {-std::asin(Mathf::Clamp(fwd.y, -1.0f, 1.0f)) * Mathf::Rad2Deg,
            std::atan2(fwd.x, fwd.z) * Mathf::Rad2Deg};
}

}  // namespace

FightFormation::Layout FightFormation::Arrange(const Fighter& hero, const std::vector<Fighter>& enemies,
                                               const FightFormationSettings& s) {
    Layout out;
    out.enemies.resize(enemies.size());
    const int n = static_cast<int>(enemies.size());
    const int perRow = std::max(1, s.perRow);
    const int rows = (n + perRow - 1) / perRow;
    // The biggest fighters stand at the back; counts per row differ by at most one, fuller rows behind.
    std::vector<int> order(enemies.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return enemies[a].radius > enemies[b].radius; });
    float y = CellHeight(hero, s);  // the front row's feet stand above the hero's numbers
    out.min = {-CellWidth(hero, s.gap) / 2, 0};
    out.max = {CellWidth(hero, s.gap) / 2, CellHeight(hero, s)};
    size_t next = 0;
    std::vector<std::vector<int>> rowMembers(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const int count = n / rows + (r < n % rows ? 1 : 0);
        for (int k = 0; k < count; ++k) rowMembers[static_cast<size_t>(r)].push_back(order[next++]);
    }
    // rowMembers[0] is the back row; lay the rows out from the front.
    for (int r = rows - 1; r >= 0; --r) {
        const std::vector<int>& members = rowMembers[static_cast<size_t>(r)];
        // Centre first, then alternately left and right of it.
        const int m = static_cast<int>(members.size());
        std::vector<int> seats(members.size());
        std::vector<int> seatOrder;
        for (int d = 0; static_cast<int>(seatOrder.size()) < m; ++d)
            for (int seat : {(m - 1) / 2 - d, (m - 1) / 2 + d})
                if (seat >= 0 && seat < m &&
                    std::find(seatOrder.begin(), seatOrder.end(), seat) == seatOrder.end())
                    seatOrder.push_back(seat);
        for (int k = 0; k < m; ++k)
            seats[static_cast<size_t>(seatOrder[static_cast<size_t>(k)])] = members[static_cast<size_t>(k)];
        float width = 0, height = 0;
        for (int i : seats) {
            width += CellWidth(enemies[i], s.gap);
            height = std::max(height, CellHeight(enemies[i], s));
        }
        float x = -width / 2;
        for (int i : seats) {
            const float w = CellWidth(enemies[i], s.gap);
            out.enemies[static_cast<size_t>(i)] = {x + w / 2, y};
            x += w;
        }
        out.min.x = std::min(out.min.x, -width / 2);
        out.max.x = std::max(out.max.x, width / 2);
        y += height;
        out.max.y = y;
    }
    out.hero = {0, 0};
    return out;
}

FightFormation::Fighter FightFormation::Measure(const AbstractCharacterController& character) {
    Fighter f;
    const GameObject& go = character.gameObject();
    if (auto* token = go.GetComponentInChildren<TokenRenderer>(true)) {
        const Vector3 scale = token->transform().lossyScale();
        f.radius = token->radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    }
    if (auto* bar = go.GetComponent<HpBarController>()) {
        if (Transform* canvasT = bar->hpCanvas.get()) {
            auto* canvas = canvasT->gameObject().GetComponent<Canvas>();
            auto* rect = canvasT->gameObject().rectTransform();
            if (canvas && rect) f.bar = rect->sizeDelta() * canvas->worldUnitsPerPixel;
        }
    }
    return f;
}

float FightFormation::BarHeight(const Fighter& f, const FightFormationSettings& s, float pitch) {
    // A token is drawn upright at its full size; a height in the world shows shortened by the tip.
    const float shown = 2 * f.radius + s.barGap + f.bar.y / 2;
    const float k = std::cos(pitch * Mathf::Deg2Rad);
    return shown / std::max(0.2f, k);
}

void FightFormation::Awake() {
    GameObject* go = GameObject::Create("FightCentre", &transform());
    centre_ = &go->transform();
    if (combat) {
        combat->onLineUp.Add([this](SlotNPC* slot) { LineUp(slot); }, this);
        subscribed_ = combat;
    }
    CombatController::onCombatEnd.Add(
        [this](CombatResultInfo) {
            BringBackBystanders();
            FollowTheHero();
        },
        this);
}

void FightFormation::FollowTheHero() {
    Transform* c = centre_.get();
    if (!view || !c || !hero) return;
    // The view keeps its framing and walks on with the hero until the next fight (or the walking view)
    // takes over.
    pan_.Kill();
    view->followOffset = view->followOffset + (c->position() - hero->transform().position());
    view->follow = &hero->transform();
}

void FightFormation::OnDestroy() {
    pan_.Kill();
    // The fight may be gone first (a scene tears down in any order).
    if (CombatController* c = subscribed_.get()) c->onLineUp.RemoveByKey(this);
    CombatController::onCombatEnd.RemoveByKey(this);
}

void FightFormation::FadeBystanders(const std::vector<AbstractCharacterController*>& fighters) {
    BringBackBystanders();
    if (RenderSystem::Unseen() || settings.bystanderAlpha >= 1) return;
    for (WorldRenderer* r : ComponentRegistry<WorldRenderer>::items()) {
        auto* token = dynamic_cast<TokenRenderer*>(r);
        if (!token) continue;
        auto* character = token->gameObject().GetComponentInParent<AbstractCharacterController>();
        if (!character || character == hero ||
            std::find(fighters.begin(), fighters.end(), character) != fighters.end())
            continue;
        faded_.push_back({token, token->alpha, token->sortingOffset});
        token->alpha *= settings.bystanderAlpha;
        token->sortingOffset -= kBehindTheFight;
    }
}

void FightFormation::BringBackBystanders() {
    for (const Faded& f : faded_)
        if (TokenRenderer* t = f.token.get()) {
            t->alpha = f.alpha;
            t->sortingOffset = f.sortingOffset;
        }
    faded_.clear();
}

Vector3 FightFormation::GroundOffset(Vector2 across) const {
    const Quaternion rot = view ? view->transform().rotation() : Camera::IsoRotation();
    Vector3 right = rot * Vector3::Right(), fwd = rot * Vector3::Forward();
    right.y = 0;
    fwd.y = 0;
    right = right.Normalized();
    fwd = fwd.Normalized();
    // A step along the ground away from the camera shows as a step up, shortened by the tip.
    const float sinPitch = std::max(0.1f, std::sin(PitchYaw(rot).x * Mathf::Deg2Rad));
    return right * across.x + fwd * (across.y / sinPitch);
}

void FightFormation::PlaceOverhead(AbstractCharacterController& character, const Fighter& f) const {
    const float pitch = view ? PitchYaw(view->transform().rotation()).x : Camera::kIsoPitch;
    const float k = 1 / std::max(0.2f, std::cos(pitch * Mathf::Deg2Rad));
    if (auto* bar = character.GetComponent<HpBarController>())
        if (Transform* canvas = bar->hpCanvas.get())
            canvas->SetLocalPosition({0, BarHeight(f, settings, pitch), 0});
    if (auto* numbers = character.GetComponent<DamageVfxController>()) {
        const float over = 2 * f.radius + (f.bar.y > 0 ? settings.barGap + f.bar.y : 0);
        numbers->verticalOffset = {(over + 0.06f) * k, (over + 0.16f) * k};
        numbers->stackRoom = settings.numberBand * k;
    }
}

void FightFormation::LineUp(SlotNPC* slot) {
    if (!combat || !slot) return;
    std::vector<AbstractCharacterController*> fighters;
    std::vector<Fighter> sizes;
    for (const auto& ref : slot->enemies) {
        fighters.push_back(ref.get());
        sizes.push_back(ref ? Measure(*ref) : Fighter{});
    }
    const Fighter heroSize = hero ? Measure(*hero) : Fighter{};
    layout_ = Arrange(heroSize, sizes, settings);
    // The hero steps only a little back from the middle of its tile: its step must be over long before
    // the quickest fight is, since the walk goes on from where the step ends.
    anchor_ = combat->transform().position() + GroundOffset({0, -settings.heroStep});

    const Quaternion rot = view ? view->transform().rotation() : Camera::IsoRotation();
    const float yaw = PitchYaw(rot).y;
    const Quaternion facingAway = Quaternion::Euler(0, yaw, 0);        // the hero looks into the view
    const Quaternion facingBack = Quaternion::Euler(0, yaw + 180, 0);  // the enemies look at the hero
    if (!combat->playerPositions.empty() && combat->playerPositions[0]) {
        Transform* place = combat->playerPositions[0].get();
        place->SetPosition(anchor_ + GroundOffset(layout_.hero));
        place->SetRotation(facingAway);
    }
    if (hero) PlaceOverhead(*hero, heroSize);
    for (size_t i = 0; i < fighters.size(); ++i) {
        if (i >= combat->enemyPositions.size() || !combat->enemyPositions[i]) {
            GameObject* go = GameObject::Create("EnemyPos" + std::to_string(i), &combat->transform());
            if (i >= combat->enemyPositions.size()) combat->enemyPositions.resize(i + 1);
            combat->enemyPositions[i] = &go->transform();
        }
        Transform* place = combat->enemyPositions[i].get();
        place->SetPosition(anchor_ + GroundOffset(layout_.enemies[i]));
        place->SetRotation(facingBack);
        if (fighters[i]) PlaceOverhead(*fighters[i], sizes[i]);
    }
    FadeBystanders(fighters);
    Frame(layout_);
}

bool FightFormation::ViewIsLive() const {
    Camera* cam = Camera::main();
    auto* rig = cam ? cam->GetComponent<CameraRig>() : nullptr;
    return rig && view && rig->activeVirtualCamera() == view;
}

void FightFormation::Frame(const Layout& layout) {
    Transform* c = centre_.get();
    if (!view || !c) return;
    const float band = std::max(0.2f, 1 - settings.viewTop - settings.viewBottom);
    const Vector2 span = layout.max - layout.min + Vector2{2 * settings.margin, 2 * settings.margin};
    const float size = std::max({minSize, span.y / (2 * band), span.x / (2 * Camera::aspect())});
    // The formation's middle goes to the middle of the band under the hero panel: the camera looks at a
    // point that far above it.
    const Vector2 middle = (layout.min + layout.max) * 0.5f;
    const Vector3 target = anchor_ + GroundOffset({middle.x, 0}) + GroundOffset({0, middle.y});
    const Quaternion rot = view->transform().rotation();
    const float bandMiddle = settings.viewTop + band / 2;  // from the top, fraction of the height
    const Vector3 up = rot * Vector3::Up(), fwd = rot * Vector3::Forward();
    auto offsetFor = [up, fwd, bandMiddle](float s) {
        return up * ((bandMiddle - 0.5f) * 2 * s) - fwd * kViewDistance;
    };
    // The view may be following the hero since the last fight: the centre takes over from where it looks.
    if (hero && view->follow.get() == &hero->transform())
        c->SetPosition(hero->transform().position() + view->followOffset - offsetFor(view->orthographicSize));
    view->follow = c;
    view->lookAt = Ref<Transform>();

    pan_.Kill();
    // Seen and already live (a fight right after a fight), the view glides over; otherwise the blend
    // from the walking view brings it in.
    if (!ViewIsLive() || RenderSystem::Unseen() || settings.panTime <= 0) {
        c->SetPosition(target);
        view->orthographicSize = size;
        view->followOffset = offsetFor(size);
        return;
    }
    const Vector3 fromTarget = c->position();
    const float fromSize = view->orthographicSize;
    VirtualCamera* v = view;
    panT_ = 0;
    pan_ = Tweens::To([this] { return panT_; },
                      [this, c, v, fromTarget, target, fromSize, size, offsetFor](float t) {
                          panT_ = t;
                          const float s = Mathf::Lerp(fromSize, size, t);
                          c->SetPosition(Vector3::Lerp(fromTarget, target, t));
                          v->orthographicSize = s;
                          v->followOffset = offsetFor(s);
                      },
                      1.0f, settings.panTime)
               .SetEase(Ease::InOutQuad)
               .SetTarget(c);
}

}  // namespace lw
