#pragma once
// The game's analytics events. Each one is sent only while IsLog() holds, that is once the analytics
// service has finished its initialisation; before that it is dropped.
//   level: the zone number of the run (0 in tutorial and endless runs); time: the run clock in seconds.
#include <string>

namespace Orrin::SDK {

class Analytics {
public:
    Analytics() = delete;

    static bool IsLog();
    static void LogLevelStart(int level);
    static void LogLevelWin(int level, float time);
    static void LogLevelLose(int level, float time);
    static void LogRewardedVideoShow(int level, const std::string& placement);
    static void LogEventByName(const std::string& name);
};

}  // namespace Orrin::SDK
