#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Log.h"

namespace game {

// Loads the asset at `path` for a look that can do without it: an asset that is missing or of
// another type is one error naming `place` (the file and the field that name it) and the asset,
// and gives null (the level then keeps its own look for that part). `what` names the kind expected
// in the message ("a material").
template <class T>
std::shared_ptr<T> LoadOptionalAsset(engine::AssetDatabase* assets, const std::string& path,
                                     const std::string& place, const char* what) {
    std::string error;
    std::shared_ptr<engine::DataAsset> asset = assets ? assets->LoadData(path, &error) : nullptr;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
    if (typed)
        return typed;
    if (asset)
        error = "asset \"" + path + "\" is not " + what;
    if (error.empty())
        error = "no asset database to load \"" + path + "\" from";
    engine::Log::Error(place + ": " + error + "; the levels keep their own look for it");
    return nullptr;
}

// Where a field reader stands, as LoadOptionalAsset names it: "assets/x.json /field".
inline std::string PlaceOf(const engine::FieldReader& reader) {
    return reader.File() + " " + reader.Where().to_string();
}

// Reads an asset path into `out` as LoadOptionalAsset loads it; the file still loads whatever
// the asset. Null empties `out`.
template <class T>
bool ReadOptionalAsset(const nlohmann::json& value, std::shared_ptr<T>& out,
                       engine::FieldReader& reader, const char* what) {
    out.reset();
    if (value.is_null())
        return true;
    if (!value.is_string()) {
        reader.Expected("an asset path", value);
        return false;
    }
    out = LoadOptionalAsset<T>(reader.Assets(), value.get<std::string>(), PlaceOf(reader), what);
    return true;
}

// The file form of such a field.
template <class T>
nlohmann::json WriteOptionalAsset(const std::shared_ptr<T>& asset) {
    if (!asset)
        return nullptr;
    return asset->AssetPath();
}

}  // namespace game
