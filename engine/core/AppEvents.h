#pragma once
// Events the platform sends to the game on the world's bus.
namespace Engine::AppEvents {

// The application's window gained (payload int 1) or lost (int 0) the focus: another window came to the
// front, or the app went to the background.
inline constexpr const char* ApplicationFocus = "APPLICATION_FOCUS";

}  // namespace Engine::AppEvents
