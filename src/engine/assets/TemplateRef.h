#pragma once

#include <memory>

namespace engine {

struct Template;

// A field value that names a template (engine/assets/Template.h); empty when unset. Shared by
// every field and instance that names the same file.
using TemplateRef = std::shared_ptr<const Template>;

}  // namespace engine
