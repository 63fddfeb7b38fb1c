#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace Engine::Log {

std::shared_ptr<spdlog::logger> Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("holdout");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::info);
        // spdlog's own default logger writes to standard output; ours takes its place, so that a line
        // logged through spdlog directly goes to standard error too.
        spdlog::set_default_logger(l);
        return l;
    }();
    return logger;
}

void SetLevel(spdlog::level::level_enum level) {
    Logger()->set_level(level);
}

}  // namespace Engine::Log
