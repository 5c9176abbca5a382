/*
 * Lays finished PNGs out on labelled pages so that many can be judged at once. It draws none of
 * the art itself, so the generator must have written the pictures first. WriteContactSheets finds
 * its pictures by walking the art folder, while WriteDollSheets and WriteCastSheets build the
 * paths from records. All three draw a page on a Canvas, write it, report it to `progress` and
 * return the paths. A picture that can't be loaded leaves its place without an image, but its
 * label is still drawn.
 */
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalogue.h"
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <stdexcept>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// kCell is the grid step and kThumb the largest picture side; kLabel adds height under each cell
// for two lines of text. A page holds 14 * 16 = 224 pictures and measures 14 * 128 + 20 = 1812 by
// 16 * 158 + 70 = 2598 pixels.
constexpr int kCols = 14, kRows = 16, kCell = 128, kThumb = 112, kLabel = 30;

// `y` is the baseline of the text, not its top. Colour and font face come from the context, so the
// caller sets them first.
void Label(cairo_t* cr, double x, double y, const std::string& text, double size) {
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Light and dark checks so both white and dark art stay visible.
void Checker(cairo_t* cr, double x, double y, double w, double h) {
    // The squares are 12 wide and the last in a row or column is cut to fit. For a width of 112
    // there are ten, the last only 112 - 108 = 4 wide.
    for (int j = 0; j * 12 < h; ++j)
        for (int i = 0; i * 12 < w; ++i) {
            double v = ((i + j) % 2) ? 0.78 : 0.68;
            cairo_set_source_rgb(cr, v, v, v + 0.04);
            cairo_rectangle(cr, x + i * 12, y + j * 12, std::min(12.0, w - i * 12), std::min(12.0, h - j * 12));
            cairo_fill(cr);
        }
}

}  // namespace

std::vector<std::string> WriteContactSheets(const std::string& root, const std::string& outDir, std::ostream& progress) {
    // Paths are kept relative to `root` with forward slashes, which the "Assets/Art/" cut for the
    // labels relies on.
    std::vector<std::string> files;
    const fs::path art = fs::path(root) / "Assets" / "Art";
    if (!fs::is_directory(art)) throw std::runtime_error("no pictures under " + art.string() + ": run the generator first");
    for (const auto& e : fs::recursive_directory_iterator(art))
        if (e.is_regular_file() && e.path().extension() == ".png")
            files.push_back(fs::relative(e.path(), root).generic_string());
    // The walk has no set order. Sorting fixes the pages and puts pictures of one folder near each
    // other.
    std::sort(files.begin(), files.end());
    fs::create_directories(outDir);

    std::vector<std::string> pages;
    const int perPage = kCols * kRows;
    // Rounds up: 224 files need (224 + 223) / 224 = 1 page and 225 need 2. With no files there are
    // no pages and the result is empty.
    const int pageCount = static_cast<int>((files.size() + perPage - 1) / perPage);
    for (int page = 0; page < pageCount; ++page) {
        Canvas c(kCols * kCell + 20, kRows * (kCell + kLabel) + 70);
        cairo_t* cr = c.cr();
        cairo_set_source_rgb(cr, 0.12, 0.13, 0.18);
        cairo_paint(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_source_rgb(cr, 1, 0.93, 0.75);
        Label(cr, 14, 36,
              "Glimmerfold art - page " + std::to_string(page + 1) + " of " + std::to_string(pageCount) + " (" +
                  std::to_string(files.size()) + " pictures)",
              22);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        for (int k = 0; k < perPage; ++k) {
            std::size_t idx = static_cast<std::size_t>(page * perPage + k);
            if (idx >= files.size()) break;
            // Cells fill row by row. k = 15 is column 1, row 1, so x = 10 + 128 = 138 and y = 56 +
            // 158 = 214.
            const double x = 10 + (k % kCols) * kCell, y = 56 + (k / kCols) * (kCell + kLabel);
            Checker(cr, x + 10, y + 10, kThumb, kThumb);
            // On failure cairo returns a surface in an error state rather than null, so the status
            // is tested before use and the destroy below is right in both cases.
            cairo_surface_t* img = cairo_image_surface_create_from_png((fs::path(root) / files[idx]).c_str());
            if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
                double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
                // The smaller ratio fits the whole picture without stretching it. A 512 x 768 doll
                // part gets 112 / 768, about 0.146, and comes out about 75 x 112, centred with
                // some 19 pixels free on each side.
                double s = std::min(kThumb / w, kThumb / h);
                cairo_save(cr);
                // Translating before scaling keeps these offsets in page pixels.
                cairo_translate(cr, x + 10 + (kThumb - w * s) / 2, y + 10 + (kThumb - h * s) / 2);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, img, 0, 0);
                // The filter belongs to the source pattern, so it can be set only once the picture
                // is the source.
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_surface_destroy(img);
            // Address in two lines: folder, then file name.
            std::string rel = files[idx].substr(std::string("Assets/Art/").size());
            // "Doll/0Default/eyes.png" splits into "Doll/0Default/" and "eyes.png". A picture
            // directly under the art folder gets an empty first line.
            std::size_t slash = rel.rfind('/');
            std::string dir = slash == std::string::npos ? "" : rel.substr(0, slash + 1);
            std::string file = slash == std::string::npos ? rel : rel.substr(slash + 1);
            cairo_set_source_rgb(cr, 0.7, 0.75, 0.85);
            Label(cr, x + 8, y + kThumb + 24, dir, 9);
            cairo_set_source_rgb(cr, 1, 1, 1);
            Label(cr, x + 8, y + kThumb + 36, file, 9);
        }
        // `page` counts from 0, so page 8 gives "09" and page 9 gives "10". The padding keeps up
        // to 99 files in order when sorted by name.
        std::string out = (fs::path(outDir) / ("contact_" + std::string(page < 9 ? "0" : "") + std::to_string(page + 1) + ".png")).string();
        c.WritePng(out);
        pages.push_back(out);
        progress << "[assetgen] contact sheet " << out << std::endl;
    }
    return pages;
}

std::vector<std::string> WriteDollSheets(const std::string& root, const std::vector<Record>& records,
                                         const std::string& outDir, std::ostream& progress) {
    // Drawn from first to last, so later layers cover earlier ones. BODY is not a part name but
    // stands for the shared body picture, swapped in below. The blink lids are left out because
    // the dolls are shown with open eyes.
    static const char* const kOrder[] = {
        "hairBack", "hairAccessoryBack", "clothing_shirtBack", "BODY", "clothing_pantsR", "clothing_pantsL",
        "clothing_butt", "clothing_shirtFront", "clothing_armR", "clothing_armL", "headbase", "eyes", "eyespupils",
        "mouth", "hairFront", "hairAccessoryFront"};
    // These point into the caller's `records`, which must stay unchanged while the pages are
    // drawn.
    std::vector<const Record*> dolls;
    // Part pictures lie in a folder named after the character, so a record without a name has no
    // path to load from.
    for (const Record& r : records)
        if (r.bodyType != 0 && !r.IsWeapon() && !r.name.empty()) dolls.push_back(&r);
    fs::create_directories(outDir);
    // A 512 x 768 canvas shrinks to 192 x 288; the other 40 pixels of the cell height hold the
    // name.
    constexpr int kPerRow = 10, kRowsPerPage = 4, kW = 192, kH = 288 + 40;
    std::vector<std::string> pages;
    const int perPage = kPerRow * kRowsPerPage;
    const int pageCount = static_cast<int>((dolls.size() + perPage - 1) / perPage);
    for (int page = 0; page < pageCount; ++page) {
        Canvas c(kPerRow * kW + 20, kRowsPerPage * kH + 70);
        cairo_t* cr = c.cr();
        LinearFill(cr, 0, 0, 0, c.height(), Hex(0x2E3552), Hex(0x1C2036));
        cairo_paint(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_source_rgb(cr, 1, 0.93, 0.75);
        Label(cr, 14, 36, "Glimmerfold dolls - page " + std::to_string(page + 1) + " of " + std::to_string(pageCount), 22);
        for (int k = 0; k < perPage; ++k) {
            const std::size_t idx = static_cast<std::size_t>(page * perPage + k);
            if (idx >= dolls.size()) break;
            const Record& r = *dolls[idx];
            const double x = 10 + (k % kPerRow) * kW, y = 56 + (k / kPerRow) * kH;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // The width ratio, 192 / 512 = 0.375, serves both axes so the doll keeps its shape.
            // All layers share one canvas size, so this one transform places them all.
            cairo_scale(cr, static_cast<double>(kW) / kDollW, static_cast<double>(kW) / kDollW);
            for (const char* layer : kOrder) {
                std::string part = layer;
                fs::path file = fs::path(root) / ("Assets/Art/Doll/" + r.name + "/" + std::to_string(r.id) + "_" + part + ".png");
                if (part == "BODY") file = fs::path(root) / ("Assets/Art/Doll/0Default/" + BodyLayerName(r.bodyType) + ".png");
                cairo_surface_t* img = cairo_image_surface_create_from_png(file.c_str());
                if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
                    // Tint the way the rig does: multiply the layer by the colour.
                    const bool hair = part == "hairBack" || part == "hairFront";
                    const bool skin = part == "headbase" || part == "BODY";
                    // The group starts transparent, so the multiply below tints this layer alone.
                    // Done directly on the page it would also darken the layers already there.
                    cairo_push_group(cr);
                    cairo_set_source_surface(cr, img, 0, 0);
                    cairo_paint(cr);
                    if (hair || skin) {
                        Rgba tint = hair ? r.hair : r.skin;
                        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
                        cairo_set_source_rgb(cr, tint.r, tint.g, tint.b);
                        // Masking with the picture keeps the tint inside the layer's own shape. An
                        // opaque grey of 0.96 times a red of 0.5 gives 0.48.
                        cairo_mask_surface(cr, img, 0, 0);
                    }
                    // The tinted layer becomes the source and is laid over the stack in the normal
                    // way.
                    cairo_pop_group_to_source(cr);
                    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
                    cairo_paint(cr);
                }
                cairo_surface_destroy(img);
            }
            // Undoes the 0.375 scale, so the name is placed and sized in page pixels.
            cairo_restore(cr);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_source_rgb(cr, 1, 1, 1);
            Label(cr, x + 8, y + kH - 14, r.name + " (" + std::to_string(r.id) + ")", 12);
        }
        std::string out = (fs::path(outDir) / ("dolls_" + std::string(page < 9 ? "0" : "") + std::to_string(page + 1) + ".png")).string();
        c.WritePng(out);
        pages.push_back(out);
        progress << "[assetgen] doll sheet " << out << std::endl;
    }
    return pages;
}

std::vector<std::string> WriteCastSheets(const std::string& root, const std::vector<Record>& records,
                                         const std::string& outDir, std::ostream& progress) {
    fs::create_directories(outDir);
    std::vector<const Record*> cast, arms;
    for (const Record& r : records) {
        const bool hasPortrait = std::any_of(r.addresses.begin(), r.addresses.end(), [](const std::string& a) {
            // The suffix is 13 characters long. The size test also keeps compare() from starting
            // before the beginning of a short address.
            return a.size() > 13 && a.compare(a.size() - 13, 13, "/Portrait.png") == 0;
        });
        if (hasPortrait) (r.IsWeapon() ? arms : cast).push_back(&r);
    }
    // A stable sort leaves weapons of the same kind and rarity in catalogue order.
    std::stable_sort(arms.begin(), arms.end(), [](const Record* a, const Record* b) {
        return a->weaponType != b->weaponType ? a->weaponType < b->weaponType : a->rarity < b->rarity;
    });
    constexpr int kCellW = 150, kCellH = 168, kImg = 136;
    std::vector<std::string> pages;
    // Works in two passes: every cell gets its place first, because the canvas height depends on
    // the number of rows.
    auto page = [&](const std::vector<const Record*>& list, int cols, const std::string& title, const std::string& file,
                    bool rowPerKind) {
        // Weapons start a new row at each kind so kinds line up.
        std::vector<std::pair<int, int>> at;
        int col = 0, row = 0, kind = -1;
        for (const Record* r : list) {
            // The test on `col` avoids an empty row. After 14 bows, which fill row 0 and two cells
            // of row 1, the next kind starts on row 2. After exactly 12, the wrap below has
            // already moved to row 1, and the next kind starts there.
            if (rowPerKind && r->weaponType != kind && col != 0) {
                col = 0;
                ++row;
            }
            kind = r->weaponType;
            at.emplace_back(col, row);
            if (++col == cols) {
                col = 0;
                ++row;
            }
        }
        // Taken from the last placed cell rather than from `row`, which has already moved on when
        // the last row is full. An empty list still gives a page with just its title.
        const int rows = (at.empty() ? 0 : at.back().second + 1);
        Canvas c(cols * kCellW + 20, rows * kCellH + 70);
        cairo_t* cr = c.cr();
        cairo_set_source_rgb(cr, 0.12, 0.13, 0.18);
        cairo_paint(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_source_rgb(cr, 1, 0.93, 0.75);
        Label(cr, 14, 36, title + " (" + std::to_string(list.size()) + ")", 22);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Record& r = *list[i];
            const double x = 10 + at[i].first * kCellW, y = 52 + at[i].second * kCellH;
            const fs::path picture = fs::path(root) / ("Assets/Art/Catalogue/" + std::to_string(r.id) + "/Portrait.png");
            cairo_surface_t* img = cairo_image_surface_create_from_png(picture.c_str());
            if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
                // Only the width sets the scale: a square picture comes out 136 x 136, with the
                // baseline of the name 16 pixels below it.
                const double s = static_cast<double>(kImg) / cairo_image_surface_get_width(img);
                cairo_save(cr);
                cairo_translate(cr, x + (kCellW - kImg) / 2.0, y);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, img, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_surface_destroy(img);
            cairo_set_source_rgb(cr, 1, 1, 1);
            Label(cr, x + 8, y + kImg + 16, r.name + " " + std::string(static_cast<std::size_t>(r.rarity), '*'), 11);
        }
        const std::string out = (fs::path(outDir) / file).string();
        c.WritePng(out);
        pages.push_back(out);
        progress << "[assetgen] cast sheet " << out << std::endl;
    };
    // Characters keep catalogue order and fill every row; only the weapons are sorted and broken
    // by kind.
    page(cast, 12, "Glimmerfold characters", "portraits.png", false);
    page(arms, 12, "Glimmerfold weapons, by kind and rarity", "weapons.png", true);
    return pages;
}

}  // namespace assetgen
