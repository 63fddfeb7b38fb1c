#pragma once
// The developer log. Configuration and input errors go here; the player only ever sees the game's notices.
// Lines go to standard error so that machine-readable output on standard output stays clean.
#include <memory>
#include <utility>

#include <spdlog/spdlog.h>

namespace Engine::Log {

std::shared_ptr<spdlog::logger> Logger();
// Off, Error, Warn, Info or Debug; headless tools keep it at Warn.
void SetLevel(spdlog::level::level_enum level);

template <class... A>
void Debug(spdlog::format_string_t<A...> f, A&&... a) {
    Logger()->debug(f, std::forward<A>(a)...);
}
template <class... A>
void Info(spdlog::format_string_t<A...> f, A&&... a) {
    Logger()->info(f, std::forward<A>(a)...);
}
template <class... A>
void Warn(spdlog::format_string_t<A...> f, A&&... a) {
    Logger()->warn(f, std::forward<A>(a)...);
}
template <class... A>
void Error(spdlog::format_string_t<A...> f, A&&... a) {
    Logger()->error(f, std::forward<A>(a)...);
}

}  // namespace Engine::Log
