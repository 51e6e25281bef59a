#pragma once

#include <array>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "toolkit/animation/BodyMask.h"

namespace engine {
class ComponentRegistry;
class Object;
}  // namespace engine

namespace toolkit {

class Character;
class CharacterModel;
class CharacterState;

// Animates a character's model (DESIGN.md section 10): it hands the model's rig the character's
// motion every frame (after Update, so it sees this frame's move) and blends up to three state
// layers on top, each holding one CharacterState with a body mask, a weight and a playback speed.
// Setting a state blends it in over the given seconds; resetting a layer blends it back out.
// Later layers are laid over earlier ones. The model is the first CharacterModel on this object
// or below it; ChangeModel swaps it for a copy of another template. Lives on the character's
// object beside the Character (it also works alone, as a standing figure). Main thread only.
class CharacterAnimator : public engine::Component {
public:
    // Number of state layers; layers are numbered from 0.
    static constexpr int kLayerCount = 3;

    // A state set on layer 0 at full weight when the animator starts; empty for none (scenes
    // that show a pose from the first frame).
    std::shared_ptr<CharacterState> initialState;

    // Blends `state` in on `layer` over `blendInSeconds` (0: at once), shown at `weight` (0..1)
    // on the regions of `mask`, its cycle played at `speed` times. A different state already on
    // the layer blends out over the same time; the same state only takes the new settings.
    // An empty state is the same as ResetState. A layer out of range is reported and ignored.
    void SetState(std::shared_ptr<CharacterState> state, int layer, const BodyMask& mask,
                  float weight, float blendInSeconds, float speed);
    // Blends the state on `layer` out over `blendOutSeconds` (0: at once); from now on the
    // layer reads as empty.
    void ResetState(int layer, float blendOutSeconds);
    // The state set on `layer`, or an empty pointer (none set, reset, or a bad layer). The
    // pointer is the shared asset, so it compares equal to the asset that was set.
    const std::shared_ptr<CharacterState>& GetState(int layer) const;
    // How strongly the layer's pose shows now, 0..1: it rises over the blend-in after SetState
    // (up to the weight given) and falls over the blend-out after ResetState.
    float BlendWeight(int layer) const;

    // Replaces the model with a copy of `model`: the template itself when its root carries a
    // CharacterModel, otherwise the first object entry below its root that does (so a whole
    // character template can be given). The copy goes under this object at its authored local
    // placement and the state layers carry on with it; the character's controller and position
    // stay as they were. The old model disappears at once and is destroyed at the end of the
    // frame. Returns the new model's object, or null (error logged, old model kept).
    engine::Object* ChangeModel(const engine::TemplateRef& model);
    // The model being animated, or null.
    CharacterModel* Model() const;
    // Whether there is a model to animate (the check before a model change).
    bool HasModel() const { return Model() != nullptr; }
    // Plays the take-off of a jump; `chainIndex` is what Locomotion::Jump returned (0 or more).
    void PlayJump(int chainIndex);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void DumpState(nlohmann::json& state) const override;

    // Registers "CharacterAnimator" and its fields.
    static void Register(engine::ComponentRegistry& registry);

private:
    struct Entry {
        std::shared_ptr<CharacterState> state;
        BodyMask mask;
        float weight = 1.0f;
        // 0..1 progress of the blend, and its change per second (negative while fading out).
        float blend = 0.0f;
        float rate = 0.0f;
        float speed = 1.0f;
        // Seconds of the state's cycle played so far.
        float time = 0.0f;
    };
    struct Layer {
        Entry current;
        // States on their way out, oldest first.
        std::vector<Entry> fading;
    };

    bool ValidLayer(int layer) const;
    void OnLanded(float verticalSpeed);

    std::array<Layer, kLayerCount> layers_;
    mutable engine::Ref<CharacterModel> model_;
    engine::Ref<Character> character_;
};

}  // namespace toolkit
