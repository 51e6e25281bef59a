#include "game/services/AnalyticsInit.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/AnalyticsOptions.h"
#include "sdk/analytics/AnalyticsSetup.h"

namespace game {
namespace {

constexpr const char* kEnvironment = "production";

// The services report failures as values; the start-up treats them as the errors they are.
struct ConsentCheckFailed {};

template <class T>
void RaiseIfFailed(const sdk::AsyncResult<T>& result) {
    if (!result.Failed())
        return;
    if (result.Error().kind == sdk::FailureKind::ConsentCheck)
        throw ConsentCheckFailed{};
    throw std::runtime_error(result.Error().message);
}

}  // namespace

void AnalyticsInit::Awake() {
    // The start-up waits on the service for frames; a scene change before it answers must not
    // cancel it, so the object stays across loads (one start-up per run: later copies go).
    claimed = GetObject().GetWorld().ClaimSingleton(*this);
}

void AnalyticsInit::Start() {
    if (claimed)
        StartRoutine(StartUp());
}

engine::Routine AnalyticsInit::StartUp() {
    engine::Log::Info(std::string("Environment = ") + kEnvironment);
    try {
        sdk::analytics::AnalyticsOptions options;
        options.SetEnvironment(kEnvironment);
        sdk::AsyncResult<> started = sdk::analytics::AnalyticsSetup::Initialize(options);
        while (!started.IsDone())
            co_await engine::NextFrame{};
        RaiseIfFailed(started);
        auto consents = sdk::analytics::Analytics::CheckConsents();
        while (!consents.IsDone())
            co_await engine::NextFrame{};
        RaiseIfFailed(consents);
    } catch (const ConsentCheckFailed&) {
        // The player's region asks for consents we cannot check now; play on without a word.
    }
}

}  // namespace game
