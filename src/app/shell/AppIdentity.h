#pragma once
// The application's names as settings, the desktop and the window system see
// them, set once at start-up.
namespace AppIdentity {

// Organisation, application and desktop-file names, version and icon. No
// application display name is set: Qt would append it to every window title
// ("... — Zorvane"), and the titles are to read exactly as the windows set them.
void apply();

} // namespace AppIdentity
