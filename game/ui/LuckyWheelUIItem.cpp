/*
 * Holds the prize of one wheel segment and plays its payout effect. PopupLuckyWheel grants
 * rewardValue, so UpdateText changes the number and its label together.
 */
#include "game/ui/LuckyWheelUIItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/player/Player.h"
#include "game/ui/UIManager.h"

namespace UI {

void LuckyWheelUIItem::UpdateText(int coint) {
    rewardValue = coint;
    if (textCoin) textCoin->SetText(std::to_string(coint));
}

// Adds no coins itself; they were granted before the spin.
void LuckyWheelUIItem::ReceiveReward() {
    if (Unit::Player* player = Unit::Player::Get()) player->AnnounceCoins();
    if (auto* ui = Manager::UIManager::Get())
        if (auto* rect = GetGameObject().GetComponent<Engine::UIElement>()) ui->PlayFxCoin(*rect);
}

}  // namespace UI
