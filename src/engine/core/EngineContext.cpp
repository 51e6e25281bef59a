/*
 * Publishes one context pointer for the whole program and hands out the parts stored in it. The
 * constructor sets the pointer and the destructor clears it. The accessors turn stored raw
 * pointers into references, so SetParts has to supply a part before its accessor is used.
 */
#include "engine/core/EngineContext.h"

#include "engine/core/Assert.h"

namespace engine {
namespace {

EngineContext* gCurrent = nullptr;

}  // namespace

EngineContext::EngineContext(bool headless) : headless_(headless) {
    QT_ASSERT(!gCurrent, "only one engine may exist at a time");
    gCurrent = this;
}

EngineContext::~EngineContext() {
    gCurrent = nullptr;
}

EngineContext& EngineContext::Get() {
    QT_ASSERT(gCurrent, "no engine exists");
    return *gCurrent;
}

bool EngineContext::Exists() {
    return gCurrent != nullptr;
}

World& EngineContext::GetWorld() const {
    QT_ASSERT(world_, "the engine has no world yet");
    return *world_;
}

AssetDatabase& EngineContext::Assets() const {
    QT_ASSERT(assets_, "the engine has no asset database yet");
    return *assets_;
}

ComponentRegistry& EngineContext::Registry() const {
    QT_ASSERT(registry_, "the engine has no component registry yet");
    return *registry_;
}

const Project& EngineContext::GetProject() const {
    QT_ASSERT(project_, "the engine has no project yet");
    return *project_;
}

void EngineContext::SetParts(World* world, AssetDatabase* assets, ComponentRegistry* registry,
                             const Project* project) {
    // All four pointers are overwritten on each call, so a later call must repeat the parts
    // already handed over or they become null again.
    world_ = world;
    assets_ = assets;
    registry_ = registry;
    project_ = project;
}

void EngineContext::AddSubsystemType(std::type_index type, Subsystem* subsystem) {
    subsystemsByType_[type] = subsystem;
}

}  // namespace engine
