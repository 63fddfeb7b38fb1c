#pragma once
// The remote configuration's look-ups: a value by key, or the caller's default while the configuration
// has no value of that type for it (or the bootstrap is not in the scene).
//   bool moving = Orrin::SDK::GetBoolConfig("MOVING_JOYSTICK", true);
#include <string>

namespace Orrin::SDK {

bool GetBoolConfig(const std::string& key, bool defaultValue);
std::string GetStringConfig(const std::string& key, const std::string& defaultValue);

}  // namespace Orrin::SDK
