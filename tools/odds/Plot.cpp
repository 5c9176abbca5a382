/*
 * Draws a cumulative-chance chart into an in-memory cairo image and writes it out as a PNG.
 * WritePlot maps data to pixels through two small lambdas and paints back to front: grid, axes,
 * dashed marker lines, curve, marker labels, then titles. That order matters because later strokes
 * cover earlier ones. Colour, line width and dash are state held in the one cairo context, so each
 * stage sets what it needs before drawing.
 */
#include "tools/odds/Plot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace odds_tool {

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 720;
// Margins in pixels around the plot area, leaving 1200 - 100 - 40 = 1060 by 720 - 70 - 90 = 560
// for the curve.
constexpr double kLeft = 100, kRight = 40, kTop = 70, kBottom = 90;

// A round step for axis ticks: 1, 2 or 5 times a power of ten.
double NiceStep(double span, int wanted) {
    // The span must be above zero, since the logarithm below has no finite value at 0. For a span
    // of 180 and 10 wanted ticks, raw is 18, mag is 10, and the first multiple that reaches 18 is
    // 2 * 10, so the step is 20.
    const double raw = span / std::max(1, wanted);
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    return 10 * mag;
}

void Text(cairo_t* cr, double x, double y, const std::string& s, double size, double alignX, bool bold = false,
          bool boxed = false) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    const double left = x - ext.width * alignX;
    if (boxed) {  // keeps a label readable where it crosses lines
        double r, g, b, a;
        // The box needs its own colour, so the caller's is read back first and restored for the
        // text. This works only while the source is a plain colour.
        cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_rectangle(cr, left - 3, y + ext.y_bearing - 3, ext.width + 6, ext.height + 6);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, r, g, b, a);
    }
    cairo_move_to(cr, left - ext.x_bearing, y);
    cairo_show_text(cr, s.c_str());
}

}  // namespace

bool WritePlot(const std::string& path, const game::odds::PlotData& data, std::string& error) {
    // With a single point maxX would be 0 and px would divide by it.
    if (data.cumulative.size() < 2) {
        error = "nothing to plot";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    const double plotW = kWidth - kLeft - kRight;
    const double plotH = kHeight - kTop - kBottom;
    const double maxX = static_cast<double>(data.cumulative.size() - 1);
    auto px = [&](double x) { return kLeft + plotW * x / maxX; };
    // Cairo's y grows downwards, hence the flip: py(0) is 630, the bottom axis, and py(1) is 70.
    auto py = [&](double y) { return kTop + plotH * (1.0 - y); };

    // Grid and axes.
    cairo_set_line_width(cr, 1);
    const double xStep = NiceStep(maxX, 10);
    // The small slack keeps the last grid line when repeated adding lands a hair past maxX.
    for (double x = 0; x <= maxX + 1e-9; x += xStep) {
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.92);
        cairo_move_to(cr, px(x), py(0));
        cairo_line_to(cr, px(x), py(1));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", x);
        Text(cr, px(x), py(0) + 24, buf, 16, 0.5);
    }
    for (int i = 0; i <= 10; ++i) {
        const double y = i / 10.0;
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.92);
        cairo_move_to(cr, px(0), py(y));
        cairo_line_to(cr, px(maxX), py(y));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d%%", i * 10);
        Text(cr, px(0) - 10, py(y) + 5, buf, 16, 1.0);
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, px(0), py(1));
    cairo_line_to(cr, px(0), py(0));
    cairo_line_to(cr, px(maxX), py(0));
    cairo_stroke(cr);

    // Markers (budget, quantiles) under the curve.
    cairo_set_line_width(cr, 1.5);
    const double dash[] = {6, 4};
    for (const auto& marker : data.markers) {
        const double x = marker.first;
        if (x < 0 || x > maxX) continue;
        cairo_set_source_rgb(cr, 0.85, 0.45, 0.1);
        cairo_set_dash(cr, dash, 2, 0);
        cairo_move_to(cr, px(x), py(0));
        cairo_line_to(cr, px(x), py(1));
        cairo_stroke(cr);
    }
    // The dash setting outlives the loop; without this reset the curve would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);

    // The curve: a step function of whole fates.
    cairo_set_source_rgb(cr, 0.36, 0.22, 0.71);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, px(0), py(data.cumulative[0]));
    for (std::size_t i = 1; i < data.cumulative.size(); ++i) {
        // Runs flat at the previous value up to i, then rises there. For {0, 0.3, 1} the line
        // stays at 0 until x = 1, jumps to 0.3, and jumps to 1 at x = 2.
        cairo_line_to(cr, px(static_cast<double>(i)), py(data.cumulative[i - 1]));
        cairo_line_to(cr, px(static_cast<double>(i)), py(data.cumulative[i]));
    }
    cairo_stroke(cr);

    // Marker labels over everything, each on its own row.
    int slot = 0;
    for (const auto& [x, label] : data.markers) {
        if (x < 0 || x > maxX) continue;
        cairo_set_source_rgb(cr, 0.75, 0.35, 0.0);
        // Labels near the right edge go on the left of their line.
        const bool leftSide = px(x) > kLeft + plotW * 0.75;
        // The slot advances only for markers that are drawn, so rows have no gaps: baselines fall
        // at 90, 112, 134 and so on.
        Text(cr, px(x) + (leftSide ? -6 : 6), py(1) + 20 + 22 * slot++, label, 15, leftSide ? 1.0 : 0.0, true, true);
    }

    // Labels.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    Text(cr, kWidth / 2.0, 40, data.title, 24, 0.5, true);
    Text(cr, kLeft + plotW / 2, kHeight - 30, data.xLabel, 19, 0.5);
    // The shift and quarter turn make the y label read upwards, and would bend later drawing if
    // not undone by the restore.
    cairo_save(cr);
    cairo_translate(cr, 30, kTop + plotH / 2);
    cairo_rotate(cr, -M_PI / 2);
    Text(cr, 0, 0, data.yLabel, 19, 0.5);
    cairo_restore(cr);

    cairo_destroy(cr);
    // Drawing calls are not checked one by one: if the surface could not be made they do nothing,
    // and its error comes back here.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string(cairo_status_to_string(status)) + " (" + path + ")";
        return false;
    }
    return true;
}

}  // namespace odds_tool
