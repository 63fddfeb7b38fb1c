#pragma once
// Lifts an element, with everything under it, out of its canvas's drawing order: while the component is
// enabled the subtree is drawn after the rest of its canvas (lifted subtrees by `order`, lowest first) and
// is hit before it, so it shows and takes presses above an overlay drawn later in the tree. Nested lifts
// inside a lifted subtree stay in place.
#include <string>

#include "engine/core/Component.h"

namespace Engine {

class SortingOverride : public Component {
public:
    std::string sortingLayer = "UI";
    int order = 0;
};

}  // namespace Engine
