#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ScreenButton;
class ScreenButtonInput;
}  // namespace engine

namespace game {

// The fades between scenes. A change asked for through Change() first fades the screen to the
// backdrop colour over kFadeOutSeconds, then runs the change (which asks the engine for the next
// scene); every new scene, whoever loaded it, starts covered and fades in over kFadeInSeconds.
// With reduced motion (GameSettings) both become a quick kReducedFadeSeconds fade. The fades run
// in game time: a headless run fades exactly as a window does, frame for frame, so runs stay
// deterministic (a level's own timing starts with its scene and is not touched). While the
// screen fades out no tap reaches the game; the new scene takes taps from its first frame. One
// instance lives for the whole run (the boot's); without one, Change() changes at once. Main
// thread only.
class SceneTransitions : public engine::Component {
public:
    static constexpr float kFadeOutSeconds = 0.3f;
    static constexpr float kFadeInSeconds = 0.35f;
    static constexpr float kReducedFadeSeconds = 0.1f;
    // Over the game and its menus, under the house advert.
    static constexpr int kSortOrder = 9000;

    // The live instance, or null.
    static SceneTransitions* instance();

    // Fades out, then runs `change`; not before game time `notBefore` (seconds), so that the
    // boot's title stays up for a moment. A change asked for while another one waits is dropped:
    // a scene ends once. Runs `change` at once when there are no transitions.
    static void Change(std::function<void()> change, double notBefore = 0.0);
    // Change() to the build-list scene `name`; a refused load is logged.
    static void LoadScene(std::string name);
    // Covers the scene for the next `seconds` of game time, fading in and out over
    // kVeilFadeSeconds at either end, without stopping it or its taps: what reduced motion shows
    // in place of motion that would sweep the whole screen (the quarter turn). Nothing while a
    // scene change is on its way.
    static void Veil(double seconds);
    static constexpr float kVeilFadeSeconds = 0.1f;
    static constexpr float kVeilOpacity = 0.94f;

    // Whether a change waits for its moment, its fade or its scene.
    bool Changing() const {
        return phase_ == Phase::Holding || phase_ == Phase::FadingOut || phase_ == Phase::Waiting;
    }
    // How much of the screen the backdrop covers now, 0..1.
    float Opacity() const { return opacity_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Phase { Clear, Holding, FadingOut, Waiting, FadingIn };

    void BuildOverlay();
    void SceneArrived();
    // The veil's cover at game time `now`, 0..kVeilOpacity.
    float VeilAt(double now) const;
    void Show(float opacity, bool blockTaps);
    static float FadeSeconds(float normal);

    Phase phase_ = Phase::Clear;
    float opacity_ = 0.0f;
    double notBefore_ = 0.0;
    double veilStart_ = 0.0;
    double veilEnd_ = 0.0;
    std::function<void()> change_;
    engine::Ref<engine::ScreenButton> backdrop_;
    engine::Ref<engine::ScreenButtonInput> blocker_;
    bool claimed_ = false;
};

}  // namespace game
