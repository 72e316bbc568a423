#pragma once
// Shows that a build slot is free for the waiting building. A component on the slot's object (or given
// to it) implements it.

namespace lw {

class IHighlighter {
public:
    virtual ~IHighlighter() = default;
    virtual void ShowHighlight() = 0;
    virtual void HideHighlight() = 0;
};

}  // namespace lw
