/*
 * Kills the kept sequences and forgets them, so the next Play starts with an empty list.
 */
#include "tutorial/TutorialItem.h"

namespace lw {

void TutorialItem::Stop() {
    for (const Sequence& s : running_) s.Kill();
    running_.clear();
}

}  // namespace lw
