// The block function (SHA512_Transform) is marked deprecated in OpenSSL 3 in
// favour of the digest objects, whose per-call overhead is what this file
// exists to avoid. It is still exported and uses the same CPU-dispatched
// assembly as the digest objects.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "platform/storage/Pbkdf2.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::storage {

namespace {

constexpr std::size_t kBlock = 128;  // SHA-512 block
constexpr std::size_t kDigest = 64;

// Big-endian bytes of the eight chaining words.
void StateBytes(const SHA512_CTX& ctx, unsigned char* out) {
    for (int w = 0; w < 8; ++w) {
        std::uint64_t v = ctx.h[w];
        if constexpr (std::endian::native == std::endian::little) {
            v = __builtin_bswap64(v);
            std::memcpy(out + w * 8, &v, 8);
        } else {
            for (int b = 0; b < 8; ++b) out[w * 8 + b] = static_cast<unsigned char>(v >> (56 - 8 * b));
        }
    }
}

// A block holding a 64-byte message that follows one already-hashed block:
// message, the 0x80 end marker, zeros, and the bit length (128 + 64) * 8.
void PrepareTail(unsigned char* block) {
    std::memset(block + kDigest, 0, kBlock - kDigest);
    block[kDigest] = 0x80;
    constexpr unsigned bits = (kBlock + kDigest) * 8;  // 1536
    block[kBlock - 2] = static_cast<unsigned char>(bits >> 8);
    block[kBlock - 1] = static_cast<unsigned char>(bits & 0xFF);
}

[[noreturn]] void Fail() {
    // Only an allocation failure inside the crypto library gets here; going
    // on with a zero key would silently write unprotected saves.
    std::fputs("storage: key derivation failed\n", stderr);
    std::abort();
}

}  // namespace

void Pbkdf2HmacSha512(std::string_view password, const unsigned char* salt, std::size_t saltLen, int iterations,
                      Pbkdf2Block& out) {
    // HMAC key: the password, or its digest when longer than a block.
    unsigned char key[kBlock] = {};
    if (password.size() > kBlock) {
        SHA512(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key);
    } else if (!password.empty()) {
        std::memcpy(key, password.data(), password.size());
    }

    SHA512_CTX inner;
    SHA512_CTX outer;
    unsigned char pad[kBlock];
    if (SHA512_Init(&inner) != 1 || SHA512_Init(&outer) != 1) Fail();
    for (std::size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x36;
    SHA512_Transform(&inner, pad);
    for (std::size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x5c;
    SHA512_Transform(&outer, pad);

    // Round 1 hashes salt || INT(1), of any length: the plain HMAC does it.
    unsigned char first[kBlock];
    const std::size_t firstLen = saltLen + 4;
    unsigned char* msg = firstLen <= sizeof first ? first : static_cast<unsigned char*>(std::malloc(firstLen));
    if (msg == nullptr) Fail();
    if (saltLen > 0) std::memcpy(msg, salt, saltLen);
    msg[saltLen] = 0;
    msg[saltLen + 1] = 0;
    msg[saltLen + 2] = 0;
    msg[saltLen + 3] = 1;
    unsigned char u[kBlock];
    unsigned int macLen = 0;
    const unsigned char* macKey = password.size() > kBlock ? key : reinterpret_cast<const unsigned char*>(password.data());
    const int macKeyLen = static_cast<int>(password.size() > kBlock ? kDigest : password.size());
    const bool macOk = HMAC(EVP_sha512(), macKey, macKeyLen, msg, firstLen, u, &macLen) != nullptr && macLen == kDigest;
    if (msg != first) std::free(msg);
    if (!macOk) Fail();
    std::memcpy(out.data(), u, kDigest);

    unsigned char h[kBlock];
    PrepareTail(u);
    PrepareTail(h);
    SHA512_CTX ctx;
    for (int round = 1; round < iterations; ++round) {
        ctx = inner;
        SHA512_Transform(&ctx, u);
        StateBytes(ctx, h);
        ctx = outer;
        SHA512_Transform(&ctx, h);
        StateBytes(ctx, u);
        for (std::size_t i = 0; i < kDigest; ++i) out[i] ^= u[i];
    }

    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(h, sizeof h);
    OPENSSL_cleanse(first, sizeof first);
    OPENSSL_cleanse(&ctx, sizeof ctx);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
}

}  // namespace platform::storage
