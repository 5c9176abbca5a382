#pragma once
// Rich text: parsing the markup and breaking it into lines of glyph runs;
// TextRaster.h draws the result into one picture per label. Laying out and
// rasterising are the costly steps, so the Text widget keeps the result and
// only redoes it when something that changes the picture changed; the
// counters below let tests and the benchmark see it.
//
// Markup: <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>, <b>...</b>,
// <i>...</i>, <size=N>...</size>, nested freely. A tag that is not one of
// these, or a closing tag that does not match the innermost open one, is
// shown as typed, so a stray "<" in a player's name survives.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    int fontSize = 32;
    bool bold = false;
    bool italic = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;        // break lines at the box width
    bool richText = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;    // shrink (down to minSize) until the text fits the box
    int minSize = 10;
    Color color = Color::White();

    bool operator==(const TextStyle&) const = default;
};

struct RichSpan {
    std::string text;
    Color color;
    bool colored = false;  // an explicit <color> applies
    bool bold = false;
    bool italic = false;
    int size = 0;
};

std::vector<RichSpan> ParseRichText(std::string_view text, const TextStyle& style);
// The text a reader sees: markup removed.
std::string StripRichText(std::string_view text);

struct GlyphRun {
    std::string text;  // UTF-8
    float x = 0;       // from the left of the box
    int face = 0;
    int size = 0;
    bool bold = false;
    bool italic = false;
    Color color;
    bool colored = false;
};

struct TextLine {
    float y = 0;         // top of the line, from the top of the box
    float height = 0;
    float baseline = 0;  // from the top of the line
    float width = 0;
    std::vector<GlyphRun> runs;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines
    int fontSize = 0;  // the size used (best fit may shrink it)
    bool anyColored = false;
};

struct TextCounters {
    std::uint64_t layouts = 0;
    std::uint64_t rasterisations = 0;
};
// Process-wide, main thread only.
TextCounters& TextStats();

// boxWidth/boxHeight place the lines (alignment, wrapping, best fit).
// Needs FontLibrary::Shared() to be initialised; without it nothing is laid out.
TextLayoutResult LayoutText(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight);

// Width and height the text wants with no box limit (a content-size fitter's
// preferred size); wraps at maxWidth when maxWidth > 0.
Vec2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth = 0);

// UTF-8 helpers shared with the input field.
char32_t DecodeUtf8(std::string_view s, std::size_t& i);
void AppendUtf8(std::string& out, char32_t cp);
std::size_t Utf8Length(std::string_view s);
// Drops the last code point (backspace).
void PopUtf8(std::string& s);

}  // namespace engine
