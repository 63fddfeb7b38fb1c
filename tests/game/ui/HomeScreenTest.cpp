/*
 * Runs the home screen and its settings popup inside a whole game and checks what a player would
 * see there. Each test builds a Home, optionally with a lambda that edits the player's profile
 * before the screen opens, then moves time on with Frames or RealSeconds and presses buttons by
 * their path. Results are read in up to three places: the widgets, the Player and the stored JSON
 * document. Time matters throughout: the coin label counts towards the balance instead of jumping,
 * and Play stays locked for two seconds after an opening, so the waits have to fall on the right
 * side of both.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SDKVellManager.h"
#include "game/player/Player.h"
#include "game/ui/UIHomeSetting.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupMoreGames.h"
#include "game/ui/UIText.h"
#include "game/ui/UiGlobalUpgradeItem.h"
#include "game/ui/UiHome.h"
#include "tests/support/HomeGame.h"

using HomeTest::Home;


TEST(UiHome, OpensAtLaunchWithTheCoinsTheZoneAndTheTalents) {
    Home g([](Unit::DataPlayer& d) { d.currentCoin = 2500; });
    // Long enough for the coin label to finish counting; read earlier, it could still show a
    // number below 2500.
    g.RealSeconds(1.5f);
    ASSERT_TRUE(Home::Active(&g.Screen().GetGameObject()));
    EXPECT_EQ(g.Gameplay().State(), GameState::MainUi);
    EXPECT_EQ(g.Screen().textCoins->GetText(), "2500");
    EXPECT_EQ(g.Screen().textZone->GetText(), UI::GetTranslation(g.world, "Zone_Label", 1));
    for (int i = 0; i < 3; ++i) {
        UI::UiGlobalUpgradeItem& item = g.Talent(i);
        EXPECT_EQ(item.titleText->GetText(), UI::GetTranslation(g.world, UI::UiGlobalUpgradeItem::TitleTerm(item.UpgradeType)));
        // A fresh profile has no talent levels, so each item shows no bonus and the first price.
        // The 2500 coins cover that 1000, which is why the coin icon shows and the advertisement
        // icon does not.
        EXPECT_EQ(item.valueText->GetText(), "+0%");
        EXPECT_EQ(item.costText->GetText(), "1000");
        EXPECT_TRUE(Home::Active(item.iconCost));
        EXPECT_FALSE(Home::Active(item.iconAds));
    }
    // Popups the scene has not built have no button; the endless entry and the garage have.
    EXPECT_TRUE(Home::Active(g.Screen().EndlessButton));
    EXPECT_TRUE(Home::Active(g.Screen().SelectCarButton));
    // Compared with the popup pointer instead of a fixed value, so the check holds whether or not
    // the scene builds that popup: the button must be active exactly when the pointer is set.
    EXPECT_EQ(Home::Active(g.Screen().LuckyWheelButton), g.Ui().popupLuckyWheel != nullptr);
    EXPECT_EQ(Home::Active(g.Screen().ShopButton), g.Ui().popupShop != nullptr);
    EXPECT_EQ(Home::Active(g.Screen().DailyLoginButton), g.Ui().popupDailyLogin != nullptr);
    // More games only while the remote configuration enables it and the network is there.
    EXPECT_EQ(Home::Active(g.Screen().buttonMoreGame),
              g.Ui().popupMoreGames != nullptr && UI::UIPopupMoreGames::IsAvailable(g.world));
    // The endless entry opens from its button.
    g.Tap("UiHome/EndlessButton");
    // The opening has to be given time before IsOpen is asked.
    g.RealSeconds(0.3f);
    EXPECT_TRUE(g.Ui().popupEndless->IsOpen());
}

TEST(UiHome, PlayIsInertForTheFirstTwoSecondsOfEveryOpening) {
    Home g;
    // 1.5 s after the opening: nothing.
    g.RealSeconds(1.2f);
    // Called directly, not through a tap, so the refusal is shown to lie in the start method
    // itself and not just in the button.
    g.Screen().StartCamapaign();
    g.Frames(1);
    EXPECT_EQ(g.Gameplay().State(), GameState::MainUi);
    EXPECT_TRUE(g.Screen().IsPlayLocked());
    // Past 2 s: the campaign run of the selected zone starts, and the home screen goes.
    g.RealSeconds(0.8f);
    // The 1.2 s and 0.8 s waits, with the single frame between them, carry the screen past the
    // two-second mark.
    EXPECT_FALSE(g.Screen().IsPlayLocked());
    g.Tap("UiHome/PlayButton");
    EXPECT_EQ(g.Gameplay().State(), GameState::Gameplay);
    EXPECT_EQ(g.Gameplay().CurrentGameplayType(), GameType::Campaign);
    g.RealSeconds(0.5f);
    EXPECT_FALSE(Home::Active(&g.Screen().GetGameObject()));
    // Back home after the run: locked again for 2 s.
    g.Gameplay().EndGame(false);
    ASSERT_TRUE(g.RunUntilHome());
    // The first lock ran out long ago, so being locked one second after the return shows that the
    // lock restarts with the opening and is not counted from launch.
    g.RealSeconds(1.0f);
    EXPECT_TRUE(g.Screen().IsPlayLocked());
}

TEST(UiHome, ATalentShortOfCoinsIsBoughtThroughAnAdvertisement) {
    // One coin below the first price of 1000, the nearest balance that still cannot pay.
    Home g([](Unit::DataPlayer& d) { d.currentCoin = 999; });
    UI::UiGlobalUpgradeItem& hp = g.Talent(0);
    ASSERT_EQ(hp.UpgradeType, GolobalUpgrade::Hp_Increase);
    EXPECT_FALSE(Home::Active(hp.iconCost));
    EXPECT_TRUE(Home::Active(hp.iconAds));
    // The tap needs an advertisement that is ready to show, so the test stops here if none becomes
    // ready.
    ASSERT_TRUE(g.UntilAdReady());
    g.Tap("UiHome/UpgradePanel/Talent_Hp_Increase/BuyButton");
    g.RealSeconds(0.5f);
    // The advertisement replaces the whole price: the balance keeps its 999 while the level goes
    // from 0 to 1, the bonus from +0% to +10% and the next price from 1000 to 2000.
    EXPECT_EQ(g.Player().currentCoin(), 999);
    EXPECT_EQ(g.Player().PLayerData().GlobalHpIncreaseLevel, 1);
    EXPECT_EQ(hp.valueText->GetText(), "+10%");
    EXPECT_EQ(hp.costText->GetText(), "2000");
    // With the coins: paid in coins, the balance counted down on the label.
    g.Player().AddCoin(2001);
    // The balance is now 999 + 2001 = 3000, which covers the second level's 2000 and leaves
    // exactly 1000. The wait lets the label finish counting up before the purchase makes it count
    // down.
    g.RealSeconds(1.2f);
    g.Tap("UiHome/UpgradePanel/Talent_Hp_Increase/BuyButton");
    EXPECT_EQ(g.Player().PLayerData().GlobalHpIncreaseLevel, 2);
    // The balance drops as soon as the tap is handled; the label follows over the next second, so
    // its text is checked only after another wait.
    EXPECT_EQ(g.Player().currentCoin(), 1000);
    g.RealSeconds(1.2f);
    EXPECT_EQ(g.Screen().textCoins->GetText(), "1000");
    EXPECT_EQ(nlohmann::json::parse(g.StoredDocument())["GlobalHpIncreaseLevel"], 2);
}

TEST(UiHome, ACoinCountRestartsFromTheNumberShown) {
    Home g;
    // Lets the opening settle, so that the count measured below is the one started by AddCoin.
    g.RealSeconds(2.0f);
    g.Player().AddCoin(1000);
    g.RealSeconds(0.5f);
    // Half a second into the count the label must be strictly between the old balance, 0, and the
    // new one, 1000. The value is kept because the next count is measured against it.
    const int halfway = g.Screen().ShownCoins();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1000);
    g.Player().AddCoin(1000);
    // The new count starts where the label stood, not from 0 nor from the first count's end.
    g.Frames(1);
    EXPECT_GE(g.Screen().ShownCoins(), halfway);
    // One frame may move the label only a little. If about 500 was showing, the limit is about
    // 600, well short of the 1000 where a jump to the first count's end would land.
    EXPECT_LT(g.Screen().ShownCoins(), halfway + 100);
    // The restarted count still ends on the full balance of 1000 + 1000, so interrupting the first
    // one loses nothing.
    g.RealSeconds(1.1f);
    EXPECT_EQ(g.Screen().textCoins->GetText(), "2000");
}

TEST(UiHome, TheZoneArrowsStayWithinTheUnlockedZones) {
    // One selected zone out of three unlocked, with the arrows expected there: the first zone has
    // no way back, the last no way on, and the middle one has both.
    struct Case {
        int selected;
        bool previous;
        bool next;
    };
    for (const Case& c : {Case{1, false, true}, Case{2, true, true}, Case{3, true, false}}) {
        SCOPED_TRACE("zone " + std::to_string(c.selected));
        // A new game for each case, because the zone is set in the profile that the screen opens
        // with.
        Home g([&c](Unit::DataPlayer& d) {
            d.maxMapUnlock = 3;
            d.currentMap = c.selected;
        });
        EXPECT_EQ(Home::Active(g.Screen().PreviousZoneButton), c.previous);
        EXPECT_EQ(Home::Active(g.Screen().NextZoneButton), c.next);
        EXPECT_EQ(g.Screen().textZone->GetText(), UI::GetTranslation(g.world, "Zone_Label", c.selected));
    }
    // Walking up from zone 1 to the last unlocked one, saved at each step.
    Home g([](Unit::DataPlayer& d) { d.maxMapUnlock = 3; });
    g.Tap("UiHome/NextZoneButton");
    g.RealSeconds(0.2f);
    g.Tap("UiHome/NextZoneButton");
    // Two taps lead from zone 1 over 2 to 3, which is also maxMapUnlock, so the next arrow has to
    // vanish while the previous one appears.
    EXPECT_EQ(g.Player().PLayerData().currentMap, 3);
    EXPECT_EQ(nlohmann::json::parse(g.StoredDocument())["currentMap"], 3);
    EXPECT_FALSE(Home::Active(g.Screen().NextZoneButton));
    EXPECT_TRUE(Home::Active(g.Screen().PreviousZoneButton));
}

TEST(UiHome, TheVehicleDrivesUpwardBehindIt) {
    Home g;
    const float before = g.Player().GetTransform().Position().y;
    g.RealSeconds(1.0f);
    // Over one second the distance covered equals the speed, so the two can be compared directly;
    // the tolerance allows for a frame more or less.
    EXPECT_NEAR(g.Player().GetTransform().Position().y - before, g.Screen().uiPlayerMoveSpeed, 0.1f);
    // Not in a run.
    g.RealSeconds(1.2f);
    // The waits of 1.0 s and 1.2 s add up to 2.2 s, past the play lock, so this tap does start the
    // run.
    g.Tap("UiHome/PlayButton");
    ASSERT_EQ(g.Gameplay().State(), GameState::Gameplay);
    const float atStart = g.Player().GetTransform().Position().y;
    g.RealSeconds(1.0f);
    // Nothing steers here, so a vehicle still driven by the home screen would show up as a change
    // in height.
    EXPECT_NEAR(g.Player().GetTransform().Position().y, atStart, 0.01f);
}

TEST(UIHomeSetting, EachSwitchFlipsItsSettingOncePerPressHoweverOftenTheSettingsOpened) {
    Home g;
    // Registered in the world so that the effect of the music switch can be read back through
    // MusicMuted.
    Engine::Audio& audio = g.world.AddService(Engine::Audio::CreateNull());
    // Four rounds of opening and closing come first, so the switches are pressed on a popup that
    // has already been shown several times.
    for (int i = 0; i < 4; ++i) {
        g.Tap("UiHome/SettingButton");
        g.RealSeconds(0.3f);
        g.Tap("UIHomeSetting/Panel/CloseButton");
        g.RealSeconds(0.4f);
    }
    g.Tap("UiHome/SettingButton");
    g.RealSeconds(0.3f);
    // The cast is unchecked: it relies on the manager's field holding a UIHomeSetting.
    auto& settings = *static_cast<UI::UIHomeSetting*>(Home::Ui().uIHomeSetting);
    ASSERT_TRUE(Home::Active(&settings.GetGameObject()));
    g.Tap("UIHomeSetting/Panel/Music/Switch");
    EXPECT_FALSE(g.Player().GetMusicSetting());
    // Applied at once: the music is silent now.
    EXPECT_TRUE(audio.MusicMuted());
    // Only the music may change; the sound setting has to survive its neighbour's press.
    EXPECT_TRUE(g.Player().GetSoundSetting());
    EXPECT_FALSE(Home::Active(settings.msBtnOn));
    EXPECT_TRUE(Home::Active(settings.msBtnOff));
    EXPECT_EQ(nlohmann::json::parse(g.StoredDocument())["musicSetting"], false);
    g.RealSeconds(0.2f);
    g.Tap("UIHomeSetting/Panel/Sound/Switch");
    g.RealSeconds(0.2f);
    g.Tap("UIHomeSetting/Panel/Vibrate/Switch");
    EXPECT_FALSE(g.Player().GetSoundSetting());
    EXPECT_FALSE(g.Player().GetVibrateSetting());
    // Asked again at the end, since the two later presses must not have switched the music back
    // on.
    EXPECT_TRUE(g.Player().GetMusicSetting() == false);
}

TEST(UiHome, BackFromARunTheCoinsItBroughtAreCountedUp) {
    Home g([](Unit::DataPlayer& d) { d.currentCoin = 100; });
    // Serves two ends: the label settles on 100, and the play lock runs out before the tap below.
    g.RealSeconds(2.0f);
    ASSERT_EQ(g.Screen().textCoins->GetText(), "100");
    g.Tap("UiHome/PlayButton");
    ASSERT_EQ(g.Gameplay().State(), GameState::Gameplay);
    // The end screen's reward, then home.
    g.Player().AddCoin(500);
    g.Gameplay().EndGame(true);
    ASSERT_TRUE(g.RunUntilHome());
    // On the return the label must lie between the old 100 and the new 600, not yet at the end. A
    // screen that wrote the balance straight away would fail here, although the last check would
    // pass.
    EXPECT_LT(g.Screen().ShownCoins(), 600);
    EXPECT_GE(g.Screen().ShownCoins(), 100);
    g.RealSeconds(1.1f);
    EXPECT_EQ(g.Screen().textCoins->GetText(), "600");
}
