#pragma once

#include <string>

#include "engine/core/Trackable.h"

namespace engine {

// The base of data assets: JSON files under assets/ whose fields are read through the type's
// registered field table (the level catalogue, lighting presets, character states, materials).
// Loaded once by the AssetDatabase and shared by every user.
class DataAsset : public Trackable {
public:
    ~DataAsset() override = default;
    // The asset's path under assets/, without extension ("data/scenes").
    const std::string& AssetPath() const { return assetPath_; }

private:
    friend class AssetDatabase;
    std::string assetPath_;
};

}  // namespace engine
