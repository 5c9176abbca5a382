#pragma once
// Key material for the save files.
//
// The cipher's own passphrase mode runs PBKDF2 once per file and per open,
// about 190 ms each here, several hundred milliseconds of start-up for the
// save files. Instead the passphrase is stretched once per start with the same
// function and strength (PBKDF2-HMAC-SHA512, 256000 rounds) over a random
// per-install salt, and each file gets its own 256-bit key from that master
// key by HMAC-SHA256 over the file's name. The files are then keyed with the
// cipher's raw-key form x'<key><salt>', and the salt sits in the first 16
// bytes of every file, where the cipher keeps it anyway, so nothing beside
// the files needs storing.

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::storage {

using Salt = std::array<unsigned char, 16>;
using FileKey = std::array<unsigned char, 32>;

class MasterKey {
public:
    MasterKey() = default;
    ~MasterKey();
    MasterKey(const MasterKey& other) = default;
    MasterKey& operator=(const MasterKey& other) = default;

    static MasterKey Derive(std::string_view password, const Salt& salt, int iterations);
    FileKey ForFile(std::string_view fileName) const;

private:
    std::array<unsigned char, 64> bytes_{};
};

// The cipher's raw-key text: x' + 64 hex digits of key + 32 of salt + '.
// Holds key material: wipe it after use (WipeString) and never log it.
std::string RawKeySpec(const FileKey& key, const Salt& salt);
void WipeString(std::string& s);

Salt RandomSalt();
// The salt in a file's header; nullopt when the file is missing or shorter
// than a salt.
std::optional<Salt> ReadFileSalt(const std::string& path);

// The one derivation of a start, begun as early as possible on a worker
// thread so that it overlaps with setting up the window and the renderer:
// the app calls Start first thing in main() and hands the result to Open
// through StorageSettings::prefetchedKey. The salt is read from the save
// files' headers, or made fresh when there are none yet.
class KeyPrefetch {
public:
    static std::shared_ptr<KeyPrefetch> Start(const std::string& dataDir, const std::string& password, int iterations);

    // Waits for the derivation. Null when it was made for another password
    // or strength than asked for.
    const MasterKey* Wait(std::string_view password, int iterations);
    const Salt& SaltUsed() const { return salt_; }

private:
    Salt salt_{};
    std::string password_;
    int iterations_ = 0;
    std::shared_future<MasterKey> key_;
};

}  // namespace platform::storage
