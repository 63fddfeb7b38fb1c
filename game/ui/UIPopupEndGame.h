#pragma once
// What the win and the lose screens share: the run's coins and kills, the coin multiplier that a rewarded
// advertisement earns (the shorter the run, the larger), the decline button that appears a few real
// seconds after the multiplier was offered, and handing the reward to the profile before the run closes.
// Both are time-stopping in-run popups that only the return home closes.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/ui/UIBase.h"

namespace Engine {
class Text;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class UIPopupEndGame : public UIBase {
public:
    static constexpr const char* RewardPlacement = "rewarded_video_EndGameCoin";
    // Localization keys of the decline button before and after the reward, and of the zone's title.
    static constexpr const char* NoThanksKey = "No_Thanks";
    static constexpr const char* HomeKey = "Back_Home";
    static constexpr const char* ZoneKey = "Zone_Label";
    // Real seconds the multiplied coins take to count up.
    static constexpr float MultiplyTime = 2.0f;

    Engine::GameObject* RewardButton = nullptr;
    Engine::GameObject* noThanks = nullptr;
    Engine::Text* noThanksText = nullptr;
    Engine::Text* textZone = nullptr;
    Engine::Text* textKillCount = nullptr;
    Engine::Text* textCoin = nullptr;
    Engine::Text* textMultiple = nullptr;
    int multiple = 2;
    // The coins the screen will grant (counted up on screen).
    int currentCoin = 0;
    int currentKill = 0;
    // The multiplier has been earned.
    bool showAds = false;

    // The coin multiplier of a run that lasted `seconds`: 10 under 3 minutes, 5 under 5, 3 under 9, else 2.
    static int Multiple(int seconds);

    // The multiplier button: a rewarded advertisement, then DoubleReward().
    void OnClickAds();
    // The advertisement's reward: the coins count up to `multiple` times their value.
    void DoubleReward();
    // The decline (or home) button: grants the coins and kills and ends the run.
    void TakeReward();

    bool RewardTaken() const { return rewardTaken; }
    // The coin label is still counting.
    bool IsCounting() const;

    void Hide() override;

protected:
    virtual bool IsWin() const = 0;
    void HoldCountdowns(bool hold) override;

    // Every opening starts here: nothing earned or taken yet, the multiplier of this run's time.
    void ResetResult(int seconds);
    // The decline button reads "no, thanks" and hides, then shows TIME_DELAY_NO_THANKS real seconds later.
    void StartNoThanks();
    // With coins to multiply: the multiplier and, after the delay, "no, thanks". Without (no coins, or a
    // tutorial run): no multiplier, and the button home at once.
    void OfferReward(bool offer);
    // currentCoin moves from `from` to `to` over `seconds` of real time, the label following.
    void CountCoins(int from, int to, float seconds, std::function<void()> done = {});
    void WriteCoin();

    // The shared layout under `screen`: dim, panel, title, zone, kill and coin rows at `rowsY`, the
    // multiplier button at `rewardY` and the decline button at `noThanksY` (offsets from the centre).
    // Returns the panel, for the screen's own parts.
    static Engine::UIElement& BuildResult(Engine::World& world, Engine::UIElement& screen,
                                          UIPopupEndGame& popup, const std::string& title,
                                          Engine::Color titleColor, float panelHeight, float titleY,
                                          float zoneY, float rowsY, float rewardY, float noThanksY);

private:
    Engine::RoutineId noThanksRoutine = 0;
    bool rewardTaken = false;
};

}  // namespace UI
