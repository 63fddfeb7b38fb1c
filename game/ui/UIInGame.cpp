#include "game/ui/UIInGame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/player/Player.h"
#include "game/common/Constant.h"
#include "game/run/GameplayManager.h"
#include "game/run/SoundManager.h"
#include "game/support/Helper.h"
#include "game/ui/CurrentSkillBar.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"
#include "game/player/JoyStick.h"
#include "game/ui/JoystickView.h"
#include "game/ui/UIText.h"
#include "game/zones/EnemySpawner.h"

namespace UI {

using Utils::Constant;

void UIInGame::InitUI() {
    ListenToRun();
    if (expBar) {
        GetWorld().Tweens().Kill(&expBar->GetTransform());
        expBar->GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
    }
    if (expBarFlash) {
        GetWorld().Tweens().Kill(expBarFlash);
        expBarFlash->SetAlpha(0.0f);
    }
    drawnLevel = shownLevel;
    drawnFill = shownFill;
    if (textLevel) textLevel->SetText(GetTranslation(GetWorld(), "Level_Label", 1));
    if (textCount) textCount->SetText("00:00");
    if (textCoin) textCoin->SetText("0");
    if (textKill) textKill->SetText("0");
    if (textCountEnemy) {
        textCountEnemy->GetGameObject().GetTransform().Parent()->GetGameObject().SetActive(
            static_cast<bool>(liveEnemyCount));
        textCountEnemy->SetText("0");
    }
    InitSkillBar();
    ResetBanner();
}

void UIInGame::ListenToRun() {
    auto& bus = GetWorld().Bus();
    bus.StopListeningAll(this);
    bus.StartListening(
        Constant::ON_COINS_CHANGE_IN_GAME, [this] { OnCoinChange(); }, this);
    bus.StartListening(
        Constant::GAME_TICK_EVENT, [this] { OnTick(); }, this);
    bus.StartListening(
        Constant::ON_ENEMY_DIE, [this] { OnEnemyKill(); }, this);
    bus.StartListening(
        Constant::ON_SKILL_CHANGE, [this] { InitSkillBar(); }, this);
}

void UIInGame::OnDisable() {
    GetWorld().Bus().StopListeningAll(this);
    if (spawnTimer) GetWorld().GetTimers().Cancel(spawnTimer);
    spawnTimer = 0;
}

void UIInGame::InitSkillBar() {
    if (skillBar) skillBar->InitUI();
}

void UIInGame::PauseGame() {
    if (auto* ui = Manager::UIManager::Get()) ui->PauseGame();
}

void UIInGame::OnTick() {
    auto* gm = Manager::GameplayManager::Get();
    if (textCount && gm) textCount->SetText(Support::Helper::ConvertTimer(gm->CurrentTimePlay()));
}

void UIInGame::OnEnemyKill() {
    auto* gm = Manager::GameplayManager::Get();
    if (textKill && gm) textKill->SetText(Engine::ToText(gm->CurrentKillCount()));
}

void UIInGame::OnCoinChange() {
    // The run's total, whatever the single pickup was worth.
    auto* gm = Manager::GameplayManager::Get();
    if (textCoin && gm) textCoin->SetText(Engine::ToText(gm->CurrentCoinCount()));
}

void UIInGame::ShowExp(int level, float fill) {
    // Drawn once the frame's experience has all been counted (RefreshExp).
    shownLevel = level;
    shownFill = fill;
}

void UIInGame::LateUpdate() {
    if (textCountEnemy && liveEnemyCount) textCountEnemy->SetText(Engine::ToText(liveEnemyCount()));
    RefreshExp();
    RefreshBossBar();
}

void UIInGame::RefreshBossBar() {
    if (!bossBar) return;
    const float share = bossHealth ? bossHealth() : -1.0f;
    const bool shown = share >= 0.0f;
    if (bossBar->GetGameObject().ActiveSelf() != shown) bossBar->GetGameObject().SetActive(shown);
    if (shown && bossBarFill) bossBarFill->GetTransform().SetLocalScale({std::min(share, 1.0f), 1.0f, 1.0f});
}

void UIInGame::RefreshExp() {
    if (!expBar) return;
    const int level = shownLevel;
    const float fill = shownFill;
    if (level == drawnLevel && fill == drawnFill) return;
    auto& tweens = GetWorld().Tweens();
    Engine::Transform& bar = expBar->GetTransform();
    tweens.Kill(&bar);
    if (level != drawnLevel) {
        if (textLevel) textLevel->SetText(GetTranslation(GetWorld(), "Level_Label", level));
        bar.SetLocalScale({0.0f, 1.0f, 1.0f});
    }
    drawnLevel = level;
    drawnFill = fill;
    tweens.Scale(bar, Engine::Vector3{fill, 1.0f, 1.0f}, BarTweenTime);
    if (expBarFlash) {
        tweens.Kill(expBarFlash);
        expBarFlash->SetColor({1.0f, 1.0f, 1.0f, 0.6f});
        expBarFlash->Fade(0.0f, BarTweenTime);
    }
}

void UIInGame::Warning(float timer) {
    if (Manager::SoundManager* s = Manager::SoundManager::Get()) s->PlaySoundFx(s->warningSfx);
    auto& routines = GetWorld().GetRoutines();
    routines.Stop(coroutineWarning);
    coroutineWarning = GetWorld().StartRoutine(
        this, Engine::Routine()
                  .Do([this] {
                      if (!warningBanner) return;
                      warningBanner->Play(animShow, [this] { warningBanner->Play(animIdleShow); });
                  })
                  .WaitSeconds(timer)
                  .Do([this] {
                      if (warningBanner) warningBanner->Play(animHide);
                  })
                  .WaitSeconds(1.0f)
                  .Do([this] {
                      if (warningBanner) warningBanner->Play(animIdle);
                  }));
}

bool UIInGame::IsWarning() const {
    return coroutineWarning != 0 && GetWorld().GetRoutines().IsRunning(coroutineWarning);
}

void UIInGame::ResetBanner() {
    if (warningBanner) warningBanner->Play(animIdle);
}

void UIInGame::AfterHideAction() {
    // A run that ends during the warning leaves no banner behind.
    if (IsWarning()) {
        GetWorld().GetRoutines().Stop(coroutineWarning);
        ResetBanner();
    }
    coroutineWarning = 0;
}

void UIInGame::SpawnExp() {
    if (auto* ui = Manager::UIManager::Get()) ui->SpawnExp();
}

void UIInGame::LockExp() {
    if (auto* gm = Manager::GameplayManager::Get()) gm->LockExp();
}

void UIInGame::GetMagnetic() {
    if (auto* gm = Manager::GameplayManager::Get()) gm->ReviceItem(EItemInGame::Magnetic, 0);
}

void UIInGame::ToggleImortal() {
    // Shield shown and no time limit, until toggled again.
    auto* player = Unit::Player::Get();
    if (!player) return;
    if (player->IsImortal())
        player->StopImortal();
    else
        player->SetImortal();
}

void UIInGame::ToggleKillZone() {
    if (killZone) killZone->SetActive(!killZone->ActiveSelf());
}

void UIInGame::ToggleSpawnEnemy() {
    auto& timers = GetWorld().GetTimers();
    if (spawnTimer) {
        timers.Cancel(spawnTimer);
        spawnTimer = 0;
        return;
    }
    spawnTimer = timers.Every(1.0f, [this] {
        auto* spawner = Manager::EnemySpawner::Get();
        if (!spawner || enmyToSpawn.empty()) return;
        for (int i = 0; i < 100; ++i) spawner->SpawnEnemy(enmyToSpawn);
    });
}

// ---- Layout ----

namespace {

Engine::UIStateAnimator& BannerAnimator(Engine::GameObject& banner, const UIInGame& display) {
    auto& anim = banner.AddComponent<Engine::UIStateAnimator>();
    Engine::UIAnimState idle;
    idle.scaleTo = 1.0f;
    idle.alphaTo = 0.0f;
    idle.realTime = false;
    anim.AddState(display.animIdle, idle);
    Engine::UIAnimState show;
    show.duration = 0.35f;
    show.ease = Engine::Ease::OutBack;
    show.scaleFrom = 0.6f;
    show.scaleTo = 1.0f;
    show.alphaFrom = 0.0f;
    show.alphaTo = 1.0f;
    show.realTime = false;
    anim.AddState(display.animShow, show);
    Engine::UIAnimState pulse;
    pulse.duration = 0.5f;
    pulse.ease = Engine::Ease::InOutSine;
    pulse.scaleFrom = 1.0f;
    pulse.scaleTo = 1.03f;
    pulse.alphaTo = 1.0f;
    pulse.loops = -1;
    pulse.loopType = Engine::LoopType::Yoyo;
    pulse.realTime = false;
    anim.AddState(display.animIdleShow, pulse);
    Engine::UIAnimState hide;
    hide.duration = 0.3f;
    hide.ease = Engine::Ease::InQuad;
    hide.scaleTo = 0.8f;
    hide.alphaTo = 0.0f;
    hide.realTime = false;
    anim.AddState(display.animHide, hide);
    return anim;
}

// An icon and a number side by side, left aligned; returns the number's label.
Engine::Text& Counter(Engine::World& world, const char* name, Engine::UIElement& parent, Engine::Vector2 at,
                      const char* sprite, Engine::UIElement** iconOut = nullptr) {
    Engine::UIElement& box = Kit::Anchored(world, name, &parent, {0.0f, 1.0f}, {0.0f, 0.5f}, at, {300, 60});
    Engine::UIElement& icon =
        Kit::Anchored(world, "Icon", &box, {0.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {46, 46});
    icon.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), sprite).SetRaycastTarget(false);
    if (iconOut) *iconOut = &icon;
    Engine::UIElement& value =
        Kit::Anchored(world, "Value", &box, {0.0f, 0.5f}, {0.0f, 0.5f}, {62, 0}, {238, 60});
    return Kit::Label(value, "0", 42.0f, Engine::TextAlign::MiddleLeft, true);
}

}  // namespace

UIInGame& UIInGame::Build(Engine::World& world, Engine::UIElement& root, int skillSlots) {
    Engine::UIElement& screen = Kit::Fill(world, "UIInGame", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& display = go.AddComponent<UIInGame>();
    // The joystick under everything else of the display.
    if (const JoyStick* joystick = JoyStick::Get()) JoystickView::Build(world, screen, *joystick);

    // Top bar: level, clock and pause; the experience bar; coins, kills and live enemies.
    Engine::UIElement& top =
        Kit::Anchored(world, "TopBar", &screen, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {1080, 300});
    top.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetSizeDelta({0.0f, 300.0f});
    Kit::Panel(top, Kit::PanelDark, 0.0f);

    Engine::UIElement& level =
        Kit::Anchored(world, "Level", &top, {0.0f, 1.0f}, {0.0f, 0.5f}, {40, -70}, {300, 80});
    display.textLevel = &Kit::Label(level, GetTranslation(world, "Level_Label", 1), 48.0f, Engine::TextAlign::MiddleLeft, true, Kit::Gold);

    Engine::UIElement& clock =
        Kit::Anchored(world, "Clock", &top, {0.5f, 1.0f}, {0.5f, 0.5f}, {0, -70}, {320, 80});
    display.textCount = &Kit::Label(clock, "00:00", 60.0f, Engine::TextAlign::MiddleCenter, true);

    Engine::UIElement& pause =
        Kit::Anchored(world, "PauseButton", &top, {1.0f, 1.0f}, {1.0f, 0.5f}, {-36, -70}, {112, 112});
    display.pauseButton = &Kit::MakeButton(pause, Kit::PanelMid, "", 52.0f, 24.0f);
    Engine::UIElement& pauseIcon = Kit::Fill(world, "Icon", &pause);
    pauseIcon.Stretch(22, 22, 22, 22);
    pauseIcon.GetGameObject()
        .AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_pause")
        .SetRaycastTarget(false);
    display.pauseButton->AddListener([&display] { display.OnClick(); }, &display);

    Engine::UIElement& frame =
        Kit::Anchored(world, "ExpBar", &top, {0.5f, 1.0f}, {0.5f, 0.5f}, {0, -160}, {1000, 40});
    Kit::Panel(frame, Kit::Shade, 20.0f).SetOutline(3.0f, {0.35f, 0.42f, 0.58f, 1.0f});
    Engine::UIElement& fill =
        Kit::Anchored(world, "Fill", &frame, {0.0f, 0.5f}, {0.0f, 0.5f}, {5, 0}, {990, 30});
    Kit::Panel(fill, Kit::Accent, 15.0f);
    fill.GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
    display.expBar = &fill;
    Engine::UIElement& flash = Kit::Fill(world, "Flash", &frame);
    display.expBarFlash = &Kit::Panel(flash, {1.0f, 1.0f, 1.0f, 0.0f}, 20.0f);

    display.textCoin = &Counter(world, "Coins", top, {40, -245}, "ui_icon_coin", &display.coinIcon);
    display.textKill = &Counter(world, "Kills", top, {390, -245}, "ui_icon_skull");
    display.textCountEnemy = &Counter(world, "Enemies", top, {740, -245}, "ui_icon_notify");

    // Held skills, under the top bar.
    Engine::UIElement& barArea =
        Kit::Anchored(world, "SkillBarArea", &screen, {0.0f, 1.0f}, {0.0f, 1.0f}, {30, -320}, {560, 170});
    display.skillBar = &CurrentSkillBar::Build(world, barArea, {0, 0}, skillSlots, 76.0f);

    // The bosses' hit points, under the top bar while a boss lives.
    Engine::UIElement& boss =
        Kit::Anchored(world, "BossBar", &screen, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -505}, {900, 64});
    Engine::UIElement& bossLabel =
        Kit::Anchored(world, "Label", &boss, {0.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {170, 64});
    Kit::Label(bossLabel, GetTranslation(world, "Boss_Label"), 40.0f, Engine::TextAlign::MiddleLeft, true,
               {0.85f, 0.55f, 1.0f, 1.0f});
    Engine::UIElement& bossFrame =
        Kit::Anchored(world, "Frame", &boss, {1.0f, 0.5f}, {1.0f, 0.5f}, {0, 0}, {720, 40});
    Kit::Panel(bossFrame, Kit::Shade, 20.0f).SetOutline(3.0f, {0.85f, 0.55f, 1.0f, 1.0f});
    Engine::UIElement& bossFill =
        Kit::Anchored(world, "Fill", &bossFrame, {0.0f, 0.5f}, {0.0f, 0.5f}, {5, 0}, {710, 30});
    Kit::Panel(bossFill, {0.70f, 0.35f, 1.0f, 1.0f}, 15.0f);
    display.bossBar = &boss;
    display.bossBarFill = &bossFill;
    boss.GetGameObject().SetActive(false);

    // Boss warning banner, hidden until a warning.
    Engine::UIElement& banner =
        Kit::Anchored(world, "WarningBanner", &screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 380}, {960, 180});
    Kit::Panel(banner, {0.62f, 0.06f, 0.08f, 0.9f}, 24.0f).SetOutline(6.0f, Kit::Gold);
    Engine::UIElement& warnText = Kit::Fill(world, "Text", &banner);
    Kit::Label(warnText, GetTranslation(world, "Boss_Warning"), 56.0f, Engine::TextAlign::MiddleCenter, true);
    display.warningBanner = &BannerAnimator(banner.GetGameObject(), display);

    // Tester panel.
    Engine::UIElement& hack =
        Kit::Anchored(world, "HackPanel", &screen, {0.0f, 0.5f}, {0.0f, 0.5f}, {24, 0}, {300, 660});
    Kit::Panel(hack, Kit::Shade, 20.0f);
    struct Action {
        const char* name;
        const char* label;
        std::function<void()> run;
    };
    const Action actions[] = {
        {"SpawnExp", "EXP x1000", [&display] { display.SpawnExp(); }},
        {"Magnet", "MAGNET", [&display] { display.GetMagnetic(); }},
        {"LockExp", "LOCK EXP", [&display] { display.LockExp(); }},
        {"Imortal", "IMMORTAL", [&display] { display.ToggleImortal(); }},
        {"KillZone", "KILL ZONE", [&display] { display.ToggleKillZone(); }},
        {"SpawnEnemy", "ENEMIES", [&display] { display.ToggleSpawnEnemy(); }},
    };
    float y = 275.0f;
    for (const Action& a : actions) {
        Engine::UIElement& b =
            Kit::Anchored(world, a.name, &hack, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {270, 90});
        Kit::MakeButton(b, Kit::PanelMid, a.label, 36.0f, 18.0f).AddListener(a.run, &display);
        y -= 110.0f;
    }
    hack.GetGameObject().SetActive(false);
    display.hackObj = &hack.GetGameObject();

    display.blockPanel = &Kit::BlockPanel(world, screen);
    go.SetActive(false);
    return display;
}

}  // namespace UI
