/*
 * Holds the two writes that stop the base amount at 0: 5 plus -8 gives 0.
 */
#include "game/player/UnitBaseAttribute.h"

namespace Unit {

void UnitBaseAttribute::SetValueCount(float v) {
    valueCount = v;
    if (valueCount < 0.0f) valueCount = 0.0f;
}

void UnitBaseAttribute::AddValueCount(float v) {
    valueCount += v;
    if (valueCount < 0.0f) valueCount = 0.0f;
}

}  // namespace Unit
