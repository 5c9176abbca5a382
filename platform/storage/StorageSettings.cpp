/*
 * Chooses the save files' password anew on each call, from the environment or the built-in
 * constant.
 */
#include "platform/storage/StorageSettings.h"

#include <cstdlib>

namespace platform::storage {

std::string StorageSettings::PasswordFromEnvironment() {
    const char* env = std::getenv("GLIMMER_DB_PASSWORD");
    // getenv gives null for an unset variable, so the pointer is tested before its first
    // character.
    return (env && *env) ? std::string(env) : std::string(kDefaultPassword);
}

}  // namespace platform::storage
