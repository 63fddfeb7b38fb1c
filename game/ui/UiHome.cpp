/*
 * Runs the home screen: Build creates the widget tree once and fills the pointers, and each later
 * opening reuses it. An opening goes through InitUI, which subscribes to the event bus, fills the
 * labels and locks the play button, and ActionAfterShow, which starts the timer that unlocks it.
 * While the screen is open, bus events drive the coin label, the zone label, the marks and the
 * vehicle, and presses are handed on to the managers and the player. Closing undoes this in Hide
 * and AfterHideAction, so nothing that captured the screen keeps acting for it. The coin label
 * doubles as state: its text is where the next count starts.
 */
#include "game/ui/UiHome.h"

#include <charconv>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/ads/RemoteConfigLookup.h"
#include "game/common/Constant.h"
#include "game/player/CarController.h"
#include "game/player/Player.h"
#include "game/player/ProfileStore.h"
#include "game/run/GameplayManager.h"
#include "game/support/Helper.h"
#include "game/support/ResolutionManager.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupMoreGames.h"
#include "game/ui/UIText.h"
#include "game/ui/UiGlobalUpgradeItem.h"
#include "game/zones/MapController.h"

namespace UI {

using Utils::Constant;

// Presses are turned back on here because Hide switched them off on the same canvas group, and the
// group outlives both calls.
void UiHome::Show() {
    if (group) group->SetBlocksRaycasts(true);
    UIBase::Show();
}

void UiHome::Hide() {
    // On its way out the home takes no presses: the run it started has them (its joystick).
    if (group && GetGameObject().ActiveInHierarchy()) group->SetBlocksRaycasts(false);
    // Events stop at the start of the closing, so a coin or zone change during it no longer
    // touches the labels. AfterHideAction repeats the call once the screen is gone.
    if (GetGameObject().ActiveInHierarchy()) GetWorld().Bus().StopListeningAll(this);
    UIBase::Hide();
}

void UiHome::InitUI() {
    // The group is made on the first opening and kept: AfterHideAction disposes its timers but
    // leaves the object for the next opening.
    if (!timers) timers = std::make_unique<Engine::TimerGroup>(GetWorld().GetTimers());
    // The map, the zone label and the arrows are brought up to date directly, since a change made
    // while the screen was closed reached no listener.
    OnChangeZone();
    for (UiGlobalUpgradeItem* item : upgradeItems)
        if (item) item->InitUI();
    // The first opening writes the coins; later ones count up from what the label showed when the screen
    // closed (the coins a run brought).
    const Unit::Player* player = Unit::Player::Get();
    // Build leaves the label at "0", so without this direct write the first opening would count up
    // from zero to the whole balance.
    if (firstOpen && textCoins && player) textCoins->SetText(std::to_string(player->currentCoin()));
    auto& bus = GetWorld().Bus();
    // Clearing first keeps one handler per event even if the screen is initialised twice without a
    // close between; otherwise each coin change would be handled twice.
    bus.StopListeningAll(this);
    bus.StartListening(Constant::ON_COINS_CHANGE, [this] { OnChangeCoin(); }, this);
    bus.StartListening(Constant::ON_CHANGE_ZONE, [this] { OnChangeZone(); }, this);
    bus.StartListening(Constant::TIMER_TICK_EVENT, [this] { OnTick(); }, this);
    // A language change reuses the zone handler, which fetches the translated label again; it also
    // calls LoadMap again.
    bus.StartListening(Constant::ON_LANGUAGE_CHANGE, [this] { OnChangeZone(); }, this);
    bus.Listen<float>(Constant::TIMER_UPDATE_EVENT, [this](float step) { DriveVehicle(step); }, this);
    // The marks and the countdown are set at once instead of waiting for the first tick event.
    OnTick();
    // If the label was left at 120 and the player now owns 200, this starts a count from 120 to
    // 200. With equal numbers no tween is started.
    if (!firstOpen && player && ShownCoins() != player->currentCoin()) OnChangeCoin();
    AddButtonListeners();
    ShowBuiltButtons();
    // This button is not in ShowBuiltButtons because a built popup is not enough for it:
    // IsAvailable must agree as well.
    if (buttonMoreGame)
        buttonMoreGame->GetGameObject().SetActive(Manager::UIManager::Get() &&
                                                  Manager::UIManager::Get()->popupMoreGames &&
                                                  UIPopupMoreGames::IsAvailable(GetWorld()));
    if (upgradePanel) upgradePanel->SetAnchoredPosition({0.0f, 50.0f});
    if (auto* resolution = Manager::ResolutionManager::Get()) resolution->ZoomInUiPanel();
    if (auto* ui = Manager::UIManager::Get(); ui && ui->CanShowRate()) OpenPopupRate();
    // The play button waits for the opening to end and then 2 s more.
    delay = true;
    // Only the lock is set here. The timer that lifts it starts in ActionAfterShow, so the time
    // the opening takes is not counted in the 2 s.
    if (PlayButton) PlayButton->SetInteractable(false);
    // The flag is cleared after the coin code above has read it, so that code and the intro
    // picture agree on what the first opening is.
    if (firstOpen) {
        firstOpen = false;
        if (startScene) {
            startScene->SetActive(true);
            timers->After(StartSceneTime, [this] {
                if (startScene) startScene->SetActive(false);
            });
        }
    }
}

// Visibility follows the popup pointers of the UI manager. Without a manager each pointer counts
// as null, so all six buttons are hidden.
void UiHome::ShowBuiltButtons() {
    const Manager::UIManager* ui = Manager::UIManager::Get();
    auto show = [](Engine::Button* button, const UIBase* popup) {
        if (button) button->GetGameObject().SetActive(popup != nullptr);
    };
    show(LuckyWheelButton, ui ? ui->popupLuckyWheel : nullptr);
    show(DailyLoginButton, ui ? ui->popupDailyLogin : nullptr);
    show(ShopButton, ui ? ui->popupShop : nullptr);
    show(EndlessButton, ui ? ui->popupEndless : nullptr);
    show(SelectCarButton, ui ? ui->uISelectVehicle : nullptr);
    show(SettingButton, ui ? ui->uIHomeSetting : nullptr);
}

void UiHome::ActionAfterShow() {
    auto* gm = Manager::GameplayManager::Get();
    // The tutorial is told that the home is ready after the same PlayDelay as the unlock below,
    // and this timer is queued first.
    if (gm && gm->CurrentGameplayType() == GameType::Tutorial)
        timers->After(PlayDelay, [this] { GetWorld().Bus().Emit(Constant::TUT_ON_UI_INIT_DONE); });
    // The lock is set again so that this method holds by itself, whatever happened to the flag
    // since InitUI.
    delay = true;
    if (PlayButton) PlayButton->SetInteractable(false);
    timers->After(PlayDelay, [this] {
        // The flag and the button's state change together: the flag guards StartCamapaign and
        // answers IsPlayLocked, the button state covers presses.
        delay = false;
        if (PlayButton) PlayButton->SetInteractable(true);
    });
}

void UiHome::AfterHideAction() {
    GetWorld().Bus().StopListeningAll(this);
    // AddButtonListeners binds these again at the next opening.
    RemoveButtonListeners();
    // A count under way lands: the label holds the coins for the next opening to count from.
    GetWorld().Tweens().Kill(this, true);
    // Pending callbacks capture this screen, so the unlock and the tutorial signal must not
    // outlive the opening that queued them.
    if (timers) timers->Dispose();
    // The picture is switched off by hand because a close within its 2.5 s comes before the timer
    // that would do it.
    if (startScene) startScene->SetActive(false);
}

// Listeners and timers hold a raw pointer to this screen, so both go before the base class
// finishes the teardown.
void UiHome::OnDestroy() {
    GetWorld().Bus().StopListeningAll(this);
    timers.reset();
    UIBase::OnDestroy();
}

// Starts by removing its own listeners, so calling it twice does not make one press act twice.
// EndlessButton is in neither list: Build binds it once for the life of the screen.
void UiHome::AddButtonListeners() {
    RemoveButtonListeners();
    // The screen is passed as the owner of each listener; RemoveButtonListeners uses that same key
    // to take them off. A button that is null is skipped.
    auto bind = [this](Engine::Button* button, void (UiHome::*action)()) {
        if (button) button->AddListener([this, action] { (this->*action)(); }, this);
    };
    bind(SettingButton, &UiHome::OpenSetting);
    bind(PlayButton, &UiHome::StartCamapaign);
    bind(SelectCarButton, &UiHome::OpenSlectCarPopup);
    bind(NextZoneButton, &UiHome::NextZone);
    bind(PreviousZoneButton, &UiHome::PreviousZone);
    bind(LuckyWheelButton, &UiHome::OpenLuckyWheel);
    bind(ShopButton, &UiHome::OpenPopupShop);
    bind(buttonMoreGame, &UiHome::OpenPopupMoreGame);
    bind(DailyLoginButton, &UiHome::OpenPopupdailyLogin);
}

void UiHome::RemoveButtonListeners() {
    // This list has to match the buttons bound above: one missing here would gain another listener
    // at every opening.
    for (Engine::Button* b : {SettingButton, PlayButton, SelectCarButton, NextZoneButton, PreviousZoneButton,
                              LuckyWheelButton, ShopButton, buttonMoreGame, DailyLoginButton})
        if (b) b->RemoveListeners(this);
}

// Checks the lock itself, so a direct call during the first 2 s is ignored just as a press is. The
// state check then lets a run start only from the home, not while another state is active.
void UiHome::StartCamapaign() {
    if (delay) return;
    auto* gm = Manager::GameplayManager::Get();
    if (!gm || gm->State() != GameState::MainUi) return;
    gm->StartGame(GameType::Campaign);
}

// Changes only the player's zone. The map, label and arrows follow in OnChangeZone when
// ON_CHANGE_ZONE is emitted.
void UiHome::NextZone() {
    Unit::Player* player = Unit::Player::Get();
    if (player && player->CanNextLevel()) player->NextLevel();
}

void UiHome::PreviousZone() {
    Unit::Player* player = Unit::Player::Get();
    if (player && player->CanPreviousLevel()) player->PreviousLevel();
}

void UiHome::OpenSetting() {
    if (auto* ui = Manager::UIManager::Get()) ui->OpenHomeSetting();
}
void UiHome::OpenSlectCarPopup() {
    if (auto* ui = Manager::UIManager::Get()) ui->OpenSelectCarPopup();
}
void UiHome::OpenLuckyWheel() {
    if (auto* ui = Manager::UIManager::Get()) ui->OpenPopupLuckyWheel();
}
void UiHome::OpenPopupdailyLogin() {
    if (auto* ui = Manager::UIManager::Get()) ui->OpenPopupDailyLogin();
}
void UiHome::OpenPopupShop() {
    if (auto* ui = Manager::UIManager::Get()) ui->OpenPopupShop();
}
void UiHome::OpenPopupMoreGame() {
    if (auto* ui = Manager::UIManager::Get()) ui->OpenPopupMoreGames();
}
void UiHome::OpenPopupEndless() {
    if (auto* ui = Manager::UIManager::Get()) ui->OpenPopupEndless();
}
void UiHome::OpenPopupRate() {
    if (auto* ui = Manager::UIManager::Get()) ui->OpenPopUpRate();
}

// The map is loaded before the player is checked, so it happens even without one, while the label
// and arrows then keep their last state. The arrows are hidden, not greyed out, at either end of
// the permitted zones.
void UiHome::OnChangeZone() {
    if (auto* map = Manager::MapController::Get()) map->LoadMap();
    const Unit::Player* player = Unit::Player::Get();
    if (!player) return;
    if (textZone) textZone->SetFormat(GetTranslation(GetWorld(), "Zone_Label"), player->CurrentMap());
    if (NextZoneButton) NextZoneButton->GetGameObject().SetActive(player->CanNextLevel());
    if (PreviousZoneButton) PreviousZoneButton->GetGameObject().SetActive(player->CanPreviousLevel());
}

// Reads the number back from the label. Parsing stops at the first character that is not a digit,
// so "1,250" would give 1; the label must therefore hold plain digits, as std::to_string writes
// them. Empty or non-numeric text, or a number too large for int, gives 0.
int UiHome::ShownCoins() const {
    if (!textCoins) return 0;
    const std::string& text = textCoins->GetText();
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void UiHome::OnChangeCoin() {
    const Unit::Player* player = Unit::Player::Get();
    if (!player) return;
    auto& tweens = GetWorld().Tweens();
    // The running count is ended before the label is read, so two tweens never write to it at once
    // and the new count starts from the number then showing.
    tweens.Kill(this);
    const int from = ShownCoins();
    const int to = player->currentCoin();
    // The tween works in floats, which hold whole numbers exactly only up to 16777216; a balance
    // of 16777217 would come out one short. OnComplete therefore writes the integer target itself.
    // Steps in between are cut down to whole coins.
    tweens
        .Value(static_cast<float>(from), static_cast<float>(to), CoinCountTime,
               [this](float v) {
                   if (textCoins) textCoins->SetText(std::to_string(static_cast<int>(v)));
               })
        .SetTarget(this)
        .SetUpdate(true)
        .OnComplete([this, to] {
            if (textCoins) textCoins->SetText(std::to_string(to));
        });
    // The talents react to the new balance at once and do not wait for the label to finish
    // counting.
    for (UiGlobalUpgradeItem* item : upgradeItems)
        if (item) item->OnUpgradeChange();
}

// Recomputes every mark from the profile, with no memory of the previous tick, so a missed tick
// corrects itself on the next one.
void UiHome::OnTick() {
    const Unit::Player* player = Unit::Player::Get();
    if (!player) return;
    const Unit::DataPlayer& profile = player->PLayerData();
    const Utils::DateTime now =
        player->profileStore ? player->profileStore->Now() : Utils::DateTime::MinValue();
    // One flag decides both wheel signs, so the mark and the countdown are never shown together.
    const bool freeSpin = profile.IsFreeLuckyWheel(now);
    if (luckyWheelNoti) luckyWheelNoti->SetActive(freeSpin);
    // The mark stays on while today's count of coin packs is below the daily limit, and goes off
    // once the limit is reached.
    if (shopNoti) shopNoti->SetActive(profile.coinPackAdsToday < Constant::COIN_PACK_ADS_DAILY);
    if (dailyLoginNoti) dailyLoginNoti->SetActive(!profile.IsReceivedToDayGift());
    if (vehicleNoti)
        if (auto* garage = Manager::CarController::Get()) vehicleNoti->SetActive(garage->CheckNotiAds());
    if (txtLuckyWheelCooldown) {
        txtLuckyWheelCooldown->GetGameObject().SetActive(!freeSpin);
        if (!freeSpin) {
            // The division drops the fraction: with 90.7 s left the label is given 90.
            const std::int64_t ticks = profile.nextFreeLuckyWheel.UtcTicks() - now.UtcTicks();
            txtLuckyWheelCooldown->SetText(Support::Helper::ConvertTimer(
                static_cast<int>(ticks / Utils::DateTime::TicksPerSecond)));
        }
    }
    // Checked on each tick, so switching tester mode on or off shows on a home that is already
    // open.
    if (hackObj) {
        const Manager::UIManager* ui = Manager::UIManager::Instance;
        hackObj->SetActive(ui && ui->tester);
    }
}

void UiHome::DriveVehicle(float step) {
    auto* gm = Manager::GameplayManager::Instance;
    // Once the opening has ended, and only at home.
    if (!gm || gm->State() != GameState::MainUi || !IsOpen() || isClosing) return;
    Unit::Player* player = Unit::Player::Instance;
    if (!player) return;
    Engine::Transform& t = player->GetTransform();
    // The move is scaled by the step the event carries: at 1.5 units per second, a step of 0.02 s
    // moves the vehicle up 0.03 units. x and z stay as they are.
    t.SetPosition(t.Position() + Engine::Vector3{0.0f, uiPlayerMoveSpeed * step, 0.0f});
}

void UiHome::HackCoin() {
    if (Unit::Player* player = Unit::Player::Get()) player->AddCoin(1000000);
}

// Stops at the last zone: once maxMapUnlock has reached lastZone, the profile is left alone and no
// event goes out. Otherwise the event is emitted after the profile change, so OnChangeZone works
// out the arrows from the new limit.
void UiHome::HackLevel() {
    Unit::Player* player = Unit::Player::Get();
    if (!player || player->PLayerData().maxMapUnlock >= player->lastZone) return;
    player->ChangeProfile([](Unit::DataPlayer& d) { d.UnlockLevel(); });
    GetWorld().Bus().Emit(Constant::ON_CHANGE_ZONE);
}

namespace {

// A round button of the home's side columns: an icon over a short label, with a hidden mark.
Engine::Button& SideButton(Engine::World& world, Engine::UIElement& parent, const char* name, Engine::Vector2 anchor,
                           Engine::Vector2 position, const char* icon, const char* label,
                           Engine::GameObject** mark) {
    Engine::UIElement& box = Kit::Anchored(world, name, &parent, anchor, {0.5f, 0.5f}, position, {190, 190});
    // The button gets no text of its own, because the icon and the short label are separate
    // children placed above and below the centre.
    Engine::Button& button = Kit::MakeButton(box, Kit::PanelDark, "", Kit::BodyText, 40.0f);
    box.GetGameObject().GetComponent<Engine::Image>()->SetOutline(5.0f, {1.0f, 1.0f, 1.0f, 0.2f});
    Engine::UIElement& image = Kit::Element(world, "Icon", &box, {0, 28}, {100, 100});
    // The icon ignores raycasts, so a press on it lands on the button box behind it.
    image.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), icon).SetRaycastTarget(false);
    Engine::UIElement& text = Kit::Element(world, "Label", &box, {0, -58}, {176, 50});
    Kit::Label(text, GetTranslation(world, label), 36.0f, Engine::TextAlign::MiddleCenter, true)
        .SetShrinkToFit(true);
    // A caller passes nullptr for a button without a mark, and then no dot is made. Otherwise the
    // dot starts hidden and its address goes into the caller's field, through which OnTick
    // switches it.
    if (mark) {
        Engine::UIElement& dot = Kit::Element(world, "Noti", &box, {72, 72}, {54, 54});
        dot.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_notify")
            .SetRaycastTarget(false);
        dot.GetGameObject().SetActive(false);
        *mark = &dot.GetGameObject();
    }
    return button;
}

// A button with only an icon, scaled from its size: a 120 by 120 button gets an icon of 84 by 84.
Engine::Button& IconButton(Engine::World& world, Engine::UIElement& parent, const char* name, Engine::Vector2 anchor,
                           Engine::Vector2 pivot, Engine::Vector2 position, Engine::Vector2 size, const char* icon,
                           Engine::Color color) {
    Engine::UIElement& box = Kit::Anchored(world, name, &parent, anchor, pivot, position, size);
    Engine::Button& button = Kit::MakeButton(box, color, "", Kit::BodyText, size.y * 0.3f);
    Engine::UIElement& image = Kit::Element(world, "Icon", &box, {0, 0}, size * 0.7f);
    image.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), icon).SetRaycastTarget(false);
    return button;
}

}  // namespace

// Creates the whole tree under root and returns the screen inactive. Most buttons get their
// listeners only when the screen opens; the endless button and the two tester buttons are bound
// here with no owner, as they are never unbound.
UiHome& UiHome::Build(Engine::World& world, Engine::UIElement& root) {
    Engine::UIElement& screen = Kit::Fill(world, "UiHome", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& home = go.AddComponent<UiHome>();

    // The top bar: the coins on the left, the settings on the right.
    Engine::UIElement& coins =
        Kit::Anchored(world, "Coins", &screen, {0.0f, 1.0f}, {0.0f, 1.0f}, {30, -36}, {400, 110});
    Kit::Panel(coins, Kit::PanelDark, 55.0f);
    Engine::UIElement& coinIcon =
        Kit::Anchored(world, "CoinIcon", &coins, {0.0f, 0.5f}, {0.0f, 0.5f}, {16, 0}, {80, 80});
    coinIcon.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_coin").SetRaycastTarget(false);
    Engine::UIElement& coinText =
        Kit::Anchored(world, "Value", &coins, {0.0f, 0.5f}, {0.0f, 0.5f}, {110, 0}, {270, 90});
    // The "0" is a placeholder that also parses as a number, so ShownCoins has a valid answer
    // before the first opening.
    home.textCoins = &Kit::Label(coinText, "0", 56.0f, Engine::TextAlign::MiddleLeft, true, Kit::Gold);
    home.textCoins->SetShrinkToFit(true);
    home.SettingButton = &IconButton(world, screen, "SettingButton", {1.0f, 1.0f}, {1.0f, 1.0f}, {-30, -36},
                                     {120, 120}, "ui_icon_settings", Kit::PanelDark);

    // The zone and its arrows.
    Engine::UIElement& zone = Kit::Element(world, "Zone", &screen, {0, 690}, {560, 140});
    Kit::Panel(zone, Kit::PanelDark, 70.0f).SetOutline(5.0f, {1.0f, 1.0f, 1.0f, 0.2f});
    Engine::UIElement& zoneText = Kit::Fill(world, "Label", &zone);
    home.textZone = &Kit::Label(zoneText, "", 68.0f, Engine::TextAlign::MiddleCenter, true);
    home.textZone->SetShrinkToFit(true);
    // The arrows are 130 wide and centred 370 from the middle, so they begin at 305, outside the
    // zone panel's half width of 280.
    home.PreviousZoneButton = &IconButton(world, screen, "PreviousZoneButton", {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {-370, 690}, {130, 130}, "ui_icon_arrow_left", Kit::Accent);
    home.NextZoneButton = &IconButton(world, screen, "NextZoneButton", {0.5f, 0.5f}, {0.5f, 0.5f}, {370, 690},
                                      {130, 130}, "ui_icon_arrow_right", Kit::Accent);

    // The side columns; the middle stays clear for the vehicle.
    home.SelectCarButton = &SideButton(world, screen, "SelectCarButton", {0.0f, 0.5f}, {125, 420}, "vehicle_machine_gun_icon",
                                       "Home_Garage", &home.vehicleNoti);
    home.LuckyWheelButton = &SideButton(world, screen, "LuckyWheelButton", {0.0f, 0.5f}, {125, 200},
                                        "ui_icon_wheel", "Home_Wheel", &home.luckyWheelNoti);
    Engine::UIElement& cooldown = Kit::Element(
        world, "Cooldown", home.LuckyWheelButton->GetGameObject().GetComponent<Engine::UIElement>(), {0, -118},
        {190, 46});
    // The label is a child of the wheel button, so it vanishes with the button when the wheel
    // popup is not built.
    home.txtLuckyWheelCooldown = &Kit::Label(cooldown, "", 36.0f, Engine::TextAlign::MiddleCenter, true, Kit::Gold);
    home.DailyLoginButton = &SideButton(world, screen, "DailyLoginButton", {0.0f, 0.5f}, {125, -20},
                                        "ui_icon_calendar", "Home_Daily", &home.dailyLoginNoti);
    home.EndlessButton = &SideButton(world, screen, "EndlessButton", {1.0f, 0.5f}, {-125, 420}, "ui_icon_skull",
                                     "Home_Endless", nullptr);
    home.EndlessButton->AddListener([&home] { home.OpenPopupEndless(); }, nullptr);
    home.ShopButton = &SideButton(world, screen, "ShopButton", {1.0f, 0.5f}, {-125, 200}, "ui_icon_shop",
                                  "Home_Shop", &home.shopNoti);
    home.buttonMoreGame = &SideButton(world, screen, "ButtonMoreGame", {1.0f, 0.5f}, {-125, -20}, "ui_icon_plus",
                                      "Home_More_Games", nullptr);

    // The play button, above the talents.
    Engine::UIElement& play = Kit::Anchored(world, "PlayButton", &screen, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 660},
                                            {640, 180});
    // The button starts 660 above the bottom edge, which leaves 30 over the talents panel, as that
    // spans 50 to 630.
    home.PlayButton = &Kit::MakeButton(play, Kit::Good, GetTranslation(world, "Home_Play"), 84.0f, 60.0f);
    play.GetGameObject().GetComponent<Engine::Image>()->SetOutline(6.0f, {1.0f, 1.0f, 1.0f, 0.35f});

    // The talents.
    Engine::UIElement& panel =
        Kit::Anchored(world, "UpgradePanel", &screen, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 50}, {1020, 580});
    Kit::Panel(panel, Kit::Shade, 44.0f);
    // Kept because InitUI puts the panel back at {0, 50} on each opening; a new position here has
    // to be changed there too.
    home.upgradePanel = &panel;
    Engine::UIElement& talentTitle = Kit::Element(world, "Title", &panel, {0, 245}, {600, 70});
    Kit::Label(talentTitle, GetTranslation(world, "Home_Talents"), Kit::TitleText, Engine::TextAlign::MiddleCenter,
               true, Kit::TextSoft);
    // The order sets the columns from left to right, at x = -330, 0 and 330. The count must match
    // upgradeItems and the loop below.
    const GolobalUpgrade kinds[3] = {GolobalUpgrade::Hp_Increase, GolobalUpgrade::Attack_Increase,
                                     GolobalUpgrade::Reward_Increase};
    for (int i = 0; i < 3; ++i)
        home.upgradeItems[i] =
            &UiGlobalUpgradeItem::Build(world, panel, home, kinds[i], {-330.0f + 330.0f * i, -30.0f});

    // The tester panel: a million coins, the next zone.
    Engine::UIElement& hack =
        Kit::Anchored(world, "HackPanel", &screen, {1.0f, 1.0f}, {1.0f, 1.0f}, {-170, -36}, {300, 120});
    // The two 140 wide buttons sit at opposite ends of the 300 wide panel, which leaves 20 between
    // them.
    Engine::UIElement& hackCoin = Kit::Anchored(world, "HackCoin", &hack, {0.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {140, 110});
    Kit::MakeButton(hackCoin, Kit::Danger, "+1M", 36.0f, 20.0f).AddListener([&home] { home.HackCoin(); }, nullptr);
    Engine::UIElement& hackLevel =
        Kit::Anchored(world, "HackLevel", &hack, {1.0f, 0.5f}, {1.0f, 0.5f}, {0, 0}, {140, 110});
    Kit::MakeButton(hackLevel, Kit::Danger, "+1", 36.0f, 20.0f).AddListener([&home] { home.HackLevel(); }, nullptr);
    // Stays hidden until OnTick finds the UI manager in tester mode.
    hack.GetGameObject().SetActive(false);
    home.hackObj = &hack.GetGameObject();

    // The intro picture of the launch: the title over a dark veil; presses go through it.
    Engine::UIElement& intro = Kit::Fill(world, "StartScene", &screen);
    Kit::Panel(intro, {0.04f, 0.05f, 0.08f, 0.82f});
    Engine::UIElement& title = Kit::Element(world, "Title", &intro, {0, 160}, {1000, 200});
    Kit::Label(title, GetTranslation(world, "Home_Title"), 150.0f, Engine::TextAlign::MiddleCenter, true, Kit::Gold)
        .SetShrinkToFit(true);
    Engine::UIElement& subtitle = Kit::Element(world, "Subtitle", &intro, {0, 20}, {960, 80});
    Kit::Label(subtitle, GetTranslation(world, "Home_Subtitle"), Kit::TitleText, Engine::TextAlign::MiddleCenter,
               false, Kit::TextSoft)
        .SetShrinkToFit(true);
    // InitUI shows it on the first opening only.
    intro.GetGameObject().SetActive(false);
    home.startScene = &intro.GetGameObject();

    home.UiAnim = &go.AddComponent<Engine::UIStateAnimator>();
    home.blockPanel = &Kit::BlockPanel(world, screen);
    // Show and Hide switch presses through this group; it is null until here, which is why both
    // check it.
    home.group = &go.AddComponent<Engine::CanvasGroup>();
    go.SetActive(false);
    return home;
}

}  // namespace UI
