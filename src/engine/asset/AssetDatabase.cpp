/*
 * Turns JSON texts into owned assets in stages and keeps them only when the whole batch has
 * passed. Both load functions gather SourceFile records for LoadBatch, which parses each one,
 * looks for duplicates, resolves references and then moves the assets into assets_ and byName_.
 * byName_ holds plain pointers to objects that assets_ owns, so the two must change together.
 * Staged assets point into types_, so no type may be registered while a load runs. A process-wide
 * counter tells holders of cached lookups when to look again.
 */
#include "engine/asset/AssetDatabase.h"
#include "engine/core/JsonDepth.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

namespace lw {

namespace fs = std::filesystem;

namespace {
// A function-local static is set up on first use, so it works even when called during the start-up
// of other statics. The reference lets callers assign through it.
AssetDatabase*& CurrentDatabase() {
    static AssetDatabase* current = nullptr;
    return current;
}
std::uint64_t& GenerationCounter() {
    static std::uint64_t generation = 1;
    return generation;
}

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; designers need only the rest.
std::string ParseErrorText(const char* what) {
    std::string text = what;
    if (!text.empty() && text.front() == '[') {
        size_t close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    return text;
}
}  // namespace

// Looks names up among the assets already in the database and those of the load being resolved.
class AssetDatabase::BatchResolver : public AssetResolver {
public:
    // The index holds plain pointers into the staged files, so it must not be used after LoadBatch
    // starts moving assets out of them.
    BatchResolver(const AssetDatabase& db, const std::vector<StagedFile>& files) : db_(db) {
        for (const auto& f : files)
            for (const auto& s : f.assets) batch_[s.asset->name].push_back(s.asset.get());
    }

    Asset* FindAsset(std::string_view name, bool (*matches)(const Asset&)) const override {
        // Assets already in the database win over those of the current load.
        if (Asset* a = Search(db_.byName_, name, matches)) return a;
        return Search(batch_, name, matches);
    }

    std::string TypeKeyOf(const std::type_info& type) const override {
        for (const auto& t : db_.types_)
            if (t.type == std::type_index(type)) return t.key;
        return {};
    }

private:
    using Index = std::map<std::string, std::vector<Asset*>, std::less<>>;
    static Asset* Search(const Index& index, std::string_view name, bool (*matches)(const Asset&)) {
        auto it = index.find(name);
        if (it == index.end()) return nullptr;
        // Assets of different types may share a name, so a name match alone is not enough; the
        // caller's test picks the right type.
        for (Asset* a : it->second)
            if (matches(*a)) return a;
        return nullptr;
    }

    const AssetDatabase& db_;
    Index batch_;
};

AssetDatabase::AssetDatabase() = default;

AssetDatabase::~AssetDatabase() {
    // Clearing the pointer keeps Current() from returning a destroyed database.
    if (CurrentDatabase() == this) CurrentDatabase() = nullptr;
    ++GenerationCounter();
}

AssetDatabase* AssetDatabase::Current() {
    return CurrentDatabase();
}

void AssetDatabase::SetCurrent(AssetDatabase* database) {
    // Setting the same database again leaves the counter alone, so cached lookups stay valid.
    if (CurrentDatabase() == database) return;
    CurrentDatabase() = database;
    ++GenerationCounter();
}

std::uint64_t AssetDatabase::Generation() {
    return GenerationCounter();
}

void AssetDatabase::AddType(TypeEntry entry) {
    // A known key is overwritten in place and keeps its position. A new key may make the vector
    // move its entries, which invalidates every TypeEntry pointer taken before.
    for (auto& t : types_) {
        if (t.key == entry.key) {
            t = std::move(entry);
            return;
        }
    }
    types_.push_back(std::move(entry));
}

const AssetDatabase::TypeEntry* AssetDatabase::TypeByKey(std::string_view key) const {
    for (const auto& t : types_)
        if (t.key == key) return &t;
    return nullptr;
}

const AssetDatabase::TypeEntry* AssetDatabase::TypeOf(const Asset& asset) const {
    // typeid looks at the object's real class and the match is exact, so an asset of an
    // unregistered derived class is not found under its registered base.
    for (const auto& t : types_)
        if (t.type == std::type_index(typeid(asset))) return &t;
    return nullptr;
}

std::string AssetDatabase::KnownTypes() const {
    std::vector<std::string> keys;
    for (const auto& t : types_) keys.push_back(t.key);
    // Sorting makes the message independent of the order of registration.
    std::sort(keys.begin(), keys.end());
    std::string text;
    for (const auto& k : keys) text += (text.empty() ? "" : ", ") + k;
    return text.empty() ? "none registered" : text;
}

void AssetDatabase::AddAsset(std::unique_ptr<Asset> asset, const std::type_info& type) {
    for (const auto& t : types_)
        if (t.type == std::type_index(type)) asset->typeName_ = t.key;
    // Must come before the move below, which leaves `asset` null. The name is indexed as it is
    // now; renaming the asset later does not update byName_.
    byName_[asset->name].push_back(asset.get());
    assets_.push_back(std::move(asset));
}

void AssetDatabase::Clear() {
    assets_.clear();
    byName_.clear();
    // Pointers cached from this database now dangle; the new generation is what tells their
    // holders.
    ++GenerationCounter();
}

AssetLoadResult AssetDatabase::LoadFromString(std::string_view text, std::string_view virtualPath) {
    std::vector<SourceFile> files;
    files.push_back(SourceFile{std::string(virtualPath), std::string(text), {}});
    return LoadBatch(std::move(files));
}

AssetLoadResult AssetDatabase::LoadDirectory(const fs::path& directory) {
    std::error_code ec;
    if (!fs::is_directory(directory, ec))
        return {false, directory.string() + ": asset directory not found", 0};

    // "/game/assets/" has an empty file name because of its trailing slash, so the parent step
    // turns it into "/game/assets". Without that, shownRoot would be empty and messages would lose
    // the "assets/" prefix.
    fs::path root = fs::absolute(directory, ec).lexically_normal();
    if (!root.has_filename()) root = root.parent_path();
    const fs::path shownRoot = root.filename();

    std::vector<std::string> relative;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that a failed query on one entry does not end the listing as
        // an error in `ec` does.
        std::error_code fileEc;
        if (it->path().extension() == ".json" && it->is_regular_file(fileEc))
            relative.push_back(it->path().lexically_relative(root).generic_string());
    }
    if (ec) return {false, directory.string() + ": cannot list the asset directory: " + ec.message(), 0};
    // Byte order of the relative path: the same on every machine and file system.
    std::sort(relative.begin(), relative.end());

    std::vector<SourceFile> files;
    for (const auto& rel : relative) {
        SourceFile file;
        file.path = (shownRoot / fs::path(rel)).generic_string();
        // A file that cannot be opened stays in the batch with readError set. It then gets its own
        // line in the result and fails the load, instead of being skipped silently.
        std::ifstream in(root / fs::path(rel), std::ios::binary);
        if (in)
            file.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        else
            file.readError = "cannot read the file";
        files.push_back(std::move(file));
    }
    return LoadBatch(std::move(files));
}

// Reads "type", then "name", then the fields, and stages the asset last. On failure the error is
// in `ctx` and `out` is unchanged, since the half-read asset is still owned by a local pointer.
bool AssetDatabase::ReadAsset(const AssetJson& object, const std::string& defaultName, std::string fieldPath,
                              AssetContext& ctx, StagedFile& out) const {
    const TypeEntry* type = nullptr;
    {
        // The inner block ends this scope before "name" is read; otherwise its path would come out
        // as "type.name".
        auto scope = ctx.Member("type");
        auto t = object.find("type");
        if (t == object.end()) return ctx.Fail("required but missing (known types: " + KnownTypes() + ")");
        if (!t->is_string()) return ctx.Mismatch("an asset type, one of " + KnownTypes(), *t);
        type = TypeByKey(t->get_ref<const std::string&>());
        if (!type) {
            return ctx.Fail("unknown asset type \"" + t->get<std::string>() +
                            "\" (known types: " + KnownTypes() + ")");
        }
    }
    // Unnamed assets in one list all get the file's stem as their name, so two of the same type
    // are reported as duplicates in LoadBatch.
    std::string name = defaultName;
    if (auto n = object.find("name"); n != object.end()) {
        auto scope = ctx.Member("name");
        if (!n->is_string() || n->get_ref<const std::string&>().empty())
            return ctx.Mismatch("a non-empty string", *n);
        name = n->get<std::string>();
    }
    std::unique_ptr<Asset> asset = type->create();
    asset->name = std::move(name);
    asset->typeName_ = type->key;
    asset->sourcePath_ = out.path;
    if (!type->read(object, *asset, ctx)) return false;
    out.assets.push_back(StagedAsset{std::move(asset), type, std::move(fieldPath)});
    return true;
}

// Returns either an error or assets, not both. Nothing is added to the database here, so the
// method can be const.
AssetDatabase::StagedFile AssetDatabase::ParseFile(const SourceFile& file) const {
    StagedFile staged;
    staged.path = file.path;
    if (!file.readError.empty()) {
        staged.error = file.path + ": " + file.readError;
        return staged;
    }
    AssetJson root;
    // The depth is checked on the raw text, so a text refused here does not reach the parser.
    if (IsJsonTooDeep(file.text)) {
        staged.error = file.path + ": malformed JSON: " + JsonTooDeepMessage();
        return staged;
    }
    try {
        root = AssetJson::parse(file.text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const AssetJson::exception& e) {
        staged.error = file.path + ": malformed JSON: " + ParseErrorText(e.what());
        return staged;
    }

    AssetContext ctx(file.path);
    const std::string stem = fs::path(file.path).stem().string();
    if (!root.is_object()) {
        ctx.Mismatch("an object at the top level", root);
    } else if (auto list = root.find("assets"); list != root.end()) {
        for (const auto& [key, value] : root.items())
            if (key != "assets") ctx.Warn("unknown member \"" + key + "\" ignored");
        auto scope = ctx.Member("assets");
        if (!list->is_array()) {
            ctx.Mismatch("a list of assets", *list);
        } else {
            for (size_t i = 0; i < list->size(); ++i) {
                auto item = ctx.Index(i);
                const AssetJson& object = (*list)[i];
                if (!object.is_object()) {
                    ctx.Mismatch("an object with a \"type\"", object);
                    break;
                }
                // The path, such as "assets[2]", is stored with the asset because LoadBatch
                // reports later errors with a new context. Stopping at the first bad item loses
                // nothing, as only one error per file is kept.
                if (!ReadAsset(object, stem, ctx.path(), ctx, staged)) break;
            }
        }
    } else {
        ReadAsset(root, stem, {}, ctx, staged);
    }
    if (ctx.failed()) {
        staged.error = ctx.error();
        // Items read before the bad one are dropped too, so a file counts as a whole.
        staged.assets.clear();
    }
    return staged;
}

AssetLoadResult AssetDatabase::LoadBatch(std::vector<SourceFile> files) {
    std::vector<StagedFile> staged;
    staged.reserve(files.size());
    for (const auto& f : files) staged.push_back(ParseFile(f));
    bool anyFailed =
        std::any_of(staged.begin(), staged.end(), [](const StagedFile& f) { return !f.error.empty(); });

    // Two assets of one type with one name would make references ambiguous.
    std::map<std::pair<std::string, std::string>, std::string> seen;  // (type, name) -> file
    // Starting from the assets already held makes a clash with an earlier load an error as well.
    for (const auto& a : assets_) seen.emplace(std::make_pair(a->typeName_, a->name), a->sourcePath_);
    for (auto& f : staged) {
        if (!f.error.empty()) continue;
        for (const auto& s : f.assets) {
            // The key is type and name together, so two types may use the same name. The first
            // holder stays in the map and is the one named in the message.
            auto [it, inserted] = seen.emplace(std::make_pair(s.type->key, s.asset->name), f.path);
            if (inserted) continue;
            // Rebuilds the path from the stored prefix: "assets[2]" gives "assets[2].name", and an
            // empty prefix gives "name".
            AssetContext ctx(f.path, s.fieldPath);
            auto scope = ctx.Member("name");
            std::string other = it->second.empty() ? std::string("code") : it->second;
            ctx.Fail("duplicate " + s.type->key + " name \"" + s.asset->name + "\" (also in " + other + ")");
            f.error = ctx.error();
            anyFailed = true;
            break;
        }
    }

    // References are checked only once every file read cleanly: a broken file would otherwise show up
    // again as "no asset named ..." in every file that refers to it.
    if (!anyFailed) {
        BatchResolver resolver(*this, staged);
        for (auto& f : staged) {
            for (auto& s : f.assets) {
                AssetContext ctx(f.path, s.fieldPath, &resolver);
                if (!s.type->resolve(*s.asset, ctx)) {
                    f.error = ctx.error();
                    anyFailed = true;
                    // Leaves only the inner loop, so the remaining files are still checked and can
                    // report their own errors.
                    break;
                }
            }
        }
    }

    AssetLoadResult result;
    if (anyFailed) {
        result.ok = false;
        for (const auto& f : staged) {
            if (f.error.empty()) continue;
            if (!result.error.empty()) result.error += '\n';
            result.error += f.error;
        }
        // The staged assets are destroyed on return, and assets_ and byName_ have not been touched
        // yet.
        return result;
    }
    for (auto& f : staged) {
        for (auto& s : f.assets) {
            // Index before moving, as the move empties s.asset. The object itself stays at its
            // address, so pointers the resolver handed out during this load remain good.
            byName_[s.asset->name].push_back(s.asset.get());
            assets_.push_back(std::move(s.asset));
            ++result.assetsLoaded;
        }
    }
    return result;
}

AssetJson AssetDatabase::ToJson(const Asset& asset) const {
    const TypeEntry* type = TypeOf(asset);
    if (!type) return nullptr;
    AssetJson object = AssetJson::object();
    // AssetJson keeps insertion order, so "type" and "name" come first in the file.
    object["type"] = type->key;
    object["name"] = asset.name;
    type->write(asset, object);
    return object;
}

bool AssetDatabase::SaveFile(const Asset& asset, const fs::path& file) const {
    AssetJson json = ToJson(asset);
    // Must come before the file is opened: opening truncates it, and an unregistered type would
    // otherwise wipe an existing file.
    if (json.is_null()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The replace handler writes a substitute character for invalid UTF-8, where the default would
    // throw. If the file did not open, the write does nothing and the stream converts to false
    // below.
    out << json.dump(4, ' ', false, AssetJson::error_handler_t::replace) << '\n';
    return static_cast<bool>(out);
}

}  // namespace lw
