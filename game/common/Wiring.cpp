/*
 * Decides what happens when a needed reference is null. LeaveOut guards keep a shared list of
 * excused names, and Missing consults it before it aborts or logs.
 */
#include "game/common/Wiring.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace Utils::Wiring {

namespace {

// Names a test leaves out on purpose (a multiset: guards may overlap), and names already logged.
std::multiset<std::string, std::less<>>& LeftOut() {
    static std::multiset<std::string, std::less<>> names;
    return names;
}

#ifdef NDEBUG
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> names;
    return names;
}
#endif

}  // namespace

void Missing(std::string_view what) {
    if (LeftOut().contains(what)) return;
#ifndef NDEBUG
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    std::fprintf(stderr, "holdout: %.*s is not wired into the scene, and the game needs it here\n",
                 static_cast<int>(what.size()), what.data());
    std::abort();
#else
    // emplace reports true only for a name not yet in the set, which gives one log line per name.
    if (Reported().emplace(what).second)
        Engine::Log::Error("{} is not wired into the scene: calls to it are skipped", what);
#endif
}

LeaveOut::LeaveOut(std::vector<std::string> what) : names(std::move(what)) {
    for (const std::string& n : names) LeftOut().insert(n);
}

LeaveOut::~LeaveOut() {
    for (const std::string& n : names) {
        // Erasing by iterator removes one copy. With two guards on the same name the count goes
        // from 2 to 1, and the name stays excused until the second guard ends.
        auto it = LeftOut().find(n);
        if (it != LeftOut().end()) LeftOut().erase(it);
    }
}

}  // namespace Utils::Wiring
