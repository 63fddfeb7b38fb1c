/*
 * Opens the garage from the home screen and checks what it shows for a vehicle under each way of
 * unlocking it, and what its buttons do to the player's profile. A Garage is built with an
 * optional profile and an optional change to the game content, then steps the carousel to the
 * wanted vehicle. Tests press the real buttons and compare the screen, the car controller and the
 * stored profile, which must agree after each action. Some of the numbers are set by the test so
 * that they sit just at a limit.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/CarController.h"
#include "game/player/Player.h"
#include "game/ui/UISelectVehicle.h"
#include "game/ui/UIText.h"
#include "tests/support/HomeGame.h"

using HomeTest::Home;

namespace {

// The home screen with the vehicle screen open on `shown`.
class Garage : public Home {
public:
    explicit Garage(EVehicleType shown, const std::function<void(Unit::DataPlayer&)>& profile = {},
                    const std::function<void(Game::GameContent&)>& tweak = {})
        : Home(profile, tweak) {
        Tap("UiHome/SelectCarButton");
        RealSeconds(0.3f);
        // Steps at most once round the carousel, so a type that is not in the list ends the loop
        // and is reported by the check below instead of looping forever.
        for (size_t i = 0; i < Cars().listType.size() && Cars().selectedConfig.VehicleType != shown; ++i) {
            Screen().NextCar();
        }
        EXPECT_EQ(Cars().selectedConfig.VehicleType, shown);
    }
    static Manager::CarController& Cars() { return *Manager::CarController::Instance; }
    // The cast is unchecked, so the home UI must hold a UISelectVehicle in this field.
    static UI::UISelectVehicle& Screen() { return *static_cast<UI::UISelectVehicle*>(Ui().uISelectVehicle); }
    // Several tests read the result straight after a press, so the tap must have been handled by
    // the time this returns.
    void Press(const std::string& button) { Tap("UISelectVehicle/Panel/" + button); }
};

// Find hands out a const pointer, but the content passed in is itself mutable, so casting the
// const away to edit it is valid. The vehicle must exist, as the pointer is dereferenced.
Data::VehicleConfig& Vehicle(Game::GameContent& c, EVehicleType t) {
    return *const_cast<Data::VehicleConfig*>(c.vehicles.Find(t));
}

}  // namespace

TEST(UISelectVehicle, AKillCountVehicleShowsWhatIsStillMissing) {
    // One kill short of the 500 needed, the nearest the vehicle can be to its goal while still
    // locked.
    Garage g(
        EVehicleType::Rocket_Gun_Vehicle, [](Unit::DataPlayer& d) { d.totalEnemyKill = 499; },
        [](Game::GameContent& c) {
            Vehicle(c, EVehicleType::Rocket_Gun_Vehicle).UnlockType = EUnlockType::Kill_Count;
            Vehicle(c, EVehicleType::Rocket_Gun_Vehicle).ValueUnlock = 500;
        });
    UI::UISelectVehicle& s = Garage::Screen();
    EXPECT_TRUE(Home::Active(s.conditionText));
    EXPECT_EQ(s.conditionImage->Sprite(), s.killSprite);
    EXPECT_TRUE(s.conditionImage->Enabled());
    // The sentence names the whole target of 500; the progress towards it is in the separate value
    // text.
    EXPECT_EQ(s.textUnlockCondition->GetText(), UI::GetTranslation(g.world, "desc_condition_count_kill", 500));
    EXPECT_EQ(s.textUnlockValue->GetText(), "499/500");
    for (Engine::Button* b : {s.SelectButton, s.BuyButton, s.UnlockButton, s.UpgradeButton, s.UpgradeButtonAds})
        EXPECT_FALSE(Home::Active(b));
    EXPECT_FALSE(Home::Active(s.selectedButton));
    EXPECT_FALSE(Home::Active(s.adsButton));
}

TEST(UISelectVehicle, AnAdvertisementVehicleCountsItsViewsThenOffersTheUnlock) {
    // The empty braces leave the profile as it is, so counting starts from no views.
    Garage g(EVehicleType::Short_Gun_Vehicle, {}, [](Game::GameContent& c) {
        Vehicle(c, EVehicleType::Short_Gun_Vehicle).UnlockType = EUnlockType::Ads;
        Vehicle(c, EVehicleType::Short_Gun_Vehicle).ValueUnlock = 3;
    });
    UI::UISelectVehicle& s = Garage::Screen();
    EXPECT_TRUE(Home::Active(s.adsButton));
    EXPECT_FALSE(Home::Active(s.conditionText));
    EXPECT_EQ(s.textAdsCount->GetText(), "0 / 3");
    // Each press is preceded by this wait, because a press without a loaded advertisement would
    // not count a view.
    ASSERT_TRUE(g.UntilAdReady());
    g.Press("AdsButton");
    g.RealSeconds(0.5f);
    EXPECT_EQ(s.textAdsCount->GetText(), "1 / 3");
    EXPECT_TRUE(Home::Active(s.adsButton));
    // Two more views bring the count from 1 to the 3 required, at which point the unlock button
    // replaces the advertisement button.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(g.UntilAdReady());
        g.Press("AdsButton");
        g.RealSeconds(0.5f);
    }
    EXPECT_FALSE(Home::Active(s.adsButton));
    ASSERT_TRUE(Home::Active(s.UnlockButton));
    // The count is kept in the saved document under the vehicle's name, so it outlasts the screen.
    EXPECT_EQ(nlohmann::json::parse(g.StoredDocument())["vehicleAds"]["Short_Gun_Vehicle"], 3);
    g.Press("UnlockButton");
    EXPECT_TRUE(g.Player().PLayerData().IsVehicleUnlocked(EVehicleType::Short_Gun_Vehicle));
    // Unlocked is in use at once.
    EXPECT_TRUE(Home::Active(s.selectedButton));
    EXPECT_FALSE(Home::Active(s.SelectButton));
}

TEST(UISelectVehicle, AnUpgradeShowsItsGainAndCountsUpInOneRealSecondWhileTheArrowsWait) {
    Garage g(
        EVehicleType::Machine_Gun_Vehicle, [](Unit::DataPlayer& d) { d.currentCoin = 10000; },
        [](Game::GameContent& c) {
            Vehicle(c, EVehicleType::Machine_Gun_Vehicle).BaseHp = 100;
            c.upgrades.CarValueIncreasePerLevel = 10;
        });
    UI::UISelectVehicle& s = Garage::Screen();
    EXPECT_EQ(s.textMaxHpCurrentValue->GetText(), "100");
    ASSERT_TRUE(Home::Active(s.UpgradeButton));
    EXPECT_EQ(s.textUpgradeCost->GetText(), "2000");
    g.Press("UpgradeButton");
    // The price is taken at the press, before the count-up has finished; only the display lags
    // behind.
    EXPECT_EQ(g.Player().currentCoin(), 10000 - 2000);
    EXPECT_EQ(s.textMaxHpAdd->GetText(), "+10");
    g.RealSeconds(0.5f);
    // Half of the one second count has passed, so the number must lie strictly between 100 and
    // 110.
    const int halfway = std::stoi(s.textMaxHpCurrentValue->GetText());
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 110);
    // The arrows and the upgrade wait for the count.
    g.Press("NextCar");
    // Had the carousel moved now, the count would go on over another vehicle's values.
    EXPECT_EQ(Garage::Cars().selectedConfig.VehicleType, EVehicleType::Machine_Gun_Vehicle);
    g.Press("UpgradeButton");
    // Still level 2 and 8000 coins: the second press neither raised the level nor charged again.
    EXPECT_EQ(g.Player().PLayerData().VehicleLevel(EVehicleType::Machine_Gun_Vehicle), 2);
    EXPECT_EQ(g.Player().currentCoin(), 10000 - 2000);
    // Together with the earlier 0.5 this makes 1.1 real seconds, just past the end of the count.
    g.RealSeconds(0.6f);
    EXPECT_EQ(s.textMaxHpCurrentValue->GetText(), "110");
    EXPECT_FALSE(Garage::Cars().currentUpgrade);
    EXPECT_EQ(s.textLevel->GetText(), UI::GetTranslation(g.world, "Garage_Level", 2));
    g.Press("NextCar");
    EXPECT_NE(Garage::Cars().selectedConfig.VehicleType, EVehicleType::Machine_Gun_Vehicle);
}

TEST(UISelectVehicle, TheVehicleInUseShowsItsMarkerAndNeverASelectButton) {
    Garage g(EVehicleType::Flame_Gun_Vehicle, [](Unit::DataPlayer& d) { d.currentCoin = 10000; });
    UI::UISelectVehicle& s = Garage::Screen();
    // Every vehicle of the carousel: the one in use has the marker, no other does, none has both.
    for (size_t i = 0; i < Garage::Cars().listType.size(); ++i) {
        // The expected state comes from the controller, so the screen is not checked against
        // itself.
        const bool inUse = Garage::Cars().IsSelected();
        EXPECT_EQ(Home::Active(s.selectedButton), inUse) << i;
        if (inUse) {
            // Only this direction is checked: a vehicle not in use may still be locked, and then
            // it has no select button either.
            EXPECT_FALSE(Home::Active(s.SelectButton));
        }
        s.NextCar();
    }
    // Bought: in use at once, the coins spent.
    ASSERT_EQ(Garage::Cars().selectedConfig.VehicleType, EVehicleType::Flame_Gun_Vehicle);
    // The loop made one full lap, which brings the carousel back to the vehicle it started on.
    ASSERT_TRUE(Home::Active(s.BuyButton));
    g.Press("BuyButton");
    EXPECT_EQ(g.Player().PLayerData().currentVehicle, EVehicleType::Flame_Gun_Vehicle);
    EXPECT_TRUE(Home::Active(s.selectedButton));
    EXPECT_FALSE(Home::Active(s.SelectButton));
    // The price is read from the configuration, so the check holds when the shipped price changes.
    EXPECT_EQ(g.Player().currentCoin(), 10000 - Garage::Cars().selectedConfig.ValueUnlock);
    // Back to the first vehicle: select it, and the marker moves with it at once.
    s.PreviousCar();
    // Stepping back one place leaves the bought vehicle in use while another, already owned, is on
    // show, which is when selecting makes sense.
    ASSERT_TRUE(Home::Active(s.SelectButton));
    g.Press("SelectButton");
    EXPECT_EQ(g.Player().PLayerData().currentVehicle, EVehicleType::Machine_Gun_Vehicle);
    EXPECT_TRUE(Home::Active(s.selectedButton));
    EXPECT_FALSE(Home::Active(s.SelectButton));
}

TEST(UISelectVehicle, ACoinVehicleTheCoinsDoNotPayForStaysLocked) {
    // One coin too few, so a comparison that is off by one would let the purchase through.
    Garage g(EVehicleType::Flame_Gun_Vehicle, [](Unit::DataPlayer& d) { d.currentCoin = 2999; },
             [](Game::GameContent& c) { Vehicle(c, EVehicleType::Flame_Gun_Vehicle).ValueUnlock = 3000; });
    UI::UISelectVehicle& s = Garage::Screen();
    EXPECT_EQ(s.textBuyCost->GetText(), "3000");
    g.Press("BuyButton");
    EXPECT_FALSE(g.Player().PLayerData().IsVehicleUnlocked(EVehicleType::Flame_Gun_Vehicle));
    EXPECT_EQ(g.Player().currentCoin(), 2999);
    // The button stays available, so the player can try again once the coins suffice.
    EXPECT_TRUE(Home::Active(s.BuyButton));
}
