/*
 * Turns UTF-8 text, with optional colour, bold, italic and size tags, into aligned lines of glyph
 * runs for a box. LayoutText gets spans from the tag parser, finds the break offsets once, then
 * hands both to LayoutAt, which cuts the spans into items, measures them, packs them into lines
 * and places the runs. Best fit repeats that last stage at smaller scales. Items name their span
 * by index and lines point into the item vector, so neither vector may change while a layout is
 * being built.
 */
#include "engine/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/render/Fonts.h"
#include "engine/render/TextRules.h"

// Index: UTF-8 · markup · break classes · measuring · line breaking · public
// layout. Drawing the laid-out lines is TextRaster.cpp's.

namespace engine {

TextCounters& TextStats() {
    static TextCounters counters;
    return counters;
}

// --- UTF-8

char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    // The caller must keep i below s.size(): this byte is read without a check. Each path moves i
    // forward by at least one, so loops over a string end even on broken input.
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Yields the six payload bits of the k-th following byte, or 0x100, which no payload can
    // reach, when the text ends early or the byte is not a continuation.
    auto cont = [&](std::size_t k) -> unsigned {
        if (i + k >= s.size()) return 0x100;
        const auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3Fu) : 0x100u;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int n = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) { n = 1; cp = b0 & 0x1Fu; }
    else if ((b0 & 0xF0) == 0xE0) { n = 2; cp = b0 & 0x0Fu; }
    else if ((b0 & 0xF8) == 0xF0) { n = 3; cp = b0 & 0x07u; }
    else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= n; ++k) {
        const unsigned c = cont(static_cast<std::size_t>(k));
        if (c > 0x3F) {
            ++i;  // broken sequence: one replacement char, resync on the next byte
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC,
        // and i moves by three.
        cp = (cp << 6) | c;
    }
    i += static_cast<std::size_t>(n) + 1;
    return cp;
}

// Writes the shortest form for the value: 0xE9 becomes C3 A9. The 0xFFFD that DecodeUtf8 gives for
// one broken byte comes out as three bytes, so re-encoded text can be longer than its source.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Counts code points, not visible characters: a letter followed by a combining accent counts as
// two, and a broken sequence adds one for each byte the decoder resyncs over.
std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        DecodeUtf8(s, i);
        ++n;
    }
    return n;
}

// Drops continuation bytes from the end until a byte of another kind has gone too, so C3 A9 leaves
// as a whole and no half character remains. An empty string stays empty.
void PopUtf8(std::string& s) {
    while (!s.empty()) {
        const auto b = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((b & 0xC0) != 0x80) break;
    }
}

// --- markup

namespace {

// Serves both as ParseTag's result and as an entry of the open-tag stack; color and size mean
// something only for their own kind.
struct OpenTag {
    enum Kind { ColorTag, BoldTag, ItalicTag, SizeTag } kind;
    Color color;
    int size = 0;
};

// Takes the text between the angle brackets. False means it is no known tag and the caller shows
// it as written; open may be partly filled by then. Names match exactly, in lower case and without
// spare spaces.
bool ParseTag(std::string_view tag, OpenTag& open, bool& closing) {
    closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    if (closing) {
        if (tag == "color") open.kind = OpenTag::ColorTag;
        else if (tag == "b") open.kind = OpenTag::BoldTag;
        else if (tag == "i") open.kind = OpenTag::ItalicTag;
        else if (tag == "size") open.kind = OpenTag::SizeTag;
        else return false;
        return true;
    }
    if (tag == "b") { open.kind = OpenTag::BoldTag; return true; }
    if (tag == "i") { open.kind = OpenTag::ItalicTag; return true; }
    if (tag.starts_with("color=")) {
        std::string_view v = tag.substr(6);
        // Quotes go only as a matching pair; the length test stops a lone quote from counting as
        // both ends.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        open.kind = OpenTag::ColorTag;
        // Only values starting with # are accepted, so a colour given by name stays visible as
        // text.
        return !v.empty() && v[0] == '#' && Color::FromHex(v.data(), v.size(), open.color);
    }
    if (tag.starts_with("size=")) {
        std::string_view v = tag.substr(5);
        int n = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        open.kind = OpenTag::SizeTag;
        open.size = n;
        // The number must use up the whole value: "24" passes, while "24px", "0", "1001" and a
        // quoted "24" are refused.
        return ec == std::errc() && end == v.data() + v.size() && n > 0 && n <= 1000;
    }
    return false;
}

}  // namespace

// Keeps open tags on a stack and starts a new span at each accepted tag. A closing tag counts only
// if it matches the innermost open one: in "<b>a<i>b</b>" the "</b>" stays in the text, as bold
// italic. Tags left open run to the end, and empty text gives no spans.
std::vector<RichSpan> ParseRichText(std::string_view text, const TextStyle& style) {
    std::vector<RichSpan> spans;
    std::vector<OpenTag> stack;
    RichSpan current;
    // Rebuilds the attributes from the base style and then the stack, outermost first, so the
    // inner colour or size wins and closing a tag brings back the outer one without saved state.
    auto apply = [&]() {
        current.color = style.color;
        current.colored = false;
        current.bold = style.bold;
        current.italic = style.italic;
        current.size = style.fontSize;
        for (const auto& t : stack) {
            switch (t.kind) {
                case OpenTag::ColorTag: current.color = t.color; current.colored = true; break;
                case OpenTag::BoldTag: current.bold = true; break;
                case OpenTag::ItalicTag: current.italic = true; break;
                case OpenTag::SizeTag: current.size = t.size; break;
            }
        }
    };
    // Must run before the stack changes, while current still has the attributes its text was
    // collected under. Skipping empty text keeps adjacent tags from leaving empty spans.
    auto flush = [&]() {
        if (!current.text.empty()) spans.push_back(current);
        current.text.clear();
    };
    apply();
    std::size_t i = 0;
    while (i < text.size()) {
        if (style.richText && text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                OpenTag tag{};
                bool closing = false;
                if (ParseTag(text.substr(i + 1, close - i - 1), tag, closing)) {
                    if (!closing) {
                        flush();
                        stack.push_back(tag);
                        apply();
                        i = close + 1;
                        continue;
                    }
                    if (!stack.empty() && stack.back().kind == tag.kind) {
                        flush();
                        stack.pop_back();
                        apply();
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // A '<' that opens no valid tag is copied alone and the scan resumes right after it. In "1
        // < 2 <b>x</b>" the first try reads " 2 <b" and fails, yet the real tag is still found
        // later.
        current.text.push_back(text[i]);
        ++i;
    }
    flush();
    return spans;
}

// Goes through the same parser as layout, so malformed or unmatched tags survive here just as they
// would be shown. Tags are removed only while a default TextStyle has richText set.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& s : ParseRichText(text, TextStyle{})) out += s.text;
    return out;
}

// --- break classes

namespace {

// Scripts written without spaces between words. Between their characters a
// line breaks where the Unicode line breaking rules allow (a dictionary finds
// the words of Thai, Lao, Khmer and Myanmar; Han and kana break between most
// characters); inside a word of a spaced script it never does, not even after
// a hyphen or a slash, so "Pierres-lueurs" stays whole and best fit shrinks it.
bool WrittenWithoutSpaces(char32_t c) {
    return (c >= 0x0E00 && c <= 0x0EFF) ||   // Thai, Lao
           (c >= 0x1000 && c <= 0x109F) ||   // Myanmar
           (c >= 0x1780 && c <= 0x17FF) ||   // Khmer
           (c >= 0x2E80 && c <= 0x9FFF) ||   // CJK radicals, punctuation, kana, Han
           (c >= 0xF900 && c <= 0xFAFF) ||   // CJK compatibility
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);   // Han extensions
}

// Marks that sit on the previous character take its face.
bool Combining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// A no-break space is not listed, so it is handled as part of a word and is not dropped at a
// line's end.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// --- measuring

struct Piece {                // one face's stretch of one span inside an item
    std::string text;
    int face = 0;
};

// An item never crosses a span, so one style covers it; a word with a colour change inside becomes
// several items. width stays zero until LayoutAt sums its pieces.
struct Item {
    enum Kind { Word, Space, Newline } kind = Word;
    std::size_t span = 0;
    bool breakBefore = true;  // a line may start with this item
    std::vector<Piece> pieces;
    float width = 0;
};

struct Measurer {
    FontLibrary& fonts;
    float scale;  // best-fit shrink of every size

    // Tagged sizes shrink in proportion with the base: at scale 0.5 a size of 60 becomes 30. The
    // floor of 1 keeps a tiny scale from asking for a zero-size font.
    int SizeOf(const RichSpan& s) const { return std::max(1, static_cast<int>(std::lround(static_cast<float>(s.size) * scale))); }

    float Width(const RichSpan& s, const Piece& p) const {
        TTF_Font* f = fonts.Font(p.face, SizeOf(s), s.bold, s.italic);
        int w = 0;
        int h = 0;
        // A missing font or a failed measurement counts as zero width, so layout carries on.
        if (f == nullptr || TTF_SizeUTF8(f, p.text.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w);
    }
};

void AddCodepoint(Item& item, const RichSpan& span, char32_t cp, FontLibrary& fonts) {
    // Marks take the face of the character they sit on.
    const int face = (Combining(cp) && !item.pieces.empty()) ? item.pieces.back().face : fonts.FaceFor(cp, span.bold);
    // A new piece starts only where the face changes, so each piece can be measured with a single
    // font. A mark that opens an item has nothing to sit on and gets its own face lookup.
    if (item.pieces.empty() || item.pieces.back().face != face) item.pieces.push_back({{}, face});
    AppendUtf8(item.pieces.back().text, cp);
}

// Break opportunities come from the whole text, across colour changes: one
// flag per byte of the spans' texts end to end. Found once per layout, since
// best fit lays the same text out at several sizes.
std::vector<bool> BreakFlags(const std::vector<RichSpan>& spans) {
    std::string whole;
    for (const auto& s : spans) whole += s.text;
    // The extra slot keeps an offset at the very end of the text in range.
    std::vector<bool> mayBreak(whole.size() + 1, false);
    for (const std::size_t o : LineBreakOffsets(whole)) mayBreak[o] = true;
    return mayBreak;
}

// Cuts the spans into words, spaces and newlines, remembering the previous character across span
// borders so that a tag inside a word does not create a place to break.
std::vector<Item> Tokenise(const std::vector<RichSpan>& spans, const std::vector<bool>& mayBreak, FontLibrary& fonts) {
    std::vector<Item> items;
    enum Prev { None, WordPrev, SpacePrev, NewlinePrev } prev = None;
    char32_t prevCp = 0;
    std::size_t base = 0;  // offset of the span's text in `whole`
    // The step adds the finished span's length before moving si on; swapping the two would shift
    // each later lookup in mayBreak.
    for (std::size_t si = 0; si < spans.size(); base += spans[si].text.size(), ++si) {
        const std::string& t = spans[si].text;
        bool openWordInSpan = false;
        for (std::size_t i = 0; i < t.size();) {
            // Taken before decoding moves i, since the flags are indexed by a character's first
            // byte.
            const std::size_t at = base + i;
            const char32_t cp = DecodeUtf8(t, i);
            // Skipped without touching prev, so "\r\n" acts as one newline.
            if (cp == '\r') continue;
            if (cp == '\n') {
                Item it;
                it.kind = Item::Newline;
                it.span = si;
                items.push_back(std::move(it));
                prev = NewlinePrev;
                prevCp = cp;
                openWordInSpan = false;
                continue;
            }
            if (IsSpace(cp)) {
                // Spaces join only within one span, because an item has a single style to be
                // measured with.
                if (prev == SpacePrev && items.back().span == si) {
                    AddCodepoint(items.back(), spans[si], cp == '\t' ? U' ' : cp, fonts);
                } else {
                    Item it;
                    it.kind = Item::Space;
                    it.span = si;
                    it.breakBefore = false;
                    AddCodepoint(it, spans[si], cp == '\t' ? U' ' : cp, fonts);
                    items.push_back(std::move(it));
                }
                prev = SpacePrev;
                prevCp = cp;
                openWordInSpan = false;
                continue;
            }
            // After a space the rules decide too: French "Échanger … ?" keeps
            // its question mark on the line.
            const bool breakHere = prev != None && prev != NewlinePrev && mayBreak[at] &&
                                   (prev == SpacePrev || WrittenWithoutSpaces(prevCp) || WrittenWithoutSpaces(cp));
            prevCp = cp;
            // After a span change or a space this starts a new item even where no break is
            // allowed; breakBefore is then false and LayoutAt glues the item to what precedes it.
            if (openWordInSpan && !breakHere) {
                AddCodepoint(items.back(), spans[si], cp, fonts);
                continue;
            }
            Item it;
            it.span = si;
            it.breakBefore = breakHere;
            AddCodepoint(it, spans[si], cp, fonts);
            items.push_back(std::move(it));
            prev = WordPrev;
            openWordInSpan = true;
        }
    }
    return items;
}

// --- line breaking

struct PlacedLine {
    // Pointers into LayoutAt's item vector, which is not resized once lines are being filled.
    std::vector<const Item*> items;
    bool endsWithNewline = false;
    std::size_t newlineSpan = 0;
};

// Lays the spans out at one scale. Run positions start relative to the line and move to box
// coordinates in the alignment step at the end. With no fonts ready the result has no lines.
TextLayoutResult LayoutAt(const std::vector<RichSpan>& spans, const std::vector<bool>& mayBreak, const TextStyle& style,
                          float boxWidth, float boxHeight, float scale) {
    TextLayoutResult result;
    FontLibrary& fonts = FontLibrary::Shared();
    if (!fonts.Ready()) return result;
    const Measurer m{fonts, scale};
    std::vector<Item> items = Tokenise(spans, mayBreak, fonts);
    for (auto& it : items) {
        for (const auto& p : it.pieces) it.width += m.Width(spans[it.span], p);
    }

    // Break units: an item that may start a line plus the items glued to it.
    std::vector<PlacedLine> lines(1);
    float lineWidth = 0;       // including trailing spaces
    float contentWidth = 0;    // up to the last non-space item
    // A box width of zero or less turns wrapping off, leaving newlines as the only line ends.
    const bool wrap = style.wrap && boxWidth > 0;
    auto newLine = [&]() {
        lines.emplace_back();
        lineWidth = 0;
        contentWidth = 0;
    };
    for (std::size_t i = 0; i < items.size();) {
        const Item& it = items[i];
        if (it.kind == Item::Newline) {
            lines.back().endsWithNewline = true;
            lines.back().newlineSpan = it.span;
            newLine();
            ++i;
            continue;
        }
        if (it.kind == Item::Space) {
            if (!lines.back().items.empty()) {  // a wrapped line does not start with the space
                lines.back().items.push_back(&it);
                lineWidth += it.width;
            }
            ++i;
            continue;
        }
        // Gathers everything that must stay together from item i on, so the fit test sees the full
        // width: "Hel<b>lo</b>" is two items but one unit.
        std::size_t j = i + 1;
        float unitWidth = it.width;
        // A space the rules do not break at ("Échanger … ?") joins the unit too.
        auto glued = [&](std::size_t k) { return k < items.size() && items[k].kind == Item::Word && !items[k].breakBefore; };
        while (j < items.size()) {
            if (glued(j)) {
                unitWidth += items[j++].width;
            } else if (items[j].kind == Item::Space && glued(j + 1)) {
                unitWidth += items[j].width + items[j + 1].width;
                j += 2;
            } else {
                break;
            }
        }
        const bool hasContent = contentWidth > 0 || !lines.back().items.empty();
        // lineWidth includes the space before the unit. With a box of 100, a line at 70 and a unit
        // of 35, the sum of 105 wraps and the space is removed from the old line. The first unit
        // of a line is placed whatever its width.
        if (wrap && hasContent && lineWidth + unitWidth > boxWidth) {
            while (!lines.back().items.empty() && lines.back().items.back()->kind == Item::Space) lines.back().items.pop_back();
            newLine();
        }
        // A word wider than the whole line keeps its line to itself and runs
        // past the edge: words of spaced scripts are never cut, since a half
        // word reads as two. Best fit shrinks such a text until it fits.
        for (std::size_t k = i; k < j; ++k) lines.back().items.push_back(&items[k]);
        lineWidth += unitWidth;
        contentWidth = lineWidth;
        i = j;
    }
    // Trailing spaces go before widths are summed, so they do not push centred or right-aligned
    // text off its place.
    for (auto& l : lines) {
        while (!l.items.empty() && l.items.back()->kind == Item::Space) l.items.pop_back();
    }
    // An empty last line after a newline is kept: "a\n" is two lines tall.
    if (lines.size() > 1 && lines.back().items.empty() && !lines[lines.size() - 2].endsWithNewline) lines.pop_back();

    // Metrics from the first face: every script shares one line rhythm.
    float y = 0;
    const int baseSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(style.fontSize) * scale)));
    result.fontSize = baseSize;
    for (const auto& pl : lines) {
        TextLine line;
        int maxSize = 0;
        for (const Item* it : pl.items) maxSize = std::max(maxSize, m.SizeOf(spans[it->span]));
        // A blank line has no items to take a size from, so it uses the span that held its
        // newline; a blank line between two size-40 lines of one span is as tall as they are.
        if (maxSize == 0) maxSize = pl.items.empty() && !spans.empty() ? m.SizeOf(spans[std::min(pl.newlineSpan, spans.size() - 1)]) : baseSize;
        // Line height comes from the regular font at the line's largest size, so bold, italic or a
        // fallback face does not change it. Without that font, the size stands in for both skip
        // and ascent.
        TTF_Font* primary = fonts.Font(0, maxSize, false, false);
        const float skip = primary != nullptr ? static_cast<float>(TTF_FontLineSkip(primary)) : static_cast<float>(maxSize);
        const float ascent = primary != nullptr ? static_cast<float>(TTF_FontAscent(primary)) : static_cast<float>(maxSize);
        line.height = skip * style.lineSpacing;
        // Extra spacing is shared equally above and below the text: a skip of 40 at spacing 1.5
        // gives a height of 60 and lowers the baseline by 10. The baseline is measured from the
        // line's own top.
        line.baseline = ascent + (line.height - skip) * 0.5f;
        line.y = y;
        y += line.height;
        float x = 0;
        for (const Item* it : pl.items) {
            const RichSpan& s = spans[it->span];
            for (const auto& p : it->pieces) {
                const float w = it->pieces.size() == 1 ? it->width : m.Width(s, p);
                GlyphRun* last = line.runs.empty() ? nullptr : &line.runs.back();
                // Neighbouring pieces that look the same share one run, which keeps the x of its
                // first piece; this undoes the cutting into words and spaces.
                if (last != nullptr && last->face == p.face && last->size == m.SizeOf(s) && last->bold == s.bold &&
                    last->italic == s.italic && last->colored == s.colored && last->color == s.color) {
                    last->text += p.text;
                } else {
                    GlyphRun r;
                    r.text = p.text;
                    r.x = x;
                    r.face = p.face;
                    r.size = m.SizeOf(s);
                    r.bold = s.bold;
                    r.italic = s.italic;
                    r.color = s.color;
                    r.colored = s.colored;
                    // Setting this only for new runs is enough, since a piece joins a run only
                    // when their colored flags agree.
                    result.anyColored = result.anyColored || s.colored;
                    line.runs.push_back(std::move(r));
                }
                x += w;
            }
        }
        line.width = x;
        result.width = std::max(result.width, x);
        result.lines.push_back(std::move(line));
    }
    result.height = y;

    // Alignment inside the box.
    const int a = static_cast<int>(style.alignment);
    const float hx = static_cast<float>(a % 3) * 0.5f;
    const float vy = static_cast<float>(a / 3) * 0.5f;
    // Text taller than the box gets a negative offset unless it is anchored to the top: 140 in a
    // box of 100, centred, starts at -20 and sticks out equally at both ends.
    const float top = (boxHeight - result.height) * vy;
    for (auto& line : result.lines) {
        const float dx = (boxWidth - line.width) * hx;
        for (auto& r : line.runs) r.x += dx;
        line.y += top;
    }
    return result;
}

}  // namespace

// --- public layout

TextLayoutResult LayoutText(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight) {
    ++TextStats().layouts;
    TextStyle plain = style;
    std::vector<RichSpan> spans;
    if (style.richText) {
        spans = ParseRichText(text, style);
    } else {
        RichSpan s;
        s.text = std::string(text);
        s.color = style.color;
        s.bold = style.bold;
        s.italic = style.italic;
        s.size = style.fontSize;
        spans.push_back(std::move(s));
    }
    // The flags depend on the text alone, so each best-fit attempt below can reuse them.
    const std::vector<bool> mayBreak = BreakFlags(spans);
    TextLayoutResult best = LayoutAt(spans, mayBreak, plain, boxWidth, boxHeight, 1.0f);
    if (!style.bestFit || style.fontSize <= style.minSize) return best;
    // Wrapped lines only run past the box when a word is wider than it.
    auto fits = [&](const TextLayoutResult& r) { return r.height <= boxHeight + 0.5f && r.width <= boxWidth + 0.5f; };
    // The half pixel of slack in fits keeps rounding from shrinking text that already fills the
    // box.
    if (fits(best)) return best;
    // Largest size that fits, by bisection over whole pixel sizes.
    int lo = style.minSize;
    // Full size has just failed, so the search stops one below it. With fontSize 40, minSize 10
    // and 24 the largest that fits, it tries 25, 17, 21, 23 and 24.
    int hi = style.fontSize - 1;
    // Laid out first so there is a result to return if nothing larger fits; the minimum size is
    // returned even when it overflows too.
    TextLayoutResult chosen = LayoutAt(spans, mayBreak, plain, boxWidth, boxHeight, static_cast<float>(lo) / static_cast<float>(style.fontSize));
    while (lo < hi) {
        // Rounding up matters: with lo 20 and hi 21, rounding down would give 20 again and the
        // loop would not end.
        const int mid = (lo + hi + 1) / 2;
        TextLayoutResult r = LayoutAt(spans, mayBreak, plain, boxWidth, boxHeight, static_cast<float>(mid) / static_cast<float>(style.fontSize));
        if (fits(r)) {
            lo = mid;
            chosen = std::move(r);
        } else {
            hi = mid - 1;
        }
    }
    return chosen;
}

// Runs the normal layout with settings that suit an unknown height. Best fit must be off, since
// the box height of 0 would make text shrink to its minimum. A maxWidth of zero or less measures
// without wrapping. The call also counts in TextStats.
Vec2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth) {
    TextStyle s = style;
    s.bestFit = false;
    s.wrap = maxWidth > 0 && style.wrap;
    s.alignment = TextAnchor::UpperLeft;
    const TextLayoutResult r = LayoutText(text, s, maxWidth, 0);
    return {r.width, r.height};
}

}  // namespace engine
