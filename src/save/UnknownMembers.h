#pragma once
// Members of a stored object that this version of the game does not know, kept as their JSON text in the
// order they were found. A save written by a newer version then survives a load and a save here: they are
// written back after the members this version knows.

#include <string>
#include <utility>
#include <vector>

namespace lw {

struct UnknownMembers {
    std::vector<std::pair<std::string, std::string>> members;  // name, JSON text of the value
};

}  // namespace lw
