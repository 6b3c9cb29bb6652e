#pragma once
/// Game controller layouts: SDL knows many controllers itself; more come from SDL's controller
/// database format (gamecontrollerdb.txt, one mapping a line), read from the files the app
/// names (the game's data, the player's configuration directory) when they exist, and from
/// SDL's own SDL_GAMECONTROLLERCONFIG / SDL_GAMECONTROLLERCONFIG_FILE. A joystick with no
/// layout is named in the log with its GUID, so a player can add one.

#include <string>
#include <vector>

namespace kestrel::frontend {

/// Adds the mappings of each file that exists (SDL's game controller subsystem must be up).
/// Gives how many mappings were added; a file SDL cannot read is logged and skipped.
int LoadControllerMappings(const std::vector<std::string>& files);

/// Logs that the joystick at this device index has no controller layout.
void LogJoystickWithoutLayout(int deviceIndex);

}  // namespace kestrel::frontend
