#pragma once
// The designer's values of the level's choice and end screens: their texts, the sprite set of the stat
// symbols, how a building card shows its element, the rareness names, the "perfect" flourish and the
// sizes of cards and tiles.

#include <string>
#include <vector>

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/math/Vector.h"
#include "powers/InventoryItemType.h"
#include "ui/BuildUI.h"

namespace lw {

struct ItemTypeName {
    InventoryItemType type = InventoryItemType::Head;
    std::string name;

    static void Describe(AssetSchema<ItemTypeName>& s) {
        s.Field("type", &ItemTypeName::type).Required();
        s.Field("name", &ItemTypeName::name).NotEmpty().Required();
    }
};

struct LevelScreensSettings : SingletonAsset<LevelScreensSettings> {
    // The building offer.
    std::string buildTitle = "Choose a building";
    std::string buildSubtitle;
    std::string buildButtonText = "Build";
    int buildCards = 3;
    Vector2 buildCardSize{312, 640};
    float descriptionDelay = 0;
    std::vector<BuildCardElement> elements;
    std::vector<std::string> placeTypeNames;  // on the road, beside it, away from it

    // The item choice.
    std::string itemTitle = "New gear";
    std::string itemSubtitle;
    std::string takeText = "Take";
    std::string takenText = "Taken";
    std::string doneText = "Done";
    int itemTiles = 4;
    Vector2 itemTileSize{234, 650};
    // <sprite=N> of the stat lines: 0 regeneration, 1 damage, 2 armor, 3 dodge, 4 hit points.
    std::vector<std::string> statSprites;
    std::vector<std::string> rarenessNames;   // common upwards
    std::vector<ItemTypeName> itemTypeNames;  // what each kind of item is called on its tile
    float underlayAlpha = 0.3f;

    // The end screens.
    std::string winTitle = "Victory";
    std::string winText;
    std::string loseTitle = "Defeated";
    std::string loseText;
    std::string continueText = "Continue";
    std::string menuText = "Menu";
    std::string playAgainText = "Play again";
    std::string nextLevelText = "Next level";
    std::string loopReachedText = "Loop {0} of {1} reached";  // loop reached, loops of the level
    std::string topScoreText = "Top score: loop {0}";
    std::string newRecordText = "New top score: loop {0}!";

    // The flourish over the map.
    std::vector<std::string> perfectTexts;
    float perfectSize = 96;

    static void Describe(AssetSchema<LevelScreensSettings>& s) {
        s.Field("buildTitle", &LevelScreensSettings::buildTitle).NotEmpty().Required();
        s.Field("buildSubtitle", &LevelScreensSettings::buildSubtitle);
        s.Field("buildButtonText", &LevelScreensSettings::buildButtonText);
        s.Field("buildCards", &LevelScreensSettings::buildCards).Range(1, 4);
        s.Field("buildCardSize", &LevelScreensSettings::buildCardSize);
        s.Field("descriptionDelay", &LevelScreensSettings::descriptionDelay).Range(0, 5);
        s.Field("elements", &LevelScreensSettings::elements);
        s.Field("placeTypeNames", &LevelScreensSettings::placeTypeNames);
        s.Field("itemTitle", &LevelScreensSettings::itemTitle).NotEmpty().Required();
        s.Field("itemSubtitle", &LevelScreensSettings::itemSubtitle);
        s.Field("takeText", &LevelScreensSettings::takeText).NotEmpty();
        s.Field("takenText", &LevelScreensSettings::takenText);
        s.Field("doneText", &LevelScreensSettings::doneText).NotEmpty();
        s.Field("itemTiles", &LevelScreensSettings::itemTiles).Range(1, 4);
        s.Field("itemTileSize", &LevelScreensSettings::itemTileSize);
        s.Field("statSprites", &LevelScreensSettings::statSprites).NotEmpty().Required();
        s.Field("rarenessNames", &LevelScreensSettings::rarenessNames);
        s.Field("itemTypeNames", &LevelScreensSettings::itemTypeNames);
        s.Field("underlayAlpha", &LevelScreensSettings::underlayAlpha).Range(0, 1);
        s.Field("winTitle", &LevelScreensSettings::winTitle).NotEmpty();
        s.Field("winText", &LevelScreensSettings::winText);
        s.Field("loseTitle", &LevelScreensSettings::loseTitle).NotEmpty();
        s.Field("loseText", &LevelScreensSettings::loseText);
        s.Field("continueText", &LevelScreensSettings::continueText).NotEmpty();
        s.Field("menuText", &LevelScreensSettings::menuText).NotEmpty();
        s.Field("playAgainText", &LevelScreensSettings::playAgainText).NotEmpty();
        s.Field("nextLevelText", &LevelScreensSettings::nextLevelText).NotEmpty();
        s.Field("loopReachedText", &LevelScreensSettings::loopReachedText).NotEmpty();
        s.Field("topScoreText", &LevelScreensSettings::topScoreText).NotEmpty();
        s.Field("newRecordText", &LevelScreensSettings::newRecordText).NotEmpty();
        s.Field("perfectTexts", &LevelScreensSettings::perfectTexts);
        s.Field("perfectSize", &LevelScreensSettings::perfectSize).Range(20, 200);
    }
};

}  // namespace lw
