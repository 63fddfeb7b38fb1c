#pragma once
// Holds every screen of the scene and is the one way to open them: it switches between the home screen and
// the in-run display, keeps the one-at-a-time queue of in-run popups, handles the back key, and offers what
// several screens share: the white screen flash, the burst of coin icons flying to the coin counter, the
// fading notices (not enough coins, no advertisement available, no internet, progress not saved), the
// rating-prompt timer and the hidden tester mode.
//
// A screen is a UI::UIBase built by the scene, which sets the reference below. Open it through Show() (or
// the operation named after it here); an in-run popup (IsGameplayUI) asked for while another one is open
// waits in the single pending slot and opens at the end of the first frame of normal play after the open
// one has closed. A screen that is not built yet is a null reference and its operation does nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Timers.h"
#include "game/common/Wiring.h"
#include "game/run/RunScreens.h"

namespace Engine {
class Image;
class UIElement;
}  // namespace Engine
namespace UI {
class UIBase;
class UIInGame;
class UISelectSkill;
}  // namespace UI
class UITextPopup;

namespace Manager {

class UIManager : public Engine::Component, public Game::RunScreens {
public:
    static inline UIManager* Instance = nullptr;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static UIManager* Get() { return Utils::Wiring::Require(Instance, "UIManager"); }

    // Openings of the settings popup, each within HackWindow seconds of the previous one, beyond which
    // tester mode switches on.
    static constexpr int HackCount = 6;
    static constexpr float HackWindow = 1.0f;
    // Seconds of game time until the rating prompt is due.
    static constexpr float RateUsDelay = 300.0f;
    // Seconds the notices take to fade out.
    static constexpr float NoticeTime = 1.5f;

    // ---- Screens (set by the scene; null until a screen exists) ----
    UI::UIBase* uiHome = nullptr;
    UI::UIBase* uIHomeSetting = nullptr;
    UI::UIBase* uISelectVehicle = nullptr;
    UI::UIBase* popupEndless = nullptr;
    UI::UIInGame* uIInGame = nullptr;
    UI::UIBase* uIPauseInGame = nullptr;
    UI::UIBase* uIPopupWin = nullptr;
    UI::UIBase* uIPopupLose = nullptr;
    UI::UISelectSkill* uISelectSkill = nullptr;
    UI::UIBase* uIPopupOpenChest = nullptr;
    UI::UIBase* uIDie = nullptr;
    UI::UIBase* popupMoreGames = nullptr;
    UI::UIBase* popupShop = nullptr;
    UI::UIBase* popupLuckyWheel = nullptr;
    UI::UIBase* popupDailyLogin = nullptr;
    UI::UIBase* popupRate = nullptr;
    // The tutorial's instruction popup (opened by the tutorial only).
    UI::UIBase* popupTut = nullptr;

    // ---- Shared effects ----
    Engine::Image* flashImage = nullptr;
    UITextPopup* textNotEnoughtCoin = nullptr;
    UITextPopup* textNoInternet = nullptr;
    UITextPopup* textNoAds = nullptr;
    UITextPopup* textSaveFailed = nullptr;
    // Pool key of the coin icon of the coin burst, and the counter its icons fly to.
    std::string coinPrfs;
    Engine::UIElement* coinIconTransform = nullptr;

    // Reads the table of a language into the world's localization (set by the scene, which knows where
    // the tables are).
    std::function<void(const std::string&)> loadLanguage;
    // Switches every screen to `code` ("en", "zh") and keeps the choice in the profile: the labels built
    // from the table are written again in the new language, and the open screens hear
    // "ON_LANGUAGE_CHANGE" to rewrite what they compose themselves.
    void SetLanguage(const std::string& code);
    // The screens in `code` without touching the profile (start-up, in the language the profile keeps).
    void ApplyLanguage(const std::string& code);
    // The launch named the language (a command-line or test choice): start-up keeps it.
    bool languageGiven = false;

    // Start the tutorial run at launch while the tutorial has not been played.
    bool playTut = false;

    // The in-run popup open now, if any.
    UI::UIBase* currentGameUI = nullptr;

    // Start-up, after the profile has been loaded: the home screen (or the tutorial run) and the rating
    // timer.
    void Init() override;
    // A run starts: the in-run display replaces the home screen; an open in-run popup closes.
    void StartGame() override;
    // A run has ended: the open popup, the pause screen and the in-run display close, home returns.
    void ReturnHome() override;
    // The tutorial run again, from the home screen's settings, for a player who skipped or forgot it.
    void ReplayTutorial();
    void PendingUI(UI::UIBase* ui) { pendingUI = ui; }
    UI::UIBase* PendingScreen() const { return pendingUI; }

    void ShowPopupWin() override;
    void ShowPopupLose() override;
    void ShowPopupDie();
    void ShowPopupSelectSkill() override;
    void ShowPopupOpenChestBoss() override;
    void PauseGame();
    // The window lost (false) or regained (true) the focus: a run in play pauses, as with the back key.
    void OnApplicationFocus(bool focused);
    void ShowUIIngame();
    void OpenHomeSetting();
    void OpenSelectCarPopup();
    void OpenPopupEndless();
    void OpenPopupMoreGames();
    void OpenPopupShop();
    void OpenPopupLuckyWheel();
    void OpenPopupDailyLogin();
    void OpenPopUpRate();

    // The in-run display's boss warning for `t` seconds.
    void Warning(float t) override;
    void FlashScreen();
    // The flash as a routine of its own (the bomb pickup starts it directly).
    Engine::RoutineId IEFlash() override;
    void ShowTextNotEnoughCoin();
    void ShowTextNoAds();
    void ShowTextNoInternet();
    // The profile could not be saved (a full disk): it is kept in memory and saved with the next change.
    void ShowTextSaveFailed();
    // 1: no advertisement available; 0: no internet; anything else shows nothing.
    void ShowTextAds(int id);
    // 30 coin icons fly from `startRect` to the coin counter.
    void PlayFxCoin(Engine::UIElement& startRect);
    void OnRateUsTimer();
    // The rating prompt is due and the player has not rated yet.
    bool CanShowRate() const { return canShowRate && !Rated(); }

    // ---- Tester mode ----
    bool tester = false;
    // 1,000 experience pickups of value 1 scattered over the screen.
    void SpawnExp();
    int HackCounter() const { return hackCounter; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowScreen(UI::UIBase* screen);
    void HideScreen(UI::UIBase* screen);
    void UpdatePending();
    void UpdateBackKey();
    void UpdateHack(float dt);
    // A run is in play with no popup open and not the tutorial: the back key or a lost focus pauses it.
    bool CanPauseNow() const;
    void StartRateTimer();
    // The player has rated the game (profile flag).
    bool Rated() const;

    UI::UIBase* pendingUI = nullptr;
    std::unique_ptr<Engine::TimerGroup> rateUsDespawn;
    bool canShowRate = false;
    uint64_t focusListener = 0;
    float hackTimer = 0.0f;
    int hackCounter = 0;
};

}  // namespace Manager
