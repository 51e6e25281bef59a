/*
 * Passes the request to the asset database; an unset value gives null and leaves `error` alone.
 */
#include "engine/assets/LazyTemplate.h"

#include "engine/assets/AssetDatabase.h"

namespace engine {

TemplateRef LazyTemplate::Load(std::string* error) const {
    return assets_ ? assets_->LoadTemplate(assetPath_, error) : nullptr;
}

}  // namespace engine
