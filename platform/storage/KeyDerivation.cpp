/*
 * Derives the save keys in two steps: a costly one from password and salt to a master key, then a
 * cheap one from the master key to a key per file. KeyPrefetch runs the costly step on another
 * thread, using the salt at the head of an existing save or a new random one. Wait then joins that
 * work. Key bytes are wiped in the destructor and after the MAC.
 */
#include "platform/storage/KeyDerivation.h"

#include "platform/storage/Pbkdf2.h"
#include "platform/storage/Storage.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace platform::storage {

MasterKey::~MasterKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

// The same password, salt and iteration count must come back to get the same key; changing one of
// them gives a different key.
MasterKey MasterKey::Derive(std::string_view password, const Salt& salt, int iterations) {
    MasterKey key;
    Pbkdf2HmacSha512(password, salt.data(), salt.size(), iterations, key.bytes_);
    return key;
}

FileKey MasterKey::ForFile(std::string_view fileName) const {
    // The label is part of the derivation, so changing its wording or a file's name changes the
    // resulting key.
    const std::string label = std::string("glimmerfold save file ") + std::string(fileName);
    FileKey out{};
    unsigned int len = 0;
    unsigned char mac[EVP_MAX_MD_SIZE];
    HMAC(EVP_sha256(), bytes_.data(), static_cast<int>(bytes_.size()),
         reinterpret_cast<const unsigned char*>(label.data()), label.size(), mac, &len);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = mac[i];
    OPENSSL_cleanse(mac, sizeof mac);
    return out;
}

namespace {
void AppendHex(std::string& s, const unsigned char* p, std::size_t n) {
    static const char* digits = "0123456789ABCDEF";
    for (std::size_t i = 0; i < n; ++i) {
        s.push_back(digits[p[i] >> 4]);
        s.push_back(digits[p[i] & 15]);
    }
}
}  // namespace

std::string RawKeySpec(const FileKey& key, const Salt& salt) {
    std::string s;
    // Reserving the full length keeps the string from growing, which would leave partial copies of
    // the key in freed memory. A 32-byte key and a 16-byte salt would need 3 + 96 = 99 characters.
    s.reserve(3 + 2 * (key.size() + salt.size()));
    s += "x'";
    AppendHex(s, key.data(), key.size());
    AppendHex(s, salt.data(), salt.size());
    s += "'";
    return s;
}

void WipeString(std::string& s) {
    // clear() alone leaves the characters in memory, so they are overwritten first, while size()
    // still covers them.
    if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
    s.clear();
}

Salt RandomSalt() {
    Salt salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        std::fputs("storage: no random source for the save salt\n", stderr);
        std::abort();
    }
    return salt;
}

std::optional<Salt> ReadFileSalt(const std::string& path) {
    // Without blocking, and only from a regular file: a FIFO or a device
    // under a save's name would hang the start on the open or the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    Salt salt{};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::size_t got = 0;
    while (ok && got < salt.size()) {
        const ssize_t n = ::read(fd, salt.data() + got, salt.size() - got);
        // Zero means the file ended before the salt was full, which counts as no salt. A read
        // interrupted by a signal is tried again, and a short read continues from got.
        if (n <= 0) {
            ok = n < 0 && errno == EINTR;
            continue;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return salt;
}

std::shared_ptr<KeyPrefetch> KeyPrefetch::Start(const std::string& dataDir, const std::string& password,
                                                int iterations) {
    auto p = std::make_shared<KeyPrefetch>();
    std::optional<Salt> salt;
    // The order in which the open looks for the install's salt.
    for (const char* file : {kGeneralFile, kPersistentFile, kLegacyPrefsFile}) {
        if (!salt) salt = ReadFileSalt(dataDir + "/" + file);
    }
    p->salt_ = salt ? *salt : RandomSalt();
    p->password_ = password;
    p->iterations_ = iterations;
    // The task works on its own copies and never touches p. Releasing the last reference to the
    // shared future waits for the derivation to finish.
    p->key_ = std::async(std::launch::async, [pw = password, s = p->salt_, iterations] {
                  return MasterKey::Derive(pw, s, iterations);
              }).share();
    return p;
}

// Null means the prefetched key was made from other inputs and does not apply. Otherwise this
// blocks until the key is ready; the pointer leads into the future's shared state, and later calls
// give the same key.
const MasterKey* KeyPrefetch::Wait(std::string_view password, int iterations) {
    if (password != password_ || iterations != iterations_) return nullptr;
    return &key_.get();
}

}  // namespace platform::storage
