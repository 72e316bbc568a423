#pragma once
// The save document's text: compact JSON, one object per class with the members in their declared order,
// every stored value as {"Value":...}, empty equipment slots as null, lists as arrays of objects.
//
//   {"Game":{"Level":{"Value":0},"LevelDisplay":{"Value":1},...,"MenuChestTime":{"Value":43200.0},...},
//    ...,"Equiped":{"targetAttack":null,"areaAttack":null,"defence":null,"equiped":[]},...}
//
// Reading is forgiving, because the text comes from an older (or newer) version of the game or from a
// damaged disk: a missing member keeps its new-game default, an unknown member is skipped, and a member of
// the wrong type keeps its default and is reported, so one bad value never costs the rest of the save.
// A list entry that is not an object is dropped and reported; the entries around it are kept. Only text
// that is not a JSON object at all is unreadable.

#include <string>
#include <string_view>
#include <vector>

#include "save/SaveLoadData.h"

namespace lw {

class SaveDocumentJson {
public:
    static std::string Write(const SaveLoadData& data);

    struct ReadResult {
        // False when the text is not a JSON object; the document was then left untouched.
        bool readable = false;
        // Why it was unreadable (a position, never the text itself: it holds the player's data).
        std::string error;
        // Members that had the wrong type and kept their default, as paths like "Game.Energy" or
        // "Unequiped.attacks[2]".
        std::vector<std::string> problems;
    };
    // Fills `into` (normally a new document) from `text`.
    static ReadResult Read(std::string_view text, SaveLoadData& into);

    // A float as the document writes it: the shortest digits that read back to the same float (through a
    // double-precision reader, as most JSON readers are), always with a decimal point or an exponent, so a
    // reader sees a float and not an integer: 150 -> "150.0", 0.1 -> "0.1", 1e20 -> "1e+20". NaN and the
    // infinities have no JSON number and are written as the strings "NaN", "Infinity" and "-Infinity".
    static std::string FormatFloat(float value);
};

}  // namespace lw
