/*
 * Checks where UI rectangles end up, first from anchors, pivots, offsets and scale alone, then
 * under layout groups, a size fitter and text auto-sizing. Tests build a small tree below the
 * fixture's canvas and compare its rectangles with sums worked out by hand. Layout results exist
 * only after a pass, so those tests call LayoutRebuilder::RebuildAll() or run a frame between
 * changing a setting and reading a rectangle. Expected rectangles are canvas pixels measured from
 * the top-left, whereas anchored positions count y upwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/headless/HeadlessRenderBackend.h"
#include "support/UiTestSupport.h"

namespace lw {
namespace {

using test::MakeCanvas;
using test::MakeRectAt;
using test::Near;

// Each member needs the one above it: the canvas is made while the engine exists, and root is
// taken from the canvas. Reordering them would read members not yet set.
class UiLayoutTest : public ::testing::Test {
protected:
    Engine engine;
    Canvas* canvas = MakeCanvas();
    Transform* root = &canvas->transform();
};

TEST_F(UiLayoutTest, CanvasRootCoversTheReferenceCanvas) {
    EXPECT_TRUE(Near(Canvas::PixelRect(canvas->rectTransform()), Rect{0, 0, 1080, 1920}));
}

// Anchors and pivot inside a 400 x 200 panel whose top-left corner is at canvas pixel (100, 300).
TEST_F(UiLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    GameObject* panel = MakeRectAt(root, "Panel", {100, 300, 400, 200});
    // The anchors pick a point or span in the panel, with (0, 0) at its bottom-left; the pivot of
    // the child is put there plus the anchored position. For "centred, moved right and up" the
    // anchor point is pixel (300, 400), the offset (20, 30) takes the pivot to (320, 370), and
    // half of 100 x 50 off that gives (270, 345).
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expected;  // canvas pixels
    } cases[] = {
        {"centred, no offset",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {250, 375, 100, 50}},
        {"centred, moved right and up",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {20, 30},
         {270, 345, 100, 50}},
        {"bottom-right corner, pivot at its own corner",
         {1, 0},
         {1, 0},
         {1, 0},
         {80, 40},
         {0, 0},
         {420, 460, 80, 40}},
        {"top-left, pivot top-left, inset", {0, 1}, {0, 1}, {0, 1}, {80, 40}, {10, -10}, {110, 310, 80, 40}},
        {"stretched full width, 20 high at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 20},
         {0, 0},
         {100, 300, 400, 20}},
        {"stretched with margins of 10 and 20",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {0, 0},
         {110, 320, 380, 160}},
        {"stretched, pivot moves nothing but the anchored reference",
         {0, 0},
         {1, 1},
         {0, 0},
         {-20, -40},
         {10, 20},
         {110, 320, 380, 160}},
    };
    // The children pile up in the same panel, which does no harm: without a layout group they do
    // not affect one another.
    for (const Case& c : cases) {
        GameObject* go = GameObject::CreateUI(c.what, &panel->transform());
        RectTransform* rt = go->rectTransform();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        // With split anchors the delta is added to the span: 400 - 20 = 380 wide and 200 - 40 =
        // 160 high in the margin cases.
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        EXPECT_TRUE(Near(Canvas::PixelRect(*rt), c.expected)) << c.what << ": " << Canvas::PixelRect(*rt);
    }
}

// The panel keeps its top-left corner when it grows, so only the child's size changes: 600 - 20 =
// 580 and 300 - 20 = 280.
TEST_F(UiLayoutTest, ParentResizeMovesAnchoredChildren) {
    GameObject* panel = MakeRectAt(root, "Panel", {0, 0, 400, 200});
    GameObject* child = GameObject::CreateUI("Child", &panel->transform());
    child->rectTransform()->Stretch(10, 10, 10, 10);
    panel->rectTransform()->SetSizeDelta({600, 300});
    EXPECT_TRUE(Near(Canvas::PixelRect(*child->rectTransform()), Rect{10, 10, 580, 280}));
}

TEST_F(UiLayoutTest, MovingARectangleLeavesItsChildrenWhereTheyAreInIt) {
    GameObject* panel = MakeRectAt(&canvas->transform(), "Panel", {100, 100, 400, 300});
    GameObject* child = MakeRectAt(&panel->transform(), "Child", {20, 30, 100, 50});
    GameObject* stretched = GameObject::CreateUI("Stretched", &panel->transform());
    stretched->rectTransform()->Stretch(10, 10, 10, 10);
    // A copy, not a reference, so it still holds the old position after the panel has moved.
    const Vector3 childLocal = child->transform().localPosition();
    // Puts the panel's corner at pixel (250, 400). The child was at (20, 30) inside it and so
    // lands at (270, 430), with its local position exactly equal to before.
    panel->rectTransform()->SetAnchoredPosition({250, -400});
    EXPECT_EQ(child->transform().localPosition(), childLocal);
    EXPECT_TRUE(Near(Canvas::PixelRect(*child->rectTransform()), {270, 430, 100, 50}));
    EXPECT_TRUE(Near(Canvas::PixelRect(*stretched->rectTransform()), {260, 410, 380, 280}));
    // A new size still places the children again; the same size changes nothing.
    panel->rectTransform()->SetSizeDelta({600, 300});
    EXPECT_TRUE(Near(Canvas::PixelRect(*stretched->rectTransform()), {260, 410, 580, 280}));
    panel->rectTransform()->SetSizeDelta({600, 300});
    EXPECT_TRUE(Near(Canvas::PixelRect(*stretched->rectTransform()), {260, 410, 580, 280}));
}

// A scale of 0.5 about the centre (200, 150) leaves 100 x 50, so the corner moves in to (200 - 50,
// 150 - 25) = (150, 125).
TEST_F(UiLayoutTest, ScaleShrinksAboutThePivotAndScalesTheUnit) {
    GameObject* panel = MakeRectAt(root, "Panel", {100, 100, 200, 100});
    panel->rectTransform()->SetPivot({0.5f, 0.5f});
    // Changing the pivot alone would shift the rectangle, since the anchored position says where
    // the pivot goes. This moves the pivot to the old centre: 100 + 200 / 2 and 100 + 100 / 2.
    panel->rectTransform()->SetAnchoredPosition({200, -150});  // centre stays at (200, 150)
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    UiGeometry g = Canvas::Geometry(*panel->rectTransform());
    EXPECT_TRUE(Near(g.rect, Rect{150, 125, 100, 50})) << g.rect;
    EXPECT_FLOAT_EQ(g.scale, 0.5f);
}

// A row 500 wide with padding 10 / 20, spacing 10. The group sets the widths from the children's sizes.
TEST_F(UiLayoutTest, HorizontalGroupSharesOutFlexibleSpace) {
    GameObject* row = MakeRectAt(root, "Row", {0, 0, 500, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    // Left and right come first, then the two vertical sides: the row starts at x 10 and ends at
    // 480, and 100 - 5 - 5 leaves 90 for the height.
    group->padding = {10, 20, 5, 5};
    group->spacing = 10;
    group->childControlWidth = group->childControlHeight = true;
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) {
        GameObject* k = GameObject::CreateUI("k" + std::to_string(i), &row->transform());
        auto* e = k->AddComponent<LayoutElement>();
        e->preferredWidth = 100;
        // Lets each child take the full inner height; only the last one also takes spare width.
        e->flexibleHeight = 1;
        if (i == 2) e->flexibleWidth = 1;
        kids[i] = k->rectTransform();
    }
    LayoutRebuilder::RebuildAll();
    // 500 - 30 padding - 20 spacing = 450: 100, 100 and the rest (250) for the flexible one.
    EXPECT_TRUE(Near(Canvas::PixelRect(*kids[0]), Rect{10, 5, 100, 90})) << Canvas::PixelRect(*kids[0]);
    EXPECT_TRUE(Near(Canvas::PixelRect(*kids[1]), Rect{120, 5, 100, 90}));
    EXPECT_TRUE(Near(Canvas::PixelRect(*kids[2]), Rect{230, 5, 250, 90})) << Canvas::PixelRect(*kids[2]);
    // Axis 0 is the horizontal one. The total counts preferred widths, both paddings and two gaps,
    // 350 in all; the spare space given to the flexible child is not part of it.
    EXPECT_FLOAT_EQ(group->totals(0).preferred, 10 + 100 * 3 + 20 + 20);
}

// The children keep their own sizes and the group only places them. Of the four, the inactive one
// and the one that ignores layout must take no room: the hidden 500 px alone would overflow the
// 400 px column.
TEST_F(UiLayoutTest, GroupWithoutSizeControlAlignsTheBlockOfChildren) {
    GameObject* col = MakeRectAt(root, "Column", {0, 0, 300, 400});
    auto* group = col->AddComponent<VerticalLayoutGroup>();
    group->spacing = 20;
    group->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = MakeRectAt(&col->transform(), "a", {0, 0, 100, 50})->rectTransform();
    RectTransform* b = MakeRectAt(&col->transform(), "b", {0, 0, 200, 80})->rectTransform();
    GameObject* hidden = MakeRectAt(&col->transform(), "hidden", {0, 0, 100, 500});
    hidden->SetActive(false);
    RectTransform* ignored = MakeRectAt(&col->transform(), "ignored", {7, 9, 10, 10})->rectTransform();
    // Set before the first frame runs, because a layout pass without it would move the rectangle
    // into the block.
    ignored->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    engine.RunFrames(1);  // the layout runs once a frame by itself
    // Block height 50 + 20 + 80 = 150, centred in 400: starts at 125. Each child centred across.
    EXPECT_TRUE(Near(Canvas::PixelRect(*a), Rect{100, 125, 100, 50})) << Canvas::PixelRect(*a);
    // Below a and one gap: 125 + 50 + 20 = 195. Across: (300 - 200) / 2 = 50.
    EXPECT_TRUE(Near(Canvas::PixelRect(*b), Rect{50, 195, 200, 80})) << Canvas::PixelRect(*b);
    EXPECT_TRUE(Near(Canvas::PixelRect(*ignored), Rect{7, 9, 10, 10}));
}

// Five cells in two columns leave one slot of the third row empty. The start corner mirrors the
// slots within the block of cells, not within the 400 px grid, so starting from the right still
// uses columns 5 and 115.
TEST_F(UiLayoutTest, GridFillsRowsFromTheStartCorner) {
    GameObject* grid = MakeRectAt(root, "Grid", {0, 0, 400, 400});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    g->padding = {5, 5, 5, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(GameObject::CreateUI("c" + std::to_string(i), &grid->transform())->rectTransform());
    // Two columns, three rows: columns at x 5 and 115, rows at y 5, 75 and 145.
    struct Case {
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        // Index in child order. Cell 3 sits in column 1, row 1 when rows fill first, but in column
        // 1, row 0 when columns of three fill first.
        int cell;
        Vector2 expected;  // top-left of that cell
    } cases[] = {
        {GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal, 3, {115, 75}},
        {GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::Axis::Horizontal, 3, {5, 75}},
        {GridLayoutGroup::Corner::LowerLeft, GridLayoutGroup::Axis::Horizontal, 0, {5, 145}},
        {GridLayoutGroup::Corner::LowerRight, GridLayoutGroup::Axis::Horizontal, 1, {5, 145}},
        {GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical, 3, {115, 5}},
    };
    for (const Case& c : cases) {
        g->startCorner = c.corner;
        g->startAxis = c.axis;
        // Corner and axis are plain fields, so the cells stay where the previous case put them
        // until a pass runs.
        LayoutRebuilder::RebuildAll();
        Rect r = Canvas::PixelRect(*cells[c.cell]);
        EXPECT_TRUE(Near(r, Rect{c.expected.x, c.expected.y, 100, 50}))
            << int(c.corner) << "/" << int(c.axis) << " cell " << c.cell << ": " << r;
    }
    // Three rows of two: 5 + 3 * 50 + 2 * 20 + 5.
    EXPECT_FLOAT_EQ(g->totals(1).preferred, 200);
}

// The width has to be settled before the height, because the number of lines depends on it: the
// group gives the text the list's 300 px, the text wraps, and the fitter sizes the list to the
// result. Only the vertical fit is set, so the list stays 300 wide.
TEST_F(UiLayoutTest, ContentSizeFitterGrowsWithAWrappedText) {
    GameObject* list = MakeRectAt(root, "List", {0, 0, 300, 10});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandWidth = true;
    group->padding = {0, 0, 10, 10};
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* text = GameObject::CreateUI("Text", &list->transform())->AddComponent<Text>();
    text->fontSize = 40;
    // 22 px a character at 40: "aaaaaaa" is 154 wide, two of them and a space do not fit 300: two lines.
    text->SetText("aaaaaaa aaaaaaa");
    LayoutRebuilder::RebuildAll();
    // Taken from the backend's constant, so the expected heights follow its font measure.
    float line = 40 * HeadlessRenderBackend::kLineHeight;
    EXPECT_FLOAT_EQ(text->rectTransform().size().x, 300);
    EXPECT_FLOAT_EQ(text->rectTransform().size().y, 2 * line);
    // The extra 20 is the padding of 10 above and 10 below the text.
    EXPECT_FLOAT_EQ(list->rectTransform()->size().y, 2 * line + 20);
    // Two words never share a line here (154 + 22 + 154 = 330), so four words make four lines. The
    // list must grow from its fitted size, not just from the initial 10.
    text->SetText("aaaaaaa aaaaaaa aaaaaaa aaaaaaa");
    LayoutRebuilder::RebuildAll();
    EXPECT_FLOAT_EQ(list->rectTransform()->size().y, 4 * line + 20);
}

// Without wrapping, the width of the single line decides the size. Twice the characters halve it:
// 20 * 0.55 * 20 = 220.
TEST_F(UiLayoutTest, AutoSizeShrinksTheFontUntilTheTextFits) {
    GameObject* go = MakeRectAt(root, "Label", {0, 0, 220, 60});
    Text* text = go->AddComponent<Text>();
    text->wrap = false;
    text->autoSize = true;
    text->fontSizeMin = 10;
    text->fontSizeMax = 72;
    text->SetText("0123456789");  // 10 characters of 0.55 em: fits 220 at 40
    EXPECT_FLOAT_EQ(text->resolvedFontSize(), 40);
    text->SetText("01234567890123456789");
    EXPECT_FLOAT_EQ(text->resolvedFontSize(), 20);
    text->SetText("012345678901234567890123456789012345678901234567890123456789");
    // Sixty characters would need about 6.7 to fit 220, so the minimum wins and the text is wider
    // than its box.
    EXPECT_FLOAT_EQ(text->resolvedFontSize(), 10) << "never below the minimum";
}

}  // namespace
}  // namespace lw
