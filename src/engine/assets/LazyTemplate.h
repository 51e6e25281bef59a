#pragma once

#include <string>

#include "engine/assets/TemplateRef.h"

namespace engine {

class AssetDatabase;

// A field value that names a template whose document is built only when first asked for, for
// lists of templates of which a run uses one or two (the characters the boot chooses among).
// Reading the field checks the file as a template field would, failing with the same message
// at the same place, and takes its root object's name (AssetDatabase::CheckTemplate). Empty
// when unset. Copyable; it builds through the asset database that checked it, which the Engine
// owns for longer than any scene lives. Main thread only.
class LazyTemplate {
public:
    LazyTemplate() = default;
    LazyTemplate(AssetDatabase& assets, std::string assetPath, std::string name)
        : assets_(&assets), assetPath_(std::move(assetPath)), name_(std::move(name)) {}

    explicit operator bool() const { return assets_ != nullptr; }
    // Path under assets/ without extension ("templates/characters/Dog"); empty when unset.
    const std::string& AssetPath() const { return assetPath_; }
    // The root object's "name" when the file was checked; "" when it has none that is a text.
    const std::string& Name() const { return name_; }

    // The template, the same one every other field naming the file gets; built on the first
    // call. Null when unset; null with the reason in `error` when given (else in the log) when
    // the file can no longer be used (the database's cache was cleared since it was checked).
    TemplateRef Load(std::string* error = nullptr) const;

private:
    AssetDatabase* assets_ = nullptr;
    std::string assetPath_;
    std::string name_;
};

}  // namespace engine
