#include "engine/assets/AssetDatabase.h"

#include <filesystem>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Whether nothing is at `file`; a path that cannot even be looked at (a name too long) is not
// missing: reading it says why.
bool Missing(const std::string& file) {
    return RegularFile::KindOf(file) == RegularFile::Kind::Missing;
}

// Callers that ask for the message get it; everyone else finds it in the log.
void ReportTo(std::string* error, const std::string& message) {
    if (error) {
        *error = message;
    } else {
        Log::Error(message);
    }
}

// Why `root` (a template file's document or its outline) cannot be the template at
// `assetPath`, shown as `shown`; empty when it can.
std::string NotATemplate(const nlohmann::json& root, const std::string& assetPath,
                         const std::string& shown) {
    if (!root.is_object())
        return shown + " /: expected one object entry";
    // An object entry has no "type"; a data asset has one. Said here, the message lands on the
    // reference that named the wrong asset rather than on the asset's own key.
    if (root.contains("type"))
        return "\"" + assetPath + "\" is a data asset (" + shown + "), not a template";
    return {};
}

TemplateRef MakeTemplate(const std::string& assetPath, const std::string& shown,
                         nlohmann::json root) {
    auto made = std::make_shared<Template>();
    made->assetPath = assetPath;
    made->file = shown;
    made->root = std::move(root);
    return made;
}

// The name of a template's root object, "" when it has none that is a text.
std::string RootName(const nlohmann::json& root) {
    auto name = root.find("name");
    return name != root.end() && name->is_string() ? name->get<std::string>() : std::string();
}

}  // namespace

// The registry is held by reference, so it must outlive the database.
AssetDatabase::AssetDatabase(std::string assetsDir, const ComponentRegistry& registry)
    : assetsDir_(std::move(assetsDir)), registry_(registry) {}

std::string AssetDatabase::FilePath(const std::string& assetPath,
                                    const std::string& extension) const {
    // The extension is appended before the join, so it becomes part of the file name:
    // "data/scenes" with ".json" in the folder "assets" gives "assets/data/scenes.json".
    return (fs::path(assetsDir_) / (assetPath + extension)).string();
}

std::string AssetDatabase::DisplayPath(const std::string& file) const {
    // The files the database names itself (FilePath) are the assets folder, a separator and a
    // plain relative path: named without asking the file system, which resolves every folder
    // on the way (a dozen system calls per name, for every asset a level loads).
    if (file.size() > assetsDir_.size() + 1 &&
        file.compare(0, assetsDir_.size(), assetsDir_) == 0 && file[assetsDir_.size()] == '/' &&
        !assetsDir_.empty()) {
        fs::path relative = fs::path(file.substr(assetsDir_.size() + 1));
        // A name the file system could not even look up is shown as it was given.
        constexpr size_t kLongestName = 255, kLongestPath = 4095;
        bool plain = relative.is_relative() && file.size() <= kLongestPath;
        for (const fs::path& part : relative)
            plain = plain && part != "." && part != ".." && !part.empty() &&
                    part.native().size() <= kLongestName;
        if (plain)
            return (fs::path("assets") / relative).generic_string();
    }
    std::error_code error;
    fs::path base = fs::weakly_canonical(fs::path(assetsDir_), error);
    fs::path full = fs::weakly_canonical(fs::path(file), error);
    if (!error) {
        auto [baseEnd, fullIt] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
        if (baseEnd == base.end()) {
            fs::path shown = "assets";
            for (; fullIt != full.end(); ++fullIt)
                shown /= *fullIt;
            return shown.generic_string();
        }
    }
    return file;
}

bool AssetDatabase::ReadJsonFile(const std::string& file, nlohmann::json& out, std::string& error) {
    return JsonFile::Read(file, out, error);
}

bool AssetDatabase::ParseJson(const std::string& text, const std::string& file, nlohmann::json& out,
                              std::string& error) {
    return JsonFile::Parse(text, file, out, error);
}

void AssetDatabase::ReportWrongType(const std::string& assetPath, std::type_index type) const {
    // A type that was never registered has no file name, so the compiler's name for it has to do.
    const ComponentTypeRecord* record = registry_.Find(type);
    Log::Error("asset \"" + assetPath + "\" is not a " + (record ? record->name : type.name()));
}

template <class Key, class T, class Read>
std::shared_ptr<T> AssetDatabase::LoadOnce(std::map<Key, Cached<T>>& cache, const Key& key,
                                           std::string* error, Read&& read) {
    auto it = cache.find(key);
    if (it == cache.end()) {
        Cached<T> loaded;
        loaded.asset = read(loaded.error);
        it = cache.emplace(key, std::move(loaded)).first;
    }
    if (!it->second.asset)
        ReportTo(error, it->second.error);
    return it->second.asset;
}

std::shared_ptr<DataAsset> AssetDatabase::LoadData(const std::string& assetPath,
                                                   std::string* error) {
    return LoadOnce(data_, assetPath, error,
                    [&](std::string& message) { return ReadData(assetPath, message); });
}

std::shared_ptr<DataAsset> AssetDatabase::ReadData(const std::string& assetPath,
                                                   std::string& message) {
    auto fail = [&](std::string why) {
        message = std::move(why);
        return nullptr;
    };
    std::string file = FilePath(assetPath, ".json");
    std::string shown = DisplayPath(file);
    nlohmann::json root;
    std::string parseError;
    // Whether the file is there is told by the read itself: one look at the file system less
    // for every asset.
    bool missing = false;
    if (!JsonFile::Read(file, root, parseError, &missing)) {
        if (missing)
            return fail("no asset \"" + assetPath + "\" (" + shown + ")");
        return fail(shown + parseError.substr(file.size()));
    }
    if (root.is_object() && !root.contains("type"))
        return fail("\"" + assetPath + "\" is not a data asset (" + shown + " has no \"type\")");
    if (!root.is_object() || !root["type"].is_string())
        return fail(shown + " /type: expected the asset's type name");
    const ComponentTypeRecord* record = registry_.Find(root["type"].get<std::string>());
    if (!record || !record->create)
        return fail(shown + " /type: unknown asset type " + DescribeJson(root["type"]));
    std::shared_ptr<DataAsset> asset = record->create();
    asset->assetPath_ = assetPath;
    FieldReader reader(shown, this);
    for (const auto& [key, value] : root.items()) {
        if (key == "type")
            continue;
        FieldReader::Scope scope(reader, key);
        const FieldRecord* field = record->FindField(key);
        if (!field) {
            reader.Error("unknown field \"" + key + "\" of " + record->name);
            break;
        }
        if (!field->read(asset.get(), value, reader))
            break;
    }
    if (!reader.Failed() && !reader.References().empty()) {
        const PendingReference& first = reader.References().front();
        reader.SetWhere(first.whereBase, first.where);
        reader.Error("a data asset cannot refer to scene objects");
    }
    if (reader.Failed())
        return fail(reader.Errors().front());
    return asset;
}

TemplateRef AssetDatabase::LoadTemplate(const std::string& assetPath, std::string* error) {
    return LoadOnce(templates_, assetPath, error,
                    [&](std::string& message) { return ReadTemplate(assetPath, message); });
}

bool AssetDatabase::ReadTemplateText(const std::string& assetPath, const std::string& file,
                                     const std::string& shown, std::string& text,
                                     std::string& message) {
    // Whether the file is there is told by the read itself: one look at the file system less
    // for every asset.
    std::string readError;
    RegularFile::Outcome outcome = RegularFile::Read(file, text, readError);
    if (outcome == RegularFile::Outcome::Missing) {
        message = "no template \"" + assetPath + "\" (" + shown + ")";
    } else if (outcome != RegularFile::Outcome::Read) {
        message = shown + readError.substr(file.size());
    }
    return outcome == RegularFile::Outcome::Read;
}

TemplateRef AssetDatabase::ReadTemplate(const std::string& assetPath, std::string& message) {
    auto fail = [&](std::string why) {
        message = std::move(why);
        return nullptr;
    };
    std::string file = FilePath(assetPath, ".json");
    std::string shown = DisplayPath(file);
    std::string text;
    if (auto checked = checked_.find(assetPath); checked != checked_.end()) {
        text = std::move(checked->second.text);
        checked_.erase(checked);
    } else if (!ReadTemplateText(assetPath, file, shown, text, message)) {
        return nullptr;
    }
    nlohmann::json root;
    std::string parseError;
    if (!JsonFile::Parse(text, file, root, parseError))
        return fail(shown + parseError.substr(file.size()));
    if (std::string why = NotATemplate(root, assetPath, shown); !why.empty())
        return fail(std::move(why));
    return MakeTemplate(assetPath, shown, std::move(root));
}

std::optional<std::string> AssetDatabase::CheckTemplate(const std::string& assetPath,
                                                        std::string* error) {
    if (auto checked = checked_.find(assetPath); checked != checked_.end())
        return checked->second.name;
    if (!templates_.contains(assetPath)) {
        // Checked the first time it is named; the answer is kept as a load's is, and a failure
        // or a document the library had to read whole goes where a load would put it.
        Cached<const Template> read;
        std::string file = FilePath(assetPath, ".json");
        std::string shown = DisplayPath(file);
        std::string text;
        if (ReadTemplateText(assetPath, file, shown, text, read.error)) {
            nlohmann::json outline;
            std::string parseError;
            bool whole = false;
            if (!JsonFile::ParseOutline(text, file, outline, parseError, whole)) {
                read.error = shown + parseError.substr(file.size());
            } else if (std::string why = NotATemplate(outline, assetPath, shown); !why.empty()) {
                read.error = std::move(why);
            } else if (whole) {
                read.asset = MakeTemplate(assetPath, shown, std::move(outline));
            } else {
                CheckedTemplate& kept = checked_[assetPath];
                kept.text = std::move(text);
                kept.name = RootName(outline);
                return kept.name;
            }
        }
        templates_.emplace(assetPath, std::move(read));
    }
    TemplateRef loaded = LoadTemplate(assetPath, error);
    if (!loaded)
        return std::nullopt;
    return RootName(loaded->root);
}

bool AssetDatabase::TemplateBuilt(const std::string& assetPath) const {
    auto loaded = templates_.find(assetPath);
    return loaded != templates_.end() && loaded->second.asset;
}

std::shared_ptr<void> AssetDatabase::LoadWithLoader(const std::string& assetPath,
                                                    std::type_index type, std::string* error) {
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        // Nothing of this kind can have been loaded: loaders are never taken away.
        ReportTo(error, "no loader for asset \"" + assetPath + "\"");
        return nullptr;
    }
    return LoadOnce(files_, std::make_pair(type, assetPath), error,
                    [&](std::string& message) -> std::shared_ptr<void> {
                        std::string file = FilePath(assetPath, loader->second.extension);
                        std::shared_ptr<void> asset = loader->second.load(file, message);
                        if (asset)
                            return asset;
                        // Asked only once the load has failed: a file that is there costs no
                        // look before it is read.
                        if (Missing(file)) {
                            message = "no asset \"" + assetPath + "\" (" + DisplayPath(file) + ")";
                        } else if (message.empty()) {
                            message = DisplayPath(file) + ": cannot be loaded";
                        }
                        return nullptr;
                    });
}

void AssetDatabase::Clear() {
    data_.clear();
    templates_.clear();
    checked_.clear();
    files_.clear();
}

}  // namespace engine
