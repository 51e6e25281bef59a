#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/assets/TemplateRef.h"

namespace engine {

class ComponentRegistry;

// Loads every asset under the assets folder once and shares it: data assets (JSON with a "type"
// and that type's fields), templates, and files of other kinds through loaders that subsystems
// register (audio clips). Paths are relative to the assets folder, without extension
// ("data/scenes", "templates/box", "audio/ui_button"). Failures are logged with the file and the
// JSON pointer and answered with null. Owned by the Engine; main thread only.
class AssetDatabase {
public:
    AssetDatabase(std::string assetsDir, const ComponentRegistry& registry);

    const std::string& AssetsDir() const { return assetsDir_; }
    // The file path of an asset with the given extension (".json").
    std::string FilePath(const std::string& assetPath, const std::string& extension) const;

    // The data asset at `assetPath`, of type T or derived; null (and an error logged) otherwise.
    template <class T>
    std::shared_ptr<T> Load(const std::string& assetPath) {
        std::shared_ptr<DataAsset> asset = LoadData(assetPath, nullptr);
        if (!asset)
            return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed)
            ReportWrongType(assetPath, typeid(T));
        return typed;
    }
    // The data asset at `assetPath` whatever its type; reports into `error` when given, else
    // into the log.
    std::shared_ptr<DataAsset> LoadData(const std::string& assetPath, std::string* error);

    // The template at `assetPath` ("templates/box"); null with `error` (or the log) on failure.
    TemplateRef LoadTemplate(const std::string& assetPath, std::string* error = nullptr);
    // The name of the template's root object ("" when it has no name that is a text), after
    // checking its file as LoadTemplate would, with the same messages (into `error` when given,
    // else into the log) and nothing on failure. The document is not built: the text read here
    // is kept, and the first LoadTemplate builds from it.
    std::optional<std::string> CheckTemplate(const std::string& assetPath,
                                             std::string* error = nullptr);
    // Whether the template's document has been built.
    bool TemplateBuilt(const std::string& assetPath) const;

    // A loader for assets of type T stored in files with `extension` (".wav"). It returns null
    // and fills `error` when the file cannot be used.
    template <class T>
    void RegisterLoader(
        std::string extension,
        std::function<std::shared_ptr<T>(const std::string& file, std::string& error)> loader) {
        loaders_[typeid(T)] = {std::move(extension),
                               [loader](const std::string& file, std::string& error) {
                                   return std::shared_ptr<void>(loader(file, error));
                               }};
    }
    // A file asset of type T through its registered loader; null (error logged) on failure.
    template <class T>
    std::shared_ptr<T> LoadFile(const std::string& assetPath, std::string* error = nullptr) {
        return std::static_pointer_cast<T>(LoadWithLoader(assetPath, typeid(T), error));
    }

    // Reads and parses a JSON file; a syntax error names the line and column.
    static bool ReadJsonFile(const std::string& file, nlohmann::json& out, std::string& error);
    // Parses JSON text that came from `file`, with the same messages.
    static bool ParseJson(const std::string& text, const std::string& file, nlohmann::json& out,
                          std::string& error);

    // Forgets every cached asset (tests, after editing files).
    void Clear();
    // How a file is named in messages: "assets/..." for files of the assets folder.
    std::string DisplayPath(const std::string& file) const;

private:
    void ReportWrongType(const std::string& assetPath, std::type_index type) const;
    // Reads one asset from its file; null with `message` saying why.
    std::shared_ptr<DataAsset> ReadData(const std::string& assetPath, std::string& message);
    TemplateRef ReadTemplate(const std::string& assetPath, std::string& message);
    // The text of the file `file` (shown as `shown`) of the template at `assetPath`; false with
    // `message` saying why not.
    static bool ReadTemplateText(const std::string& assetPath, const std::string& file,
                                 const std::string& shown, std::string& text, std::string& message);
    std::shared_ptr<void> LoadWithLoader(const std::string& assetPath, std::type_index type,
                                         std::string* error);

    // What one load gave: the asset, or null and the message that said why.
    template <class T>
    struct Cached {
        std::shared_ptr<T> asset;
        std::string error;
    };
    // The cache rule for every kind of asset: the first request loads (`read` returns the asset
    // or null with its message), and every request, that one included, gets the same answer; a
    // failure is said again each time, into `error` when given, else into the log.
    template <class Key, class T, class Read>
    static std::shared_ptr<T> LoadOnce(std::map<Key, Cached<T>>& cache, const Key& key,
                                       std::string* error, Read&& read);

    std::string assetsDir_;
    const ComponentRegistry& registry_;
    std::map<std::string, Cached<DataAsset>> data_;
    std::map<std::string, Cached<const Template>> templates_;
    // A template checked but not yet built: its file's text, so that what is built is what was
    // checked, and its root object's name.
    struct CheckedTemplate {
        std::string text;
        std::string name;
    };
    std::map<std::string, CheckedTemplate> checked_;
    struct Loader {
        std::string extension;
        std::function<std::shared_ptr<void>(const std::string&, std::string&)> load;
    };
    std::map<std::type_index, Loader> loaders_;
    std::map<std::pair<std::type_index, std::string>, Cached<void>> files_;
};

}  // namespace engine
