#pragma once
// The catalogue's kinds and id ranges: element, body type and weapon kind
// with their authored names, and which ids are weapons, main characters,
// bred characters and the mail character. Nothing here depends on the
// engine, so the asset generator reads the same catalogue by the same
// tables as the game does.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game {

// Stored as 32-bit ints; the numbers are part of the save format.
enum class eElementType : std::int32_t {
    None = 0, Pyro = 1, Hydro = 2, Anemo = 3, Electro = 4, Dendro = 5, Cryo = 6, Geo = 7, Physical = 8,
};
enum class eBodyType : std::int32_t { None = 0, TeenM = 1, TeenF = 2, AdultM = 3, AdultF = 4, ChibiF = 5 };
// A weapon's kind, authored with it; None for everything that is not a
// weapon. Bow to Sword is the order of the weapon-class icons, one up.
enum class eWeaponType : std::int32_t { None = 0, Bow = 1, Catalyst = 2, Claymore = 3, Polearm = 4, Sword = 5 };

// The authored names, indexed by value.
inline constexpr const char* kElementNames[] = {"None", "Pyro", "Hydro", "Anemo", "Electro",
                                                "Dendro", "Cryo", "Geo", "Physical"};
inline constexpr const char* kBodyTypeNames[] = {"None", "TeenM", "TeenF", "AdultM", "AdultF", "ChibiF"};
inline constexpr const char* kWeaponTypeNames[] = {"None", "Bow", "Catalyst", "Claymore", "Polearm", "Sword"};

namespace detail {
template <typename Enum, std::size_t N>
const char* NameOf(const char* const (&names)[N], Enum value) {
    const auto i = static_cast<std::int32_t>(value);
    return i >= 0 && static_cast<std::size_t>(i) < N ? names[i] : "Unknown";
}
// The value whose position in `names` holds `name`.
template <typename Enum, std::size_t N>
bool ParseNamed(const char* const (&names)[N], std::string_view name, Enum& out) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            out = static_cast<Enum>(i);
            return true;
        }
    }
    return false;
}
}  // namespace detail

// Value → name ("Unknown" outside the table).
inline const char* ElementName(eElementType element) { return detail::NameOf(kElementNames, element); }
inline const char* BodyTypeName(eBodyType body) { return detail::NameOf(kBodyTypeNames, body); }
inline const char* WeaponTypeName(eWeaponType type) { return detail::NameOf(kWeaponTypeNames, type); }
// Name → value; false for an unknown name.
inline bool ParseElement(std::string_view name, eElementType& out) { return detail::ParseNamed(kElementNames, name, out); }
inline bool ParseBodyType(std::string_view name, eBodyType& out) { return detail::ParseNamed(kBodyTypeNames, name, out); }
inline bool ParseWeaponType(std::string_view name, eWeaponType& out) {
    return detail::ParseNamed(kWeaponTypeNames, name, out);
}

// Catalogue id ranges.
namespace ids {
inline constexpr std::int32_t kFirstWeapon = 1000;
inline constexpr std::int32_t kFirstMainCharacter = 2000;
inline constexpr std::int32_t kFirstBred = 2002;
inline constexpr std::int32_t kBredSlots = 80;
inline constexpr std::int32_t kAloy = 3000;
inline constexpr std::int32_t kUnsavedMix = 9999;
inline constexpr std::int32_t kStandardBannerFace = 17;
}  // namespace ids

inline bool IsWeaponId(std::int32_t id) { return id >= ids::kFirstWeapon && id < ids::kFirstMainCharacter; }
// Authored records are painted from the catalogue; everything else was bred.
inline bool IsAuthoredId(std::int32_t id) { return id < ids::kFirstBred || id == ids::kAloy; }

}  // namespace game
