#pragma once
// The live-tuning console of the development server: a web page (GET /console) where a designer edits
// the experiment flags and the remote settings of the services file and watches the analytics events of
// running games arrive. Edits are checked against what the game reads (the flag keys and the remote
// settings key table, with their kinds and minimums) and written to the services file whole or not at
// all: the new text goes to a temporary file beside it, which then replaces it in one rename, so a
// crash mid-write never leaves a broken file. A services file that is already broken is never written.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lw::DevConsole {

// The page.
const std::string& Page();
// {"flags":[{"name","kind"}],"settings":[{"name","kind","min"}]}: kinds "int", "float", "bool".
nlohmann::json KnownKeys();

struct Edit {
    std::string section;  // "flags" or "settings"
    std::string name;
    nlohmann::json value;  // null: remove the key (the game then uses its own value)
};

// Reads an edit request body {"section":S,"name":N,"value":V} (or "remove":true). Nothing, with a reason
// a designer understands, for an unknown key, a value of the wrong kind or below its minimum.
std::optional<Edit> ParseEdit(std::string_view body, std::string& problem);

// Applies `edit` to the services file (made when missing). False with a reason when the file cannot be
// read as JSON, or cannot be written.
bool ApplyToFile(const std::filesystem::path& file, const Edit& edit, std::string& problem);

}  // namespace lw::DevConsole
