#include "game/player/UnitSubAttribute.h"

#include <cmath>
#include <limits>

namespace Unit {

void UnitSubAttribute::AddValue(float val) {
    // Truncate in double and saturate, so a wild configuration value cannot overflow the integer.
    const double sum = static_cast<double>(value) + std::trunc(static_cast<double>(val));
    if (std::isnan(sum)) return;
    if (sum >= static_cast<double>(std::numeric_limits<int>::max())) {
        value = std::numeric_limits<int>::max();
    } else if (sum <= static_cast<double>(std::numeric_limits<int>::min())) {
        value = std::numeric_limits<int>::min();
    } else {
        value = static_cast<int>(sum);
    }
}

}  // namespace Unit
