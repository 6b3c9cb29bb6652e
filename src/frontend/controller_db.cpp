/*
 * Hands SDL each mapping file that exists and totals the mappings it accepted, and names in the
 * log a joystick SDL has no mapping for.
 */
#include "frontend/controller_db.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace kestrel::frontend {

int LoadControllerMappings(const std::vector<std::string>& files) {
    int added = 0;
    for (const std::string& file : files) {
        // With an error_code, a path that cannot be examined counts as no file instead of
        // throwing.
        std::error_code ec;
        if (file.empty() || !std::filesystem::is_regular_file(file, ec))
            continue;
        const int n = SDL_GameControllerAddMappingsFromFile(file.c_str());
        // SDL signals failure with a negative count, which must stay out of the total.
        if (n < 0) {
            Debug::LogWarning("[frontend] controller layouts in " + file +
                              " cannot be read: " + SDL_GetError());
            continue;
        }
        Debug::Log("[frontend] " + std::to_string(n) + " controller layouts from " + file);
        added += n;
    }
    return added;
}

void LogJoystickWithoutLayout(int deviceIndex) {
    // A GUID is 16 bytes: 32 hex digits and the terminating zero.
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
    const char* name = SDL_JoystickNameForIndex(deviceIndex);
    Debug::LogWarning(std::string("[frontend] joystick without a controller layout: ") +
                      (name ? name : "(unnamed)") + " (GUID " + guid +
                      "); add a line for it to gamecontrollerdb.txt");
}

}  // namespace kestrel::frontend
