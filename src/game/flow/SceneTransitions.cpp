#include "game/flow/SceneTransitions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ScreenButtonInput.h"
#include "engine/render/ScreenButton.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/services/GameSettings.h"

namespace game {
namespace {

// The night blue of the title screen's shadows: calmer than black between two bright scenes.
constexpr glm::vec3 kBackdrop{0.07f, 0.09f, 0.16f};

}  // namespace

SceneTransitions* SceneTransitions::instance() {
    if (!engine::Engine::Exists())
        return nullptr;
    return engine::Engine::Get().GetWorld().Singleton<SceneTransitions>();
}

void SceneTransitions::Change(std::function<void()> change, double notBefore) {
    SceneTransitions* transitions = instance();
    if (!transitions) {
        if (change)
            change();
        return;
    }
    if (transitions->Changing())
        return;
    transitions->change_ = std::move(change);
    transitions->notBefore_ = notBefore;
    transitions->phase_ = Phase::Holding;
    transitions->Show(transitions->opacity_, true);
}

void SceneTransitions::LoadScene(std::string name) {
    Change([name = std::move(name)] {
        if (engine::Status status = engine::Engine::Get().Scenes().LoadScene(name); !status)
            engine::Log::Error(status.Message());
    });
}

void SceneTransitions::Veil(double seconds) {
    SceneTransitions* transitions = instance();
    if (!transitions || transitions->Changing())
        return;
    transitions->veilStart_ = engine::Time::Now();
    transitions->veilEnd_ = transitions->veilStart_ + seconds;
}

float SceneTransitions::VeilAt(double now) const {
    if (now < veilStart_ || now > veilEnd_)
        return 0.0f;
    double rise = (now - veilStart_) / kVeilFadeSeconds;
    double fall = (veilEnd_ - now) / kVeilFadeSeconds;
    return kVeilOpacity * static_cast<float>(std::clamp(std::min(rise, fall), 0.0, 1.0));
}

float SceneTransitions::FadeSeconds(float normal) {
    return GameSettings::ReducedMotion() ? kReducedFadeSeconds : normal;
}

void SceneTransitions::Awake() {
    claimed_ = GetObject().GetWorld().ClaimSingleton(*this);
    if (!claimed_)
        return;
    BuildOverlay();
    engine::Engine::Get().Scenes().sceneLoaded.Attach(this, &SceneTransitions::SceneArrived);
}

void SceneTransitions::OnDestroy() {
    if (claimed_ && engine::Engine::Exists())
        engine::Engine::Get().Scenes().sceneLoaded.DetachAll(this);
}

void SceneTransitions::BuildOverlay() {
    engine::Object& overlay =
        GetObject().GetWorld().CreateObject("Backdrop", &GetObject().GetTransform());
    auto& button = overlay.AddComponent<engine::ScreenButton>();
    button.anchor = engine::Anchor::Center;
    button.offset = {0.0f, 0.0f};
    // Larger than any screen shape, so no edge of the game shows around it.
    button.size = {8000.0f, 8000.0f};
    button.cornerRadius = 0.0f;
    button.sortOrder = kSortOrder;
    button.color = glm::vec4(kBackdrop, 0.0f);
    // Taps on it go nowhere: the scene under it is on its way out.
    auto& input = overlay.AddComponent<engine::ScreenButtonInput>();
    backdrop_ = &button;
    blocker_ = &input;
    Show(0.0f, false);
}

void SceneTransitions::Show(float opacity, bool blockTaps) {
    opacity_ = std::clamp(opacity, 0.0f, 1.0f);
    if (backdrop_) {
        backdrop_->color.w = opacity_;
        backdrop_->SetEnabled(opacity_ > 0.0f);
    }
    if (blocker_)
        blocker_->SetEnabled(blockTaps);
}

void SceneTransitions::SceneArrived() {
    // Whoever loaded it, the new scene starts covered and comes up out of the backdrop.
    phase_ = Phase::FadingIn;
    change_ = nullptr;
    Show(1.0f, false);
}

void SceneTransitions::Update() {
    if (!claimed_)
        return;
    const float delta = engine::Time::DeltaTime();
    switch (phase_) {
        case Phase::Clear:
            Show(VeilAt(engine::Time::Now()), false);
            return;
        case Phase::Waiting:
            return;
        case Phase::Holding:
            // The scene being left still comes up out of the backdrop while it has its time.
            if (engine::Time::Now() + 1e-9 < notBefore_) {
                Show(opacity_ - delta / FadeSeconds(kFadeInSeconds), true);
                return;
            }
            phase_ = Phase::FadingOut;
            [[fallthrough]];
        case Phase::FadingOut: {
            Show(opacity_ + delta / FadeSeconds(kFadeOutSeconds), true);
            if (opacity_ < 1.0f)
                return;
            phase_ = Phase::Waiting;
            // The change asks for the next scene; SceneArrived follows at the end of the frame.
            if (std::function<void()> change = std::move(change_))
                change();
            // A change that loaded nothing (a refused scene) must not leave the screen dark.
            if (phase_ == Phase::Waiting && !engine::Engine::Get().Scenes().LoadPending())
                phase_ = Phase::FadingIn;
            return;
        }
        case Phase::FadingIn:
            Show(std::max(opacity_ - delta / FadeSeconds(kFadeInSeconds),
                          VeilAt(engine::Time::Now())),
                 false);
            if (opacity_ <= 0.0f)
                phase_ = Phase::Clear;
            return;
    }
}

}  // namespace game
