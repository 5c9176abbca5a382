#pragma once
// Pieces of the character figure shared by the record art and the doll parts.
// All draw in head units: head centre at the origin, head radius 1.

#include "tools/assetgen/Catalogue.h"

#include <string_view>

namespace assetgen::fig {

constexpr double kPi = 3.14159265358979323846;

// Everything that makes one character look like themselves. Portraits,
// splashes, constellation ghosts and doll parts all draw from the same Look,
// so a character's doll wears what their portrait wears.
struct Look {
    Rgba skin, hair, eye, outfit, outfit2, trim;
    int hairStyle = 0;   // 0 crop, 1 long, 2 ponytail, 3 bob, 4 twin tails, 5 spikes, 6 braid, 7 bun, 8 side-swept, 9 mane
    int fringe = 0;      // 0 jagged, 1 blunt, 2 swept, 3 parted
    int headwear = 0;    // 0 none, 1 hood, 2 wide hat, 3 circlet, 4 headband, 5 horns, 6 fur cap, 7 wreath, 8 feathers
    int accessory = 0;   // with no headwear: 0 none, 1 star pin, 2 flower, 3 diadem
    int ornamentBack = 0; // with no headwear, behind the head: 0 ribbon bow, 1 halo, 2 plumes
    int eyeShape = 0;    // 0 round, 1 almond, 2 narrow, 3 sleepy, 4 wide
    int brow = 0;        // 0 straight, 1 arched, 2 fierce, 3 worried
    int mouth = 0;       // 0 smile, 1 laugh, 2 smirk, 3 flat, 4 frown, 5 small o, 6 grin
    int mark = 0;        // 0 none, 1 freckles, 2 scar, 3 beauty mark, 4 face paint, 5 glasses
    bool earrings = false;
    int collar = 0;      // 0 V neck, 1 high collar, 2 fur collar, 3 scarf, 4 cowl
    int cape = 0;        // 0 none, 1 cape, 2 one-shoulder mantle
    bool armour = false; // plate pauldrons
    bool soft = false;   // rounder face and larger eyes
    int element = 0;
    int rarity = 4;
    int body = 1;        // game::eBodyType; 0 is drawn as TeenM
    double tilt = 0;     // head tilt in radians, for the portrait and splash poses
    int sash = 0;        // 0 none, 1 sash, 2 cape clasp
    int pose = 0;        // splash: 0 weapon over the shoulder, 1 held upright, 2 across the body
    int held = -1;       // the weapon class the splash shows; -1 none
};

Look MakeLook(const Record& r);
std::uint64_t SeedOf(const Record& r, std::string_view what);
void HeadPath(cairo_t* cr, bool soft);
void BackHair(cairo_t* cr, const Look& k);
void FrontHair(cairo_t* cr, const Look& k, std::uint64_t seed);
void Face(cairo_t* cr, const Look& k);
// The face split the way the doll's layers need it.
void EyeWhitePath(cairo_t* cr, const Look& k, int side);  // side -1 the viewer's left
void EyeLash(cairo_t* cr, const Look& k, int side, Rgba lash);
void Brow(cairo_t* cr, const Look& k, int side, Rgba colour);
void Iris(cairo_t* cr, const Look& k, int side);  // clips itself to the eye white
void MouthAndMarks(cairo_t* cr, const Look& k);   // mouth, cheeks, freckles, scars, glasses
void HeadwearBack(cairo_t* cr, const Look& k);    // what sits behind the head and hair
void HeadwearFront(cairo_t* cr, const Look& k);   // what sits over the hair (or the small ornament)
void Accessory(cairo_t* cr, const Look& k);
// The collar round the neck, `sw` the half width of the shoulders.
void Collar(cairo_t* cr, const Look& k, double sw);
// 0 bow, 1 catalyst, 2 greatsword, 3 polearm, 4 sword: the equipment card's
// order, which is the record's WeaponType less one.
int WeaponClass(const Record& r);

// How one weapon is drawn: its class, the form its name asks for within the
// class, its rarity's ornament and its own proportions.
struct WeaponStyle {
    int cls = 4;
    int form = 0;          // per class: see WeaponForm in Figures.cpp
    int rarity = 4;
    Rgba metal{0.8, 0.84, 0.9, 1};
    Rgba trim{0.94, 0.66, 0.24, 1};
    Palette gem;
    Palette body;          // wood, leather and cloth tones
    double length = 1.0;   // 0.85 .. 1.1 of the class's reach
    double width = 1.0;    // 0.8 .. 1.35 of the class's breadth
    double curve = 0.0;    // blade curvature, -1 .. 1
    int guard = 0;         // 0 .. 3
    int pommel = 0;        // 0 .. 2
    int pattern = 0;       // engraving, 0 .. 3
};
WeaponStyle WeaponStyleOf(const Record& r);
void DrawWeapon(cairo_t* cr, const WeaponStyle& s);
// Along the local x axis from -1 (grip) to +1 (tip). The plain class look
// used by the interface icons.
void DrawWeapon(cairo_t* cr, int cls, const Palette& p, Rgba trim, std::uint64_t variant = 0);

}  // namespace assetgen::fig
