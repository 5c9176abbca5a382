#pragma once
// Where the save files live and the password that protects them. The password
// is a build setting that the environment may override (tests, players who
// move their saves); it is never written to the log or shown.

#include <memory>
#include <string>

namespace platform::storage {

class KeyPrefetch;

inline constexpr int kDefaultKdfIterations = 256000;

struct StorageSettings {
    std::string dataDir;   // per-user data folder holding "314" (with the preferences) and "123"
    std::string password;  // never logged
    // PBKDF2-HMAC-SHA512 rounds for the one key derivation per start. Only
    // tests lower it, to keep hundreds of re-opens fast; the game keeps the
    // cipher's own default strength.
    int kdfIterations = kDefaultKdfIterations;
    // The start-up key, already being derived on a worker thread (see
    // KeyPrefetch); Open waits for it instead of deriving it again.
    std::shared_ptr<KeyPrefetch> prefetchedKey;
    // Pages (4 KiB) a file's write-ahead log may hold before a worker copies
    // it back into the file and starts it over; about 100 ten-pulls.
    int checkpointPages = 1000;

    // Built-in password, or GLIMMER_DB_PASSWORD when set and non-empty.
    static std::string PasswordFromEnvironment();
};

// The built-in password: 27 letters and digits.
inline constexpr const char* kDefaultPassword = "Gf7mQ2xLp9Rt4Vw8Kz3Hn6Bd5Js";

}  // namespace platform::storage
