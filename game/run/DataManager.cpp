/*
 * Defines the shared instance pointer, which is null until a DataManager awakes.
 */
#include "game/run/DataManager.h"

namespace Manager {

DataManager* DataManager::Instance = nullptr;

}  // namespace Manager
