#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sdk/MainThreadQueue.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/HouseAdPresenter.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MobileAds.h"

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

class InterstitialAdTest : public ::testing::Test {
protected:
    void TearDown() override {
        MobileAds::SetNetwork(nullptr);
        if (network_)
            network_->Shutdown();
    }

    // A network with no delays, installed for InterstitialAd::Load.
    void Start(AdNetworkMode mode, std::shared_ptr<HouseAdPresenter> presenter = nullptr) {
        AdNetworkSettings settings;
        settings.mode = mode;
        settings.initializeDelaySeconds = 0.0;
        settings.loadDelaySeconds = 0.0;
        settings.houseAdSeconds = 0.0;
        settings.paidValueMicros = 2500;
        settings.currencyCode = "EUR";
        network_ = AdNetwork::Create(settings, queue_, std::move(presenter));
        MobileAds::SetNetwork(network_);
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

    void Watch(InterstitialAd& ad) {
        ad.OnAdPaid.Add([this](const AdValue& value) {
            Note("paid " + std::to_string(value.valueMicros) + " " + value.currencyCode);
        });
        ad.OnAdImpressionRecorded.Add([this] { Note("impression"); });
        ad.OnAdClicked.Add([this] { Note("clicked"); });
        ad.OnAdFullScreenContentOpened.Add([this] { Note("opened"); });
        ad.OnAdFullScreenContentClosed.Add([this] { Note("closed"); });
        ad.OnAdFullScreenContentFailed.Add([this](const AdError& error) {
            Note("failed to open " + std::to_string(static_cast<int>(error.Code())));
        });
    }

    // Loads one advert for "unit-1"; the loaded one lands in ad_ with its handlers attached.
    void Load() {
        InterstitialAd::Load(
            "unit-1", AdRequest{},
            [this](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error) {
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
    std::shared_ptr<InterstitialAd> ad_;
    std::optional<LoadAdError> loadError_;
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

class InterstitialAdModeTest : public InterstitialAdTest,
                               public ::testing::WithParamInterface<ModeCase> {};

TEST_P(InterstitialAdModeTest, InitialiseLoadAndShowGiveTheModesEventsInOrderOnTheMainThread) {
    Start(GetParam().mode);
    MobileAds::Initialize([this](const InitializationStatus&) {
        Note("initialized");
        Load();
    });
    Settle();
    if (ad_) {
        EXPECT_TRUE(ad_->CanShowAd());
        ad_->Show();
        EXPECT_FALSE(ad_->CanShowAd());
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

TEST_F(InterstitialAdTest, AnswersWaitOnTheMainQueueUntilItIsDrained) {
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

TEST_F(InterstitialAdTest, AnAdvertIsShownOnceAndAShowAfterThatFailsToOpen) {
    auto presenter = std::make_shared<FakePresenter>();
    Start(AdNetworkMode::Fill, presenter);
    Load();
    Settle();
    ad_->Show();
    Settle();
    presenter->close();
    Settle();
    EXPECT_FALSE(ad_->CanShowAd());

    ad_->Show();
    Settle();
    EXPECT_EQ(presenter->presented.size(), 1u);
    EXPECT_THAT(log_, ElementsAre("loaded", "opened", "impression", "paid 2500 EUR", "closed",
                                  "failed to open 4"));
}

TEST_F(InterstitialAdTest, ThePresenterGetsTheAdvertAndItsCloseAndClickReachTheGameOnce) {
    auto presenter = std::make_shared<FakePresenter>();
    Start(AdNetworkMode::Fill, presenter);
    Load();
    Settle();
    ad_->Show();
    Settle();
    ASSERT_EQ(presenter->presented.size(), 1u);
    EXPECT_EQ(presenter->presented[0].adUnitId, "unit-1");
    EXPECT_EQ(presenter->presented[0].responseId, ad_->GetResponseInfo()->ResponseId());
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

TEST_F(InterstitialAdTest, DestroyingTheAdvertStopsItsEventsEvenDuringAShow) {
    auto presenter = std::make_shared<FakePresenter>();
    Start(AdNetworkMode::Fill, presenter);

    // Destroyed between Show() and the network's answer: nothing is shown or delivered.
    Load();
    Settle();
    ad_->Show();
    ad_->Destroy();
    Settle();
    EXPECT_TRUE(presenter->presented.empty());
    EXPECT_FALSE(ad_->CanShowAd());
    EXPECT_FALSE(ad_->GetResponseInfo().has_value());
    EXPECT_THAT(log_, ElementsAre("loaded"));

    // Destroyed by a handler while on screen: the later events of that show stay silent.
    log_.clear();
    Load();
    Settle();
    std::shared_ptr<InterstitialAd> second = ad_;
    second->OnAdFullScreenContentOpened.Add([second] { second->Destroy(); });
    second->OnAdFullScreenContentOpened.Add(
        [this] { Note("opened, attached after the destroyer"); });
    second->Show();
    Settle();
    presenter->close();
    Settle();
    EXPECT_THAT(log_, ElementsAre("loaded", "opened"));
}

TEST_F(InterstitialAdTest, TheClosedHandlerCanDestroyTheAdvertAndLoadTheNext) {
    // What the game does: on close, destroy the old advert, then load a new one.
    Start(AdNetworkMode::Fill);
    Load();
    Settle();
    std::shared_ptr<InterstitialAd> first = ad_;
    first->OnAdFullScreenContentClosed.Add([this, first] {
        first->Destroy();
        ad_ = nullptr;
        Load();
    });
    first->Show();
    Settle();
    ASSERT_TRUE(ad_);
    EXPECT_NE(ad_, first);
    EXPECT_TRUE(ad_->CanShowAd());
    EXPECT_NE(ad_->GetResponseInfo()->ResponseId(), "");
    // The watcher attached at load saw the close before the game's handler replaced the advert.
    EXPECT_THAT(log_,
                ElementsAre("loaded", "opened", "impression", "paid 2500 EUR", "closed", "loaded"));
}

TEST_F(InterstitialAdTest, NothingFiresAfterShutdown) {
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
    EXPECT_FALSE(ad_->CanShowAd());

    // Calls on a shut-down network answer nothing and do not crash.
    Load();
    MobileAds::Initialize([this](const InitializationStatus&) { Note("initialized"); });
    ad_->Show();
    queue_.Drain();
    EXPECT_THAT(log_, IsEmpty());
}

TEST_F(InterstitialAdTest, ShutdownDoesNotWaitForALoadStillOnTheWay) {
    AdNetworkSettings settings;
    settings.loadDelaySeconds = 3600.0;
    network_ = AdNetwork::Create(settings, queue_);
    MobileAds::SetNetwork(network_);
    Load();
    network_->Shutdown();
    queue_.Drain();
    EXPECT_THAT(log_, IsEmpty());
}

TEST_F(InterstitialAdTest, ErrorsAndResponseInformationHaveATextFormForTheLog) {
    Start(AdNetworkMode::Off);
    Load();
    Settle();
    ASSERT_TRUE(loadError_);
    nlohmann::json error = nlohmann::json::parse(loadError_->ToString());
    EXPECT_EQ(error["Code"], 3);
    EXPECT_EQ(error["Domain"], "sdk.ads");
    EXPECT_THAT(error["Message"].get<std::string>(), HasSubstr("No fill"));
    EXPECT_EQ(error["ResponseInfo"]["AdUnitId"], "unit-1");

    AdError openError(AdErrorCode::Internal, "quote \" and\nnewline");
    EXPECT_EQ(nlohmann::json::parse(openError.ToString())["Message"], "quote \" and\nnewline");

    network_->Shutdown();
    Start(AdNetworkMode::Fill);
    Load();
    Settle();
    ASSERT_TRUE(ad_);
    nlohmann::json info = nlohmann::json::parse(ad_->GetResponseInfo()->ToString());
    EXPECT_EQ(info["AdUnitId"], "unit-1");
    EXPECT_EQ(info["AdSourceName"], "house");
    EXPECT_EQ(info["ResponseId"], ad_->GetResponseInfo()->ResponseId());
}

TEST_F(InterstitialAdTest, BadRequestsAreAnsweredWithAnErrorNotACrash) {
    // An empty ad unit identifier.
    Start(AdNetworkMode::Fill);
    std::optional<LoadAdError> error;
    InterstitialAd::Load("", AdRequest{},
                         [&](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> e) {
                             EXPECT_EQ(ad, nullptr);
                             error = e;
                         });
    Settle();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code(), AdErrorCode::InvalidRequest);

    // No network set up: the answer comes through the process-wide queue.
    MobileAds::SetNetwork(nullptr);
    error.reset();
    std::optional<InitializationStatus> status;
    MobileAds::Initialize([&](const InitializationStatus& s) { status = s; });
    InterstitialAd::Load(
        "unit-1", AdRequest{},
        [&](std::shared_ptr<InterstitialAd>, std::optional<LoadAdError> e) { error = e; });
    MainThreadQueue::Instance().Drain();
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->ready);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code(), AdErrorCode::NoNetwork);
}

}  // namespace
}  // namespace sdk::ads
