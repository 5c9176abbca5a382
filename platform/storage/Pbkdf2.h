#pragma once
// PBKDF2-HMAC-SHA512 for exactly one output block (64 bytes), the size of
// the save files' master key.
//
// The crypto library's general PBKDF2 goes through its digest objects for
// every one of the 256000 rounds; copying and finalising those objects costs
// about as much again as the hashing itself. Here the HMAC's inner and outer
// pad states are hashed once, and each round is exactly two SHA-512
// compressions of a fixed-layout block (the previous round's 64 bytes plus
// padding), using the library's own block function. Same function, same
// output, same strength: only the overhead is gone.

#include <array>
#include <string_view>

namespace platform::storage {

using Pbkdf2Block = std::array<unsigned char, 64>;

// iterations >= 1. The result is wiped by the caller (it is key material).
void Pbkdf2HmacSha512(std::string_view password, const unsigned char* salt, std::size_t saltLen, int iterations,
                      Pbkdf2Block& out);

}  // namespace platform::storage
