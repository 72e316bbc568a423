#pragma once
// Level progression for the game-analytics back end, and that back end's own level counter.
//
// Every level load sends Start for "Level_<N>"; a won level sends Complete and raises N; a lost one
// sends Fail. A Complete or Fail without a Start before it is not sent, so each Start is closed at most
// once. N is kept under "AH_GA_Level" in the key-value store, beside the save document and untouched by
// it: it counts completed levels, whatever level numbers the save shows.

#include <string>

namespace lw {

class KeyValueStore;

class AnalyticsHelper {
public:
    static constexpr const char* kLevelKey = "AH_GA_Level";

    static inline bool LevelWasStarted = false;

    // Where "AH_GA_Level" lives; without a store the counter reads 1 and is not kept.
    static void SetStore(KeyValueStore* store);

    static void Init();
    static void StartLevel();
    static void CompleteLevel();
    static void FailLevel();
    static int GetCurrentLevelIndex();
    static std::string GetCurrentLevelName();
    static void IncrementLevel();

    // No store, nothing started (tests).
    static void Reset();
};

}  // namespace lw
