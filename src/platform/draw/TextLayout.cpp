#include "platform/draw/TextLayout.h"

namespace lw {

namespace {

float VisibleWidth(const std::vector<TextPiece>& pieces, int begin, int end) {
    while (end > begin && (pieces[end - 1].space || pieces[end - 1].newline)) --end;
    float w = 0;
    for (int i = begin; i < end; ++i) w += pieces[i].advance;
    return w;
}

}  // namespace

std::vector<TextLine> BreakLines(const std::vector<TextPiece>& pieces, float maxWidth) {
    std::vector<TextLine> lines;
    const int n = static_cast<int>(pieces.size());
    int begin = 0;
    int lastSpace = -1;  // index of the last space on the current line
    float x = 0;
    auto finish = [&](int end, int next) {
        lines.push_back({begin, end, VisibleWidth(pieces, begin, end)});
        begin = next;
        lastSpace = -1;
        x = 0;
    };
    for (int i = 0; i < n; ++i) {
        const TextPiece& p = pieces[i];
        if (p.newline) {
            finish(i, i + 1);
            continue;
        }
        if (p.space) {
            lastSpace = i;
            x += p.advance;
            continue;
        }
        // A small tolerance keeps a line that fits exactly (as measured) on one line.
        if (maxWidth > 0 && x + p.advance > maxWidth + 0.01f && i > begin) {
            if (lastSpace >= begin) {
                // Break at the space: the words after it move down with this piece.
                int next = lastSpace + 1;
                lines.push_back({begin, lastSpace, VisibleWidth(pieces, begin, lastSpace)});
                begin = next;
                lastSpace = -1;
                x = 0;
                for (int k = begin; k < i; ++k) x += pieces[k].advance;
                if (x + p.advance > maxWidth + 0.01f && i > begin) finish(i, i);
            } else {
                finish(i, i);
            }
        }
        x += p.advance;
    }
    lines.push_back({begin, n, VisibleWidth(pieces, begin, n)});
    return lines;
}

}  // namespace lw
