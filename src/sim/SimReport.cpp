/*
 * Turns the records of played levels into figures and writes these as JSON or as text. Summarize
 * goes through the runs once for totals, spreads and sorted counts; ToJson and ToText each call it
 * afresh, so no figure is stored that could fall behind the runs. The economy figures are worked
 * out at the same moment, provided their inputs were loaded. Single level records also travel
 * through ToJson and FromJson, which must agree on their keys.
 */
#include "sim/SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "sim/SimJson.h"

namespace lw {

namespace {

nlohmann::json ItemsJson(const std::vector<SimItem>& items) {
    nlohmann::json out = nlohmann::json::array();
    for (const SimItem& item : items) out.push_back({{"type", item.type}, {"rareness", item.rareness}});
    return out;
}

// The map hands the names over in alphabetical order and the stable sort keeps that order among
// equal counts: a 2, b 5, c 2 comes out as b, a, c. With a plain sort, ties could fall in another
// order.
std::vector<SimCount> Sorted(const std::map<std::string, int>& counts) {
    std::vector<SimCount> out;
    for (const auto& [name, count] : counts) out.push_back({name, count});
    std::stable_sort(out.begin(), out.end(),
                     [](const SimCount& a, const SimCount& b) { return a.count > b.count; });
    return out;
}

// A JSON object of this library keeps its keys by name, so the order by count is lost here; a
// reader who needs it must sort again.
nlohmann::json CountsJson(const std::vector<SimCount>& counts) {
    nlohmann::json out = nlohmann::json::object();
    for (const SimCount& c : counts) out[c.name] = c.count;
    return out;
}

nlohmann::json SpreadJson(const SimSpread& s) {
    return {{"min", s.min}, {"max", s.max}, {"mean", s.mean}, {"median", s.median}};
}

std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::string Percent(double rate) {
    return Fixed(rate * 100, 1) + "%";
}

// Scales the bar so that `most` fills the width, but gives every count above zero at least one
// mark: 50 of 200 at width 40 is 10 marks, while 1 of 200 rounds to 0 and is raised to 1.
std::string Bar(int count, int most, int width) {
    if (most <= 0 || count <= 0) return {};
    const int n = std::max(1, static_cast<int>(std::lround(static_cast<double>(count) * width / most)));
    return std::string(static_cast<size_t>(n), '#');
}

// Text as wide as the column or wider still gets one space, so it does not run into the next
// column; PadLeft adds no such gap.
std::string Pad(const std::string& text, size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string PadLeft(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

nlohmann::json SimLevelResult::ToJson() const {
    return {{"seed", seed},
            {"scene", scene},
            {"finished", finished},
            {"stalled", stalled},
            {"won", won},
            {"loops", loops},
            {"fights", fights},
            {"fights_won", fightsWon},
            {"fight_tiles", fightTiles},
            {"damage_taken", damageTaken},
            {"builds", builds},
            {"auto_builds", autoBuilds},
            {"items", ItemsJson(items)},
            {"items_offered", itemsOffered},
            {"frames", frames},
            {"game_seconds", gameSeconds}};
}

// Clears `out` and then fills it field by field, so after a failure it may hold part of a record
// and must not be used. "Incomplete" stands for errors of the JSON library, such as no "items"
// key, and "wrong" for a value refused with invalid_argument.
bool SimLevelResult::FromJson(const nlohmann::json& j, SimLevelResult& out, std::string& error) {
    out = SimLevelResult{};
    try {
        if (!j.is_object()) throw std::invalid_argument("it is not an object");
        out.seed = SimJsonField<unsigned>(j, "seed");
        out.scene = SimJsonField<std::string>(j, "scene");
        out.finished = SimJsonField<bool>(j, "finished");
        out.stalled = SimJsonField<bool>(j, "stalled");
        out.won = SimJsonField<bool>(j, "won");
        out.loops = SimJsonField<int>(j, "loops");
        out.fights = SimJsonField<int>(j, "fights");
        out.fightsWon = SimJsonField<int>(j, "fights_won");
        out.fightTiles = SimJsonField<std::vector<int>>(j, "fight_tiles");
        out.damageTaken = SimJsonField<int>(j, "damage_taken");
        out.builds = SimJsonField<std::vector<std::string>>(j, "builds");
        out.autoBuilds = SimJsonField<std::vector<std::string>>(j, "auto_builds");
        const nlohmann::json& items = j.at("items");
        // Looping over a JSON object would visit its values as if it were a list, so the type is
        // checked first.
        if (!items.is_array()) throw std::invalid_argument("\"items\" must be a list");
        for (const nlohmann::json& item : items) {
            if (!item.is_object()) throw std::invalid_argument("\"items\" must be a list of objects");
            out.items.push_back(
                {SimJsonField<std::string>(item, "type"), SimJsonField<int>(item, "rareness")});
        }
        out.itemsOffered = SimJsonField<int>(j, "items_offered");
        out.frames = SimJsonField<uint64_t>(j, "frames");
        out.gameSeconds = SimJsonField<double>(j, "game_seconds");
        // ToJson does not write this key; the parent of a worker adds it before reading the
        // record. Without it the wall time stays 0.
        if (j.contains("wall_seconds")) out.wallSeconds = SimJsonField<double>(j, "wall_seconds");
    } catch (const nlohmann::json::exception& e) {
        error = std::string("a level record is incomplete: ") + e.what();
        return false;
    } catch (const std::invalid_argument& e) {
        error = std::string("a level record is wrong: ") + e.what();
        return false;
    }
    return true;
}

// Takes the values by copy because it has to sort them. An even count has no middle value, so the
// two around the middle are averaged: for 1, 3, 5, 9, mid is 2 and the median (3 + 5) / 2 = 4. No
// values at all give four zeros.
SimSpread SimSpread::Of(std::vector<double> values) {
    SimSpread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.min = values.front();
    s.max = values.back();
    double sum = 0;
    for (double v : values) sum += v;
    s.mean = sum / static_cast<double>(values.size());
    const size_t mid = values.size() / 2;
    s.median = values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    return s;
}

// Reads nothing but `runs`, so a report joined from shards gives the figures of a run played in
// one go, as long as the levels stand in the same order. The order shows in damageWon and
// damageLost, and can show in the rounding of the summed game time.
SimSummary SimReport::Summarize() const {
    SimSummary s;
    s.levels = static_cast<int>(runs.size());
    std::vector<double> fights, damage, game;
    std::map<std::string, int> player, automatic;
    for (const SimLevelResult& r : runs) {
        s.wins += r.won ? 1 : 0;
        s.unfinished += r.finished ? 0 : 1;
        // Unfinished levels count here as well, under the loop they had reached, so the counts add
        // up to `levels`. loopWins gets an entry just for loops with a win, which is why its
        // readers use find and take 0 otherwise.
        ++s.loopLevels[r.loops];
        if (r.won) ++s.loopWins[r.loops];
        if (r.finished) s.lastFinishedLoop = std::max(s.lastFinishedLoop, r.loops);
        s.fights += r.fights;
        s.fightsWon += r.fightsWon;
        fights.push_back(r.fights);
        s.damageTotal += r.damageTaken;
        damage.push_back(r.damageTaken);
        (r.won ? s.damageWon : s.damageLost).push_back(r.damageTaken);
        // Counts buildings, not levels: one template placed three times in a level adds 3.
        for (const std::string& b : r.builds) ++player[b];
        for (const std::string& b : r.autoBuilds) ++automatic[b];
        s.itemsOffered += r.itemsOffered;
        for (const SimItem& item : r.items) {
            // The clamped value is an index into arrays of four, so a record with rareness 7
            // counts as 3 and one with -1 as 0 instead of reaching outside them.
            const int rareness = std::clamp(item.rareness, 0, SimSummary::kRarenesses - 1);
            ++s.itemsTaken;
            ++s.itemsByRareness[static_cast<size_t>(rareness)];
            ++s.itemsByType[item.type][static_cast<size_t>(rareness)];
        }
        s.gameSeconds += r.gameSeconds;
        game.push_back(r.gameSeconds);
    }
    s.winRate = s.levels ? static_cast<double>(s.wins) / s.levels : 0.0;
    s.fightsPerLevel = SimSpread::Of(fights);
    s.damage = SimSpread::Of(damage);
    s.gameSecondsPerLevel = SimSpread::Of(game);
    s.playerBuilds = Sorted(player);
    s.autoBuilds = Sorted(automatic);
    return s;
}

// The level records go out next to the figures drawn from them, so a merge can start from the
// records and work the figures out again.
nlohmann::json SimReport::ToJson() const {
    const SimSummary s = Summarize();
    nlohmann::json loops = nlohmann::json::array(), runsJson = nlohmann::json::array();
    for (const SimLevelResult& r : runs) {
        loops.push_back(r.loops);
        runsJson.push_back(r.ToJson());
    }
    nlohmann::json reached = nlohmann::json::array();
    for (const auto& [loop, levels] : s.loopLevels) {
        auto won = s.loopWins.find(loop);
        reached.push_back(
            {{"loop", loop}, {"levels", levels}, {"wins", won == s.loopWins.end() ? 0 : won->second}});
    }
    nlohmann::json byType = nlohmann::json::object();
    for (const auto& [type, counts] : s.itemsByType) byType[type] = counts;
    // Two entries have a stand-by value for when they cannot be worked out: realtime_x is 0
    // without a measured wall time, and economy is null when the designer data was not loaded.
    nlohmann::json out = {
        {"levels", s.levels},
        {"wins", s.wins},
        {"win_rate", s.winRate},
        {"unfinished", s.unfinished},
        {"policy", policy},
        {"seed", seed},
        {"loops", loops},
        {"loop_reached", reached},
        {"fights", {{"total", s.fights}, {"won", s.fightsWon}, {"per_level", SpreadJson(s.fightsPerLevel)}}},
        {"damage_taken", {{"total", s.damageTotal}, {"per_level", SpreadJson(s.damage)}}},
        {"builds", {{"player", CountsJson(s.playerBuilds)}, {"auto", CountsJson(s.autoBuilds)}}},
        {"items",
         {{"taken", s.itemsTaken},
          {"offered", s.itemsOffered},
          {"by_rareness", s.itemsByRareness},
          {"by_type", byType}}},
        {"game_seconds", s.gameSeconds},
        {"game_seconds_per_level", SpreadJson(s.gameSecondsPerLevel)},
        {"wall_seconds", wallSeconds},
        {"realtime_x", wallSeconds > 0 ? s.gameSeconds / wallSeconds : 0.0},
        {"economy", economy.loaded ? SimEconomy::Of(runs, economy).ToJson() : nlohmann::json(nullptr)},
        {"runs", runsJson}};
    // The economy figures above cover this shard's levels alone, so the raw inputs go along for
    // working them out over the whole run.
    if (shard)
        out["shard"] = {{"index", shard->index},
                        {"count", shard->count},
                        {"first_level", shard->firstLevel},
                        {"run_levels", shard->runLevels},
                        {"settings", shard->settings},
                        {"files", shard->files},
                        {"jobs", jobs},
                        {"economy_inputs", economy.ToJson()}};
    return out;
}

std::string SimReport::ToText() const {
    const SimSummary s = Summarize();
    std::ostringstream out;
    out << "levels " << s.levels << ", wins " << s.wins << " (win rate " << Percent(s.winRate) << ")";
    if (s.unfinished) out << ", " << s.unfinished << " unfinished";
    out << "; " << (policy.empty() ? std::string("built-in") : policy) << " player, seed " << seed << "\n";

    out << "\nloop reached   levels   won\n";
    int most = 0;
    for (const auto& [loop, n] : s.loopLevels) most = std::max(most, n);
    for (const auto& [loop, n] : s.loopLevels) {
        auto won = s.loopWins.find(loop);
        out << PadLeft(std::to_string(loop), 12) << PadLeft(std::to_string(n), 9)
            << PadLeft(std::to_string(won == s.loopWins.end() ? 0 : won->second), 6) << "  "
            << Bar(n, most, 40) << "\n";
    }

    out << "\nfights " << s.fights << " (" << s.fightsWon << " won), per level "
        << Fixed(s.fightsPerLevel.mean, 1) << " on average (" << Fixed(s.fightsPerLevel.min, 0) << " to "
        << Fixed(s.fightsPerLevel.max, 0) << ")\n";
    out << "damage taken by the hero per level: mean " << Fixed(s.damage.mean, 0) << ", median "
        << Fixed(s.damage.median, 0) << ", " << Fixed(s.damage.min, 0) << " to " << Fixed(s.damage.max, 0)
        << "\n";

    auto counts = [&out](const char* title, const std::vector<SimCount>& list) {
        out << "\n" << title << (list.empty() ? ": none\n" : ":\n");
        size_t width = 0;
        for (const SimCount& c : list) width = std::max(width, c.name.size());
        for (const SimCount& c : list)
            out << "  " << Pad(c.name, width + 2) << PadLeft(std::to_string(c.count), 7) << "\n";
    };
    counts("buildings chosen by the player", s.playerBuilds);
    counts("buildings put up by the automatic builder", s.autoBuilds);

    out << "\nitems taken " << s.itemsTaken << " of " << s.itemsOffered << " offered";
    if (s.itemsTaken) {
        out << ":\n  " << Pad("", 8);
        // The header and the rows below share their widths, 8 for the type and 10 for each
        // rareness; change them together.
        for (const char* name : SimSummary::kRarenessNames) out << PadLeft(name, 10);
        out << "\n";
        for (const auto& [type, byRareness] : s.itemsByType) {
            out << "  " << Pad(type, 8);
            for (int n : byRareness) out << PadLeft(std::to_string(n), 10);
            out << "\n";
        }
    } else {
        out << "\n";
    }

    out << "\ngame time " << Fixed(s.gameSeconds, 0) << " s (" << Fixed(s.gameSecondsPerLevel.mean, 1)
        << " s per level) in " << Fixed(wallSeconds, 2) << " s of wall time on " << jobs
        << (jobs == 1 ? " process" : " processes");
    if (wallSeconds > 0) out << " (" << Fixed(s.gameSeconds / wallSeconds, 0) << "x real time)";
    out << "\n";
    if (economy.loaded) {
        const SimEconomy e = SimEconomy::Of(runs, economy);
        out << "\nmeta economy per level (the chest by the loops reached, and experience): coins "
            << Fixed(e.coins, 1) << ", crystals " << Fixed(e.crystals, 1) << ", energy " << Fixed(e.energy, 1)
            << ", powers " << Fixed(e.powers, 2) << ", experience " << Fixed(e.experience, 2) << " levels\n";
        out << "second location: " << e.lastLoopLevels << " of " << e.levels
            << " levels reached the last loop";
        // With no level at the last loop there is no first one to name and nothing to base an
        // estimate on, so both figures are left out.
        if (e.lastLoopLevels)
            out << " (the first was level " << e.firstLastLoop << "): a starter player needs about "
                << Fixed(e.levelsToSecondLocation, 1) << " levels";
        else
            out << ": a starter player does not get there";
        out << "\nfirst free chest: " << e.levelsBeforeFreeChest
            << " levels played back to back before it is ready (" << e.levelsOnStartingEnergy
            << " on the starting energy, the rest as energy refills); player level then "
            << Fixed(e.playerLevelAfter, 2) << "\n";
    }
    return out.str();
}

}  // namespace lw
