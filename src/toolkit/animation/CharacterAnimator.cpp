/*
 * Keeps the blend state of each layer and turns it into one pose per frame. SetState and
 * ResetState only edit entries: a layer has one current entry, and replaced ones move to its
 * fading list with a negative rate. LateUpdate then advances the blends, drops finished entries,
 * gathers the character's motion and mixes the entries into a pose for the model. The model is
 * looked up through Model(), which caches it and searches again when it is gone, so callers should
 * not keep the pointer across frames. ChangeModel swaps the model without touching the layers.
 */
#include "toolkit/animation/CharacterAnimator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "toolkit/Easing.h"
#include "toolkit/animation/CharacterModel.h"
#include "toolkit/animation/CharacterState.h"
#include "toolkit/character/Character.h"
#include "toolkit/character/Locomotion.h"

namespace toolkit {
namespace {

constexpr float kTwoPi = 6.28318531f;
// Nested templates are followed this deep when looking for a model.
constexpr int kMaxTemplateDepth = 8;

// GetState returns a reference, so a bad layer needs an empty pointer that outlives the call.
const std::shared_ptr<CharacterState> kNoState;

// Works on raw template JSON before anything is built. Each value's type is checked before use, so
// a malformed component list simply counts as holding no model.
bool NamesModel(const nlohmann::json& entry) {
    auto components = entry.find("components");
    if (components == entry.end() || !components->is_array())
        return false;
    for (const nlohmann::json& component : *components) {
        if (!component.is_object())
            continue;
        auto type = component.find("type");
        if (type != component.end() && type->is_string() && *type == "CharacterModel")
            return true;
    }
    return false;
}

// Whether the object an entry builds carries a CharacterModel, itself or through its template.
bool EntryIsModel(const nlohmann::json& entry, int depth) {
    if (!entry.is_object())
        return false;
    if (NamesModel(entry))
        return true;
    // The depth limit also ends a chain of templates that leads back to itself: at most eight
    // nested templates are loaded, then the answer is no.
    auto source = entry.find("template");
    if (source == entry.end() || !source->is_string() || depth >= kMaxTemplateDepth)
        return false;
    engine::TemplateRef nested =
        engine::Engine::Get().Assets().LoadTemplate(source->get<std::string>());
    // A nested template that fails to load counts as no model. Only its root is examined, not its
    // children.
    return nested && EntryIsModel(nested->root, depth + 1);
}

// The first entry, depth first from `entry` (which stands at `at`), that builds a model: where
// it stands; nothing when there is none.
std::optional<nlohmann::json::json_pointer> FindModelEntry(const nlohmann::json& entry,
                                                           const nlohmann::json::json_pointer& at) {
    if (EntryIsModel(entry, 0))
        return at;
    if (!entry.is_object())
        return std::nullopt;
    auto children = entry.find("children");
    if (children == entry.end() || !children->is_array())
        return std::nullopt;
    // Each step extends the pointer, so the first child of the root's third child is found at
    // /children/2/children/0. A root that is a model itself gives the empty pointer.
    for (size_t i = 0; i < children->size(); ++i)
        if (auto found = FindModelEntry((*children)[i], at / "children" / i))
            return found;
    return std::nullopt;
}

}  // namespace

bool CharacterAnimator::ValidLayer(int layer) const {
    if (layer >= 0 && layer < kLayerCount)
        return true;
    engine::Log::Error("CharacterAnimator on " + GetObject().Path() + ": no state layer " +
                       std::to_string(layer) + " (layers are 0 to " +
                       std::to_string(kLayerCount - 1) + ")");
    return false;
}

void CharacterAnimator::SetState(std::shared_ptr<CharacterState> state, int layer,
                                 const BodyMask& mask, float weight, float blendInSeconds,
                                 float speed) {
    if (!state) {
        ResetState(layer, blendInSeconds);
        return;
    }
    if (!ValidLayer(layer))
        return;
    Layer& target = layers_[static_cast<size_t>(layer)];
    // Blend change per second: a blend-in of 0.25 s gives 4, so a frame of 0.02 s adds 0.08. For a
    // time of zero the rate stays 0 and the blend is set directly below.
    float rate = blendInSeconds > 0.0f ? 1.0f / blendInSeconds : 0.0f;
    if (target.current.state != state) {
        if (target.current.state) {
            target.current.rate = blendInSeconds > 0.0f ? -1.0f / blendInSeconds : 0.0f;
            // With a blend of 0 the old entry adds nothing, and the next LateUpdate removes it
            // before posing.
            if (blendInSeconds <= 0.0f)
                target.current.blend = 0.0f;
            target.fading.push_back(std::move(target.current));
        }
        // A state still on its way out is taken back from where its blend stands.
        auto revived = std::find_if(target.fading.begin(), target.fading.end(),
                                    [&](const Entry& entry) { return entry.state == state; });
        // Both branches refill `current`, which may have been moved from above. A revived entry
        // keeps its blend and cycle time: one that had faded to 0.6 rises again from 0.6 instead
        // of jumping to 0.
        if (revived != target.fading.end()) {
            target.current = std::move(*revived);
            target.fading.erase(revived);
        } else {
            target.current = Entry();
            target.current.state = std::move(state);
        }
    }
    // Applies to a state already on the layer too. Mask, weight and speed change at once; only the
    // blend moves over time.
    target.current.mask = mask;
    target.current.weight = std::clamp(weight, 0.0f, 1.0f);
    target.current.rate = rate;
    target.current.speed = speed;
    if (blendInSeconds <= 0.0f)
        target.current.blend = 1.0f;
}

void CharacterAnimator::ResetState(int layer, float blendOutSeconds) {
    if (!ValidLayer(layer))
        return;
    Layer& target = layers_[static_cast<size_t>(layer)];
    if (!target.current.state)
        return;
    // The rate is for a full fade, so a state that is only partly in leaves sooner: at blend 0.5
    // with 0.4 s the rate is -2.5 and it is gone after 0.2 s. Without a fade time the entry is
    // dropped here and never reaches the list.
    if (blendOutSeconds > 0.0f) {
        target.current.rate = -1.0f / blendOutSeconds;
        target.fading.push_back(std::move(target.current));
    }
    target.current = Entry();
}

const std::shared_ptr<CharacterState>& CharacterAnimator::GetState(int layer) const {
    // Checked here instead of through ValidLayer, so asking about a bad layer logs nothing.
    if (layer < 0 || layer >= kLayerCount)
        return kNoState;
    return layers_[static_cast<size_t>(layer)].current.state;
}

float CharacterAnimator::BlendWeight(int layer) const {
    if (layer < 0 || layer >= kLayerCount)
        return 0.0f;
    const Layer& target = layers_[static_cast<size_t>(layer)];
    float weight = target.current.state ? target.current.blend * target.current.weight : 0.0f;
    // Takes the strongest entry, not the sum, so a cross-fade stays within 0..1: a new state at
    // 0.3 and an old one at 0.7 give 0.7.
    for (const Entry& entry : target.fading)
        weight = std::max(weight, entry.blend * entry.weight);
    return weight;
}

CharacterModel* CharacterAnimator::Model() const {
    CharacterModel* model = model_.Get();
    // A destroyed model stays in place until the end of the frame, so one marked for destruction
    // is passed over both here and in the search below.
    if (model && !model->GetObject().IsDestroying())
        return model;
    // Found again when the model was swapped or destroyed by someone else.
    model_.Reset();
    for (CharacterModel* candidate : GetObject().GetComponentsInChildren<CharacterModel>(true)) {
        if (!candidate->GetObject().IsDestroying()) {
            model_.Reset(candidate);
            return candidate;
        }
    }
    return nullptr;
}

engine::Object* CharacterAnimator::ChangeModel(const engine::TemplateRef& model) {
    if (!model) {
        engine::Log::Error("CharacterAnimator on " + GetObject().Path() +
                           ": ChangeModel was given no template");
        return nullptr;
    }
    std::optional<nlohmann::json::json_pointer> entry =
        FindModelEntry(model->root, nlohmann::json::json_pointer());
    if (!entry) {
        engine::Log::Error(engine::Engine::Get().Assets().DisplayPath(model->file) +
                           ": template \"" + model->assetPath +
                           "\" holds no object with a CharacterModel");
        return nullptr;
    }
    // Looked up before the copy is made. With nothing cached, a later search could return the new
    // model, which would then be the one destroyed.
    CharacterModel* old = Model();
    // The model's entry is read where it stands in the character's template, not from a copy.
    engine::Object* instance = engine::Instantiate(model, *entry, &GetTransform());
    // The old model has not been touched yet, so a failed copy leaves the character as it was.
    if (!instance)
        return nullptr;
    if (old) {
        // Hidden now, so this frame does not draw both models.
        old->GetObject().SetActive(false);
        GetObject().GetWorld().Destroy(old->GetObject());
    }
    // Cached straight from the new instance, so no search has to choose between it and the old
    // model still under this object.
    model_.Reset(instance->GetComponentInChildren<CharacterModel>(true));
    return instance;
}

void CharacterAnimator::PlayJump(int chainIndex) {
    if (CharacterModel* model = Model())
        model->Jump(chainIndex);
}

void CharacterAnimator::OnLanded(float verticalSpeed) {
    if (CharacterModel* model = Model())
        model->Land(verticalSpeed);
}

void CharacterAnimator::Awake() {
    character_.Reset(GetObject().GetComponent<Character>());
}

void CharacterAnimator::Start() {
    // Second try, for a Character that Awake did not find. Without one, landings are not heard and
    // LateUpdate passes on only the frame time.
    if (!character_)
        character_.Reset(GetObject().GetComponent<Character>());
    if (Character* character = character_.Get())
        character->onLand.Attach(this, &CharacterAnimator::OnLanded);
    // A blend-in of 0 puts the blend at 1 immediately, so the first LateUpdate already shows the
    // full pose.
    if (initialState)
        SetState(initialState, 0, BodyMask(), 1.0f, 0.0f, 1.0f);
}

// Blends advance first and the pose is built afterwards, so a state set during Update already
// shows its first step in the same frame.
void CharacterAnimator::LateUpdate() {
    float dt = engine::Time::DeltaTime();
    for (Layer& layer : layers_) {
        for (Entry& entry : layer.fading) {
            entry.blend = std::max(0.0f, entry.blend + entry.rate * dt);
            entry.time += dt * entry.speed;
        }
        std::erase_if(layer.fading, [](const Entry& entry) { return entry.blend <= 0.0f; });
        if (layer.current.state) {
            // Needs only an upper bound: SetState gives the current entry a rate of 0 or more, and
            // negative rates exist only in the fading list.
            layer.current.blend = std::min(1.0f, layer.current.blend + layer.current.rate * dt);
            layer.current.time += dt * layer.current.speed;
        }
    }

    // Checked after the blends have advanced, so the layers keep time while there is no model.
    CharacterModel* model = Model();
    if (!model)
        return;
    CharacterModel::Motion motion;
    motion.deltaTime = dt;
    if (Character* character = character_.Get()) {
        const Locomotion& locomotion = character->GetLocomotion();
        glm::vec3 velocity = locomotion.Velocity();
        // Horizontal speed only; the vertical part is passed separately, so falling does not count
        // as running.
        motion.speed = glm::length(glm::vec2(velocity.x, velocity.z));
        motion.runSpeed = locomotion.runSpeed;
        motion.grounded = character->IsGrounded();
        motion.verticalSpeed = locomotion.VerticalSpeed();
    }

    CharacterModel::StatePose pose;
    auto blendIn = [&](const Entry& entry) {
        if (!entry.state)
            return;
        // The blend is stored as linear progress and eased only here: a blend of 0.25 shows as
        // about 0.16 before the entry's weight scales it.
        float weight = Easing::SmoothStep(entry.blend) * entry.weight;
        if (weight <= 0.0f)
            return;
        const CharacterState& state = *entry.state;
        // Moves the value part of the way from what earlier entries left towards this target. From
        // 0, a target of 10 at weight 0.5 gives 5, and then a target of 20 at 0.5 gives 12.5, so
        // order matters and a weight of 1 hides everything before it.
        auto mix = [weight](float& value, float target) { value += (target - value) * weight; };
        // Bend and lean come from the model's own fit for the state; the other values are taken
        // from the state as they stand.
        CharacterModel::Fit fit = model->FitFor(state);
        if (entry.mask.Covers(BodyMask::Region::Legs)) {
            mix(pose.bend, fit.bend);
            mix(pose.walkScale, state.walkScale);
        }
        if (entry.mask.Covers(BodyMask::Region::Spine)) {
            mix(pose.lean, fit.lean);
            // The lower bound keeps a cycle of zero from dividing by zero. With a cycle of 2 s,
            // 0.5 s of play is a quarter turn, where the sine is 1 and the sway is full.
            float cycle = std::max(state.cycleSeconds, 0.05f);
            mix(pose.sway, state.sway * std::sin(kTwoPi * entry.time / cycle));
        }
        if (entry.mask.Covers(BodyMask::Region::Arms)) {
            mix(pose.armsForward, state.armsForward);
            mix(pose.armsOut, state.armsOut);
        }
        if (entry.mask.Covers(BodyMask::Region::Head))
            mix(pose.headTilt, state.headTilt);
    };
    for (const Layer& layer : layers_) {
        // Fading entries go first and the current one last, so the incoming state lies over those
        // it replaces, and each layer lies over the layers before it.
        for (const Entry& entry : layer.fading)
            blendIn(entry);
        blendIn(layer.current);
    }
    model->Animate(motion, pose);
}

void CharacterAnimator::DumpState(nlohmann::json& state) const {
    nlohmann::json layers = nlohmann::json::array();
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const std::shared_ptr<CharacterState>& current = GetState(layer);
        // After ResetState the state is already null while the weight can still be above 0,
        // because BlendWeight counts fading entries too.
        layers.push_back({{"state", current ? nlohmann::json(current->AssetPath()) : nullptr},
                          {"weight", BlendWeight(layer)}});
    }
    state["layers"] = std::move(layers);
    CharacterModel* model = Model();
    state["model"] = model ? nlohmann::json(model->GetObject().Path()) : nullptr;
}

void CharacterAnimator::Register(engine::ComponentRegistry& registry) {
    registry.AddComponent<CharacterAnimator>("CharacterAnimator", [](auto& type) {
        // Only the initial state comes from files; the layers are set at run time and are not
        // saved.
        type.Field("initialState", &CharacterAnimator::initialState);
    });
}

}  // namespace toolkit
