#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "toolkit/animation/ModelPart.h"

namespace engine {
class ComponentRegistry;
}

namespace toolkit {

class CharacterState;

// The procedural rig of a character model: the root of a template of primitive parts
// (ModelPart children: hips, spine, head, arms, legs, tail, ears, eyes). Each frame the
// CharacterAnimator hands it how the character moves and the pose its state layers ask for, and
// the rig turns the parts: breathing and blinking at rest, a walk cycle whose stride follows the
// speed, a tucked jump, a fall with the arms out, a squash on landing, and the state poses
// (a crouch bends the knees until the model fits the height the state names). The model root
// stands at the character's feet and faces local +z. Bipeds have hips with spine, head, arms,
// thighs (LegLeft/LegRight) and shins (KneeLeft/KneeRight) below; quadrupeds have a body (Hips)
// with head, four legs, a tail and ears. Hips must be a direct child of the root. Main thread.
class CharacterModel : public engine::Component {
public:
    // How the model stands.
    enum class Shape { Biped, Quadruped };

    // What moves the model this frame.
    struct Motion {
        // Seconds since the last frame.
        float deltaTime = 0.0f;
        // Horizontal speed of the character, units per second.
        float speed = 0.0f;
        // The character's run speed, units per second (a walk at this speed swings fully).
        float runSpeed = 4.0f;
        // Whether the character stands on ground.
        bool grounded = true;
        // Vertical speed, units per second, positive up.
        float verticalSpeed = 0.0f;
    };

    // What the state layers ask of the model, already blended by their weights.
    struct StatePose {
        // Knee bend, degrees (see FitFor).
        float bend = 0.0f;
        // Upper-body lean forward, degrees.
        float lean = 0.0f;
        // Arms raised in front, degrees.
        float armsForward = 0.0f;
        // Arms swung out to the sides, degrees.
        float armsOut = 0.0f;
        // Head tilt, degrees, positive down.
        float headTilt = 0.0f;
        // Upper-body sway to the side right now, degrees.
        float sway = 0.0f;
        // Share of the walk cycle that shows, 0..1.
        float walkScale = 1.0f;
    };

    // Biped or quadruped.
    Shape shape = Shape::Biped;
    // Distance covered by one full walk cycle (two steps), world units.
    float stride = 1.4f;
    // Thigh swing of a walk at run speed, degrees.
    float legSwing = 32.0f;
    // Arm swing of a walk at run speed, degrees.
    float armSwing = 36.0f;
    // How far the hips dip in each step at run speed, world units.
    float bounce = 0.035f;
    // Forward lean of the upper body at rest, degrees (an old man's stoop).
    float stoop = 0.0f;
    // The deepest knee bend, degrees.
    float maxBend = 75.0f;
    // The furthest the upper body leans to fit under a height, degrees.
    float maxLean = 60.0f;
    // Tail wag amplitude, degrees.
    float tailWag = 25.0f;

    // Moves the parts for this frame.
    void Animate(const Motion& motion, const StatePose& pose);
    // Starts the squash of a landing at `verticalSpeed` (units per second, negative down).
    void Land(float verticalSpeed);
    // Starts the take-off kick of a jump; `chainIndex` is the locomotion's jump-chain index.
    void Jump(int chainIndex);

    // How this model holds a state at full weight: knee bend and upper-body lean, degrees.
    struct Fit {
        float bend = 0.0f;
        float lean = 0.0f;
    };
    // The state's crouch share of maxBend and its lean, or more of both where the state names a
    // height the model must fit under: the knees bend first, then the back leans further (up to
    // maxLean). Worked out once per state and cached.
    Fit FitFor(const CharacterState& state);
    // The highest point of the drawn parts above the model root as posed now, world units
    // (from the parts' bounding boxes).
    float Top() const;
    // The part playing `role`, or null when the model has none.
    ModelPart* Part(ModelPart::Role role);
    // Puts every part back in its rest pose.
    void ResetPose();

    // Registers "CharacterModel" and its fields.
    static void Register(engine::ComponentRegistry& registry);

private:
    struct Drive;
    void Bind();
    void Apply(const Drive& drive, const StatePose& pose);
    void ApplyBiped(const Drive& drive, const StatePose& pose);
    void ApplyQuadruped(const Drive& drive, const StatePose& pose);
    float JointHeight() const;

    bool bound_ = false;
    std::array<engine::Ref<ModelPart>, ModelPart::kRoleCount> parts_;
    // Seconds since the model first moved; drives breathing, blinking and wagging.
    float time_ = 0.0f;
    float phase_ = 0.0f;
    float speed_ = 0.0f;
    float air_ = 0.0f;
    float rise_ = 0.0f;
    float landAge_ = 10.0f;
    float landDepth_ = 0.0f;
    struct FitCache {
        std::weak_ptr<const void> life;
        const CharacterState* state = nullptr;
        Fit fit;
    };
    std::vector<FitCache> fits_;
};

}  // namespace toolkit

template <>
struct engine::EnumNames<toolkit::CharacterModel::Shape> {
    static constexpr std::array<std::string_view, 2> names = {"biped", "quadruped"};
};
