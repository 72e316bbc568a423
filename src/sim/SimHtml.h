#pragma once
// The simulator's report as one self-contained page (`loopwarden sim --html FILE`): the key figures in a
// table and inline SVG charts of the loop reached, the win rate, the damage the hero took and the
// buildings and items chosen, in the game's own colours. Nothing is fetched: the page opens offline and
// is written as well-formed XHTML, so tools can read it as XML too.

#include <string>

namespace lw {

struct SimReport;

class SimHtml {
public:
    static std::string Render(const SimReport& report);
    // Writes Render(report) to `file`; false with a message when it cannot be written.
    static bool Write(const SimReport& report, const std::string& file, std::string& error);
    // `text` with &, <, > and the quotes escaped, for element text and attribute values.
    static std::string Escape(const std::string& text);
};

}  // namespace lw
