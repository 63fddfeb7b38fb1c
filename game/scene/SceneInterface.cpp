// The interface part of the scene: the localization table, the canvas and every screen built so far, the
// shared effects (flash, notices, coin icon) and the screen manager that holds them.
#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SDKVellManager.h"
#include "game/player/CarController.h"
#include "game/player/Player.h"
#include "game/common/Constant.h"
#include "game/scene/Scene.h"
#include "game/support/ObjectPooler.h"
#include "game/support/PoolingObject.h"
#include "game/ui/PlayerKillZone.h"
#include "game/ui/UIDie.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UIKit.h"
#include "game/ui/UiHome.h"
#include "game/ui/UIHomeSetting.h"
#include "game/ui/UISelectVehicle.h"
#include "game/ui/UIManager.h"
#include "game/ui/PopupDailyLogin.h"
#include "game/ui/PopupLuckyWheel.h"
#include "game/ui/PopupRate.h"
#include "game/ui/PopupShop.h"
#include "game/ui/PopupTut.h"
#include "game/ui/UIPauseInGame.h"
#include "game/ui/UIPopupMoreGames.h"
#include "game/ui/UIPopupEndless.h"
#include "game/ui/UIPopupLose.h"
#include "game/ui/UIPopupOpenChest.h"
#include "game/ui/UIPopupWin.h"
#include "game/ui/UISelectSkill.h"
#include "game/ui/UITextPopup.h"
#include "game/enemies/Enemy.h"
#include "game/zones/EnemySpawner.h"

namespace Game {

namespace {

// The pooler registration and the screen manager's coinPrfs both take this key, so the two stay in
// step through the one constant.
constexpr const char* CoinIconKey = "ui_coin_icon";

// Builds one hidden notice: a box with two children, the background panel and the label, and a
// UITextPopup on the box that points at both. The returned reference is to that component, so it
// is valid only as long as the box's object is.
UITextPopup& Notice(Engine::World& world, Engine::UIElement& root, const char* name, const char* text) {
    Engine::UIElement& box =
        UI::Kit::Anchored(world, name, &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -520}, {860, 120});
    auto& popup = box.GetGameObject().AddComponent<UITextPopup>();
    Engine::UIElement& bg = UI::Kit::Fill(world, "Bg", &box);
    popup.bg = &UI::Kit::Panel(bg, {0.0f, 0.0f, 0.0f, 0.0f}, 30.0f);
    Engine::UIElement& label = UI::Kit::Fill(world, "Text", &box);
    popup.text = &UI::Kit::Label(label, text, 44.0f, Engine::TextAlign::MiddleCenter, true);
    // The label starts fully transparent, as the panel does with its alpha of 0, so switching the
    // objects on shows nothing until the alpha is raised too.
    popup.text->SetAlpha(0.0f);
    // Only the two children are switched off. The box stays active, and with it the object that
    // carries the popup component.
    bg.GetGameObject().SetActive(false);
    label.GetGameObject().SetActive(false);
    return popup;
}

// The largest MaxLevel among the active and passive skills, but at least 5; evolved skills are not
// looked at. Maximum levels of 3 and 6 give 6, while empty data gives 5.
int MostStars(const Data::DataSkill& data) {
    int most = 5;
    for (const auto& [skill, config] : data.ActiveSkillConfigData) most = std::max(most, config.MaxLevel);
    for (const auto& [skill, config] : data.PassiveSkillData) most = std::max(most, config.MaxLevel);
    return most;
}

}  // namespace

void BuildInterface(Engine::World& world, const GameContent& content, Scene& scene,
                    std::string_view language) {
    // The table is registered and loaded before any screen is built, so a text looked up during a
    // Build finds it ready.
    auto& texts = world.AddService(std::make_unique<Engine::Localization>());
    texts.Load(content.dir, Engine::Localization::ChooseLanguage(language));

    Engine::Canvas& canvas = Engine::Canvas::Create(world, "Canvas");
    scene.canvas = &canvas;
    Engine::UIElement& root = canvas.Root();

    Engine::GameObject& managerObject = world.CreateObject("UIManager");
    auto& ui = managerObject.AddComponent<Manager::UIManager>();
    scene.ui = &ui;
    ui.languageGiven = !language.empty();
    // The content folder is captured by value because `content` may be gone when the player
    // changes language. The world is captured by reference and must outlive the screen manager's
    // use of this callback.
    ui.loadLanguage = [&world, dir = content.dir](const std::string& code) {
        if (auto* table = world.GetService<Engine::Localization>()) table->Load(dir, code);
    };

    // The home screen, under every popup.
    ui.uiHome = &UI::UiHome::Build(world, root);
    // All screens share one root and the build order decides what covers what, so moving a Build
    // call can put a screen under another.
    ui.uIHomeSetting = &UI::UIHomeSetting::Build(world, root);
    ui.uISelectVehicle = &UI::UISelectVehicle::Build(world, root);
    ui.uIInGame = &UI::UIInGame::Build(world, root, Utils::Constant::MAX_SKILL_STLOT);
    ui.coinIconTransform = ui.uIInGame->coinIcon;
    // The player has to be in `scene` before this function runs; without one, the kill zone and
    // the revival hook further down are simply left unset.
    if (scene.player)
        ui.uIInGame->killZone =
            &PlayerKillZone::Build(world, scene.player->GetGameObject(), 3.0f).GetGameObject();
    // front() on an empty list is undefined, so with no enemies in the content the key keeps its
    // default.
    if (!content.enemies.listEnemy.empty())
        ui.uIInGame->enmyToSpawn = content.enemies.listEnemy.front().poolingKey;
    // The spawner is looked up at every call, so a spawner that appears later is found and a
    // missing one counts as 0 enemies.
    ui.uIInGame->liveEnemyCount = [] {
        const Manager::EnemySpawner* spawner = Manager::EnemySpawner::Get();
        return spawner ? spawner->CurrentEnemy() : 0;
    };
    // The health left to all living bosses together, as a fraction, or -1 when there is none.
    // Bosses at 300 of 1000 and 500 of 1000 give 800 / 2000 = 0.4. A dead boss drops out of both
    // sums, so if the first one dies the result becomes 500 / 1000 = 0.5.
    ui.uIInGame->bossHealth = [] {
        const Manager::EnemySpawner* spawner = Manager::EnemySpawner::Get();
        if (!spawner) return -1.0f;
        float hp = 0.0f, most = 0.0f;
        for (const Unit::Enemy* e : spawner->listActiveEnemy)
            if (e && e->IsBoss() && e->IsAlive()) {
                hp += std::max(e->CurrentHp(), 0.0f);
                most += e->MaxHP();
            }
        // A total of 0 means no living boss was counted; testing it also avoids a division by
        // zero.
        return most > 0.0f ? hp / most : -1.0f;
    };
    ui.uISelectSkill = &UI::UISelectSkill::Build(world, root, MostStars(content.skills.dataSkill),
                                                 Utils::Constant::MAX_SKILL_STLOT);

    // The end of a run: revival, win and lose.
    ui.uIDie = &UI::UIDie::Build(world, root);
    ui.uIPopupWin = &UI::UIPopupWin::Build(world, root);
    ui.uIPopupLose = &UI::UIPopupLose::Build(world, root);
    ui.uIPopupOpenChest = &UI::UIPopupOpenChest::Build(world, root, MostStars(content.skills.dataSkill));
    ui.uIPauseInGame = &UI::UIPauseInGame::Build(world, root, Utils::Constant::MAX_SKILL_STLOT,
                                                 MostStars(content.skills.dataSkill));
    // The entry to the endless mode.
    ui.popupEndless = &UI::UIPopupEndless::Build(world, root);
    // The home screen's reward popups.
    ui.popupDailyLogin = &UI::PopupDailyLogin::Build(world, root, content.rewards);
    ui.popupLuckyWheel = &UI::PopupLuckyWheel::Build(world, root, content.rewards);
    ui.popupShop = &UI::PopupShop::Build(world, root, content.rewards);
    ui.popupRate = &UI::PopupRate::Build(world, root);
    ui.popupMoreGames = &UI::UIPopupMoreGames::Build(world, root);
    // The tutorial's instructions, above the other screens.
    ui.popupTut = &UI::PopupTut::Build(world, root);
    if (scene.player)
        scene.player->showRevivalScreen = [] {
            if (auto* screens = Manager::UIManager::Get()) screens->ShowPopupDie();
        };

    ui.textNotEnoughtCoin = &Notice(world, root, "TextNotEnoughCoin", "Not enough coins");
    // The garage must already exist here, since the hook is set once and not retried.
    if (auto* garage = Manager::CarController::Get())
        garage->showTextNotEnoughCoin = [] {
            if (auto* screens = Manager::UIManager::Get()) screens->ShowTextNotEnoughCoin();
        };
    ui.textNoAds = &Notice(world, root, "TextNoAds", "No ads available");
    ui.textNoInternet = &Notice(world, root, "TextNoInternet", "No internet connection");
    ui.textSaveFailed = &Notice(world, root, "TextSaveFailed", "Progress could not be saved");
    // The player hears of a save that failed; the profile stays in memory and is saved with the next change.
    if (scene.profile)
        scene.profile->onSaveFailed = [](const std::string&) {
            if (auto* screens = Manager::UIManager::Get()) screens->ShowTextSaveFailed();
        };

    // Built after the screens and notices so that it lies over them; white with an alpha of 0, it
    // is invisible until the alpha is raised.
    Engine::UIElement& flash = UI::Kit::Fill(world, "Flash", &root);
    ui.flashImage = &UI::Kit::Panel(flash, {1.0f, 1.0f, 1.0f, 0.0f});

    // The advertising gateway's notices are the screen manager's.
    if (auto* sdk = Orrin::SDK::SDKVellManager::Get(); sdk && sdk->AdsManager())
        sdk->AdsManager()->showTextAds = [](int id) {
            if (auto* screens = Manager::UIManager::Get()) screens->ShowTextAds(id);
        };

    // The coin burst's icon: a pooled element the burst parents under the screens.
    if (auto* pooler = Pooling::ObjectPooler::Get()) {
        // The builder uses the world it is handed and captures nothing, so it does not depend on
        // this function's locals when the pooler runs it later.
        pooler->Prefabs().Register(CoinIconKey, [](Engine::World& w) -> Engine::GameObject& {
            Engine::UIElement& icon = Engine::UIElement::Create(w, "CoinIcon", nullptr);
            icon.SetSizeDelta({56.0f, 56.0f});
            UI::Kit::Panel(icon, UI::Kit::Gold, 28.0f).SetOutline(4.0f, {0.75f, 0.52f, 0.05f, 1.0f});
            // The pooler refuses a template that lacks a pooled component, so the icon needs this
            // one.
            icon.GetGameObject().AddComponent<Pooling::PoolingObject>();
            return icon.GetGameObject();
        });
        // Set only once the template is registered, so the key is never handed out without a
        // pooler behind it.
        ui.coinPrfs = CoinIconKey;
    }
}

}  // namespace Game
