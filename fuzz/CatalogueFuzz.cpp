// The catalogue files as the asset folder could hold them: the first byte
// picks the file (characters, weapons, main characters, the special
// character), the rest is its JSON. Whatever it holds, the loader answers
// with records or one error line, never an exception or a crash; a file
// that loads gives records whose derived names and levels can be read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/catalogue/CatalogueLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto file = static_cast<game::CatalogueFile>(data[0] % 4);
    const std::string_view json(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    const auto db = game::ParseCatalogueFile(file, json, error);
    if (!db) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    for (const auto& ch : db->data) {
        (void)ch->Nickname();
        (void)ch->Level();
    }
    return 0;
}
