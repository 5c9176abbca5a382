#pragma once
// Pieces of the character figure shared by the record art and the doll parts.
// All draw in head units: head centre at the origin, head radius 1.

#include "tools/assetgen/Catalogue.h"

#include <string_view>

namespace assetgen::fig {

constexpr double kPi = 3.14159265358979323846;

struct Look {
    Rgba skin, hair, eye, outfit, outfit2, trim;
    int hairStyle = 0;   // 0 short, 1 long, 2 ponytail, 3 bob, 4 twin tails
    int accessory = 0;   // 0 none, 1 star pin, 2 flower, 3 diadem
    bool soft = false;   // rounder face and larger eyes
    int element = 0;
    int rarity = 4;
    double tilt = 0;     // head tilt in radians, for the portrait and splash poses
    int sash = 0;        // 0 none, 1 sash, 2 cape clasp
};

Look MakeLook(const Record& r);
std::uint64_t SeedOf(const Record& r, std::string_view what);
void HeadPath(cairo_t* cr, bool soft);
void BackHair(cairo_t* cr, const Look& k);
void FrontHair(cairo_t* cr, const Look& k, std::uint64_t seed);
void Face(cairo_t* cr, const Look& k);
void Accessory(cairo_t* cr, const Look& k);
// 0 bow, 1 catalyst, 2 greatsword, 3 polearm, 4 sword: the equipment card's
// order, which is the record's WeaponType less one.
int WeaponClass(const Record& r);
// Along the local x axis from -1 (grip) to +1 (tip).
void DrawWeapon(cairo_t* cr, int cls, const Palette& p, Rgba trim, std::uint64_t variant = 0);

}  // namespace assetgen::fig
