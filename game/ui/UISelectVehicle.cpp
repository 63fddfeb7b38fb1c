/*
 * Shows one vehicle of the garage at a time and passes the player's presses on to CarController
 * and Player. Build creates the widgets and stores pointers to them, InitUI attaches the
 * listeners, and Hide takes off those InitUI attached. Handlers that change something end in
 * OnUpdateUI, which reads the garage and profile afresh instead of patching single widgets. The
 * garage's currentUpgrade flag ties the parts together: while it is set, OnUpdateUI plays the gain
 * and CountUp runs the numbers, and the arrows and upgrade handlers return early. The health count
 * clears it when it completes.
 */
#include "game/ui/UISelectVehicle.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/common/Constant.h"
#include "game/player/CarController.h"
#include "game/player/Player.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIText.h"

namespace {
// "+12": appended rather than prefixed, which an optimising GCC 12 misreads as an overlapping copy.
std::string Gain(float value) {
    std::string text = "+";
    // The cast drops the fraction, so a gain of 12.9 reads "+12".
    text += std::to_string(static_cast<int>(value));
    return text;
}
}  // namespace

namespace UI {

namespace {

// Both overloads accept null, so a layout that lacks a widget can still be refreshed. Buttons are
// components and are switched through their game object; conditionText, selectedButton and
// adsButton are held as game objects already.
void SetShown(Engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
void SetShown(Engine::Button* b, bool shown) {
    if (b) b->GetGameObject().SetActive(shown);
}

}  // namespace

// Puts the screen into its starting state and can run again on each opening: the button and bus
// listeners are removed before they are added, so a press or a language change is handled once.
void UISelectVehicle::InitUI() {
    const Manager::UIManager* ui = Manager::UIManager::Instance;
    SetShown(TestUnlockButton, ui && ui->tester);
    OnUpdateUI();
    RemoveListeners();
    // Each listener is registered with `this` as its owner, the key by which RemoveListeners finds
    // it again. A button added here must also be added to the list there, or its listener would
    // outlive Hide and double on the next InitUI.
    auto bind = [this](Engine::Button* button, void (UISelectVehicle::*action)()) {
        if (button) button->AddListener([this, action] { (this->*action)(); }, this);
    };
    bind(previousCar, &UISelectVehicle::PreviousCar);
    bind(nextCar, &UISelectVehicle::NextCar);
    bind(SelectButton, &UISelectVehicle::SelectCar);
    bind(BuyButton, &UISelectVehicle::UnlockCar);
    bind(UnlockButton, &UISelectVehicle::UnlockCar);
    bind(UpgradeButton, &UISelectVehicle::UpgradeCar);
    bind(UpgradeButtonAds, &UISelectVehicle::UpgradeAds);
    GetWorld().Bus().StopListening(Utils::Constant::ON_LANGUAGE_CHANGE, this);
    // Translated strings are written into the labels as plain text, so a language change needs a
    // full refresh to replace them.
    GetWorld().Bus().StartListening(Utils::Constant::ON_LANGUAGE_CHANGE, [this] { OnUpdateUI(); }, this);
    // While this flag is set the arrows and both upgrade buttons do nothing, so the screen opens
    // with it cleared.
    if (auto* garage = Manager::CarController::Get()) garage->currentUpgrade = false;
}

// Covers the seven buttons bound in InitUI. The advertisement and test buttons get their listeners
// once, in Build, with a null owner, and are not part of this cycle.
void UISelectVehicle::RemoveListeners() {
    for (Engine::Button* b : {previousCar, nextCar, SelectButton, BuyButton, UnlockButton, UpgradeButton,
                              UpgradeButtonAds})
        if (b) b->RemoveListeners(this);
}

// The bus callback captures `this`, so the subscription is dropped along with the button listeners
// before the base class hides the screen. InitUI sets both up again.
void UISelectVehicle::Hide() {
    RemoveListeners();
    GetWorld().Bus().StopListening(Utils::Constant::ON_LANGUAGE_CHANGE, this);
    UIBase::Hide();
}

// Redraws in three steps: the vehicle's name, picture and level; the one action its state allows;
// then the stats, either written at once or counted up after an upgrade. Without a garage or a
// player it returns and leaves the widgets as they were.
void UISelectVehicle::OnUpdateUI() {
    Manager::CarController* garage = Manager::CarController::Get();
    Unit::Player* player = Unit::Player::Get();
    if (!garage || !player) return;
    const Data::VehicleConfig& car = garage->selectedConfig;
    Engine::World& world = GetWorld();

    if (currentVisualize) currentVisualize->SetSprite(car.iconVisual);
    if (textName) textName->SetText(ToUpper(GetTranslation(world, car.nameCar)));
    SetShown(adsButton, false);
    const int level = garage->SelectedLevel();
    // Level 0 or below leaves the label empty rather than showing a level number.
    if (textLevel) textLevel->SetText(level > 0 ? GetTranslation(world, "Garage_Level", level) : std::string());

    // The action widgets share one spot on the panel, so they are all hidden first and the
    // branches below show the one that applies. A new action widget has to be hidden here too, or
    // it would stay on top of the next vehicle's action.
    SetShown(SelectButton, false);
    SetShown(selectedButton, false);
    SetShown(BuyButton, false);
    SetShown(UnlockButton, false);
    SetShown(conditionText, false);
    const bool unlocked = garage->IsUnlocked();
    // The first match wins, so the order matters: a vehicle in use is never offered for selection,
    // and an unlocked one is never offered for sale. The last branch takes vehicles that are still
    // locked and that CanUnlock refuses.
    if (garage->IsSelected()) {
        SetShown(selectedButton, true);
    } else if (unlocked) {
        SetShown(SelectButton, true);
    } else if (garage->CanUnlock() && car.UnlockType == EUnlockType::Coin) {
        SetShown(BuyButton, true);
        if (textBuyCost) textBuyCost->SetText(std::to_string(car.ValueUnlock));
    } else if (garage->CanUnlock()) {
        SetShown(UnlockButton, true);
    } else {
        SetShown(conditionText, true);
        // Stays null for the types without a condition sentence, and the text is then left alone
        // further down.
        const char* term = nullptr;
        switch (car.UnlockType) {
            case EUnlockType::Kill_Count:
                if (conditionImage) conditionImage->SetSprite(killSprite);
                term = "desc_condition_count_kill";
                break;
            case EUnlockType::Spend_Coin:
                if (conditionImage) conditionImage->SetSprite(coinSprite);
                term = "desc_condition_count_coin";
                break;
            case EUnlockType::Level_Reach:
                term = "desc_condition_count_level";
                break;
            case EUnlockType::Ads:
            case EUnlockType::Coin:
                break;
        }
        // The icon is shared by all vehicles, so it is switched on or off on each pass. Kill and
        // coin conditions have a sprite; a level condition shows its text without one.
        if (conditionImage)
            conditionImage->SetEnabled(car.UnlockType == EUnlockType::Kill_Count ||
                                       car.UnlockType == EUnlockType::Spend_Coin);
        if (term && textUnlockCondition) textUnlockCondition->SetText(GetTranslation(world, term, car.ValueUnlock));
        // Advertisement vehicles replace the condition panel shown above with a button. With
        // ValueUnlock 3 and 1 watched, adsButton appears with the counts 1 and 3; at 3 watched,
        // UnlockButton takes its place.
        if (car.UnlockType == EUnlockType::Ads) {
            SetShown(conditionText, false);
            const int watched = player->GetAdsCount(car.VehicleType);
            if (watched < car.ValueUnlock) {
                SetShown(adsButton, true);
                if (textAdsCount) textAdsCount->SetText(GetTranslation(world, "Garage_Ads_Count", watched, car.ValueUnlock));
            } else {
                SetShown(UnlockButton, true);
            }
        }
        if (textUnlockValue) textUnlockValue->SetText(garage->GetUnlockConditionCount());
    }

    SetShown(UpgradeButton, false);
    SetShown(UpgradeButtonAds, false);
    if (unlocked) {
        // The two upgrade buttons lie on the same spot, so exactly one is shown: the coin button
        // when the garage accepts coins, otherwise the advertisement one. The cost is written in
        // both cases, but its label sits on the coin button.
        const bool coins = garage->CanUpgradeByCoin();
        SetShown(UpgradeButton, coins);
        SetShown(UpgradeButtonAds, !coins);
        if (textUpgradeCost) textUpgradeCost->SetText(std::to_string(garage->GetUpgradeCost()));
    }

    auto& tweens = world.Tweens();
    // CountUp registers its tweens under the addresses of these two fields. Counts from an earlier
    // refresh are ended here, before the fields and labels are written again, so that two counts
    // never drive the same label.
    tweens.Kill(&currentValueHp, true);
    tweens.Kill(&currentValueDmg, true);
    for (Engine::Text* gain : {textDamageAdd, textMaxHpAdd}) {
        if (!gain) continue;
        tweens.Kill(gain);
        // The gain's fade takes its alpha down to zero, so the colour is set again in full.
        // Without this the next gain would be written into an invisible label.
        gain->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
        gain->SetText("");
    }
    // The usual case: the stats are cut to whole numbers and shown at once. The two fields keep
    // what is on show, which makes them the starting point of the count after the next upgrade.
    if (!garage->currentUpgrade) {
        currentValueDmg = static_cast<int>(garage->GetCarDamage());
        currentValueHp = static_cast<int>(garage->GetCarHp());
        if (textDamageCurrentValue) textDamageCurrentValue->SetText(std::to_string(currentValueDmg));
        if (textMaxHpCurrentValue) textMaxHpCurrentValue->SetText(std::to_string(currentValueHp));
        return;
    }
    // An upgrade just bought: the burst, the values held before it, the gain, and the count up.
    if (fxUpgrade) {
        // An earlier burst is stopped first so that its fade does not work against the new one.
        // The overlay then starts at full alpha and fades out in 0.6 real seconds.
        tweens.Kill(fxUpgrade);
        fxUpgrade->GetGameObject().SetActive(true);
        fxUpgrade->SetAlpha(1.0f);
        fxUpgrade->Fade(0.0f, 0.6f).SetUpdate(true);
    }
    // The fields still hold the stats from before the upgrade, while GetCarHp and GetCarDamage are
    // read for the new ones. With 100 in currentValueHp and 120 from GetCarHp, the label starts at
    // 100 and counts to 120.
    if (textMaxHpCurrentValue) textMaxHpCurrentValue->SetText(std::to_string(currentValueHp));
    if (textDamageCurrentValue) textDamageCurrentValue->SetText(std::to_string(currentValueDmg));
    if (textMaxHpAdd) textMaxHpAdd->SetText(Gain(garage->GetHpUpgradeValue()));
    if (textDamageAdd) textDamageAdd->SetText(Gain(garage->GetDamageUpgradeValue()));
    if (textDamageAdd) textDamageAdd->Fade(0.0f, GainTime).SetUpdate(true);
    CountUp(currentValueDmg, static_cast<int>(garage->GetCarDamage()), textDamageCurrentValue, false);
    if (textMaxHpAdd) textMaxHpAdd->Fade(0.0f, GainTime).SetUpdate(true);
    // Only this count passes `last`, so the upgrade ends once. Both counts take GainTime, so the
    // damage count is due to finish with it.
    CountUp(currentValueHp, static_cast<int>(garage->GetCarHp()), textMaxHpCurrentValue, true);
}

// The tween runs on after this call returns, so its callbacks hold pointers. `value` must
// therefore be a field that outlives the tween, not a local, and the same goes for the label. The
// address of `value` is also the key by which OnUpdateUI ends the count.
void UISelectVehicle::CountUp(int& value, int to, Engine::Text* label, bool last) {
    int* target = &value;
    GetWorld()
        .Tweens()
        .Value(static_cast<float>(value), static_cast<float>(to), GainTime,
               [target, label](float v) {
                   *target = static_cast<int>(v);
                   // Each step is cut to a whole number, so 110.7 shows as 110.
                   if (label) label->SetText(std::to_string(*target));
               })
        .SetTarget(target)
        .SetUpdate(true)
        .OnComplete([target, label, to, last] {
            *target = to;
            // The end value is written from `to` itself, so the result does not depend on how the
            // last float step was rounded.
            if (label) label->SetText(std::to_string(to));
            if (last)
                if (auto* garage = Manager::CarController::Instance) garage->currentUpgrade = false;
        });
}

void UISelectVehicle::PreviousCar() {
    Manager::CarController* garage = Manager::CarController::Get();
    // The running count belongs to the vehicle on show, so the carousel stays on it until the flag
    // is cleared.
    if (!garage || garage->currentUpgrade) return;
    garage->UIPreviousCar();
    OnUpdateUI();
}

void UISelectVehicle::NextCar() {
    Manager::CarController* garage = Manager::CarController::Get();
    if (!garage || garage->currentUpgrade) return;
    garage->UINextCar();
    OnUpdateUI();
}

// Selection is stored in the player's profile, not the garage, and a locked vehicle is refused
// even though its select button is hidden. The refresh then swaps that button for the in-use mark.
void UISelectVehicle::SelectCar() {
    Manager::CarController* garage = Manager::CarController::Get();
    Unit::Player* player = Unit::Player::Get();
    if (!garage || !player || !garage->IsUnlocked()) return;
    player->SelectCar(garage->selectedConfig.VehicleType);
    OnUpdateUI();
}

// Serves both the buy and the unlock button. The garage's UnlockCar does the work and has to stay
// the first operand of the condition, since the other two are read only after it has returned
// false. Conditions other than coins fail without a notice.
void UISelectVehicle::UnlockCar() {
    Manager::CarController* garage = Manager::CarController::Get();
    if (!garage) return;
    // A coin vehicle the coins do not pay for: the notice, and nothing changes.
    if (!garage->UnlockCar() && garage->UnlockType() == EUnlockType::Coin && !garage->IsUnlocked())
        if (auto* ui = Manager::UIManager::Get()) ui->ShowTextNotEnoughCoin();
    OnUpdateUI();
}

void UISelectVehicle::UpgradeCar() {
    Manager::CarController* garage = Manager::CarController::Get();
    if (!garage || garage->currentUpgrade) return;
    // The false argument is the coin path; the advertisement reward passes true. After a refusal
    // the refresh simply redraws the current state.
    if (!garage->UpgradeCar(false))
        if (auto* ui = Manager::UIManager::Get()) ui->ShowTextNotEnoughCoin();
    OnUpdateUI();
}

// Nothing is upgraded here: the garage is called only from the reward callback, and the placement
// name tells this advertisement apart from the one that counts towards unlocking.
void UISelectVehicle::UpgradeAds() {
    Manager::CarController* garage = Manager::CarController::Get();
    if (!garage || garage->currentUpgrade) return;
    // Copied now because selectedConfig follows the carousel. If the advertisement was started on
    // one vehicle and another is selected when the reward arrives, the types differ and the
    // callback returns.
    const EVehicleType shown = garage->selectedConfig.VehicleType;
    ShowRewardedAd(
        [this, shown] {
            Manager::CarController* g = Manager::CarController::Instance;
            // The reward goes to the vehicle it was watched for.
            if (!g || g->selectedConfig.VehicleType != shown) return;
            g->UpgradeCar(true);
            OnUpdateUI();
        },
        UpgradePlacement);
}

void UISelectVehicle::AdsCar() {
    ShowRewardedAd([this] { AddAds(); }, UnlockPlacement);
}

// Reached from the reward callback of AdsCar. The refresh reads the new count through GetAdsCount,
// and once it reaches ValueUnlock the advertisement button gives way to the unlock button.
void UISelectVehicle::AddAds() {
    Manager::CarController* garage = Manager::CarController::Get();
    Unit::Player* player = Unit::Player::Get();
    if (!garage || !player) return;
    player->AddVehicleAds(garage->selectedConfig.VehicleType);
    OnUpdateUI();
}

// Its button is hidden by Build and shown by InitUI only when the UIManager has its tester flag
// set.
void UISelectVehicle::TestUnlock() {
    if (auto* garage = Manager::CarController::Get()) garage->TestUnlock();
    OnUpdateUI();
}

namespace {

// A wide action button: an optional icon on the left, a label, and an optional value on the right.
Engine::Button& ActionButton(Engine::World& world, Engine::UIElement& parent, const char* name, Engine::Vector2 center,
                             Engine::Color color, const char* icon, const std::string& label, Engine::Text** value) {
    Engine::UIElement& box = Kit::Element(world, name, &parent, center, {640, 150});
    Engine::Button& b = Kit::MakeButton(box, color, "", Kit::TitleText, 40.0f);
    // The label gets the width left over between icon and value. The icon ends at 34 + 90 = 124,
    // so text starts at 140; the value takes 190 + 30 = 220 on the right. With both, 640 - 140 -
    // 220 leaves 280; with neither, 560.
    float left = 40.0f;
    if (icon) {
        Engine::UIElement& image = Kit::Anchored(world, "Icon", &box, {0.0f, 0.5f}, {0.0f, 0.5f}, {34, 0}, {90, 90});
        // The icon takes no raycasts, so a press on it reaches the button beneath.
        image.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), icon).SetRaycastTarget(false);
        left = 140.0f;
    }
    const float right = value ? 220.0f : 40.0f;
    Engine::UIElement& text = Kit::Anchored(world, "Label", &box, {0.0f, 0.5f}, {0.0f, 0.5f}, {left, 0},
                                            {640.0f - left - right, 110});
    Kit::Label(text, label, 56.0f, Engine::TextAlign::MiddleCenter, true).SetShrinkToFit(true);
    // A null `value` means the button has no number. Otherwise the new label is handed back
    // through it, for OnUpdateUI to fill.
    if (value) {
        Engine::UIElement& v = Kit::Anchored(world, "Value", &box, {1.0f, 0.5f}, {1.0f, 0.5f}, {-30, 0}, {190, 100});
        *value = &Kit::Label(v, "", 52.0f, Engine::TextAlign::MiddleRight, true, Kit::Gold);
        (*value)->SetShrinkToFit(true);
    }
    return b;
}

// One stat: its icon, its value, and the gain beside it.
void StatBox(Engine::World& world, Engine::UIElement& panel, const char* name, float x, const char* icon,
             const char* term, Engine::Text*& value, Engine::Text*& gain) {
    // The boxes are 420 wide and stand at -220 and 220, so they span -430 to -10 and 10 to 430,
    // with a gap of 20 between them.
    Engine::UIElement& box = Kit::Element(world, name, &panel, {x, -40}, {420, 200});
    Kit::Panel(box, Kit::Shade, 30.0f);
    Engine::UIElement& image = Kit::Anchored(world, "Icon", &box, {0.0f, 0.5f}, {0.0f, 0.5f}, {24, 0}, {100, 100});
    image.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), icon).SetRaycastTarget(false);
    Engine::UIElement& label = Kit::Anchored(world, "Label", &box, {0.0f, 0.5f}, {0.0f, 0.5f}, {140, 46}, {260, 60});
    Kit::Label(label, GetTranslation(world, term), Kit::BodyText, Engine::TextAlign::MiddleLeft, false, Kit::TextSoft)
        .SetShrinkToFit(true);
    Engine::UIElement& v = Kit::Anchored(world, "Value", &box, {0.0f, 0.5f}, {0.0f, 0.5f}, {140, -26}, {170, 80});
    // `value` and `gain` are references to the screen's own pointers, so assigning them here fills
    // in the fields that OnUpdateUI writes to.
    value = &Kit::Label(v, "0", 60.0f, Engine::TextAlign::MiddleLeft, true);
    value->SetShrinkToFit(true);
    Engine::UIElement& g = Kit::Anchored(world, "Gain", &box, {1.0f, 0.5f}, {1.0f, 0.5f}, {-16, -26}, {110, 70});
    gain = &Kit::Label(g, "", 44.0f, Engine::TextAlign::MiddleRight, true, {0.0f, 1.0f, 0.0f, 1.0f});
    gain->SetShrinkToFit(true);
}

// Placed at the picture's height of 300. At an offset of 400 an arrow covers 330 to 470, clear of
// the picture, which ends at 280, and inside the panel, which ends at 500.
Engine::Button& Arrow(Engine::World& world, Engine::UIElement& parent, const char* name, float x, const char* icon) {
    Engine::UIElement& box = Kit::Element(world, name, &parent, {x, 300}, {140, 140});
    Engine::Button& b = Kit::MakeButton(box, Kit::Accent, "", Kit::BodyText, 70.0f);
    Engine::UIElement& image = Kit::Element(world, "Icon", &box, {0, 0}, {100, 100});
    image.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), icon).SetRaycastTarget(false);
    return b;
}

}  // namespace

// Creates the widgets under `root` and stores the pointers the other methods use. Labels that
// depend on the vehicle start empty or as placeholders and are filled by OnUpdateUI.
UISelectVehicle& UISelectVehicle::Build(Engine::World& world, Engine::UIElement& root) {
    Engine::UIElement& screen = Kit::Fill(world, "UISelectVehicle", &root);
    Engine::GameObject& go = screen.GetGameObject();
    // Here `garage` is the screen component itself; in the other methods that name is the
    // CarController.
    auto& garage = go.AddComponent<UISelectVehicle>();
    garage.IsGameplayUI = true;
    garage.IsActiveBackButton = true;

    Engine::UIElement& panel = Kit::PopupPanel(world, screen, {1000, 1640});

    Kit::PopupTitle(world, panel, GetTranslation(world, "Garage_Title"), 730, {900, 110}, 76.0f)
        .SetShrinkToFit(true);
    Engine::UIElement& name = Kit::Element(world, "Name", &panel, {0, 620}, {900, 100});
    garage.textName = &Kit::Label(name, "", 68.0f, Engine::TextAlign::MiddleCenter, true);
    garage.textName->SetShrinkToFit(true);
    Engine::UIElement& level = Kit::Element(world, "Level", &panel, {0, 535}, {600, 70});
    garage.textLevel = &Kit::Label(level, "", Kit::TitleText, Engine::TextAlign::MiddleCenter, true, Kit::TextSoft);

    // The picture and the carousel arrows.
    Engine::UIElement& picture = Kit::Element(world, "Picture", &panel, {0, 300}, {560, 380});
    Kit::Panel(picture, Kit::Shade, 40.0f);
    garage.carVisualizeParent = &picture;
    Engine::UIElement& car = Kit::Element(world, "Car", &picture, {0, 0}, {280, 350});
    garage.currentVisualize = &car.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White());
    garage.currentVisualize->SetRaycastTarget(false);
    Engine::UIElement& fx = Kit::Fill(world, "FxUpgrade", &picture);
    // Starts fully transparent over the picture; OnUpdateUI raises its alpha only for an upgrade.
    garage.fxUpgrade = &Kit::Panel(fx, {1.0f, 0.9f, 0.4f, 0.0f}, 40.0f);
    garage.previousCar = &Arrow(world, panel, "PreviousCar", -400, "ui_icon_arrow_left");
    garage.nextCar = &Arrow(world, panel, "NextCar", 400, "ui_icon_arrow_right");

    StatBox(world, panel, "Hp", -220, "ui_icon_heart", "Garage_Hp", garage.textMaxHpCurrentValue, garage.textMaxHpAdd);
    StatBox(world, panel, "Damage", 220, "ui_talent_attack", "Garage_Damage", garage.textDamageCurrentValue,
            garage.textDamageAdd);

    // The one action of the vehicle's state, all in one place.
    const Engine::Vector2 action{0, -250};
    // A plain panel rather than a button, since a vehicle in use leaves nothing to press.
    Engine::UIElement& inUse = Kit::Element(world, "SelectedButton", &panel, action, {640, 150});
    Kit::Panel(inUse, Kit::Shade, 40.0f).SetOutline(6.0f, Kit::Good);
    Engine::UIElement& inUseText = Kit::Fill(world, "Label", &inUse);
    Kit::Label(inUseText, GetTranslation(world, "Garage_In_Use"), 56.0f, Engine::TextAlign::MiddleCenter, true, Kit::Good)
        .SetShrinkToFit(true);
    garage.selectedButton = &inUse.GetGameObject();
    garage.SelectButton =
        &ActionButton(world, panel, "SelectButton", action, Kit::Accent, nullptr, GetTranslation(world, "Garage_Select"), nullptr);
    garage.BuyButton = &ActionButton(world, panel, "BuyButton", action, Kit::Good, "ui_icon_coin",
                                     GetTranslation(world, "Garage_Buy"), &garage.textBuyCost);
    garage.UnlockButton = &ActionButton(world, panel, "UnlockButton", action, Kit::Good, "ui_icon_lock",
                                        GetTranslation(world, "Garage_Unlock"), nullptr);
    Engine::Button& ads = ActionButton(world, panel, "AdsButton", action, {0.85f, 0.45f, 0.10f, 1.0f}, "ui_icon_ad",
                                       GetTranslation(world, "Garage_Watch_Ad"), &garage.textAdsCount);
    // Attached once for the life of the screen, outside InitUI. The lambda refers to the
    // component, not to a local of Build, so it stays valid after Build returns.
    ads.AddListener([&garage] { garage.AdsCar(); }, nullptr);
    garage.adsButton = &ads.GetGameObject();
    Engine::UIElement& condition = Kit::Element(world, "ConditionText", &panel, action, {760, 170});
    Kit::Panel(condition, Kit::Shade, 30.0f).SetOutline(4.0f, {1.0f, 1.0f, 1.0f, 0.2f});
    Engine::UIElement& conditionIcon =
        Kit::Anchored(world, "Icon", &condition, {0.0f, 0.5f}, {0.0f, 0.5f}, {26, 0}, {90, 90});
    garage.conditionImage = &conditionIcon.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White());
    garage.conditionImage->SetRaycastTarget(false);
    Engine::UIElement& conditionLabel =
        Kit::Anchored(world, "Condition", &condition, {0.0f, 0.5f}, {0.0f, 0.5f}, {136, 34}, {590, 70});
    garage.textUnlockCondition = &Kit::Label(conditionLabel, "", Kit::TitleText, Engine::TextAlign::MiddleLeft, true);
    garage.textUnlockCondition->SetShrinkToFit(true);
    Engine::UIElement& progress =
        Kit::Anchored(world, "Progress", &condition, {0.0f, 0.5f}, {0.0f, 0.5f}, {136, -40}, {590, 60});
    garage.textUnlockValue = &Kit::Label(progress, "", Kit::BodyText, Engine::TextAlign::MiddleLeft, false, Kit::Gold);
    garage.conditionText = &condition.GetGameObject();

    // The next level.
    const Engine::Vector2 upgrade{0, -450};
    // Both upgrade buttons take the same position, and OnUpdateUI shows one of them for an
    // unlocked vehicle and neither for a locked one.
    garage.UpgradeButton = &ActionButton(world, panel, "UpgradeButton", upgrade, Kit::Good, "ui_icon_coin",
                                         GetTranslation(world, "Garage_Upgrade"), &garage.textUpgradeCost);
    garage.UpgradeButtonAds = &ActionButton(world, panel, "UpgradeButtonAds", upgrade, {0.85f, 0.45f, 0.10f, 1.0f},
                                            "ui_icon_ad", GetTranslation(world, "Garage_Upgrade"), nullptr);

    Engine::UIElement& test = Kit::Anchored(world, "TestUnlockButton", &panel, {1.0f, 1.0f}, {1.0f, 1.0f}, {-30, -30},
                                            {180, 100});
    garage.TestUnlockButton = &Kit::MakeButton(test, Kit::Danger, "UNLOCK", 36.0f, 20.0f);
    garage.TestUnlockButton->AddListener([&garage] { garage.TestUnlock(); }, nullptr);
    test.GetGameObject().SetActive(false);

    Engine::UIElement& close = Kit::Element(world, "CloseButton", &panel, {0, -680}, {520, 130});
    garage.CloseButton = &Kit::MakeButton(close, Kit::PanelMid, GetTranslation(world, "Garage_Close"), Kit::TitleText, 36.0f);

    // Comes last, when the widgets exist and the fields point at them.
    garage.FinishBuild();
    return garage;
}

}  // namespace UI
