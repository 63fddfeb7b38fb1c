#pragma once
// References that the scene must wire: the managers a component calls and the hooks it is given. A
// missing one is never skipped quietly: in a debug build the game stops at once with a message naming
// what is missing; in a release build it is logged once and the call does nothing.
// A test that builds part of a world on purpose names what it leaves out with a LeaveOut guard.
#include <string>
#include <string_view>
#include <vector>

namespace Utils::Wiring {

// Reports that `what` (a manager or hook, e.g. "SoundManager") was needed and not wired.
void Missing(std::string_view what);

// `p`, reported as missing when null.
template <class T>
T* Require(T* p, std::string_view what) {
    if (p == nullptr) Missing(what);
    return p;
}

// While it lives, `what` may be missing without a report: the world under test has none on purpose.
class LeaveOut {
public:
    explicit LeaveOut(std::vector<std::string> what);
    ~LeaveOut();
    LeaveOut(const LeaveOut&) = delete;
    LeaveOut& operator=(const LeaveOut&) = delete;

private:
    std::vector<std::string> names;
};

}  // namespace Utils::Wiring
