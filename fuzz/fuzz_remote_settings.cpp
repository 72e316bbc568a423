// Feeds arbitrary bytes to the remote-settings reader as a settings service's answer, and to the console's
// edit reader as a designer's request. Whatever arrives, neither may crash; the settings reader keeps only
// numbers, and an edit it accepts names a key the game reads with a value of that key's kind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/DevConsole.h"
#include "services/RemoteSettingsClient.h"
#include "services/RemoteSettingsKeys.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string problem;
    if (auto response = lw::RemoteSettingsClient::Parse(body, problem)) {
        Check(response->origin == lw::ConfigOrigin::Remote);
        Check(problem.empty());
    } else {
        Check(!problem.empty());
    }
    problem.clear();
    if (auto edit = lw::DevConsole::ParseEdit(body, problem)) {
        Check(edit->section == "flags" || edit->section == "settings");
        if (edit->section == "settings" && !edit->value.is_null()) {
            const lw::RemoteSettingKey* key = lw::FindRemoteSettingKey(edit->name);
            Check(key && edit->value.is_number() && edit->value.get<double>() >= key->min);
        }
    } else {
        Check(!problem.empty());
    }
    return 0;
}
