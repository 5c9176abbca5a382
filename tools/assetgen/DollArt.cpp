// Doll part pictures. Every part of every character is drawn on one 512 x 768
// canvas, on one shared figure (the TeenM proportions), so parts of any two
// characters fit together: a bred doll takes its head from one parent and
// its shirt from another. The body type is the rig's to show: its body clip
// moves and scales the head and body groups into that type's proportions
// (DollBuilder, the Doll2D clips). Faces keep their owner's softer or
// sharper style. Hair, head and body are
// drawn in light neutral greys: the rig multiplies them by the character's
// hair and skin colours, so a grey of 0.96 comes out as almost exactly that
// colour with soft shading. Eyes, mouth and clothing carry their own colours.
//
//   Body            - proportions per body type
//   Body layers     - skin base per body type, head base
//   Face layers     - eyes, pupils, blink lids, mouth
//   Clothing layers - shirt back and front, sleeves, trouser legs, hips
//   Hair layers     - back and front hair and accessories
#include "tools/assetgen/Art.h"
#include "tools/assetgen/FigureParts.h"

#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {

using namespace fig;

// Nearly white and without a hue, since any colour here would show through every character's hair
// or skin tint.
const Rgba kNeutral = Hex(0xF6F6F6);

// Measurements in canvas pixels, with y counted down from the top. The widths are half widths
// around a centre line, so a shoulderW of 90 makes shoulders 180 across. headR is also the length
// of one head unit in HeadSpace.
struct Body {
    double headY, headR;
    double shoulderY, shoulderW, waistY, waistW, hipY, hipW, legBottom, legW, armW, handY;
    bool soft;
};

// Any number without a case, 0 and 1 included, gets the TeenM figure. Draw takes its geometry from
// type 1 alone and reads only `soft` from the record's own type, so changing the sizes in the
// other rows does not change the parts it draws.
Body BodyFor(int bodyType) {
    switch (bodyType) {
    case 2: return {205, 106, 330, 78, 440, 50, 492, 72, 718, 28, 22, 520, true};     // TeenF
    case 3: return {168, 90, 282, 112, 430, 72, 488, 80, 744, 34, 28, 530, false};    // AdultM
    case 4: return {172, 90, 288, 86, 428, 52, 486, 84, 744, 30, 23, 520, true};      // AdultF
    case 5: return {250, 138, 400, 68, 492, 54, 530, 64, 700, 27, 21, 580, true};     // ChibiF
    default: return {200, 104, 330, 90, 445, 62, 498, 72, 720, 30, 25, 530, false};  // TeenM
    }
}

// The game's body-type name; a record without one is drawn as TeenM.
const char* BodyName(int bodyType) {
    // The test keeps numbers outside the named types away from BodyTypeName.
    const auto body = static_cast<game::eBodyType>(bodyType);
    return body > game::eBodyType::None && body <= game::eBodyType::ChibiF ? game::BodyTypeName(body)
                                                                           : game::BodyTypeName(game::eBodyType::TeenM);
}

// Head units for the face and hair pieces.
void HeadSpace(cairo_t* cr, const Body& b) {
    // Puts the origin at the centre of the head and makes one unit its radius. On the shared
    // figure (1, 0) lands at x = 256 + 104 = 360, y = 200. Line widths scale too, so 0.025 is
    // about 2.6 pixels. The change stays on the context, so callers wrap it in a save and restore.
    cairo_translate(cr, kDollW / 2.0, b.headY);
    cairo_scale(cr, b.headR, b.headR);
}

// Only sets the source, lighter at x0 and darker at x1; the caller does the filling.
void Shade(cairo_t* cr, Rgba c, double x0, double x1) {
    LinearFill(cr, x0, 0, x1, 0, Lighten(c, 0.1), Darken(c, 0.16));
}

// Strokes and uses up the current path, which is why callers fill with cairo_fill_preserve first.
void Outline(cairo_t* cr, Rgba c, double w) {
    cairo_set_line_width(cr, w);
    SetColor(cr, WithAlpha(Darken(c, 0.5), 0.75));
    cairo_stroke(cr);
}

// One limb as a tapered capsule from (x0, y0) to (x1, y1).
void Limb(cairo_t* cr, double x0, double y0, double w0, double x1, double y1, double w1) {
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // (nx, ny) is the unit vector across the limb, so w0 and w1 are half widths at its two ends.
    // The ends must not coincide, because the length divides here. For a limb pointing straight
    // down it is (-1, 0), so the path starts on the left side.
    double nx = -dy / len, ny = dx / len;
    cairo_move_to(cr, x0 + nx * w0, y0 + ny * w0);
    cairo_line_to(cr, x1 + nx * w1, y1 + ny * w1);
    cairo_arc(cr, x1, y1, w1, std::atan2(ny, nx), std::atan2(ny, nx) + kPi);
    cairo_line_to(cr, x0 - nx * w0, y0 - ny * w0);
    cairo_arc(cr, x0, y0, w0, std::atan2(-ny, -nx), std::atan2(-ny, -nx) + kPi);
    cairo_close_path(cr);
}

// Only builds the path: down the left side from the neck, across the hips and up the right side as
// a mirror image. `grow` pushes the outline outwards, so a shirt made with 4 covers the skin made
// with 0.
void TorsoPath(cairo_t* cr, const Body& b, double grow) {
    const double cx = kDollW / 2.0;
    const double sw = b.shoulderW + grow, ww = b.waistW + grow, hw = b.hipW + grow;
    cairo_move_to(cr, cx - sw * 0.35, b.shoulderY - 18 - grow);
    cairo_curve_to(cr, cx - sw * 0.8, b.shoulderY - 10 - grow, cx - sw, b.shoulderY - 4, cx - sw, b.shoulderY + 22);
    cairo_curve_to(cr, cx - sw, b.shoulderY + 70, cx - ww, b.waistY - 30, cx - ww, b.waistY);
    cairo_curve_to(cr, cx - ww, b.waistY + 20, cx - hw, b.hipY - 20, cx - hw, b.hipY + 10 + grow);
    cairo_line_to(cr, cx + hw, b.hipY + 10 + grow);
    cairo_curve_to(cr, cx + hw, b.hipY - 20, cx + ww, b.waistY + 20, cx + ww, b.waistY);
    cairo_curve_to(cr, cx + ww, b.waistY - 30, cx + sw, b.shoulderY + 70, cx + sw, b.shoulderY + 22);
    cairo_curve_to(cr, cx + sw, b.shoulderY - 4, cx + sw * 0.8, b.shoulderY - 10 - grow, cx + sw * 0.35, b.shoulderY - 18 - grow);
    cairo_close_path(cr);
}

// The centre line of an arm, from shoulder to hand. Skin and sleeve both take it from Arm, so they
// stay aligned.
struct ArmGeo { double x0, y0, x1, y1; };
ArmGeo Arm(const Body& b, int side) {  // side -1: the viewer's left (the doll's right)
    const double cx = kDollW / 2.0;
    // The arm starts inside the shoulder and leans outwards. On the shared figure side 1 runs from
    // x = 256 + 75 = 331, y = 346 to x = 256 + 112.5 = 368.5, y = 530.
    return {cx + side * (b.shoulderW - b.armW * 0.6), b.shoulderY + 16, cx + side * (b.shoulderW + b.armW * 0.9), b.handY};
}
// The centre line of a leg from hip to ankle, shared by the skin and the trousers.
struct LegGeo { double x0, y0, x1, y1; };
LegGeo Leg(const Body& b, int side) {
    const double cx = kDollW / 2.0;
    // On the shared figure side 1 runs from about (290.6, 498) to (286.2, 699), so the legs draw
    // slightly together towards the feet.
    return {cx + side * b.hipW * 0.48, b.hipY, cx + side * b.hipW * 0.42, b.legBottom - b.legW * 0.7};
}

// Paints the neck, legs and arms first and the torso last, so the torso hides where they join it.
// Head and ears are left to HeadBase, because the rig moves the head separately.
void BodyBase(cairo_t* cr, const Body& b) {
    const double cx = kDollW / 2.0;
    // Neck.
    cairo_rectangle(cr, cx - b.headR * 0.2, b.headY + b.headR * 0.6, b.headR * 0.4, b.shoulderY - b.headY - b.headR * 0.4);
    // A little darker than the rest of the skin, which sets the neck back under the head.
    Shade(cr, Darken(kNeutral, 0.08), cx - b.headR * 0.2, cx + b.headR * 0.2);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        LegGeo l = Leg(b, side);
        Limb(cr, l.x0, l.y0, b.legW * 1.25, l.x1, l.y1, b.legW * 0.72);
        Shade(cr, kNeutral, l.x0 - b.legW, l.x0 + b.legW);
        cairo_fill_preserve(cr);
        Outline(cr, kNeutral, 2);
        ArmGeo a = Arm(b, side);
        Limb(cr, a.x0, a.y0, b.armW, a.x1, a.y1, b.armW * 0.7);
        Shade(cr, kNeutral, a.x0 - b.armW, a.x0 + b.armW);
        cairo_fill_preserve(cr);
        Outline(cr, kNeutral, 2);
    }
    TorsoPath(cr, b, 0);
    Shade(cr, kNeutral, cx - b.shoulderW, cx + b.shoulderW);
    cairo_fill_preserve(cr);
    Outline(cr, kNeutral, 2);
}

void HeadBase(cairo_t* cr, const Body& b, bool soft) {
    cairo_save(cr);
    HeadSpace(cr, b);
    // The ears come before the head so that its shape covers their inner edges.
    for (int side = -1; side <= 1; side += 2) {  // ears
        cairo_save(cr);
        cairo_translate(cr, side * 0.86, 0.2);
        cairo_scale(cr, 0.14, 0.22);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // Restoring before the fill drops the squashed scale but keeps the path, so the circle
        // stays an ellipse of 0.14 by 0.22 head units.
        cairo_restore(cr);
        SetColor(cr, Darken(kNeutral, 0.06));
        cairo_fill(cr);
    }
    HeadPath(cr, soft);
    RadialFill(cr, -0.3, -0.35, 1.6, kNeutral, Darken(kNeutral, 0.12));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.025);
    SetColor(cr, WithAlpha(Darken(kNeutral, 0.45), 0.7));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The face pieces are the portrait's own (FigureParts), split so the rig can
// blink and glance.
void Eyes(cairo_t* cr, const Body& b, const Look& k, Rgba lash) {
    // Draws the whites, lashes and brows but no irises. Those are on the layer Pupils draws, so
    // they can move while the rest of the eye stays still.
    cairo_save(cr);
    HeadSpace(cr, b);
    for (int side = -1; side <= 1; side += 2) {
        EyeWhitePath(cr, k, side);
        SetColor(cr, Hex(0xFFFDF8));
        cairo_fill(cr);
        EyeLash(cr, k, side, lash);
        Brow(cr, k, side, lash);
    }
    cairo_restore(cr);
}

void Pupils(cairo_t* cr, const Body& b, const Look& k) {
    cairo_save(cr);
    // The same head space as in Eyes puts the irises over the whites without any offset between
    // the two pictures.
    HeadSpace(cr, b);
    for (int side = -1; side <= 1; side += 2) Iris(cr, k, side);
    cairo_restore(cr);
}

void Blink(cairo_t* cr, const Body& b, Rgba lid, Rgba lash) {
    // The widest lids close over every eye shape.
    Look wide;
    // Set whatever eyes the character has, so one lid shape serves every face.
    wide.eyeShape = 4;
    wide.soft = true;
    cairo_save(cr);
    HeadSpace(cr, b);
    for (int side = -1; side <= 1; side += 2) {
        EyeWhitePath(cr, wide, side);
        SetColor(cr, lid);
        cairo_fill(cr);
        // The closed lash line runs from 0.10 to 0.62 head units off the middle of the face. Its
        // ends are at 0.24 and the control points at 0.34, so it sags to about 0.315 in the
        // middle.
        const double cx = side * 0.36, ew = 0.26;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 0.05);
        SetColor(cr, lash);
        cairo_move_to(cr, cx - ew, 0.24);
        cairo_curve_to(cr, cx - ew * 0.4, 0.34, cx + ew * 0.4, 0.34, cx + ew, 0.24);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void Mouth(cairo_t* cr, const Body& b, const Look& k) {
    cairo_save(cr);
    HeadSpace(cr, b);
    MouthAndMarks(cr, k);
    cairo_restore(cr);
}

// The clothing choices shared by all garment parts. Each part is a separate picture, so the pieces
// match only because OutfitFor gives the same answer for the same record.
struct Outfit {
    Rgba main, second, trim, gem;
    int cut;  // 0 tunic, 1 coat with tails, 2 dress
    Look look;  // the portrait's collar, cape and armour
};

Outfit OutfitFor(const Record& r, const Look& k) {
    // Seeded from the record and its own word, so every part picture of a character arrives at the
    // same cut. The order of the draws matters: another draw placed before these would change
    // existing outfits.
    Rng rng(SeedOf(r, "outfit"));
    Outfit o{k.outfit, k.outfit2, k.trim, ElementPalette(r.element).base, rng.Int(0, 2), k};
    // These body types have a 0.6 chance of being given a dress; otherwise the first draw stands.
    // Other types skip this second draw altogether.
    if (r.bodyType == 2 || r.bodyType == 4 || r.bodyType == 5) o.cut = rng.Uniform() < 0.6 ? 2 : o.cut;
    return o;
}

void ShirtBack(cairo_t* cr, const Body& b, const Outfit& o) {
    const double cx = kDollW / 2.0;
    // A short cape behind the shoulders; coats get long tails, and the
    // portrait's cape falls to the knees (on one side for a mantle).
    double bottom = o.look.cape != 0 ? b.hipY + 190 : o.cut == 1 ? b.hipY + 150 : b.waistY + 40;
    // A cape takes precedence over coat tails. On the shared figure the hem is at 498 + 190 = 688
    // with a cape, 648 for a coat and 445 + 40 = 485 for the short back.
    cairo_save(cr);
    if (o.look.cape == 2) {
        // Cuts the piece off just left of the middle, which leaves a mantle over one side. The
        // restore at the end lifts the clip.
        cairo_rectangle(cr, cx - 12, 0, kDollW, kDollH);
        cairo_clip(cr);
    }
    cairo_move_to(cr, cx - b.shoulderW * 0.9, b.shoulderY - 6);
    cairo_curve_to(cr, cx - b.shoulderW * 1.4, b.shoulderY + 80, cx - b.hipW * 1.5, bottom - 40, cx - b.hipW * 1.3, bottom);
    cairo_curve_to(cr, cx - b.hipW * 0.5, bottom + 20, cx + b.hipW * 0.5, bottom + 20, cx + b.hipW * 1.3, bottom);
    cairo_curve_to(cr, cx + b.hipW * 1.5, bottom - 40, cx + b.shoulderW * 1.4, b.shoulderY + 80, cx + b.shoulderW * 0.9, b.shoulderY - 6);
    cairo_close_path(cr);
    // Darker than the front of the shirt, so the piece reads as lying behind the body.
    LinearFill(cr, 0, b.shoulderY, 0, bottom, Darken(o.main, 0.25), Darken(o.main, 0.5));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetColor(cr, o.trim);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ShirtFront(cairo_t* cr, const Body& b, const Outfit& o) {
    const double cx = kDollW / 2.0;
    cairo_save(cr);
    TorsoPath(cr, b, 4);
    // Keeps the path for the fill and confines what follows to the torso. The belt needs this: it
    // reaches 72 + 10 = 82 pixels from the middle, while the shirt's waist reaches only 62 + 4 =
    // 66.
    cairo_clip_preserve(cr);
    LinearFill(cr, cx - b.shoulderW, b.shoulderY, cx + b.shoulderW, b.hipY, Lighten(o.main, 0.15), Darken(o.main, 0.25));
    cairo_fill(cr);
    // Inner shirt in a V, a belt, and trim down the front.
    cairo_move_to(cr, cx - b.shoulderW * 0.35, b.shoulderY - 30);
    cairo_line_to(cr, cx, b.shoulderY + 60);
    cairo_line_to(cr, cx + b.shoulderW * 0.35, b.shoulderY - 30);
    cairo_close_path(cr);
    SetColor(cr, o.second);
    cairo_fill(cr);
    cairo_set_line_width(cr, 6);
    SetColor(cr, o.trim);
    cairo_move_to(cr, cx - b.shoulderW * 0.5, b.shoulderY - 16);
    cairo_line_to(cr, cx, b.shoulderY + 68);
    cairo_line_to(cr, cx + b.shoulderW * 0.5, b.shoulderY - 16);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - b.hipW - 10, b.waistY + 4, 2 * b.hipW + 20, 16);
    LinearFill(cr, 0, b.waistY + 4, 0, b.waistY + 20, Lighten(o.trim, 0.2), Darken(o.trim, 0.3));
    cairo_fill(cr);
    cairo_restore(cr);
    // The path was used up by the drawing above and has to be built again. Stroking after the
    // restore keeps the clip from cutting off the outer half of the line.
    TorsoPath(cr, b, 4);
    Outline(cr, o.main, 2.5);
    // The glow has the same colour for every element; only the gem drawn over it takes the
    // character's own. Both are centred 12 below the waist line, the middle of the belt.
    Glow(cr, cx, b.waistY + 12, 26, WithAlpha(ElementPalette(0).accent, 0.5));
    cairo_move_to(cr, cx, b.waistY - 4);
    cairo_line_to(cr, cx + 11, b.waistY + 12);
    cairo_line_to(cr, cx, b.waistY + 28);
    cairo_line_to(cr, cx - 11, b.waistY + 12);
    cairo_close_path(cr);
    LinearFill(cr, 0, b.waistY - 4, 0, b.waistY + 28, Lighten(o.gem, 0.5), o.gem);
    cairo_fill(cr);
    // The element's sign on the left breast, plate on the shoulders, and the
    // portrait's collar, all as the portrait wears them.
    cairo_push_group(cr);
    // Drawn in a group so that the sign fades to 0.9 as one image. Fading its strokes one by one
    // would let overlaps show through.
    ElementGlyph(cr, o.look.element, cx - b.shoulderW * 0.45, b.shoulderY + 60, 16);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.9);
    if (o.look.armour) {
        const Rgba metal = Mix(Hex(0xB8C0CC), ElementPalette(o.look.element).light, 0.2);
        for (int side = -1; side <= 1; side += 2)
            for (int plate = 0; plate < 2; ++plate) {
                cairo_save(cr);
                // The second plate sits 20 pixels lower and is 5 narrower to each side, 29 against
                // 34, so the two overlap like scales. `side` mirrors both position and tilt.
                cairo_translate(cr, cx + side * (b.shoulderW - 4), b.shoulderY + 8 + plate * 20);
                cairo_rotate(cr, side * 0.35);
                cairo_scale(cr, 34 - plate * 5, 18);
                cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
                // The half circle keeps its squashed shape after the restore, while the trim line
                // around it gets an even width.
                cairo_restore(cr);
                cairo_close_path(cr);
                LinearFill(cr, 0, b.shoulderY - 12, 0, b.shoulderY + 40, Lighten(metal, 0.35), Darken(metal, 0.35));
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 2.5);
                SetColor(cr, o.trim);
                cairo_stroke(cr);
            }
    }
    cairo_save(cr);
    HeadSpace(cr, b);
    // Collar works in head units, so the shoulder width is converted: 90 / 104 is about 0.87. It
    // is drawn last and so lies over the shirt and the plates.
    Collar(cr, o.look, b.shoulderW / b.headR);
    cairo_restore(cr);
}

void Sleeve(cairo_t* cr, const Body& b, const Outfit& o, int side) {
    ArmGeo a = Arm(b, side);
    // The sleeve ends four fifths of the way down the arm, leaving the hand bare. On side 1 of the
    // shared figure that is x = 331 + 30 = 361, y = 346 + 147.2 = 493.2.
    double ex = a.x0 + (a.x1 - a.x0) * 0.8, ey = a.y0 + (a.y1 - a.y0) * 0.8;
    // A few pixels wider than the arm at both ends, so no skin shows beside the cloth.
    Limb(cr, a.x0, a.y0, b.armW + 5, ex, ey, b.armW * 0.85 + 4);
    LinearFill(cr, a.x0 - b.armW, 0, a.x0 + b.armW, 0, Lighten(o.main, 0.1), Darken(o.main, 0.3));
    cairo_fill_preserve(cr);
    Outline(cr, o.main, 2.5);
    // Cuff.
    double dx = a.x1 - a.x0, dy = a.y1 - a.y0, len = std::hypot(dx, dy);
    // The vector across the arm, stretched to half the length of the cuff. With an armW of 25 that
    // is 31 each way, so the cuff stands out past the sleeve.
    double nx = -dy / len * (b.armW + 6), ny = dx / len * (b.armW + 6);
    cairo_move_to(cr, ex + nx, ey + ny);
    cairo_line_to(cr, ex - nx, ey - ny);
    cairo_set_line_width(cr, 9);
    SetColor(cr, o.trim);
    cairo_stroke(cr);
}

void TrouserLeg(cairo_t* cr, const Body& b, const Outfit& o, int side) {
    LegGeo l = Leg(b, side);
    // Under a dress the legs get one fixed dark colour; with other cuts they follow the main
    // colour of the outfit.
    Rgba c = o.cut == 2 ? Hex(0x2B2838) : Darken(o.main, 0.35);
    // Wider than the skin below: 41 against 37.5 at the hip and 26 against 21.6 at the ankle.
    Limb(cr, l.x0, l.y0, b.legW * 1.3 + 2, l.x1, l.y1 - 6, b.legW * 0.8 + 2);
    LinearFill(cr, l.x0 - b.legW, 0, l.x0 + b.legW, 0, Lighten(c, 0.15), Darken(c, 0.3));
    cairo_fill_preserve(cr);
    Outline(cr, c, 2);
    // Boot.
    double bx = l.x1, by = l.y1;
    RoundedRect(cr, bx - b.legW * 0.95 + side * 4, by - 40, b.legW * 1.9 + 8, 58, 14);
    // Painted after the trouser leg, so the boot covers its lower end.
    LinearFill(cr, 0, by - 40, 0, by + 18, Lighten(o.second, 0.05), Darken(o.second, 0.35));
    cairo_fill_preserve(cr);
    Outline(cr, o.second, 2);
    cairo_move_to(cr, bx - b.legW, by - 34);
    cairo_line_to(cr, bx + b.legW, by - 34);
    cairo_set_line_width(cr, 6);
    SetColor(cr, o.trim);
    cairo_stroke(cr);
}

void Hips(cairo_t* cr, const Body& b, const Outfit& o) {
    const double cx = kDollW / 2.0;
    if (o.cut == 2) {  // skirt
        // The hem hangs 0.38 of the way from hip to foot: 498 + 222 * 0.38 is about 582 on the
        // shared figure.
        double bottom = b.hipY + (b.legBottom - b.hipY) * 0.38;
        cairo_move_to(cr, cx - b.waistW - 4, b.waistY + 10);
        cairo_curve_to(cr, cx - b.hipW * 1.2, b.hipY, cx - b.hipW * 1.5, bottom - 20, cx - b.hipW * 1.6, bottom);
        // Six scallops make the hem. Each is 72 * 3.2 / 6 = 38.4 wide and starts where the last
        // one ended, so the sixth arrives at hipW * 1.6 right of the middle, where the right edge
        // begins. Changing the count means changing both divisors too.
        for (int i = 0; i < 6; ++i) {
            double x0 = cx - b.hipW * 1.6 + i * (b.hipW * 3.2 / 6);
            double x1 = x0 + b.hipW * 3.2 / 6;
            cairo_curve_to(cr, x0 + 6, bottom + 14, x1 - 6, bottom + 14, x1, bottom);
        }
        cairo_curve_to(cr, cx + b.hipW * 1.5, bottom - 20, cx + b.hipW * 1.2, b.hipY, cx + b.waistW + 4, b.waistY + 10);
        cairo_close_path(cr);
        LinearFill(cr, 0, b.waistY, 0, bottom, o.main, Darken(o.main, 0.3));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 5);
        SetColor(cr, o.trim);
        cairo_stroke(cr);
    } else {  // shorts over the tops of the trouser legs
        // The sides reach 40 below the hip line and the middle only 30, which shapes the two legs
        // of the shorts.
        cairo_move_to(cr, cx - b.waistW - 4, b.waistY + 12);
        cairo_line_to(cr, cx - b.hipW - 8, b.hipY + 40);
        cairo_line_to(cr, cx, b.hipY + 30);
        cairo_line_to(cr, cx + b.hipW + 8, b.hipY + 40);
        cairo_line_to(cr, cx + b.waistW + 4, b.waistY + 12);
        cairo_close_path(cr);
        LinearFill(cr, 0, b.waistY, 0, b.hipY + 40, Darken(o.main, 0.15), Darken(o.main, 0.45));
        cairo_fill_preserve(cr);
        Outline(cr, o.main, 2.5);
    }
}

// Works on a copy, so the caller's Look keeps the real hair colour for parts that are not tinted
// later.
Look NeutralHair(Look k) {
    k.hair = kNeutral;
    return k;
}

// The one figure every part is drawn on.
constexpr int kSharedFigure = 1;

void Draw(cairo_t* cr, const Record& r, const std::string& part) {
    // The record's own type is deliberately not used here: parts from different characters fit
    // together only when all are drawn on the same figure.
    const Body b = BodyFor(kSharedFigure);
    Look k = MakeLook(r);
    // Must come before OutfitFor, which copies the Look into the outfit. Set later, the collar
    // would be drawn from a Look with the old value.
    k.soft = BodyFor(r.bodyType).soft;
    const Outfit o = OutfitFor(r, k);
    // Taken from the record's real hair colour, because the eye layers carry their own colours and
    // are not tinted.
    const Rgba lash = Darken(k.hair, 0.7);
    if (part == "hairBack") {
        cairo_save(cr);
        HeadSpace(cr, b);
        BackHair(cr, NeutralHair(k));
        cairo_restore(cr);
    } else if (part == "hairFront") {
        cairo_save(cr);
        HeadSpace(cr, b);
        // The hair has a seed word of its own, so changes to how outfits are drawn at random leave
        // it alone.
        FrontHair(cr, NeutralHair(k), SeedOf(r, "hair"));
        cairo_restore(cr);
    } else if (part == "hairAccessoryFront") {
        cairo_save(cr);
        HeadSpace(cr, b);
        // A character with neither headwear nor accessory gets accessory 1 here. The change is to
        // the local copy, and the back layer uses the values as they came.
        if (k.headwear == 0 && k.accessory == 0) k.accessory = 1;
        HeadwearFront(cr, k);
        cairo_restore(cr);
    } else if (part == "hairAccessoryBack") {
        cairo_save(cr);
        HeadSpace(cr, b);
        HeadwearBack(cr, k);
        cairo_restore(cr);
    } else if (part == "headbase") {
        HeadBase(cr, b, k.soft);
    } else if (part == "eyes") {
        Eyes(cr, b, k, lash);
    } else if (part == "eyespupils") {
        Pupils(cr, b, k);
    } else if (part == "eyesblink") {
        // Full alpha, whatever the record says, so the lids hide the open eyes beneath. They are
        // painted in the skin colour itself, unlike the grey head.
        Blink(cr, b, WithAlpha(r.skin, 1), lash);
    } else if (part == "mouth") {
        Mouth(cr, b, k);
    } else if (part == "clothing_shirtBack") {
        ShirtBack(cr, b, o);
    } else if (part == "clothing_shirtFront") {
        ShirtFront(cr, b, o);
    } else if (part == "clothing_armR") {
        // R and L are the doll's own right and left. Its right arm is on the viewer's left, hence
        // side -1.
        Sleeve(cr, b, o, -1);
    } else if (part == "clothing_armL") {
        Sleeve(cr, b, o, 1);
    } else if (part == "clothing_pantsR") {
        TrouserLeg(cr, b, o, -1);
    } else if (part == "clothing_pantsL") {
        TrouserLeg(cr, b, o, 1);
    } else if (part == "clothing_butt") {
        Hips(cr, b, o);
    } else if (part.rfind("baseAdult_", 0) == 0) {
        bool known = false;
        // Only the five real body names pass, so a misspelt one throws instead of giving a
        // picture. The type does not change the drawing: all five names get the shared figure.
        for (int t = 1; t <= 5; ++t) known = known || part == BodyLayerName(t);
        if (!known) throw std::runtime_error("unknown doll part " + part);
        BodyBase(cr, b);
    } else {
        throw std::runtime_error("unknown doll part " + part);
    }
}

}  // namespace

const std::vector<std::string>& DollPartNames() {
    // Built once on first use, so the returned reference stays valid. Every name here needs a
    // branch in Draw, which throws for any other.
    static const std::vector<std::string> kNames = {
        "hairBack", "hairFront", "clothing_armR", "clothing_armL", "clothing_pantsR", "clothing_pantsL",
        "clothing_butt", "clothing_shirtFront", "clothing_shirtBack", "hairAccessoryFront", "hairAccessoryBack",
        "mouth", "eyes", "eyespupils", "eyesblink", "headbase"};
    return kNames;
}

const std::vector<std::string>& DollDefaultNames() {
    static const std::vector<std::string> kNames = [] {
        // Clothing and accessories have no default picture. The five body layers appear here and
        // not among the per-character parts, because characters share them.
        std::vector<std::string> n = {"hairBack", "hairFront", "mouth", "eyes", "eyespupils", "eyesblink", "headbase"};
        for (int t = 1; t <= 5; ++t) n.push_back(BodyLayerName(t));
        return n;
    }();
    return kNames;
}

// A type of 0 or out of range gets the TeenM name, so the result always names one of the five body
// layers.
std::string BodyLayerName(int bodyType) { return std::string("baseAdult_") + BodyName(bodyType); }

void MakeDollPart(const Record& r, const std::string& part, const std::string& path) {
    Canvas c(kDollW, kDollH);
    // Draw throws on an unknown part before WritePng is reached, so a wrong name writes no file.
    Draw(c.cr(), r, part);
    c.WritePng(path);
}

void MakeDollDefault(const std::string& part, const std::string& path) {
    // The default doll: short hair, plain brown eyes, a calm mouth.
    Record plain;
    // Hair and outfit choices are seeded from the record, so these fixed values give the same
    // default doll on every run. The eye and outfit colours stay unset, at alpha 0.
    plain.id = 0;
    plain.name = "0Default";
    plain.element = 0;
    plain.bodyType = 1;
    plain.skin = Hex(0xFFE0CC);
    plain.hair = Hex(0x6B4A3A);
    Canvas c(kDollW, kDollH);
    Draw(c.cr(), plain, part);
    c.WritePng(path);
}

}  // namespace assetgen
