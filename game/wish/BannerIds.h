#pragma once
// Banner ids: major, minor and phase digits (711 = version 7.1, phase 1);
// 1 is the standard banner, 0 stands for the weapon banner.

namespace game {

// The newest banner. The weapon banner shows its weapons and period, the
// weapon course keys carry it, and its banner is always unlocked. This is
// the one place it is written: a new banner changes it here and adds its row
// to assets/banners/BannerSchedule.json (which refuses to load until the two
// agree).
inline constexpr float kLatestBanner = 711.0f;
inline constexpr float kStandardBannerId = 1.0f;
inline constexpr float kWeaponBannerId = 0.0f;

}  // namespace game
