/*
 * Builds the notice banner on its own canvas and connects it to the NotificationBannerUI that runs
 * it. Title and body start empty and are handed to that component together with the panel and its
 * button; icon and app line stay as built.
 */
#include "content/NotificationBanner.h"

#include "content/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/NotificationBannerUI.h"

namespace lw::NotificationBannerBuilder {

using namespace UiBuilder;

NotificationBannerUI* Build() {
    Canvas* canvas = MakeCanvas("NotificationBanner", 1600);
    auto* ui = canvas->gameObject().AddComponent<NotificationBannerUI>();
    Image* panel = Box("Banner", &canvas->transform(), Color::Rgb(0x27304D), 24, 2, Palette::kRim);
    // Anchor and pivot both sit on the top edge, so the offset measures straight down from it. The
    // component has to exist by now, because its hiddenY gives the starting position.
    RectTransform* rect = Place(&panel->gameObject(), {0.5f, 1}, {1000, 250}, {0, ui->hiddenY}, {0.5f, 1});
    ui->banner = rect;
    auto* button = panel->gameObject().AddComponent<Button>();
    ui->dismissButton = button;
    Transform* pt = &panel->transform();

    GameObject* icon = GameObject::CreateUI("Icon", pt);
    Place(icon, {0, 1}, {96, 96}, {40, -36}, {0, 1});
    auto* picture = icon->AddComponent<Image>();
    picture->SetSprite("hooded-figure");
    picture->color = Palette::kAccent;
    picture->preserveAspect = true;
    Text* app = Label("App", pt, "Loopwarden \u00b7 now", FontSize::kSmall);
    Place(&app->gameObject(), {0, 1}, {700, 50}, {160, -40}, {0, 1});
    app->color = Palette::kRegularText;
    app->alignment = TextAlign::Left;
    Text* title = Label("Title", pt, "", FontSize::kBody, true);
    Place(&title->gameObject(), {0, 1}, {800, 60}, {160, -92}, {0, 1});
    title->alignment = TextAlign::Left;
    ui->titleText = title;
    Text* body = Label("Body", pt, "", FontSize::kSmall);
    // The text rows stack without a gap: the title ends at 92 + 60 = 152, where the body begins,
    // and the body ends at 232 of the panel's 250.
    Place(&body->gameObject(), {0, 1}, {800, 80}, {160, -152}, {0, 1});
    body->alignment = TextAlign::Left;
    ui->bodyText = body;
    return ui;
}

}  // namespace lw::NotificationBannerBuilder
