#pragma once
// Line breaking for the render list's text: greedy word wrap over measured pieces. Kept apart from the
// font code so the rules (where lines break, what a line's width counts) can be tested without fonts.

#include <vector>

namespace lw {

struct TextPiece {
    float advance = 0;
    bool space = false;    // a break opportunity, dropped at the end of a line
    bool newline = false;  // a forced break
};

struct TextLine {
    int begin = 0, end = 0;  // pieces [begin, end) drawn on this line
    float width = 0;         // without trailing spaces
};

// Breaks `pieces` into lines no wider than `maxWidth` (no limit when maxWidth <= 0). A word wider than a
// line is broken between its pieces rather than left sticking out.
std::vector<TextLine> BreakLines(const std::vector<TextPiece>& pieces, float maxWidth);

}  // namespace lw
