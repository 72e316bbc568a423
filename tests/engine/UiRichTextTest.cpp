#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "platform/headless/HeadlessRenderBackend.h"
#include "support/UiTestSupport.h"

namespace lw {
namespace {

// A compact picture of the spans: text pieces as written, colour as "#rrggbbaa" in brackets, bold as
// "*", inline icons as "{N}" or "{name}".
std::string Describe(const std::vector<RichSpan>& spans) {
    std::string out;
    char buf[16];
    for (const RichSpan& s : spans) {
        out += "|";
        if (s.bold) out += "*";
        if (s.hasColor) {
            std::snprintf(buf, sizeof buf, "[%02x%02x%02x%02x]", int(s.color.r * 255 + 0.5f),
                          int(s.color.g * 255 + 0.5f), int(s.color.b * 255 + 0.5f),
                          int(s.color.a * 255 + 0.5f));
            out += buf;
        }
        if (s.isSprite())
            out += "{" + (s.spriteName.empty() ? std::to_string(s.spriteIndex) : s.spriteName) + "}";
        else
            out += s.text;
    }
    return out;
}

TEST(UiRichTextTest, ParsesTagsAndKeepsWhatIsNotATag) {
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"plain", "|plain"},
        {"", ""},
        {"<color=#FF0000>red</color> rest", "|[ff0000ff]red| rest"},
        {"<color=#FF000080>half</color>", "|[ff000080]half"},
        {"<color=red>named</color>", "|[ff0000ff]named"},
        {"<COLOR=\"#00FF00\">quoted</Color>", "|[00ff00ff]quoted"},
        // nesting: the inner colour ends and the outer one is back
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>d", "|[ff0000ff]a|[00ff00ff]b|[ff0000ff]c|d"},
        // an unclosed colour runs to the end; a stray close is dropped
        {"x<color=#0000FF>blue to the end", "|x|[0000ffff]blue to the end"},
        {"</color>x</b>y", "|xy"},
        {"<b>12</b> hp", "|*12| hp"},
        {"<b><color=#FF0000>both</color></b>", "|*[ff0000ff]both"},
        {"Cost <sprite=2> 5", "|Cost |{2}| 5"},
        {"<sprite index=0><sprite name=\"two-coins\">", "|{0}|{two-coins}"},
        {"<color=#FFFF00><sprite=1></color>", "|[ffff00ff]{1}"},
        // an icon's own colour beats the surrounding one, for that icon only
        {"<color=#FFFF00><sprite=4 color=#5BD96BFF>x", "|[5bd96bff]{4}|[ffff00ff]x"},
        {"<sprite=4 color=#5BD96BFF><color=#5BD96BFF>+15\n", "|[5bd96bff]{4}|[5bd96bff]+15\n"},
        {"  <sprite=0 color=#F25C5C80>", "|  |[f25c5c80]{0}"},
        {"<sprite index=2 color=red><sprite name=\"two coins\" color=#00FF00>",
         "|[ff0000ff]{2}|[00ff00ff]{two coins}"},
        {"<sprite color=#FFFFFF>", "|<sprite color=#FFFFFF>"},
        {"<sprite=1 color=#XYZ>", "|<sprite=1 color=#XYZ>"},
        {"<sprite=1 size=20>", "|<sprite=1 size=20>"},
        // malformed or unknown tags stay as written
        {"<color=#GG0000>x</color>", "|<color=#GG0000>x"},
        {"<color=#12345>x", "|<color=#12345>x"},
        {"<sprite=abc>", "|<sprite=abc>"},
        {"<sprite=-1>", "|<sprite=-1>"},
        {"<size=40>big</size>", "|<size=40>big</size>"},
        {"a < b and c > d", "|a < b and c > d"},
        {"<b", "|<b"},
        {"<<b>x", "|<|*x"},
        {"1 <3 <b>you</b>", "|1 <3 |*you"},
    };
    std::vector<RichSpan> spans;
    for (const Case& c : cases) {
        RichText::Parse(c.source, spans);
        EXPECT_EQ(Describe(spans), c.expected) << "source: " << c.source;
    }
    EXPECT_EQ(RichText::StripTags("<b>5</b> <color=#F25C5C>-3</color><sprite=1>"), "5 -3");
}

TEST(UiRichTextTest, InlineIconsComeFromTheLabelTableOrElseTheGlobalOne) {
    Engine engine;
    HeadlessRenderBackend backend;
    RenderSystem::SetBackend(&backend);
    Text::SetGlobalSpriteTable({"two-coins", "crystal-growth"});
    Canvas* canvas = test::MakeCanvas();
    Text* own = test::MakeRectAt(&canvas->transform(), "Own", {0, 0, 400, 60})->AddComponent<Text>();
    own->spriteTable = {"flame"};
    own->SetText("<sprite=0>");
    Text* global = test::MakeRectAt(&canvas->transform(), "Global", {0, 100, 400, 60})->AddComponent<Text>();
    global->SetText("<color=#F25C5C>-3</color> <sprite=1> <sprite=9>");
    RenderSystem::Rebuild();

    const RenderList& list = RenderSystem::list();
    std::vector<const DrawCommand*> texts;
    for (const DrawCommand& c : list.commands())
        if (c.kind == DrawCommand::Kind::Text) texts.push_back(&c);
    ASSERT_EQ(texts.size(), 2u);
    auto ownRuns = list.runs(*texts[0]);
    ASSERT_EQ(ownRuns.size(), 1u);
    EXPECT_EQ(backend.SpriteName(ownRuns[0].inlineSprite), "flame");
    auto runs = list.runs(*texts[1]);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "-3");
    EXPECT_EQ(runs[0].color, Color::Rgb(0xF25C5C));
    EXPECT_EQ(runs[1].text, " ");
    EXPECT_EQ(runs[1].color, global->color) << "untagged text takes the label's colour";
    EXPECT_EQ(backend.SpriteName(runs[2].inlineSprite), "crystal-growth");
    EXPECT_EQ(runs[4].inlineSprite, kNoSprite) << "an index outside the table shows nothing";
}

TEST(UiRichTextTest, PlainLabelsShowTagsAsText) {
    Engine engine;
    Text* t = test::MakeRectAt(&test::MakeCanvas()->transform(), "T", {0, 0, 100, 50})->AddComponent<Text>();
    t->richText = false;
    t->SetText("<b>x</b>");
    EXPECT_EQ(t->plainText(), "<b>x</b>");
}

// A wrapped label reaches the backend already broken into the lines it was measured (and auto-sized)
// with: the backend never wraps it again at its own sizes, so a text that fits its box when measured
// fits it when drawn, at every window size.
TEST(UiRichTextTest, WrappedTextGoesOutInTheLinesItWasMeasuredWith) {
    Engine engine;
    HeadlessRenderBackend backend;
    RenderSystem::SetBackend(&backend);
    Canvas* canvas = test::MakeCanvas();
    const std::string words = "Enemies fighting on the road beside it lose armor and dodge less often.";
    for (float width : {80.0f, 150.0f, 272.0f, 400.0f, 2000.0f}) {
        for (const std::string& text :
             {words, std::string("<color=#F25C5C>Enemies</color> fighting <b>on the road</b> beside it")}) {
            SCOPED_TRACE(std::to_string(width) + ": " + text);
            Text* t = test::MakeRectAt(&canvas->transform(), "T", {0, 0, width, 400})->AddComponent<Text>();
            t->fontSize = 30;
            t->SetText(text);
            RenderSystem::Rebuild();
            const Text::Extent e = t->Measure(30, width);
            const DrawCommand* cmd = nullptr;
            for (const DrawCommand& c : RenderSystem::list().commands())
                if (c.kind == DrawCommand::Kind::Text) cmd = &c;
            ASSERT_NE(cmd, nullptr);
            EXPECT_FALSE(cmd->wrap) << "the backend only breaks where told";
            std::string drawn;
            for (const TextRun& r : RenderSystem::list().runs(*cmd)) drawn += r.text;
            EXPECT_EQ(1 + std::count(drawn.begin(), drawn.end(), '\n'), e.lines);
            // Every drawn line of more than one word fits the box by the same measure.
            size_t from = 0;
            while (from <= drawn.size()) {
                size_t to = drawn.find('\n', from);
                if (to == std::string::npos) to = drawn.size();
                const std::string line = drawn.substr(from, to - from);
                // (a single word longer than the box has a line of its own and sticks out)
                if (line.find(' ') != std::string::npos)
                    EXPECT_LE(backend.MeasureText(line, 30, false).x, width + 0.5f) << line;
                EXPECT_FALSE(!line.empty() && line.front() == ' ') << "no space starts a line: " << line;
                from = to + 1;
            }
            DestroyImmediate(&t->gameObject());
        }
    }
    RenderSystem::SetBackend(nullptr);
}

}  // namespace
}  // namespace lw
