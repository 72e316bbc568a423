/*
 * Turns a simulation report into one XHTML page with inline SVG charts. `Render` takes a single
 * summary of the report and feeds it to small converters such as `LoopColumns` and `ItemRows`,
 * which produce plain columns or rows of coloured parts; `ColumnChart` and `BarChart` know only
 * those parts, not the simulation. Charts are strings built from `Text`, `Rect` and `Legend`, and
 * `Figure` wraps each one in a panel. The helpers escape text where it enters an element, so it is
 * passed to them raw. `Write` stores the rendered page in a file.
 */
#include "sim/SimHtml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <vector>

#include "sim/SimReport.h"

namespace lw {

namespace {

// The game's palette: night-blue backdrop, panels with a lighter rim, comparison and rareness colours.
constexpr const char* kSkyTop = "#141A2E";
constexpr const char* kSkyBottom = "#1F2A48";
constexpr const char* kPanel = "rgba(39,48,77,0.92)";
constexpr const char* kRim = "#3A4670";
constexpr const char* kText = "#F2F4F8";
constexpr const char* kRegular = "#C9CFDB";
constexpr const char* kPositive = "#5BD96B";
constexpr const char* kNegative = "#F25C5C";
// Indexed by rareness, in step with `SimSummary::kRarenessNames`. The length comes from the
// summary, so a rareness added there without a colour here would leave a null pointer in the last
// slot.
constexpr const char* kRareness[SimSummary::kRarenesses] = {"#B8C0CC", "#4FA3FF", "#B36BFF", "#FFB02E"};
constexpr const char* kPlayerBar = "#3DA5FF";
constexpr const char* kAutoBar = "#FF6B3D";

constexpr double kWidth = 640;

// Rounds to at most `decimals` places and drops the zeros at the end, so 3.0 becomes "3". Only
// text with a point is trimmed, otherwise 100 printed without decimals would shrink to "1". A
// small negative such as -0.04 rounds to "-0.0", is trimmed to "-0" and comes out as "0".
std::string Num(double v, int decimals = 1) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // Coordinates read better without a trailing ".0".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string Percent(double rate) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", rate * 100);
    return buf;
}

// A round step for axis ticks so that about `ticks` of them cover `max`; whole numbers only.
double NiceStep(double max, int ticks) {
    // Nothing to show still needs a step above zero, since callers divide by it and the logarithm
    // below has no value at zero.
    if (max <= 0) return 1;
    // The raw step is split into a power of ten and a factor from 1 up to 10, and the factor is
    // rounded up. For a maximum of 120 and 5 ticks, raw is 24, magnitude 10 and the factor 2.4, so
    // the step is 25. For a maximum of 12, raw is 2.4 and magnitude 1, so 2.5 is not allowed and
    // the step is 5.
    const double raw = max / ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    // 2.5 only where it stays a whole number.
    const double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5 && magnitude >= 10 ? 2.5 : f <= 5 ? 5 : 10;
    // Tiny maxima would give a fraction (1 over 5 ticks gives 0.2), so the result is lifted to 1.
    // `DamageColumns` relies on that when it casts the step to an integer and divides by it.
    return std::max(1.0, nice * magnitude);
}

// Opens the element only; each chart adds the closing tag itself on every way out.
std::string SvgOpen(double height, const std::string& label) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(height) +
           "\" role=\"img\" aria-label=\"" + SimHtml::Escape(label) + "\">";
}

// `y` is the baseline of the text, not its top, which is why callers add 4 or 5 units to centre it
// on a line. `cls` needs a matching rule in `Style`.
std::string Text(double x, double y, const std::string& text, const char* anchor = "start",
                 const char* cls = "label") {
    return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\" class=\"" + cls +
           "\">" + SimHtml::Escape(text) + "</text>";
}

std::string Rect(double x, double y, double w, double h, const char* fill, const std::string& title) {
    return "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(std::max(0.0, w)) +
           "\" height=\"" + Num(std::max(0.0, h)) + "\" rx=\"3\" fill=\"" + fill + "\"><title>" +
           SimHtml::Escape(title) + "</title></rect>";
}

// The width of a name is not measured but estimated at 8.6 units per byte, plus 18 for the swatch
// and 18 of gap, so "won" moves the next key 36 + 25.8 = 61.8 units to the right.
std::string Legend(double x, double y, const std::vector<std::pair<const char*, std::string>>& keys) {
    std::string out;
    for (const auto& [color, name] : keys) {
        out += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y - 10) +
               "\" width=\"12\" height=\"12\" rx=\"3\" fill=\"" + color + "\"/>";
        out += Text(x + 18, y, name);
        x += 36 + 8.6 * static_cast<double>(name.size());
    }
    return out;
}

// One stacked part of a column or a bar.
struct Part {
    int value = 0;
    const char* color = kRegular;
    std::string what;  // for the tooltip: "won", "rare", ...
};

struct Column {
    std::string label;  // under the column; empty: none
    std::string title;  // the tooltip's subject
    std::vector<Part> parts;
    int Total() const {
        int n = 0;
        for (const Part& p : parts) n += p.value;
        return n;
    }
};

// Stacked columns over a counted axis, with a legend of the parts' meanings.
std::string ColumnChart(const std::string& label, const std::vector<Column>& columns,
                        const std::string& xTitle,
                        const std::vector<std::pair<const char*, std::string>>& legend) {
    const double height = 300, left = 52, right = 16, top = 34, bottom = 52;
    const double plotW = kWidth - left - right, plotH = height - top - bottom;
    int most = 0;
    for (const Column& c : columns) most = std::max(most, c.Total());
    // With every column empty `most` is 0, the step is 1 and the axis ends at 1, so the divisions
    // by `axisMax` stay valid. Otherwise the axis ends on the first multiple of the step that
    // reaches `most`: 37 gives a step of 10 and an axis to 40.
    const double step = NiceStep(most, 5);
    const double axisMax = std::max(step, std::ceil(most / step) * step);
    std::string out = SvgOpen(height, label);
    out += Legend(left, 18, legend);
    // The small margin keeps the top grid line when adding up steps leaves `v` a hair above
    // `axisMax`.
    for (double v = 0; v <= axisMax + 1e-9; v += step) {
        const double y = top + plotH - v / axisMax * plotH;
        out += "<line x1=\"" + Num(left) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(kWidth - right) +
               "\" y2=\"" + Num(y) + "\" class=\"grid\"/>";
        out += Text(left - 8, y + 4, Num(v, 0), "end", "tick");
    }
    const double slot = columns.empty() ? plotW : plotW / static_cast<double>(columns.size());
    const double barW = std::max(1.0, slot * 0.72);
    // Labels thin out when columns get narrow, so they never overlap.
    const size_t every = std::max<size_t>(1, static_cast<size_t>(std::ceil(34.0 / slot)));
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        const double x = left + slot * static_cast<double>(i) + (slot - barW) / 2;
        // SVG's y grows downwards, so the stack starts at the bottom of the plot and each part
        // moves `y` up by its height before it is drawn. After the loop `y` is the top of the
        // stack, where the total goes.
        double y = top + plotH;
        for (const Part& p : c.parts) {
            if (p.value <= 0) continue;
            const double h = p.value / axisMax * plotH;
            y -= h;
            out += Rect(x, y, barW, h, p.color, c.title + ", " + p.what + ": " + std::to_string(p.value));
        }
        const int total = c.Total();
        // The plot is 572 units wide, so up to 26 columns have the 22 units a total needs; from 27
        // on the totals are left out.
        if (total > 0 && slot >= 22)
            out += Text(x + barW / 2, y - 5, std::to_string(total), "middle", "value");
        // Thirty columns give slots of about 19 units, so `every` is 2 and the columns at index 0,
        // 2, 4 and so on carry a label.
        if (!c.label.empty() && i % every == 0)
            out += Text(x + barW / 2, top + plotH + 18, c.label, "middle", "tick");
    }
    out += Text(left + plotW / 2, height - 10, xTitle, "middle", "axis");
    out += "</svg>";
    return out;
}

struct Row {
    std::string label;
    std::vector<Part> parts;
    int Total() const {
        int n = 0;
        for (const Part& p : parts) n += p.value;
        return n;
    }
};

// Horizontal stacked bars, one row per name, longest first as given.
std::string BarChart(const std::string& label, const std::vector<Row>& rows,
                     const std::vector<std::pair<const char*, std::string>>& legend) {
    const double rowH = 30, labelW = 190, right = 64;
    const double top = legend.empty() ? 12 : 36;
    // One row's height is kept even without rows, so that the word "none" has a place.
    const double height = top + std::max<size_t>(1, rows.size()) * rowH + 8;
    std::string out = SvgOpen(height, label);
    if (!legend.empty()) out += Legend(labelW, 18, legend);
    if (rows.empty()) {
        out += Text(kWidth / 2, top + rowH / 2 + 4, "none", "middle", "axis");
        return out + "</svg>";
    }
    // Bars are scaled to the largest total, which fills the plot's 386 units; with a largest total
    // of 12, a part of 3 is 96.5 wide. The right margin is left free for the total printed after
    // the bar.
    int most = 0;
    for (const Row& r : rows) most = std::max(most, r.Total());
    const double plotW = kWidth - labelW - right;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const double y = top + rowH * static_cast<double>(i);
        out += Text(labelW - 10, y + rowH / 2 + 5, r.label, "end");
        double x = labelW;
        for (const Part& p : r.parts) {
            if (p.value <= 0) continue;
            const double w = most ? p.value * plotW / most : 0;
            out += Rect(x, y + 5, w, rowH - 10, p.color,
                        r.label + (p.what.empty() ? "" : ", " + p.what) + ": " + std::to_string(p.value));
            x += w;
        }
        out += Text(x + 8, y + rowH / 2 + 5, std::to_string(r.Total()), "start", "value");
    }
    return out + "</svg>";
}

// A ring filled to the win rate, the rate in its middle.
std::string RateRing(const SimSummary& s) {
    // The ring is two strokes on the same circle, each drawn as one dash whose length is the share
    // to fill. The radius of 78 gives a circumference of about 490.09, so a rate of 0.25 makes a
    // dash of 122.52. The gap is a full circumference long, so the dash cannot repeat.
    const double height = 220, cx = kWidth / 2, cy = 110, radius = 78;
    const double circumference = 2 * std::numbers::pi * radius;
    const double won = s.winRate * circumference;
    std::string out = SvgOpen(height, "win rate");
    // A circle's stroke starts at three o'clock; the quarter turn back makes the fill begin at the
    // top.
    auto circle = [&](const char* color, double dash, const std::string& title) {
        return "<circle cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(radius) +
               "\" fill=\"none\" stroke=\"" + color + "\" stroke-width=\"26\" stroke-dasharray=\"" +
               Num(dash, 2) + " " + Num(circumference, 2) + "\" transform=\"rotate(-90 " + Num(cx) + " " +
               Num(cy) + ")\"><title>" + SimHtml::Escape(title) + "</title></circle>";
    };
    // The full red ring goes first and the green arc is painted over it, so the red still visible
    // is the rest. With no wins the green circle is left out, tooltip included.
    out += circle(kNegative, circumference, std::to_string(s.levels - s.wins) + " levels not won");
    if (s.wins > 0) out += circle(kPositive, won, std::to_string(s.wins) + " levels won");
    out += Text(cx, cy + 8, Percent(s.winRate), "middle", "big");
    out += Text(cx, cy + 34, std::to_string(s.wins) + " of " + std::to_string(s.levels) + " won", "middle",
                "tick");
    out += Legend(24, height - 16, {{kPositive, "won"}, {kNegative, "lost or unfinished"}});
    return out + "</svg>";
}

// One column per loop up to the last loop a finished level reached (at most 30); levels still walking
// past it (unfinished ones can loop for an hour) share one last column, so they cannot squeeze the rest.
std::vector<Column> LoopColumns(const SimSummary& s) {
    constexpr int kMostColumns = 30;
    std::vector<Column> columns;
    if (s.loopLevels.empty()) return columns;
    // The axis starts at loop 1 even if no level ended there, which then shows as an empty column;
    // a record of loop 0 pulls the start down to it.
    const int first = std::min(1, s.loopLevels.begin()->first);
    const int last = s.loopLevels.rbegin()->first;
    // With a first loop of 1, a last finished loop of 12 and a level still walking in loop 200,
    // cap is 12: twelve columns, then ">12" for loops 13 to 200. A last finished loop of 45 is cut
    // to 30. When no level finished, the highest loop seen takes its place under the same limit.
    const int cap = std::min(s.lastFinishedLoop > 0 ? s.lastFinishedLoop : last, first + kMostColumns - 1);
    // Sums over an inclusive range, so a single loop and the shared last column use the same code;
    // loops absent from the map count as zero.
    auto count = [](const std::map<int, int>& m, int from, int to) {
        int n = 0;
        for (auto it = m.lower_bound(from); it != m.end() && it->first <= to; ++it) n += it->second;
        return n;
    };
    auto column = [&](std::string label, std::string title, int from, int to) {
        // Losses are derived as levels minus wins, which holds only if each win in `loopWins` is
        // also counted in `loopLevels` under the same loop.
        const int levels = count(s.loopLevels, from, to), wins = count(s.loopWins, from, to);
        columns.push_back({std::move(label),
                           std::move(title),
                           {{wins, kPositive, "won"}, {levels - wins, kNegative, "lost or unfinished"}}});
    };
    for (int loop = first; loop <= cap; ++loop)
        column(std::to_string(loop), "loop " + std::to_string(loop), loop, loop);
    if (last > cap) column(">" + std::to_string(cap), "past loop " + std::to_string(cap), cap + 1, last);
    return columns;
}

std::vector<Column> DamageColumns(const SimSummary& s) {
    std::vector<Column> columns;
    if (s.levels == 0) return columns;
    const int most = static_cast<int>(s.damage.max);
    // `most + 1` counts the values 0 to `most`. A maximum of 349 asks for 350 / 20 = 17.5 and gets
    // a width of 20 and 18 bins, labelled 0, 20 and so on up to 340. The step is never rounded
    // down, so there are at most 20 bins.
    const int width = static_cast<int>(NiceStep(most + 1, 20));
    const int bins = most / width + 1;
    columns.resize(static_cast<size_t>(bins));
    for (int b = 0; b < bins; ++b) {
        Column& c = columns[static_cast<size_t>(b)];
        c.label = std::to_string(b * width);
        c.title = width == 1 ? std::to_string(b) + " hit points"
                             : std::to_string(b * width) + " to " + std::to_string((b + 1) * width - 1) +
                                   " hit points";
        c.parts = {{0, kPositive, "won"}, {0, kNegative, "lost or unfinished"}};
    }
    // Part 0 holds the wins and part 1 the rest, in the order set above. Damage below zero goes
    // into the first bin; at the upper end the index relies on `damage.max` being at least as
    // large as every value in both lists.
    for (int d : s.damageWon) ++columns[static_cast<size_t>(std::max(0, d) / width)].parts[0].value;
    for (int d : s.damageLost) ++columns[static_cast<size_t>(std::max(0, d) / width)].parts[1].value;
    return columns;
}

// The single part has no name, so `BarChart` leaves the name out of the tooltip. The chart does
// not sort, so the rows keep the order of `counts`.
std::vector<Row> CountRows(const std::vector<SimCount>& counts, const char* color) {
    std::vector<Row> rows;
    for (const SimCount& c : counts) rows.push_back({c.name, {{c.count, color, ""}}});
    return rows;
}

std::vector<Row> ItemRows(const SimSummary& s) {
    std::vector<Row> rows;
    for (const auto& [type, byRareness] : s.itemsByType) {
        Row r{type, {}};
        for (int k = 0; k < SimSummary::kRarenesses; ++k)
            r.parts.push_back(
                {byRareness[static_cast<size_t>(k)], kRareness[k], SimSummary::kRarenessNames[k]});
        rows.push_back(std::move(r));
    }
    // Types with equal totals keep the order they have in the summary.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.Total() > b.Total(); });
    return rows;
}

// `title` and `note` are escaped here, but `svg` goes in as it is and has to be finished markup.
std::string Figure(const std::string& title, const std::string& note, const std::string& svg) {
    return "<figure class=\"panel\"><figcaption>" + SimHtml::Escape(title) + "</figcaption>" + svg +
           (note.empty() ? "" : "<p class=\"note\">" + SimHtml::Escape(note) + "</p>") + "</figure>\n";
}

// `data-key` gives tools a fixed name to find a figure by, whatever the visible wording. `key` is
// written without escaping, so it has to be a plain literal.
std::string FigureRow(const char* key, const std::string& name, const std::string& value) {
    return "<tr><th>" + SimHtml::Escape(name) + "</th><td data-key=\"" + key + "\">" +
           SimHtml::Escape(value) + "</td></tr>\n";
}

// The page also has to parse as XML, where a style element gets no special treatment, so the rules
// must stay free of less-than signs and ampersands.
std::string Style() {
    std::ostringstream css;
    css << "body{margin:0;padding:24px;min-height:100vh;box-sizing:border-box;font-family:'DejaVu Sans',"
           "Roboto,sans-serif;color:"
        << kText << ";background:linear-gradient(180deg," << kSkyTop << "," << kSkyBottom << ") fixed;}"
        << "h1{font-size:28px;margin:0 0 4px;}"
        << "p.sub{color:" << kRegular << ";margin:0 0 20px;}"
        << "main{display:grid;grid-template-columns:repeat(auto-fit,minmax(420px,1fr));gap:20px;max-width:"
           "1400px;}"
        << ".panel{background:" << kPanel << ";border:2px solid " << kRim
        << ";border-radius:18px;margin:0;padding:16px 20px;}"
        << "figcaption,h2{font-size:18px;font-weight:bold;margin:0 0 10px;}"
        << "svg{width:100%;height:auto;display:block;}"
        << "svg text{font-family:'DejaVu Sans',Roboto,sans-serif;fill:" << kText << ";}"
        << "svg .label{font-size:14px;}svg .tick{font-size:12px;fill:" << kRegular << ";}"
        << "svg .value{font-size:12px;font-weight:bold;}svg .axis{font-size:13px;fill:" << kRegular << ";}"
        << "svg .big{font-size:40px;font-weight:bold;}"
        << "svg .grid{stroke:" << kRim << ";stroke-width:1;}"
        << "table{border-collapse:collapse;width:100%;font-size:15px;}"
        << "th{text-align:left;font-weight:normal;color:" << kRegular << ";padding:4px 12px 4px 0;}"
        << "td{text-align:right;font-weight:bold;padding:4px 0;}"
        << "p.note{color:" << kRegular << ";font-size:13px;margin:8px 0 0;}";
    return css.str();
}

}  // namespace

std::string SimHtml::Escape(const std::string& text) {
    std::string out;
    // One pass over the input, so the ampersands of the replacements are not escaped again. Other
    // bytes are copied as they are, which leaves UTF-8 sequences whole.
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string SimHtml::Render(const SimReport& report) {
    const SimSummary s = report.Summarize();
    // Kept raw here: `FigureRow` escapes its own copy, so escaping at this point would do it
    // twice.
    const std::string policy = report.policy.empty() ? "built-in" : report.policy;
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
         << "<meta charset=\"utf-8\"/>\n<meta name=\"viewport\" content=\"width=device-width, "
            "initial-scale=1\"/>\n"
         << "<title>Loopwarden simulation: " << s.levels << " levels, seed " << report.seed << "</title>\n"
         << "<style>" << Style() << "</style>\n</head>\n<body>\n"
         << "<h1>Loopwarden simulation</h1>\n<p class=\"sub\">" << s.levels << " levels played by the "
         << Escape(policy) << " player from seed " << report.seed << "</p>\n<main>\n";

    html << "<section class=\"panel\"><h2>Figures</h2><table>\n"
         << FigureRow("levels", "levels", std::to_string(s.levels))
         << FigureRow("wins", "wins", std::to_string(s.wins))
         << FigureRow("win_rate", "win rate", Percent(s.winRate))
         << FigureRow("unfinished", "unfinished", std::to_string(s.unfinished))
         << FigureRow("fights", "fights (won)",
                      std::to_string(s.fights) + " (" + std::to_string(s.fightsWon) + ")")
         << FigureRow("fights_per_level", "fights per level, mean", Num(s.fightsPerLevel.mean, 1))
         << FigureRow("damage_taken", "damage taken, total", std::to_string(s.damageTotal))
         << FigureRow("damage_per_level", "damage taken per level: mean, median",
                      Num(s.damage.mean, 0) + ", " + Num(s.damage.median, 0))
         << FigureRow("items", "items taken of offered",
                      std::to_string(s.itemsTaken) + " of " + std::to_string(s.itemsOffered))
         << FigureRow("game_seconds", "game time (s)", Num(s.gameSeconds, 0))
         << FigureRow("game_seconds_per_level", "game time per level, mean (s)",
                      Num(s.gameSecondsPerLevel.mean, 1))
         << FigureRow("wall_seconds", "wall time (s)", Num(report.wallSeconds, 2))
         << FigureRow("realtime_x", "times real time",
                      Num(report.wallSeconds > 0 ? s.gameSeconds / report.wallSeconds : 0, 0))
         << FigureRow("policy", "player", policy) << FigureRow("seed", "seed", std::to_string(report.seed))
         << "</table></section>\n";
    // These figures are worked out from the level records themselves, not from the summary. When
    // `lastLoopLevels` is zero the second location shows "never" in place of a number.
    if (report.economy.loaded) {
        const SimEconomy e = SimEconomy::Of(report.runs, report.economy);
        html << "<section class=\"panel\"><h2>Meta economy</h2><table>\n"
             << FigureRow("coins_per_level", "coins per level (chest)", Num(e.coins, 1))
             << FigureRow("crystals_per_level", "crystals per level", Num(e.crystals, 1))
             << FigureRow("energy_per_level", "energy per level", Num(e.energy, 1))
             << FigureRow("powers_per_level", "powers per level", Num(e.powers, 2))
             << FigureRow("experience_per_level", "experience per level (levels, before division)",
                          Num(e.experience, 2))
             << FigureRow("levels_to_second_location", "levels to open the second location",
                          e.lastLoopLevels ? Num(e.levelsToSecondLocation, 1) : std::string("never"))
             << FigureRow("levels_before_free_chest", "levels before the first free chest",
                          std::to_string(e.levelsBeforeFreeChest) + " (" +
                              std::to_string(e.levelsOnStartingEnergy) + " on the starting energy)")
             << FigureRow("player_level_at_free_chest", "player level by then", Num(e.playerLevelAfter, 2))
             << "</table></section>\n";
    }

    html << Figure("Win rate", "", RateRing(s));
    html << Figure("Loop reached", "Levels by the loop they ended in; the first loop is 1.",
                   ColumnChart("levels by loop reached", LoopColumns(s), "loop reached",
                               {{kPositive, "won"}, {kNegative, "lost or unfinished"}}));
    html << Figure("Damage taken by the hero", "Levels by the hit points the hero lost over the whole level.",
                   ColumnChart("levels by damage taken", DamageColumns(s), "hit points lost per level",
                               {{kPositive, "won"}, {kNegative, "lost or unfinished"}}));
    html << Figure("Buildings chosen by the player", "",
                   BarChart("buildings chosen by the player", CountRows(s.playerBuilds, kPlayerBar), {}));
    html << Figure(
        "Buildings put up by the automatic builder", "",
        BarChart("buildings put up by the automatic builder", CountRows(s.autoBuilds, kAutoBar), {}));
    // Built with the same indices as the parts in `ItemRows`, so each legend colour names the
    // right part of a bar.
    std::vector<std::pair<const char*, std::string>> rareness;
    for (int k = 0; k < SimSummary::kRarenesses; ++k)
        rareness.emplace_back(kRareness[k], SimSummary::kRarenessNames[k]);
    html << Figure("Items taken",
                   std::to_string(s.itemsTaken) + " taken of " + std::to_string(s.itemsOffered) + " offered.",
                   BarChart("items taken by type and rareness", ItemRows(s), rareness));
    html << "</main>\n</body>\n</html>\n";
    return html.str();
}

bool SimHtml::Write(const SimReport& report, const std::string& file, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the page " + file;
        return false;
    }
    out << Render(report);
    // Output is buffered, so a full disk may show only when the rest is flushed; closing before
    // the check lets such a failure be reported. A failed write can leave a partial file behind.
    out.close();
    if (!out) {
        error = "cannot write the page " + file;
        return false;
    }
    return true;
}

}  // namespace lw
