/*
 * Holds the console's values as one shared asset: the fields carry the defaults, and Describe ties
 * each to its key in the asset and to the limits it must keep.
 */
#pragma once
// The QA console's designer values: what a coin press adds, how fast the speed-up runs, and the texts of
// its buttons.

#include <string>

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"

namespace lw {

struct QAConsoleSettings : SingletonAsset<QAConsoleSettings> {
    // This default and the next equal those of QAConsole's own fields, 1000 and 5.
    int coinAmount = 1000;
    float speedupMulti = 5;
    std::string buttonText = "QA";
    std::string levelPlaceholder = "level";
    std::string loadLevelText = "Load level";
    std::string addCoinsText = "Add coins";
    std::string clearCoinsText = "Clear coins";
    std::string finishTutorialsText = "Finish tutorials";
    std::string speedText = "Speed up";
    std::string restartText = "Restart level";

    static void Describe(AssetSchema<QAConsoleSettings>& s) {
        // Zero is the least, so that adding coins cannot take any away.
        s.Field("coinAmount", &QAConsoleSettings::coinAmount).Min(0);
        // From 1 upwards the speed-up can neither slow the game nor stop it.
        s.Field("speedupMulti", &QAConsoleSettings::speedupMulti).Range(1, 100);
        s.Field("buttonText", &QAConsoleSettings::buttonText).NotEmpty();
        // The one text that may be empty: it is only a hint, not a button's label.
        s.Field("levelPlaceholder", &QAConsoleSettings::levelPlaceholder);
        s.Field("loadLevelText", &QAConsoleSettings::loadLevelText).NotEmpty();
        s.Field("addCoinsText", &QAConsoleSettings::addCoinsText).NotEmpty();
        s.Field("clearCoinsText", &QAConsoleSettings::clearCoinsText).NotEmpty();
        s.Field("finishTutorialsText", &QAConsoleSettings::finishTutorialsText).NotEmpty();
        s.Field("speedText", &QAConsoleSettings::speedText).NotEmpty();
        s.Field("restartText", &QAConsoleSettings::restartText).NotEmpty();
    }
};

}  // namespace lw
