/*
 * Opens and closes the scene's screens and does the small per-frame work between them. The named
 * openings go through ShowScreen, which skips a null reference. The shared state is currentGameUI,
 * the popup in front: it decides whether a run may pause, whether the waiting popup may open and
 * what the back key closes. Awake has to run before Init, because Init may start the rating timer
 * in the timer group that Awake creates. The flash and the coin burst last several frames and run
 * as routines started for this component.
 */
#include "game/ui/UIManager.h"

#include <map>

#include "engine/core/AppEvents.h"
#include "game/pickups/Pickups.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/ads/AdsManager.h"
#include "game/ads/Analytics.h"
#include "game/ads/SDKVellManager.h"
#include "game/common/SoundEffects.h"
#include "game/common/Constant.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/support/ResolutionManager.h"
#include "game/run/TimerSystem.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UISelectSkill.h"
#include "game/ui/UITextPopup.h"
#include "game/zones/EnemySpawner.h"

namespace Manager {

void UIManager::Awake() {
    Instance = this;
    rateUsDespawn = std::make_unique<Engine::TimerGroup>(GetWorld().GetTimers());
    focusListener = GetWorld().Bus().Listen<int>(
        Engine::AppEvents::ApplicationFocus, [this](int focused) { OnApplicationFocus(focused != 0); }, this);
}

void UIManager::OnDestroy() {
    // The listener and the rating timer both call back into this object, so both are removed
    // before it goes away.
    GetWorld().Bus().StopListening(Engine::AppEvents::ApplicationFocus, focusListener);
    if (rateUsDespawn) rateUsDespawn->Dispose();
    // Cleared only while it still points here, so a manager that has since taken the slot keeps
    // it.
    if (Instance == this) Instance = nullptr;
}

void UIManager::ShowScreen(UI::UIBase* screen) {
    if (screen) screen->Show();
}

void UIManager::HideScreen(UI::UIBase* screen) {
    if (screen) screen->Hide();
}

void UIManager::Init() {
    if (flashImage) flashImage->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    auto* gm = GameplayManager::Get();
    auto* player = Unit::Player::Get();
    // The language the player chose, unless the launch named one; the system's when neither did.
    if (player && !languageGiven && !player->PLayerData().language.empty())
        ApplyLanguage(player->PLayerData().language);
    // Without a player there is no profile to ask, which counts as played and leads to the home
    // screen.
    const bool tutorialPlayed = !player || player->IsPlayTut();
    // The tutorial starts only when it has not been played, playTut is set and there is a gameplay
    // manager to run it; if one of these fails, home opens instead.
    if (tutorialPlayed || !playTut || !gm) {
        ShowScreen(uiHome);
    } else {
        gm->StartGame(GameType::Tutorial);
    }
    if (!Rated()) StartRateTimer();
}

bool UIManager::Rated() const {
    const Unit::Player* player = Unit::Player::Get();
    return player && player->PLayerData().rated;
}

void UIManager::StartRateTimer() {
    // Dropping the earlier timer first keeps at most one countdown pending, however often this is
    // called.
    rateUsDespawn->Dispose();
    rateUsDespawn->After(RateUsDelay, [this] { OnRateUsTimer(); });
}

void UIManager::OnRateUsTimer() {
    if (Rated()) return;
    canShowRate = true;
    // The countdown starts again until the player has rated: due at 300 seconds, then about every
    // 300 after that. canShowRate stays true from the first time on, and CanShowRate checks the
    // rating again when asked.
    StartRateTimer();
}

void UIManager::StartGame() {
    HideScreen(uiHome);
    ShowScreen(uIInGame);
    // Every run but the tutorial reports its start with its zone (0 outside the campaign).
    const GameplayManager* gm = GameplayManager::Get();
    if (gm) Orrin::SDK::Analytics::LogLevelStart(gm->CurrentMap());
    // Only a popup still active in the hierarchy is told to hide here, while ReturnHome hides
    // whichever one is set.
    if (currentGameUI && currentGameUI->GetGameObject().ActiveInHierarchy()) currentGameUI->Hide();
}

void UIManager::ReturnHome() {
    if (currentGameUI) currentGameUI->Hide();
    // A popup still waiting from the finished run must not open in the next one.
    pendingUI = nullptr;
    HideScreen(uIPauseInGame);
    HideScreen(uIInGame);
    ShowScreen(uiHome);
}

void UIManager::ShowPopupWin() {
    ShowScreen(uIPopupWin);
}
void UIManager::ShowPopupLose() {
    ShowScreen(uIPopupLose);
}
void UIManager::ShowPopupDie() {
    ShowScreen(uIDie);
}
void UIManager::ShowPopupSelectSkill() {
    ShowScreen(uISelectSkill);
}
void UIManager::ShowPopupOpenChestBoss() {
    ShowScreen(uIPopupOpenChest);
}
void UIManager::PauseGame() {
    ShowScreen(uIPauseInGame);
}
void UIManager::OnApplicationFocus(bool focused) {
    // Coming back leaves the pause screen up: the player goes on when ready.
    if (!focused && CanPauseNow()) PauseGame();
}

bool UIManager::CanPauseNow() const {
    const auto* gm = GameplayManager::Get();
    // Needing currentGameUI to be null keeps the pause screen from opening over another popup. It
    // also makes a second loss of focus harmless while a popup is already up.
    return gm && gm->State() == GameState::Gameplay && !currentGameUI &&
           gm->CurrentGameplayType() != GameType::Tutorial;
}

void UIManager::ShowUIIngame() {
    ShowScreen(uIInGame);
}

void UIManager::OpenHomeSetting() {
    // The tester gesture counts the openings of the settings popup.
    hackCounter += 1;
    // Each opening restarts the full window, so the limit applies to the gap between two openings
    // and not to the whole series.
    hackTimer = HackWindow;
    ShowScreen(uIHomeSetting);
}
void UIManager::ReplayTutorial() {
    // Only the run changes: the profile keeps the tutorial as played, so the next launch opens home.
    auto* gm = GameplayManager::Get();
    // A run in play is left alone, so the tutorial cannot replace it halfway.
    if (!gm || gm->State() == GameState::Gameplay) return;
    HideScreen(uIHomeSetting);
    HideScreen(uiHome);
    gm->StartGame(GameType::Tutorial);
}

void UIManager::OpenSelectCarPopup() {
    ShowScreen(uISelectVehicle);
}
void UIManager::OpenPopupEndless() {
    ShowScreen(popupEndless);
}
void UIManager::OpenPopupMoreGames() {
    ShowScreen(popupMoreGames);
}
void UIManager::OpenPopupShop() {
    ShowScreen(popupShop);
}
void UIManager::OpenPopupLuckyWheel() {
    ShowScreen(popupLuckyWheel);
}
void UIManager::OpenPopupDailyLogin() {
    ShowScreen(popupDailyLogin);
}
void UIManager::OpenPopUpRate() {
    ShowScreen(popupRate);
}

void UIManager::Warning(float t) {
    if (uIInGame) uIInGame->Warning(t);
}

void UIManager::FlashScreen() {
    IEFlash();
}

Engine::RoutineId UIManager::IEFlash() {
    if (!flashImage) return 0;
    // Real time, so a flash that a popup interrupts does not leave the screen white.
    return GetWorld().StartRoutine(this, Engine::Routine()
                                             .Do([this] {
                                                 // A flash started during an earlier one would
                                                 // otherwise have two fades pulling at the same
                                                 // alpha.
                                                 GetWorld().Tweens().Kill(flashImage);
                                                 flashImage->Fade(1.0f, 0.1f).SetUpdate(true);
                                             })
                                             .WaitRealSeconds(0.1f)
                                             .Do([this] {
                                                 // The fade-in is due by now: it ends fully white.
                                                 GetWorld().Tweens().Kill(flashImage, true);
                                                 flashImage->Fade(0.0f, 0.3f).SetUpdate(true);
                                             }));
}

void UIManager::SetLanguage(const std::string& code) {
    if (auto* player = Unit::Player::Get())
        player->ChangeProfile([&code](Unit::DataPlayer& d) { d.SetLanguage(code); });
    // Applied even without a player: the screens then change, but no choice is stored.
    ApplyLanguage(code);
}

// Translates labels in place by looking their present text up backwards: from text to key in the
// old table, then from key to text in the new one. It stops before changing anything if the table
// or the loader is missing, or if the language is already the current one.
void UIManager::ApplyLanguage(const std::string& code) {
    Engine::Localization* texts = GetWorld().GetService<Engine::Localization>();
    if (!texts) {
        Utils::Wiring::Missing("the localization table");
        return;
    }
    if (!loadLanguage) {
        Utils::Wiring::Missing("UIManager::loadLanguage");
        return;
    }
    if (texts->Language() == code) return;
    // The old table tells which term each label shows.
    std::map<std::string, std::string> termOf;
    // Has to be filled before loadLanguage, after which Get answers in the new language. When two
    // keys have the same text, emplace keeps the first, and labels with that text follow that key.
    for (const std::string& key : texts->Keys()) termOf.emplace(texts->Get(key), key);
    loadLanguage(code);
    GetWorld().ForEachObject([&](const Engine::GameObject& go) {
        auto* label = const_cast<Engine::GameObject&>(go).GetComponent<Engine::Text>();
        if (!label) return;
        // The pattern is compared, not the finished text, so a label with filled-in values is
        // still found. A label whose pattern is not in the old table is left as it is.
        const auto term = termOf.find(label->Pattern());
        if (term == termOf.end()) return;
        // A label with arguments gets the new pattern with its old arguments, so the values it
        // shows survive the switch.
        if (label->Arguments().empty())
            label->SetText(texts->Get(term->second));
        else
            label->SetFormat(texts->Get(term->second), label->Arguments());
    });
    // Sent last, so that listeners composing their own text read the new table.
    GetWorld().Bus().Emit(Utils::Constant::ON_LANGUAGE_CHANGE);
}

void UIManager::ShowTextNotEnoughCoin() {
    if (textNotEnoughtCoin) textNotEnoughtCoin->Show(NoticeTime);
}
void UIManager::ShowTextNoAds() {
    if (textNoAds) textNoAds->Show(NoticeTime);
}
void UIManager::ShowTextNoInternet() {
    if (textNoInternet) textNoInternet->Show(NoticeTime);
}
void UIManager::ShowTextSaveFailed() {
    // Longer than the other notices: it is about the player's progress, not a button that did nothing.
    if (textSaveFailed) textSaveFailed->Show(2.0f * NoticeTime);
}

void UIManager::ShowTextAds(int id) {
    if (id == 1) {
        ShowTextNoAds();
    } else if (id == 0) {
        ShowTextNoInternet();
    }
}

void UIManager::PlayFxCoin(Engine::UIElement& startRect) {
    auto* pooler = Pooling::ObjectPooler::Get();
    if (!pooler || !coinIconTransform || coinPrfs.empty()) {
        Engine::Log::Warn("coin burst: no coin icon or coin counter");
        return;
    }
    Game::SoundEffects::Play(Game::SoundEffects::Cue::CoinMultiply);
    Engine::UIElement* from = &startRect;
    Engine::Routine routine;
    for (int i = 0; i < 30; ++i) {
        routine.WaitSeconds(0.02f).Do([this, from] {
            // Looked up again in each step, since the steps run after this call has returned and
            // the pooler or the counter may be gone by then.
            auto* pool = Pooling::ObjectPooler::Get();
            if (!pool || !coinIconTransform) return;
            Pooling::PoolingObject* coin = pool->Spawn(coinPrfs);
            if (!coin) return;
            auto* icon = coin->GetGameObject().GetComponent<Engine::UIElement>();
            if (!icon) {
                // An object without a UI element cannot be placed, so it goes straight back to the
                // pool.
                coin->Despawn();
                return;
            }
            Engine::Random& random = GetWorld().GetRandom();
            Engine::Transform& t = icon->GetTransform();
            t.SetParent(&from->GetTransform(), false);
            // The re-parenting below keeps the screen placement and may change the local scale, so
            // an icon reused from the pool starts at 1 again.
            t.SetLocalScale({1.0f, 1.0f, 1.0f});
            icon->SetAnchor({0.5f, 0.5f}).SetAnchoredPosition(random.InsideUnitCircle() * 30.0f);
            // Re-parented keeping where it is on the screen; the layout takes that over.
            t.SetParent(&coinIconTransform->GetTransform(), true);
            // The target is measured from the counter, now the parent: a random point within 20
            // units of the anchor. Arriving returns the icon to the pool.
            icon->MoveAnchored(random.InsideUnitCircle() * 20.0f, 0.5f)
                .SetEase(Engine::Ease::OutCubic)
                .OnComplete([coin] { coin->Despawn(); });
        });
    }
    GetWorld().StartRoutine(this, std::move(routine));
}

void UIManager::SpawnExp() {
    auto* spawner = EnemySpawner::Get();
    auto* resolution = ResolutionManager::Get();
    // With neither a spawner nor a resolution manager, the loop spawns nothing.
    for (int i = 0; i < 1000; ++i) {
        // Where enemies come from, just off the screen; on it when there is no spawner.
        if (spawner)
            Game::Pickups::SpawnExp(spawner->GetRandomSpawnPos(), 1);
        else if (resolution)
            Game::Pickups::SpawnExp(
                Support::Helper::GetRandomPosInScreen(GetWorld().GetRandom(), resolution->Edges()), 1);
    }
}

void UIManager::Update() {
    UpdatePending();
    UpdateBackKey();
    if (!tester) UpdateHack(GetWorld().GetTime().deltaTime);
}

void UIManager::UpdatePending() {
    auto* timer = TimerSystem::Get();
    // The popup keeps waiting while another one is open or play is not normal. There is one slot,
    // so a later PendingUI call replaces the popup that was waiting.
    if (!pendingUI || !timer || currentGameUI || !timer->IsNormalGame()) return;
    UI::UIBase* ui = pendingUI;
    // Emptied before the delayed opening is scheduled, so the next Update cannot schedule the same
    // popup again.
    pendingUI = nullptr;
    timer->IEOneFrame([ui] { ui->Show(); });
}

void UIManager::UpdateBackKey() {
    if (!GetWorld().GetInput().KeyHeld(Engine::Key::Escape)) return;
    if (CanPauseNow()) PauseGame();
    // A screen opened just now is still opening and cannot go back yet.
    if (currentGameUI && currentGameUI->IsActiveBackButton && currentGameUI->CanBack()) currentGameUI->Hide();
}

// Switches tester mode on at the seventh quick opening of the settings. Each opening sets the
// timer to 1 second. If it runs out, the count returns to 0; at 7 openings, 7 > 6 holds and the
// mode starts in the next Update with time left. Update stops calling this once tester is true.
void UIManager::UpdateHack(float dt) {
    hackTimer -= dt;
    if (hackTimer <= 0.0f) {
        hackCounter = 0;
    } else if (hackCounter > HackCount) {
        tester = true;
        // Advertisement rewards come at once from now on.
        if (auto* sdk = Orrin::SDK::SDKVellManager::Get(); sdk && sdk->AdsManager())
            sdk->AdsManager()->SetTesterMode(true);
    }
}

}  // namespace Manager
