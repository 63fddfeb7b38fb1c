/*
 * Lays out the popup in code and wires its open button to a handler that logs the click and then
 * passes the configured link to the platform's URL service. Both remote settings are read at the
 * moment of use, each with a local fallback, so nothing is cached between openings. The
 * availability check is static, so it can be asked before any popup exists.
 */
#include "game/ui/UIPopupMoreGames.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/ads/Analytics.h"
#include "game/ads/RemoteConfigLookup.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

bool UIPopupMoreGames::IsAvailable(Engine::World& world) {
    // The flag is tested first: while the feature is off, the network is not queried at all.
    return Orrin::SDK::GetBoolConfig("ActiveMoreGames", false) &&
           Engine::PlatformServices::Of(world).Network().IsReachable();
}

void UIPopupMoreGames::OnClickedSkarn() {
    Orrin::SDK::Analytics::LogEventByName(EventName);
    Engine::PlatformServices::Of(GetWorld()).Url().OpenURL(Orrin::SDK::GetStringConfig("linkmoregame", DefaultLink));
}

UIPopupMoreGames& UIPopupMoreGames::Build(Engine::World& world, Engine::UIElement& root) {
    Engine::UIElement& screen = Kit::Fill(world, "UIPopupMoreGames", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& popup = go.AddComponent<UIPopupMoreGames>();
    popup.IsGameplayUI = true;
    popup.IsActiveBackButton = true;
    Engine::UIElement& panel = Kit::PopupPanel(world, screen, {900, 760});
    Kit::PopupTitle(world, panel, GetTranslation(world, "More_Games_Title"), 260, {840, 130});
    Engine::UIElement& about = Kit::Element(world, "About", &panel, {0, 130}, {820, 100});
    Kit::Label(about, GetTranslation(world, "More_Games_About"), Kit::BodyText, Engine::TextAlign::MiddleCenter,
               false, Kit::TextSoft);
    Engine::UIElement& open = Kit::Element(world, "ButtonOpen", &panel, {0, -60}, {600, 150});
    // The listener holds a reference to the component, so it is valid only as long as the popup
    // lives.
    Kit::MakeButton(open, Kit::Accent, GetTranslation(world, "More_Games_Open"), 56.0f, 40.0f)
        .AddListener([&popup] { popup.OnClickedSkarn(); }, &popup);
    Engine::UIElement& close = Kit::Element(world, "CloseButton", &panel, {0, -260}, {480, 110});
    popup.CloseButton = &Kit::MakeButton(close, Kit::PanelMid, GetTranslation(world, "Popup_Close"),
                                         Kit::TitleText, 32.0f);
    // Comes last, once the children exist and the close button is known.
    popup.FinishBuild();
    return popup;
}

}  // namespace UI
