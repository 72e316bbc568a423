#pragma once
// Every key the game reads from the remote-settings service, with its kind and the smallest value that
// makes sense for the setting it overwrites. The game's settings manager maps each key onto its field;
// the development console checks edits against this list, so a designer can only set what the game reads.

#include <span>
#include <string_view>

namespace lw {

enum class RemoteSettingKind { Int, Float };

struct RemoteSettingKey {
    std::string_view name;
    RemoteSettingKind kind;
    double min;  // a smaller value would break the setting it lands in; it is refused
};

std::span<const RemoteSettingKey> RemoteSettingKeys();
// The entry for `name`, or null for a key the game does not read.
const RemoteSettingKey* FindRemoteSettingKey(std::string_view name);

}  // namespace lw
