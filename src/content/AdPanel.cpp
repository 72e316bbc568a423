/*
 * Creates one simulated ad network and shares it between a helper component on the given object
 * and the panel's UI component, which is also set as the network's presenter. Numbers and ids come
 * from the ads settings when there are any; otherwise the defaults of each type stay. The widgets
 * are then built under a full-screen child, the UI component gets pointers to those it needs, and
 * that child is switched off last.
 */
#include "content/AdPanel.h"

#include "content/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "liveops/AdsSettings.h"
#include "services/AdsHelper.h"
#include "services/SimulatedAdNetwork.h"
#include "ui/AdPanelUI.h"

namespace lw::AdPanelBuilder {

using namespace UiBuilder;

namespace {

constexpr Color kScreen = Color::Rgb(0x0B0F1C);
constexpr Color kVideo = Color::Rgb(0x2B1E52);
constexpr Color kGold = Color::Rgb(0xFFB02E);

}  // namespace

void Build(GameObject& core, std::string probeUrl) {
    const AdsSettings* settings = AdsSettings::inst();
    SimulatedAdNetwork::Settings simulated;
    if (settings) {
        simulated.fillRate = settings->fillRate;
        simulated.displayFailureRate = settings->displayFailureRate;
        simulated.loadDelaySeconds = settings->loadDelaySeconds;
        simulated.adSeconds = settings->adSeconds;
    }
    auto network = std::make_shared<SimulatedAdNetwork>(simulated);

    auto* ads = core.AddComponent<AdsHelper>();
    ads->network = network;
    ads->probeUrl = std::move(probeUrl);
    if (settings) {
        ads->sdkKey = settings->sdkKey;
        ads->rewardedAdUnitId = settings->rewardedAdUnitId;
        ads->interstitialAdUnitId = settings->interstitialAdUnitId;
        ads->bannerAdUnitId = settings->bannerAdUnitId;
    }

    Canvas* canvas = MakeCanvas("AdPanel", 1500);
    // The UI component sits on the canvas object, not on the screen below it, so it stays active
    // while the screen is switched off.
    auto* ui = canvas->gameObject().AddComponent<AdPanelUI>();
    ui->network = network;
    network->SetPresenter(ui);
    Transform* ct = &canvas->transform();
    GameObject* screen = GameObject::CreateUI("Screen", ct);
    Stretch(screen);
    screen->AddComponent<Image>()->color = kScreen;  // takes every tap: nothing behind is pressed
    ui->panel = screen;
    Transform* st = &screen->transform();

    Text* sponsored = Label("Sponsored", st, "Sponsored", FontSize::kSmall);
    // The label's left edge is 60 units in from the left and its middle 70 below the top. The
    // close button mirrors this on the right, which puts both on one line.
    Place(&sponsored->gameObject(), {0, 1}, {360, 60}, {60, -70}, {0, 0.5f});
    sponsored->color = Palette::kRegularText;
    Text* countdown = Label("Countdown", st, "", FontSize::kBody, true);
    Place(&countdown->gameObject(), {0.5f, 1}, {520, 70}, {0, -160});
    ui->countdownText = countdown;

    Image* video = Box("Video", st, kVideo, 24, 2, Palette::kRim);
    Place(&video->gameObject(), {0.5f, 0.5f}, {940, 1180}, {0, -20});
    Transform* vt = &video->transform();
    GameObject* icon = GameObject::CreateUI("Icon", vt);
    // Icon, title and tagline are anchored at fractions of the video's height: of 1180 units, 0.34
    // is about 401 and 0.24 about 283, so the two texts are 118 apart.
    Place(icon, {0.5f, 0.62f}, {360, 360});
    auto* picture = icon->AddComponent<Image>();
    picture->SetSprite("crystal-growth");
    picture->color = kGold;
    picture->preserveAspect = true;
    Text* title = Label("Title", vt, "Crystal Caverns", FontSize::kTitle, true);
    Place(&title->gameObject(), {0.5f, 0.34f}, {860, 110});
    Text* tagline = Label("Tagline", vt, "Dig deeper. Shine brighter.", FontSize::kBody);
    Place(&tagline->gameObject(), {0.5f, 0.24f}, {860, 70});
    tagline->color = Palette::kRegularText;

    Button* close = TextButton("CloseButton", st, "Skip", Palette::kRim);
    Place(&close->gameObject(), {1, 1}, {240, 100}, {-60, -70}, {1, 0.5f});
    ui->closeButton = close;
    // The button's text is a child looked up by name; if there is none, closeLabel is left as it
    // was.
    if (Transform* label = close->transform().Find("Label"))
        ui->closeLabel = label->gameObject().GetComponent<Text>();
    screen->SetActive(false);
}

}  // namespace lw::AdPanelBuilder
