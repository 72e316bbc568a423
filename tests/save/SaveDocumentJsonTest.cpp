/*
 * Holds the save format to its exact text and to its tolerance for damaged or foreign input. Write
 * turns a SaveLoadData into compact JSON; Read fills a document that already holds its defaults
 * and returns whether the text was readable, plus a list of problems by path. Text that is not a
 * JSON object is refused as a whole and leaves the document alone, while a bad member inside a
 * good object costs only that member. Many tests compare written texts, which works only because
 * the fixture fixes the clock and the zone.
 */
#include "save/SaveDocumentJson.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/core/Engine.h"
#include "save/SaveTestSupport.h"

namespace lw {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A function that returns a value cannot use ASSERT, so a bad literal is reported and a default
// time returned, instead of reading an empty optional.
DateTime Parse(const char* text) {
    auto time = DateTime::ParseIso(text);
    EXPECT_TRUE(time) << text;
    return time.value_or(DateTime());
}

// Every test runs with a fixed clock and zone, so that a new document's creation time is known.
class SaveDocumentJsonTest : public ::testing::Test {
protected:
    // The zone and the engine are members and so are ready here. With the zone two hours east, a
    // new document gets 16:05:07.25+02:00 as its chest time.
    SaveDocumentJsonTest() {
        test::SetManualClock(engine, test::Utc(2024, 3, 9, 14, 5, 7, std::chrono::milliseconds(250)));
    }
    test::ScopedTimeZone zone{"XYZ-02:00"};  // UTC+2
    Engine engine;
};

TEST_F(SaveDocumentJsonTest, NewDocumentText) {
    // The names are the stored format, spelling included: under another name an old value would be
    // taken for an unknown member and the setting would fall back to its default. The text also
    // fixes the member order, null for an empty slot, and the .0 that marks a float even when it
    // is whole.
    const std::string expected =
        R"({"Game":{"Level":{"Value":0},"LevelDisplay":{"Value":1},"LevelUnlocked":{"Value":1},)"
        R"("ExitTime":{"Value":"0001-01-01T00:00:00"},"PlayerLevel":{"Value":1},"PlayerXp":{"Value":0.0},)"
        R"("Coins":{"Value":0},"Crystals":{"Value":0},"Energy":{"Value":150},"SessionCount":{"Value":1},)"
        R"("TotalLoopCount":{"Value":1},"LoopRecord":{"Value":0},"EquipedChecked":{"Value":true},)"
        R"("TimesPlayed":{"Value":0},"PowersChanged":{"Value":false},"MenuChestTime":{"Value":43200.0},)"
        R"("TimeForChestCalc":{"Value":"2024-03-09T16:05:07.25+02:00"}},)"
        R"("Settings":{"SoundEnabled":{"Value":true},"VibrationEnabled":{"Value":true}},)"
        R"("Unequiped":{"attacks":[],"defences":[]},)"
        R"("Equiped":{"targetAttack":null,"areaAttack":null,"defence":null,"equiped":[]},)"
        R"("FTUE":{"CoreIndexFTUE":{"Value":0},"CoreFTUE":{"Value":true},"EquipFTUE":{"Value":true},)"
        R"("ElementFTUE":{"Value":true},"FuseFTUE":{"Value":true}},)"
        R"("Locations":{"locations":[]}})";
    EXPECT_EQ(SaveDocumentJson::Write(SaveLoadData()), expected);
}

struct FloatCase {
    float value;
    const char* text;  // null: only the round trip is checked
};

TEST_F(SaveDocumentJsonTest, FloatsKeepADecimalPointAndReadBackExactly) {
    // JSON has no number for these values, so they are stored as quoted words and have to be read
    // back from text.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const FloatCase& c : {
             FloatCase{150.0f, "150.0"},
             FloatCase{0.1f, "0.1"},
             FloatCase{43200.0f, "43200.0"},
             FloatCase{0.0f, "0.0"},
             FloatCase{-0.0f, "-0.0"},
             FloatCase{-2.5f, "-2.5"},
             FloatCase{1000000.0f, "1000000.0"},
             FloatCase{0.3333333f, "0.3333333"},
             FloatCase{16777216.0f, "16777216.0"},
             FloatCase{1e-7f, "1e-07"},
             FloatCase{1e20f, "1e+20"},
             FloatCase{std::numeric_limits<float>::max(), "3.4028235e+38"},
             FloatCase{std::numeric_limits<float>::denorm_min(), "1e-45"},
             FloatCase{nan, "\"NaN\""},
             FloatCase{inf, "\"Infinity\""},
             FloatCase{-inf, "\"-Infinity\""},
             // Its shortest float digits, read as a double and narrowed, give the neighbouring float.
             FloatCase{0x1.5c87fap-84f, nullptr},
         }) {
        // A whole value gets .0 so that it stays recognisable as a float, while a text with an
        // exponent, such as 1e-07, is left without a point.
        const std::string text = SaveDocumentJson::FormatFloat(c.value);
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.value;
        }

        SaveLoadData written;
        written.Game.PlayerXp = StoredValue<float>(c.value);  // -0 would not count as a change
        SaveLoadData read;
        // The value also makes the trip through a whole document, so the reader's own parsing is
        // tested and not just the formatting.
        auto result = SaveDocumentJson::Read(SaveDocumentJson::Write(written), read);
        ASSERT_TRUE(result.readable);
        EXPECT_THAT(result.problems, IsEmpty());
        const float back = read.Game.PlayerXp.Value();
        // Compares bytes, because == would call NaN different from itself and would not notice
        // that -0 had lost its sign.
        EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << text << " read back as " << back;
        if (std::isfinite(c.value)) {
            // Repeats what a reader does that parses doubles and then narrows. Rounding twice can
            // end on a neighbouring float, so for the last case the text has to carry more digits
            // than the shortest ones.
            EXPECT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), c.value) << text;
        }
    }
}

// A document with every section filled, every list holding several entries and unusual values.
void Populate(SaveLoadData& d) {
    // The Game and Settings values all differ from those of a new document, so a member forgotten
    // in writing or reading falls back to its default and shows up. They also stay inside the
    // accepted ranges, since a value that was corrected on reading would break the round trip.
    d.Game.Level.SetValue(1);
    d.Game.LevelDisplay.SetValue(17);
    d.Game.LevelUnlocked.SetValue(3);
    d.Game.ExitTime.SetValue(Parse("2024-05-17T21:45:03.1234567+05:30"));
    d.Game.PlayerLevel.SetValue(4);
    d.Game.PlayerXp.SetValue(0.1f);
    d.Game.Coins.SetValue(2147483647);
    d.Game.Crystals.SetValue(5);
    d.Game.Energy.SetValue(0);
    d.Game.SessionCount.SetValue(12);
    d.Game.TotalLoopCount.SetValue(321);
    d.Game.LoopRecord.SetValue(9);
    d.Game.EquipedChecked.SetValue(false);
    d.Game.TimesPlayed.SetValue(40);
    d.Game.PowersChanged.SetValue(true);
    d.Game.MenuChestTime.SetValue(150.0f);
    d.Game.TimeForChestCalc.SetValue(Parse("2023-11-05T01:30:00-03:00"));
    d.Settings.SoundEnabled.SetValue(false);
    d.Settings.VibrationEnabled.SetValue(false);
    // The entries differ from one another, so a list read in the wrong order or with one entry
    // repeated is noticed: damage runs 10, 11, 12 and area is false, true, false. The elements 1
    // to 3 cover the whole accepted range.
    for (int i = 0; i < 3; ++i) {
        StoredAttackSettings attack;
        attack.icon.SetValue(i);
        attack.damage.SetValue(10 + i);
        attack.area.SetValue(i % 2 == 1);
        attack.element.SetValue(i + 1);
        attack.cooldown.SetValue(2 * i);
        attack.rareness.SetValue(3 - i);
        attack.level.SetValue(5 + i);
        d.Unequiped.attacks.push_back(attack);
    }
    for (int i = 0; i < 2; ++i) {
        StoredDefenceSettings defence;
        defence.icon.SetValue(7 + i);
        defence.defencePercent.SetValue(i == 0 ? 0.1f : 12.75f);
        defence.element.SetValue(3);
        defence.rareness.SetValue(i);
        defence.level.SetValue(2);
        d.Unequiped.defences.push_back(defence);
    }
    // A slot is an optional and has to be created before its members are set. The area slot is
    // left empty on purpose so that null is written beside filled slots, and members not set here
    // keep their defaults, such as level 1.
    d.Equiped.targetAttack.emplace();
    d.Equiped.targetAttack->damage.SetValue(99);
    d.Equiped.targetAttack->element.SetValue(2);
    d.Equiped.defence.emplace();
    d.Equiped.defence->defencePercent.SetValue(33.5f);
    d.FTUE.CoreIndexFTUE.SetValue(2);
    d.FTUE.CoreFTUE.SetValue(false);
    d.FTUE.EquipFTUE.SetValue(false);
    d.FTUE.ElementFTUE.SetValue(true);
    d.FTUE.FuseFTUE.SetValue(false);
    d.Locations.locations.emplace_back(true);
    d.Locations.locations.emplace_back(false);
    d.Locations.locations.emplace_back(true);
    // Only the first and the last location get a score, so the middle one has to keep its default
    // between them.
    d.Locations.locations[0].TopScore.SetValue(8);
    d.Locations.locations[2].TopScore.SetValue(1);
}

TEST_F(SaveDocumentJsonTest, FullDocumentSurvivesARoundTrip) {
    SaveLoadData original;
    Populate(original);
    const std::string text = SaveDocumentJson::Write(original);
    EXPECT_THAT(text, HasSubstr(R"("PlayerXp":{"Value":0.1})"));
    EXPECT_THAT(text, HasSubstr(R"("MenuChestTime":{"Value":150.0})"));
    EXPECT_THAT(text, HasSubstr(R"("ExitTime":{"Value":"2024-05-17T21:45:03.1234567+05:30"})"));
    EXPECT_THAT(text, HasSubstr(R"("TimeForChestCalc":{"Value":"2023-11-05T01:30:00-03:00"})"));
    EXPECT_THAT(text, HasSubstr(R"("areaAttack":null)"));
    EXPECT_THAT(text, HasSubstr(R"("locations":[{"isOpen":{"Value":true},"TopScore":{"Value":8}},)"));

    SaveLoadData read;
    auto result = SaveDocumentJson::Read(text, read);
    ASSERT_TRUE(result.readable) << result.error;
    EXPECT_THAT(result.problems, IsEmpty());
    // Writing the read document again and comparing texts covers every member that Write puts out.
    // It cannot notice a value that Write itself leaves out or alters, so the single values are
    // checked below against the ones Populate set.
    EXPECT_EQ(SaveDocumentJson::Write(read), text);

    EXPECT_EQ(read.Game.PlayerXp.Value(), 0.1f);
    EXPECT_EQ(read.Game.Coins.Value(), 2147483647);
    EXPECT_EQ(read.Game.Crystals.Value(), 5);
    EXPECT_EQ(read.Game.ExitTime.Value().ticks(), original.Game.ExitTime.Value().ticks());
    // The offset is kept in minutes, 5 * 60 + 30 = 330, and survives separately from the ticks.
    // Equal ticks alone would not prove that the moment is the same.
    EXPECT_EQ(read.Game.ExitTime.Value().offsetMinutes(), 330);
    EXPECT_EQ(read.Game.TimeForChestCalc.Value().offsetMinutes(), -180);
    ASSERT_EQ(read.Unequiped.attacks.size(), 3u);
    EXPECT_EQ(read.Unequiped.attacks[2].damage.Value(), 12);
    EXPECT_TRUE(read.Unequiped.attacks[1].area.Value());
    ASSERT_EQ(read.Unequiped.defences.size(), 2u);
    EXPECT_EQ(read.Unequiped.defences[0].defencePercent.Value(), 0.1f);
    ASSERT_TRUE(read.Equiped.targetAttack && read.Equiped.defence);
    EXPECT_FALSE(read.Equiped.areaAttack);
    EXPECT_EQ(read.Equiped.targetAttack->damage.Value(), 99);
    EXPECT_EQ(read.Equiped.targetAttack->level.Value(), 1);
    ASSERT_EQ(read.Locations.locations.size(), 3u);
    EXPECT_FALSE(read.Locations.locations[1].isOpen.Value());
    EXPECT_EQ(read.FTUE.CoreIndexFTUE.Value(), 2);
}

TEST_F(SaveDocumentJsonTest, MissingSectionsAndMembersKeepTheirDefaults) {
    // As an older version of the game would have stored it: no Settings, FTUE or Locations, a few members.
    SaveLoadData d;
    // Coins is present but has no value inside, the attack has only its damage, and the slot is an
    // explicit null. None of these counts as a problem: absence is normal, and null is the stored
    // form of an empty slot.
    auto result = SaveDocumentJson::Read(
        R"({"Game":{"Energy":{"Value":7},"Coins":{}},)"
        R"("Unequiped":{"attacks":[{"damage":{"Value":5}}]},"Equiped":{"targetAttack":null}})",
        d);
    ASSERT_TRUE(result.readable);
    EXPECT_THAT(result.problems, IsEmpty());
    EXPECT_EQ(d.Game.Energy.Value(), 7);
    EXPECT_EQ(d.Game.Coins.Value(), 0) << "a stored value without \"Value\" keeps its default";
    EXPECT_EQ(d.Game.LevelDisplay.Value(), 1);
    EXPECT_EQ(d.Game.MenuChestTime.Value(), 43200.0f);
    // The default of this member is the time at which the document object was made, so reading
    // leaves that time in place.
    EXPECT_EQ(d.Game.TimeForChestCalc.Value(), Parse("2024-03-09T16:05:07.25+02:00")) << "made at loading";
    EXPECT_TRUE(d.Settings.SoundEnabled.Value());
    EXPECT_TRUE(d.FTUE.FuseFTUE.Value());
    EXPECT_TRUE(d.Locations.locations.empty());
    EXPECT_TRUE(d.Unequiped.defences.empty());
    ASSERT_EQ(d.Unequiped.attacks.size(), 1u);
    EXPECT_EQ(d.Unequiped.attacks[0].damage.Value(), 5);
    EXPECT_EQ(d.Unequiped.attacks[0].level.Value(), 1) << "an attack stored without level has level 1";
    EXPECT_FALSE(d.Equiped.targetAttack);

    SaveLoadData empty;
    ASSERT_TRUE(SaveDocumentJson::Read("{}", empty).readable);
    // The two texts agree only because the clock stands still; otherwise the creation times of the
    // two documents could differ.
    EXPECT_EQ(SaveDocumentJson::Write(empty), SaveDocumentJson::Write(SaveLoadData()));
}

// A save from a newer version of the game keeps what this version does not know, wherever it stands: at
// the top, in a section, in a stored value's section, in a list entry and in an equipped slot.
TEST_F(SaveDocumentJsonTest, UnknownMembersSurviveARoundTrip) {
    // A new document has no list entries and no filled slots. One attack and one equipped defence
    // are added so that the texts "damage" and "defencePercent" exist to insert in front of.
    SaveLoadData fresh;
    fresh.Unequiped.attacks.emplace_back();
    fresh.Equiped.defence.emplace();
    const std::string known = SaveDocumentJson::Write(fresh);
    struct Case {
        const char* where;
        std::string before;  // inserted in front of this text of the known document, with a comma
        const char* member;
    };
    const Case cases[] = {
        {"top", R"("Game":)", R"("Version":3)"},
        {"section", R"("Coins":)", R"("Gems":{"Value":4})"},
        {"nested value", R"("SoundEnabled":)", R"("Music":{"Value":0.5,"Tracks":[1,2,{"a":null}]})"},
        {"list entry", R"("damage":)", R"("glow":"blue")"},
        {"equipped slot", R"("defencePercent":)", R"("aura":{"r":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::string text = known;
        // Takes the first match. The defences list is empty, so "defencePercent" occurs only in
        // the equipped slot and "damage" only in the single list entry.
        const size_t at = text.find(c.before);
        ASSERT_NE(at, std::string::npos);
        text.insert(at, std::string(c.member) + ",");
        SaveLoadData d;
        auto result = SaveDocumentJson::Read(text, d);
        ASSERT_TRUE(result.readable);
        EXPECT_THAT(result.problems, IsEmpty());
        const std::string written = SaveDocumentJson::Write(d);
        // The unknown part has to come back with its own member order and in the same compact
        // form, nested lists and null included, because it is searched for as plain text.
        EXPECT_THAT(written, HasSubstr(c.member));
        // Written back after the known members of the same object: reading it again keeps it once.
        SaveLoadData again;
        ASSERT_TRUE(SaveDocumentJson::Read(written, again).readable);
        // The first writing may move the unknown member, so it is not compared with the input.
        // From then on the text has to stay the same; an unknown member that was added again at
        // each save would make it grow.
        EXPECT_EQ(SaveDocumentJson::Write(again), written);
    }
    SaveLoadData d;
    // An unknown neighbour must not keep the known values of the same section from being read.
    ASSERT_TRUE(SaveDocumentJson::Read(R"({"Game":{"Coins":{"Value":12},"Gems":{"Value":4}}})", d).readable);
    EXPECT_EQ(d.Game.Coins.Value(), 12);
}

// Values outside their sane range are brought to the nearest end and reported, like a wrong type.
TEST_F(SaveDocumentJsonTest, ValuesOutOfRangeAreBroughtIntoRangeAndReported) {
    struct Case {
        const char* text;
        const char* problemPath;
        std::function<bool(const SaveLoadData&)> brought;
    };
    // The lower end depends on the member: 0 for amounts, 1 for levels. The element also has an
    // upper end, so 9 becomes 3. The most negative int still fits the type, so it is brought to 0,
    // whereas a number beyond int is treated as a wrong type and leaves the default.
    const Case cases[] = {
        {R"({"Game":{"Energy":{"Value":-5}}})", "Game.Energy",
         [](auto& d) { return d.Game.Energy.Value() == 0; }},
        {R"({"Game":{"Coins":{"Value":-2147483648}}})", "Game.Coins",
         [](auto& d) { return d.Game.Coins.Value() == 0; }},
        {R"({"Game":{"Crystals":{"Value":-1}}})", "Game.Crystals",
         [](auto& d) { return d.Game.Crystals.Value() == 0; }},
        {R"({"Game":{"PlayerLevel":{"Value":0}}})", "Game.PlayerLevel",
         [](auto& d) { return d.Game.PlayerLevel.Value() == 1; }},
        {R"({"Game":{"TimesPlayed":{"Value":-7}}})", "Game.TimesPlayed",
         [](auto& d) { return d.Game.TimesPlayed.Value() == 0; }},
        {R"({"Unequiped":{"attacks":[{"element":{"Value":9},"level":{"Value":-3}}]}})",
         "Unequiped.attacks[0]",
         [](auto& d) {
             // Both members of the entry are out of range and both are corrected, so the first
             // correction must not end the reading of the entry. Using at() turns a missing entry
             // into an exception instead of an invalid read.
             return d.Unequiped.attacks.at(0).element.Value() == 3 &&
                    d.Unequiped.attacks.at(0).level.Value() == 1;
         }},
        {R"({"Locations":{"locations":[{"isOpen":{"Value":true},"TopScore":{"Value":-1}}]}})",
         "Locations.locations[0].TopScore",
         [](auto& d) { return d.Locations.locations.at(0).TopScore.Value() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SaveLoadData d;
        auto result = SaveDocumentJson::Read(c.text, d);
        ASSERT_TRUE(result.readable);
        // Has to stop the test here, since front() on an empty list is undefined.
        ASSERT_FALSE(result.problems.empty());
        EXPECT_THAT(result.problems.front(), HasSubstr(c.problemPath));
        EXPECT_THAT(result.problems.front(), HasSubstr("brought to"));
        EXPECT_TRUE(c.brought(d));
    }
    SaveLoadData edge;
    auto result = SaveDocumentJson::Read(
        R"({"Game":{"Energy":{"Value":0},"Coins":{"Value":2147483647},"LevelDisplay":{"Value":1}}})", edge);
    EXPECT_THAT(result.problems, IsEmpty()) << "the ends of a range are in it";
}

// The save keeps only times the game's clock can count; "never" (the minimum) stays what it is.
TEST_F(SaveDocumentJsonTest, TimesTheClockCannotCountKeepTheirDefault) {
    // With the clock fixed, documents made later in this test get the same time, so it can stand
    // for the default of each of them.
    const DateTime created = SaveLoadData().Game.TimeForChestCalc.Value();
    struct Case {
        const char* time;
        bool kept;
    };
    // The limits match a signed 64-bit count of nanoseconds around 1970, which ends on 11 April
    // 2262: the 10th is kept and the 12th is not. A time outside is not moved to the nearest end
    // as a number would be; the default stays.
    const Case cases[] = {
        {"9999-12-31T23:59:59+00:00", false}, {"1500-01-01T00:00:00Z", false},
        {"2262-04-12T00:00:00Z", false},      {"2262-04-10T00:00:00Z", true},
        {"1677-09-23T00:00:00Z", true},       {"2026-05-01T10:00:00+02:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        SaveLoadData d;
        const std::string text = std::string(R"({"Game":{"TimeForChestCalc":{"Value":")") + c.time +
                                 R"("},"ExitTime":{"Value":"0001-01-01T00:00:00"}}})";
        auto result = SaveDocumentJson::Read(text, d);
        ASSERT_TRUE(result.readable);
        // The text also holds the minimum as ExitTime, which lies far outside the clock's range.
        // An empty problem list in the kept cases therefore shows that the minimum is let through
        // without a report.
        EXPECT_EQ(result.problems.empty(), c.kept);
        EXPECT_EQ(d.Game.TimeForChestCalc.Value() == created, !c.kept);
        EXPECT_EQ(d.Game.ExitTime.Value(), DateTime::MinValue());
    }
}

TEST(StoredValueAdd, CountsSaturateAtTheEndsOfInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int start;
        int amount;
        int expected;
    };
    // Adding past the end of a signed int is undefined in C++, so Add has to test before it adds.
    // The row 5 - 10 = -5 shows that Add knows only the ends of int: keeping coins or energy from
    // going below zero is not its job.
    const Case cases[] = {{0, 1, 1},        {kMax - 1, 1, kMax}, {kMax, 1, kMax},     {kMax, kMax, kMax},
                          {kMin, -1, kMin}, {5, -10, -5},        {kMax, -1, kMax - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.amount));
        StoredValue<int> value{c.start};
        value.Add(c.amount);
        EXPECT_EQ(value.Value(), c.expected);
    }
}

// The text is one top-level member without the outer braces, because the test puts it beside a
// good section. The function states what the document must hold after the bad member was skipped.
struct WrongTypeCase {
    const char* name;
    const char* text;
    const char* problemPath;
    std::function<bool(const SaveLoadData&)> keptDefault;
    friend void PrintTo(const WrongTypeCase& c, std::ostream* os) { *os << c.text; }
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SaveDocumentWrongTypeTest : public SaveDocumentJsonTest,
                                  public ::testing::WithParamInterface<WrongTypeCase> {};

TEST_P(SaveDocumentWrongTypeTest, KeepsTheDefaultReportsThePathAndReadsTheRest) {
    const WrongTypeCase& c = GetParam();
    // Beside the bad member sits a good one that must still be read.
    const std::string text = std::string(R"({"FTUE":{"CoreIndexFTUE":{"Value":2}},)") + c.text + "}";
    SaveLoadData d;
    auto result = SaveDocumentJson::Read(text, d);
    ASSERT_TRUE(result.readable) << result.error;
    // Exactly one problem: a bad section is reported once for itself and not again for the members
    // it should have held.
    ASSERT_EQ(result.problems.size(), 1u) << text;
    // A problem reads as a path, a colon and the reason. Cutting at the first colon compares the
    // whole path, so a report that names only the section would fail.
    EXPECT_EQ(result.problems[0].substr(0, result.problems[0].find(':')), c.problemPath);
    EXPECT_TRUE(c.keptDefault(d));
    EXPECT_EQ(d.FTUE.CoreIndexFTUE.Value(), 2);
}

// No value is converted from a neighbouring type: "12" is not an int, 0 is not false and true is
// not a float. 12.5 is not rounded, and 3000000000 does not fit an int, so both leave the default.
// Null is wrong for a section or a stored value although it is right for a slot. In the last case
// one bad member does not cost the slot: level 4 is still read and damage stays 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDocumentWrongTypeTest,
    ::testing::Values(
        WrongTypeCase{"IntAsText", R"("Game":{"Coins":{"Value":"12"}})", "Game.Coins",
                      [](const SaveLoadData& d) { return d.Game.Coins.Value() == 0; }},
        WrongTypeCase{"IntWithFraction", R"("Game":{"Energy":{"Value":12.5}})", "Game.Energy",
                      [](const SaveLoadData& d) { return d.Game.Energy.Value() == 150; }},
        WrongTypeCase{"IntBeyondRange", R"("Game":{"Coins":{"Value":3000000000}})", "Game.Coins",
                      [](const SaveLoadData& d) { return d.Game.Coins.Value() == 0; }},
        WrongTypeCase{"IntBelowRange", R"("Game":{"Coins":{"Value":-3000000000}})", "Game.Coins",
                      [](const SaveLoadData& d) { return d.Game.Coins.Value() == 0; }},
        WrongTypeCase{"ValueNotWrapped", R"("Game":{"Energy":12})", "Game.Energy",
                      [](const SaveLoadData& d) { return d.Game.Energy.Value() == 150; }},
        WrongTypeCase{"StoredValueNull", R"("Game":{"Energy":null})", "Game.Energy",
                      [](const SaveLoadData& d) { return d.Game.Energy.Value() == 150; }},
        WrongTypeCase{"FloatAsBool", R"("Game":{"MenuChestTime":{"Value":true}})", "Game.MenuChestTime",
                      [](const SaveLoadData& d) { return d.Game.MenuChestTime.Value() == 43200.0f; }},
        WrongTypeCase{"FloatBeyondRange", R"("Game":{"MenuChestTime":{"Value":1e300}})", "Game.MenuChestTime",
                      [](const SaveLoadData& d) { return d.Game.MenuChestTime.Value() == 43200.0f; }},
        WrongTypeCase{"FloatAsOtherText", R"("Game":{"PlayerXp":{"Value":"lots"}})", "Game.PlayerXp",
                      [](const SaveLoadData& d) { return d.Game.PlayerXp.Value() == 0.0f; }},
        WrongTypeCase{"BoolAsNumber", R"("Settings":{"SoundEnabled":{"Value":0}})", "Settings.SoundEnabled",
                      [](const SaveLoadData& d) { return d.Settings.SoundEnabled.Value(); }},
        WrongTypeCase{"DateTimeNotIso", R"("Game":{"ExitTime":{"Value":"yesterday"}})", "Game.ExitTime",
                      [](const SaveLoadData& d) { return d.Game.ExitTime.Value().ticks() == 0; }},
        WrongTypeCase{"DateTimeNoSuchDay", R"("Game":{"ExitTime":{"Value":"2024-02-30T10:00:00+01:00"}})",
                      "Game.ExitTime",
                      [](const SaveLoadData& d) { return d.Game.ExitTime.Value().ticks() == 0; }},
        WrongTypeCase{"DateTimeAsNumber", R"("Game":{"ExitTime":{"Value":638000000000000000}})",
                      "Game.ExitTime",
                      [](const SaveLoadData& d) { return d.Game.ExitTime.Value().ticks() == 0; }},
        WrongTypeCase{"SectionAsList", R"("Game":[1,2,3])", "Game",
                      [](const SaveLoadData& d) { return d.Game.Energy.Value() == 150; }},
        WrongTypeCase{"SectionNull", R"("Settings":null)", "Settings",
                      [](const SaveLoadData& d) { return d.Settings.VibrationEnabled.Value(); }},
        WrongTypeCase{"ListAsObject", R"("Unequiped":{"attacks":{"damage":{"Value":5}}})",
                      "Unequiped.attacks", [](const SaveLoadData& d) { return d.Unequiped.attacks.empty(); }},
        WrongTypeCase{"SlotAsNumber", R"("Equiped":{"defence":5})", "Equiped.defence",
                      [](const SaveLoadData& d) { return !d.Equiped.defence; }},
        WrongTypeCase{"RecordMember",
                      R"("Equiped":{"areaAttack":{"damage":{"Value":[]},"level":{"Value":4}}})",
                      "Equiped.areaAttack.damage",
                      [](const SaveLoadData& d) {
                          return d.Equiped.areaAttack && d.Equiped.areaAttack->damage.Value() == 0 &&
                                 d.Equiped.areaAttack->level.Value() == 4;
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// The other side of the wrong type cases: 12.0 has no fraction and so counts as an int, a float
// may be written as 3, and the word NaN is the one the writer itself uses. A time in UTC keeps its
// kind and is not turned into local time.
TEST_F(SaveDocumentJsonTest, ValuesAnotherWriterMightProduceAreAccepted) {
    SaveLoadData d;
    auto result = SaveDocumentJson::Read(
        R"({"Game":{"Coins":{"Value":12.0},"PlayerXp":{"Value":3},"MenuChestTime":{"Value":"NaN"},)"
        R"("ExitTime":{"Value":"2024-01-01T10:00:00Z"}}})",
        d);
    ASSERT_TRUE(result.readable);
    EXPECT_THAT(result.problems, IsEmpty());
    EXPECT_EQ(d.Game.Coins.Value(), 12);
    EXPECT_EQ(d.Game.PlayerXp.Value(), 3.0f);
    EXPECT_TRUE(std::isnan(d.Game.MenuChestTime.Value()));
    EXPECT_EQ(d.Game.ExitTime.Value().kind(), DateTime::Kind::Utc);
}

TEST_F(SaveDocumentJsonTest, AMalformedListEntryDoesNotCostTheOthers) {
    SaveLoadData d;
    auto result = SaveDocumentJson::Read(
        R"({"Unequiped":{"attacks":[{"damage":{"Value":1}},null,7,)"
        R"({"damage":{"Value":"x"},"level":{"Value":3}},{"damage":{"Value":4}}]},)"
        R"("Locations":{"locations":[{"isOpen":{"Value":true}},"open",{"TopScore":{"Value":6}}]}})",
        d);
    ASSERT_TRUE(result.readable);
    // Of five entries the null and the 7 are dropped. The fourth stays with damage 0 because only
    // a member of it was bad, so the results come from the inputs 0, 3 and 4.
    ASSERT_EQ(d.Unequiped.attacks.size(), 3u);
    EXPECT_EQ(d.Unequiped.attacks[0].damage.Value(), 1);
    EXPECT_EQ(d.Unequiped.attacks[1].damage.Value(), 0);
    EXPECT_EQ(d.Unequiped.attacks[1].level.Value(), 3);
    EXPECT_EQ(d.Unequiped.attacks[2].damage.Value(), 4);
    ASSERT_EQ(d.Locations.locations.size(), 2u);
    EXPECT_TRUE(d.Locations.locations[0].isOpen.Value());
    EXPECT_EQ(d.Locations.locations[1].TopScore.Value(), 6);
    std::vector<std::string> paths;
    for (const auto& p : result.problems) paths.push_back(p.substr(0, p.find(':')));
    // The paths count positions in the text and not in the resulting list: the entry reported as
    // attacks[3] ends up at index 1. The problems come in the order of the text.
    EXPECT_THAT(paths, ElementsAre("Unequiped.attacks[1]", "Unequiped.attacks[2]",
                                   "Unequiped.attacks[3].damage", "Locations.locations[1]"));
}

TEST_F(SaveDocumentJsonTest, TextThatIsNotAJsonObjectIsUnreadableAndChangesNothing) {
    const std::string fresh = SaveDocumentJson::Write(SaveLoadData());
    SaveLoadData populated;
    Populate(populated);
    const std::string full = SaveDocumentJson::Write(populated);
    // Some of these are valid JSON, such as [], null and 42, but a save has to be an object. The
    // half document is the hard one: it starts with a good Game section whose values must not
    // reach the result, so the text has to be parsed to its end before anything is applied.
    for (const std::string& text : {
             std::string(""), std::string("{"), std::string("not json"), std::string("[]"),
             std::string("null"), std::string("42"), std::string("\"Data\""),
             full.substr(0, full.size() / 2),             // cut off mid-write
             full + "}",                                  // trailing garbage
             std::string("{\"Game\":{}}\xff"),            // stray byte
             std::string("{\"Game\":{\"\xc3\x28\":1}}"),  // invalid UTF-8 in a name
         }) {
        SaveLoadData d;
        auto result = SaveDocumentJson::Read(text, d);
        EXPECT_FALSE(result.readable) << text;
        // An unreadable text has to give a reason, since there is no list of single problems to
        // look at.
        EXPECT_FALSE(result.error.empty());
        // The document still equals a new one, so a caller whose save could not be read can go on
        // with the defaults.
        EXPECT_EQ(SaveDocumentJson::Write(d), fresh) << text;
    }
}

}  // namespace
}  // namespace lw
