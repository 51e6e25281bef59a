#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/MainThreadQueue.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/Adverts.h"
#include "sdk/ads/HouseAdPresenter.h"
#include "sdk/ads/Interstitial.h"

namespace sdk::ads {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Stands in for the app's renderer: remembers what it was asked to show and lets the test play
// the player's taps.
class FakePresenter : public HouseAdPresenter {
public:
    void Present(const HouseAd& ad, std::function<void()> onClosed,
                 std::function<void()> onClicked) override {
        presented.push_back(ad);
        close = std::move(onClosed);
        click = std::move(onClicked);
    }

    std::vector<HouseAd> presented;
    std::function<void()> close;
    std::function<void()> click;
};

class InterstitialTest : public ::testing::Test {
protected:
    void TearDown() override {
        Adverts::SetNetwork(nullptr);
        if (network_)
            network_->Shutdown();
    }

    // A network with no delays, installed for Interstitial::Load.
    void Start(AdNetworkMode mode, std::shared_ptr<HouseAdPresenter> presenter = nullptr) {
        AdNetworkSettings settings;
        settings.mode = mode;
        settings.initializeDelaySeconds = 0.0;
        settings.loadDelaySeconds = 0.0;
        settings.houseAdSeconds = 0.0;
        settings.paidMillionths = 2500;
        settings.currency = "EUR";
        network_ = AdNetwork::Create(settings, queue_, std::move(presenter));
        Adverts::SetNetwork(network_);
    }

    // Hands work back and forth between the worker and this (main) thread until neither has any.
    void Settle() {
        do {
            network_->WaitIdle();
        } while (queue_.Drain() > 0);
    }

    // Records a callback, and on which thread it ran.
    void Note(std::string entry) {
        log_.push_back(std::move(entry));
        if (std::this_thread::get_id() != mainThread_)
            offMainThread_ = true;
    }

    void Watch(Interstitial& ad) {
        ad.OnPaid.Add([this](const AdvertEarning& value) {
            Note("paid " + std::to_string(value.amountMillionths) + " " + value.currency);
        });
        ad.OnSeen.Add([this] { Note("impression"); });
        ad.OnTapped.Add([this] { Note("clicked"); });
        ad.OnOpened.Add([this] { Note("opened"); });
        ad.OnClosed.Add([this] { Note("closed"); });
        ad.OnOpenFailed.Add([this](const AdvertError& error) {
            Note("failed to open " + std::to_string(static_cast<int>(error.Code())));
        });
    }

    // Loads one advert for "unit-1"; the loaded one lands in ad_ with its handlers attached.
    void Load() {
        Interstitial::Load(
            "unit-1", AdvertRequest{},
            [this](std::shared_ptr<Interstitial> ad, std::optional<AdvertLoadError> error) {
                if (error) {
                    Note("load failed " + std::to_string(static_cast<int>(error->Code())));
                    loadError_ = error;
                    return;
                }
                Note("loaded");
                Watch(*ad);
                ad_ = std::move(ad);
            });
    }

    MainThreadQueue queue_;
    std::shared_ptr<AdNetwork> network_;
    std::shared_ptr<Interstitial> ad_;
    std::optional<AdvertLoadError> loadError_;
    std::vector<std::string> log_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    bool offMainThread_ = false;
};

// One run of the game's pattern per network mode: initialise, load on completion, show what
// loaded; the log is every callback in the order the game saw it.
struct ModeCase {
    const char* name;
    AdNetworkMode mode;
    std::vector<std::string> expected;
};

// A failing case names its mode.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

class InterstitialAdModeTest : public InterstitialTest,
                               public ::testing::WithParamInterface<ModeCase> {};

TEST_P(InterstitialAdModeTest, InitialiseLoadAndShowGiveTheModesEventsInOrderOnTheMainThread) {
    Start(GetParam().mode);
    Adverts::Initialize([this](const AdvertsStatus&) {
        Note("initialized");
        Load();
    });
    Settle();
    if (ad_) {
        EXPECT_TRUE(ad_->CanShow());
        ad_->Show();
        EXPECT_FALSE(ad_->CanShow());
        Settle();
    }
    EXPECT_THAT(log_, ElementsAreArray(GetParam().expected));
    EXPECT_FALSE(offMainThread_);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, InterstitialAdModeTest,
    ::testing::Values(
        ModeCase{"Fill",
                 AdNetworkMode::Fill,
                 {"initialized", "loaded", "opened", "impression", "paid 2500 EUR", "closed"}},
        ModeCase{"FailLoad", AdNetworkMode::FailLoad, {"initialized", "load failed 2"}},
        ModeCase{
            "FailOpen", AdNetworkMode::FailOpen, {"initialized", "loaded", "failed to open 0"}},
        ModeCase{"Off", AdNetworkMode::Off, {"initialized", "load failed 3"}}),
    [](const ::testing::TestParamInfo<ModeCase>& test) { return std::string(test.param.name); });

TEST_F(InterstitialTest, AnswersWaitOnTheMainQueueUntilItIsDrained) {
    Start(AdNetworkMode::Fill);
    Load();
    network_->WaitIdle();  // the worker has answered...
    EXPECT_THAT(log_, IsEmpty());
    EXPECT_EQ(queue_.Pending(), 1u);  // ...and the answer waits for the main thread
    queue_.Drain();
    EXPECT_THAT(log_, ElementsAre("loaded"));

    ad_->Show();
    network_->WaitIdle();
    EXPECT_THAT(log_, ElementsAre("loaded"));  // no event from inside Show() or off the queue
    Settle();
    EXPECT_THAT(log_, ElementsAre("loaded", "opened", "impression", "paid 2500 EUR", "closed"));
}

TEST_F(InterstitialTest, AnAdvertIsShownOnceAndAShowAfterThatFailsToOpen) {
    auto presenter = std::make_shared<FakePresenter>();
    Start(AdNetworkMode::Fill, presenter);
    Load();
    Settle();
    ad_->Show();
    Settle();
    presenter->close();
    Settle();
    EXPECT_FALSE(ad_->CanShow());

    ad_->Show();
    Settle();
    EXPECT_EQ(presenter->presented.size(), 1u);
    EXPECT_THAT(log_, ElementsAre("loaded", "opened", "impression", "paid 2500 EUR", "closed",
                                  "failed to open 4"));
}

TEST_F(InterstitialTest, ThePresenterGetsTheAdvertAndItsCloseAndClickReachTheGameOnce) {
    auto presenter = std::make_shared<FakePresenter>();
    Start(AdNetworkMode::Fill, presenter);
    Load();
    Settle();
    ad_->Show();
    Settle();
    ASSERT_EQ(presenter->presented.size(), 1u);
    EXPECT_EQ(presenter->presented[0].adUnitId, "unit-1");
    EXPECT_EQ(presenter->presented[0].servedId, ad_->Origin()->ServedId());
    EXPECT_FALSE(presenter->presented[0].closeLabel.empty());
    // Open until the player closes it.
    EXPECT_THAT(log_, ElementsAre("loaded", "opened", "impression", "paid 2500 EUR"));

    presenter->click();
    // The renderer may answer from its own thread; close twice as a double tap would.
    std::thread player([&] {
        presenter->close();
        presenter->close();
    });
    player.join();
    presenter->click();  // after the close: ignored
    Settle();
    EXPECT_THAT(
        log_, ElementsAre("loaded", "opened", "impression", "paid 2500 EUR", "clicked", "closed"));
    EXPECT_FALSE(offMainThread_);
}

TEST_F(InterstitialTest, DestroyingTheAdvertStopsItsEventsEvenDuringAShow) {
    auto presenter = std::make_shared<FakePresenter>();
    Start(AdNetworkMode::Fill, presenter);

    // Destroyed between Show() and the network's answer: nothing is shown or delivered.
    Load();
    Settle();
    ad_->Show();
    ad_->Destroy();
    Settle();
    EXPECT_TRUE(presenter->presented.empty());
    EXPECT_FALSE(ad_->CanShow());
    EXPECT_FALSE(ad_->Origin().has_value());
    EXPECT_THAT(log_, ElementsAre("loaded"));

    // Destroyed by a handler while on screen: the later events of that show stay silent.
    log_.clear();
    Load();
    Settle();
    std::shared_ptr<Interstitial> second = ad_;
    second->OnOpened.Add([second] { second->Destroy(); });
    second->OnOpened.Add([this] { Note("opened, attached after the destroyer"); });
    second->Show();
    Settle();
    presenter->close();
    Settle();
    EXPECT_THAT(log_, ElementsAre("loaded", "opened"));
}

TEST_F(InterstitialTest, TheClosedHandlerCanDestroyTheAdvertAndLoadTheNext) {
    // What the game does: on close, destroy the old advert, then load a new one.
    Start(AdNetworkMode::Fill);
    Load();
    Settle();
    std::shared_ptr<Interstitial> first = ad_;
    first->OnClosed.Add([this, first] {
        first->Destroy();
        ad_ = nullptr;
        Load();
    });
    first->Show();
    Settle();
    ASSERT_TRUE(ad_);
    EXPECT_NE(ad_, first);
    EXPECT_TRUE(ad_->CanShow());
    EXPECT_NE(ad_->Origin()->ServedId(), "");
    // The watcher attached at load saw the close before the game's handler replaced the advert.
    EXPECT_THAT(log_,
                ElementsAre("loaded", "opened", "impression", "paid 2500 EUR", "closed", "loaded"));
}

TEST_F(InterstitialTest, NothingFiresAfterShutdown) {
    auto presenter = std::make_shared<FakePresenter>();
    Start(AdNetworkMode::Fill, presenter);
    Load();
    Settle();
    ad_->Show();
    Settle();
    log_.clear();

    Load();
    network_->WaitIdle();  // the answer is queued on the main thread
    network_->Shutdown();
    presenter->close();  // the player closes the advert after the network has gone
    Settle();
    EXPECT_THAT(log_, IsEmpty());
    EXPECT_FALSE(ad_->CanShow());

    // Calls on a shut-down network answer nothing and do not crash.
    Load();
    Adverts::Initialize([this](const AdvertsStatus&) { Note("initialized"); });
    ad_->Show();
    queue_.Drain();
    EXPECT_THAT(log_, IsEmpty());
}

TEST_F(InterstitialTest, ShutdownDoesNotWaitForALoadStillOnTheWay) {
    AdNetworkSettings settings;
    settings.loadDelaySeconds = 3600.0;
    network_ = AdNetwork::Create(settings, queue_);
    Adverts::SetNetwork(network_);
    Load();
    network_->Shutdown();
    queue_.Drain();
    EXPECT_THAT(log_, IsEmpty());
}

TEST_F(InterstitialTest, ErrorsAndOriginsHaveAOneLineTextFormForTheLog) {
    Start(AdNetworkMode::Off);
    Load();
    Settle();
    ASSERT_TRUE(loadError_);
    EXPECT_EQ(loadError_->ToString(),
              "nothing-to-show: The house network is off (--ads off). (answered: " +
                  loadError_->Origin()->ServedId() + " from house for unit-1)");

    AdvertError openError(AdvertErrorCode::NetworkFault, "quote \" and\nnewline");
    EXPECT_EQ(openError.ToString(), "network-fault: quote \" and newline");

    network_->Shutdown();
    Start(AdNetworkMode::Fill);
    Load();
    Settle();
    ASSERT_TRUE(ad_);
    EXPECT_EQ(ad_->Origin()->ToString(), ad_->Origin()->ServedId() + " from house for unit-1");
    EXPECT_TRUE(ad_->Origin()->ServedId().starts_with("house-"));
}

TEST_F(InterstitialTest, BadRequestsAreAnsweredWithAnErrorNotACrash) {
    // An empty ad unit identifier.
    Start(AdNetworkMode::Fill);
    std::optional<AdvertLoadError> error;
    Interstitial::Load("", AdvertRequest{},
                       [&](std::shared_ptr<Interstitial> ad, std::optional<AdvertLoadError> e) {
                           EXPECT_EQ(ad, nullptr);
                           error = e;
                       });
    Settle();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code(), AdvertErrorCode::BadRequest);

    // No network set up: the answer comes through the process-wide queue.
    Adverts::SetNetwork(nullptr);
    error.reset();
    std::optional<AdvertsStatus> status;
    Adverts::Initialize([&](const AdvertsStatus& s) { status = s; });
    Interstitial::Load(
        "unit-1", AdvertRequest{},
        [&](std::shared_ptr<Interstitial>, std::optional<AdvertLoadError> e) { error = e; });
    MainThreadQueue::Instance().Drain();
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->ready);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code(), AdvertErrorCode::NoNetwork);
}

}  // namespace
}  // namespace sdk::ads
