/*
 * Records each vibration request, then passes it, with strength clamped, to an optional device.
 */
#include "engine/platform/VibrationService.h"

#include <algorithm>

namespace Engine {

void VibrationService::Vibrate(float seconds, float strength) {
    ++count_;
    lastSeconds_ = seconds;
    if (device_) device_(seconds, std::clamp(strength, 0.0f, 1.0f));
}

}  // namespace Engine
