#pragma once
// A list of strings that test components append to, to check the order in which things happened.

#include <string>
#include <vector>

namespace lw::test {

struct EventLog {
    std::vector<std::string> events;
    void Add(std::string e) { events.push_back(std::move(e)); }
    void Clear() { events.clear(); }
};

}  // namespace lw::test
