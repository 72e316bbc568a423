#pragma once
// The saved game: one document held in memory for the whole run and written as JSON under "Data" in the
// key-value store. Every class builds itself with the defaults of a new game; the reader then fills in
// what the stored text has. Member names and order are the saved format (SaveDocumentJson) - renaming or
// reordering a member changes what players' devices hold, so don't.
//
// The sections are plain data shared by reference: the game holds references into the document and
// changes values in place (the stored values ask for the save themselves). The lists are not stored
// values: whoever changes one calls SLS::Save() itself.

#include <optional>
#include <vector>

#include "save/DateTime.h"
#include "save/StoredAttackSettings.h"
#include "save/StoredDefenceSettings.h"
#include "save/StoredLocation.h"
#include "save/StoredRange.h"
#include "save/StoredValue.h"
#include "save/UnknownMembers.h"

namespace lw {

class GameData {
public:
    StoredValue<int> Level{0};          // selected location, and its level scene
    StoredValue<int> LevelDisplay{1};   // level number shown and reported
    StoredValue<int> LevelUnlocked{1};  // kept in the format; nothing reads it
    StoredValue<DateTime> ExitTime{};   // local time of the last quit; "never" on a new game
    StoredValue<int> PlayerLevel{1};
    StoredValue<float> PlayerXp{0.0f};
    StoredValue<int> Coins{0};
    StoredValue<int> Crystals{0};
    StoredValue<int> Energy{150};
    StoredValue<int> SessionCount{1};
    StoredValue<int> TotalLoopCount{1};
    StoredValue<int> LoopRecord{0};  // kept in the format; nothing reads it
    StoredValue<bool> EquipedChecked{true};
    StoredValue<int> TimesPlayed{0};
    StoredValue<bool> PowersChanged{false};
    StoredValue<float> MenuChestTime{43200.0f};               // seconds the menu chest still needs
    StoredValue<DateTime> TimeForChestCalc{DateTime::Now()};  // when MenuChestTime was stored

    UnknownMembers unknownMembers;  // what a newer version stored here, written back as found

    template <class Self, class Visit>
    static void Members(Self& self, Visit& visit) {
        visit("Level", self.Level, StoredRange::AtLeast(0));
        visit("LevelDisplay", self.LevelDisplay, StoredRange::AtLeast(1));
        visit("LevelUnlocked", self.LevelUnlocked, StoredRange::AtLeast(0));
        visit("ExitTime", self.ExitTime);
        visit("PlayerLevel", self.PlayerLevel, StoredRange::AtLeast(1));
        visit("PlayerXp", self.PlayerXp);
        visit("Coins", self.Coins, StoredRange::AtLeast(0));
        visit("Crystals", self.Crystals, StoredRange::AtLeast(0));
        visit("Energy", self.Energy, StoredRange::AtLeast(0));
        visit("SessionCount", self.SessionCount, StoredRange::AtLeast(0));
        visit("TotalLoopCount", self.TotalLoopCount, StoredRange::AtLeast(0));
        visit("LoopRecord", self.LoopRecord, StoredRange::AtLeast(0));
        visit("EquipedChecked", self.EquipedChecked);
        visit("TimesPlayed", self.TimesPlayed, StoredRange::AtLeast(0));
        visit("PowersChanged", self.PowersChanged);
        visit("MenuChestTime", self.MenuChestTime);
        visit("TimeForChestCalc", self.TimeForChestCalc);
    }
};

class SettingsData {
public:
    StoredValue<bool> SoundEnabled{true};
    StoredValue<bool> VibrationEnabled{true};

    UnknownMembers unknownMembers;  // what a newer version stored here, written back as found

    template <class Self, class Visit>
    static void Members(Self& self, Visit& visit) {
        visit("SoundEnabled", self.SoundEnabled);
        visit("VibrationEnabled", self.VibrationEnabled);
    }
};

// The inventory's powers that are not equipped.
class UnequipedData {
public:
    std::vector<StoredAttackSettings> attacks;
    std::vector<StoredDefenceSettings> defences;

    UnknownMembers unknownMembers;  // what a newer version stored here, written back as found

    template <class Self, class Visit>
    static void Members(Self& self, Visit& visit) {
        visit("attacks", self.attacks);
        visit("defences", self.defences);
    }
};

// The equipped powers; an empty slot is nullopt (null in the text).
class EquipedData {
public:
    std::optional<StoredAttackSettings> targetAttack;
    std::optional<StoredAttackSettings> areaAttack;
    std::optional<StoredDefenceSettings> defence;
    std::vector<StoredAttackSettings> equiped;  // kept in the format; always written empty

    UnknownMembers unknownMembers;  // what a newer version stored here, written back as found

    template <class Self, class Visit>
    static void Members(Self& self, Visit& visit) {
        visit("targetAttack", self.targetAttack);
        visit("areaAttack", self.areaAttack);
        visit("defence", self.defence);
        visit("equiped", self.equiped);
    }
};

// First-time tutorials; true means still pending.
class FTUEData {
public:
    StoredValue<int> CoreIndexFTUE{0};  // which tutorial level comes next
    StoredValue<bool> CoreFTUE{true};
    StoredValue<bool> EquipFTUE{true};
    StoredValue<bool> ElementFTUE{true};
    StoredValue<bool> FuseFTUE{true};

    UnknownMembers unknownMembers;  // what a newer version stored here, written back as found

    template <class Self, class Visit>
    static void Members(Self& self, Visit& visit) {
        visit("CoreIndexFTUE", self.CoreIndexFTUE, StoredRange::AtLeast(0));
        visit("CoreFTUE", self.CoreFTUE);
        visit("EquipFTUE", self.EquipFTUE);
        visit("ElementFTUE", self.ElementFTUE);
        visit("FuseFTUE", self.FuseFTUE);
    }
};

class LocationData {
public:
    // Empty on a new game; the location unlock controller adds the two locations when it finds none.
    std::vector<StoredLocation> locations;

    UnknownMembers unknownMembers;  // what a newer version stored here, written back as found

    template <class Self, class Visit>
    static void Members(Self& self, Visit& visit) {
        visit("locations", self.locations);
    }
};

// The root of the document.
class SaveLoadData {
public:
    GameData Game;
    SettingsData Settings;
    UnequipedData Unequiped;
    EquipedData Equiped;
    FTUEData FTUE;
    LocationData Locations;

    UnknownMembers unknownMembers;  // what a newer version stored here, written back as found

    template <class Self, class Visit>
    static void Members(Self& self, Visit& visit) {
        visit("Game", self.Game);
        visit("Settings", self.Settings);
        visit("Unequiped", self.Unequiped);
        visit("Equiped", self.Equiped);
        visit("FTUE", self.FTUE);
        visit("Locations", self.Locations);
    }
};

}  // namespace lw
