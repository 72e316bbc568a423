#pragma once
// One location of the map screen as the save document keeps it; its index in the document's list is the
// location index that Game.Level selects.

#include "save/StoredRange.h"
#include "save/StoredValue.h"
#include "save/UnknownMembers.h"

namespace lw {

class StoredLocation {
public:
    StoredLocation() = default;
    explicit StoredLocation(bool open) : isOpen(open) {}

    StoredValue<bool> isOpen{false};
    StoredValue<int> TopScore{0};  // best loop reached here

    UnknownMembers unknownMembers;  // what a newer version stored here, written back as found

    // The members in their saved order, for the document's reader and writer.
    template <class Self, class Visit>
    static void Members(Self& self, Visit& visit) {
        visit("isOpen", self.isOpen);
        visit("TopScore", self.TopScore, StoredRange::AtLeast(0));
    }
};

}  // namespace lw
