/*
 * Checks Pbkdf2HmacSha512 first against fixed vectors, then against OpenSSL's PKCS5_PBKDF2_HMAC
 * over a wider range of inputs. Both sides take the same password, salt and round count and fill a
 * Pbkdf2Block. The blocks are compared as hex, so a mismatch prints as readable text.
 */
#include "platform/storage/Pbkdf2.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

using platform::storage::Pbkdf2Block;
using platform::storage::Pbkdf2HmacSha512;

std::string Hex(const Pbkdf2Block& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (unsigned char c : b) {
        // High half first, so the byte 0xaf becomes "af", the order the vectors are written in.
        s.push_back(d[c >> 4]);
        s.push_back(d[c & 15]);
    }
    return s;
}

Pbkdf2Block Library(const std::string& password, const std::string& salt, int iterations) {
    Pbkdf2Block out{};
    // The output length is the block's own size, so the library fills exactly as many bytes as
    // Ours does.
    EXPECT_EQ(1, PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                   reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                                   iterations, EVP_sha512(), static_cast<int>(out.size()), out.data()));
    return out;
}

Pbkdf2Block Ours(const std::string& password, const std::string& salt, int iterations) {
    Pbkdf2Block out{};
    Pbkdf2HmacSha512(password, reinterpret_cast<const unsigned char*>(salt.data()), salt.size(), iterations, out);
    return out;
}

// A published PBKDF2-HMAC-SHA512 vector, so the comparison below cannot pass
// by both sides being wrong the same way.
TEST(Pbkdf2Test, MatchesThePublishedVector) {
    EXPECT_EQ(Hex(Ours("password", "salt", 1)),
              "867f70cf1ade02cff3752599a3a53dc4af34c7a669815ae5d513554e1c8cf252"
              "c02d470a285a0501bad999bfe943c08f050235d7d68b1da55e63f73b60a57fce");
    // Two rounds are the smallest count that XORs a second HMAC into the first; one round never
    // gets that far.
    EXPECT_EQ(Hex(Ours("password", "salt", 2)),
              "e1d9c16aa681708a45f5c7c4e215ceb66e011a2e9f0040713f18aefdb866d53c"
              "f76cab2868a39b9f7840edce4fef5a82be67335c77a6068e04112754f27ccf4e");
}

// Keys around the block size take different paths (padded as is, or hashed
// first), and salts of any length go through the first round's plain HMAC.
TEST(Pbkdf2Test, AgreesWithTheCryptoLibraryAcrossKeyAndSaltShapes) {
    struct Case {
        std::string password;
        std::string salt;
        int iterations;
    };
    // SHA-512 works on 128-byte blocks: 127 and 128 are padded at most, 129 and 300 are hashed
    // down first. The explicit lengths in the last case keep the zero bytes, where a plain literal
    // would stop.
    const std::vector<Case> cases = {
        {"", "0123456789abcdef", 3},
        {"correct horse battery staple", "0123456789abcdef", 1000},
        {std::string(127, 'k'), "s", 17},
        {std::string(128, 'k'), "s", 17},
        {std::string(129, 'k'), "s", 17},
        {std::string(300, 'p'), std::string(200, '\x01'), 5},
        {std::string("a\0b", 3), std::string("\0\0\0\0", 4), 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("password length " + std::to_string(c.password.size()) + ", salt length " +
                     std::to_string(c.salt.size()) + ", " + std::to_string(c.iterations) + " rounds");
        EXPECT_EQ(Hex(Ours(c.password, c.salt, c.iterations)), Hex(Library(c.password, c.salt, c.iterations)));
    }
}

}  // namespace
