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

// Reads an asset path into `out` for a look that can do without it: an asset that is missing or
// of another type is one error naming the file, the field and the asset, and leaves `out` empty
// (the level then keeps its own look for that part); the file still loads. Null empties `out`.
// `what` names the kind expected in the message ("a material").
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
    const std::string path = value.get<std::string>();
    std::string error;
    std::shared_ptr<engine::DataAsset> asset =
        reader.Assets() ? reader.Assets()->LoadData(path, &error) : nullptr;
    out = std::dynamic_pointer_cast<T>(asset);
    if (out)
        return true;
    if (asset)
        error = "asset \"" + path + "\" is not " + what;
    if (error.empty())
        error = "no asset database to load \"" + path + "\" from";
    engine::Log::Error(reader.File() + " " + reader.Where().to_string() + ": " + error +
                       "; the levels keep their own look for it");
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
