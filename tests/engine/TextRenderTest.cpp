// Text and pictures as they land on the off-screen canvas: markup, wrapping,
// alignment, the font chain, caching, and what fills, groups and masks draw.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Fonts.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/engine/UiTestSupport.h"

namespace {

using namespace engine;
using uitest::UiTest;

class TextRenderTest : public UiTest {};

TEST_F(TextRenderTest, CaptureShowsRichTextInBothColours) {
    GameObject& bg = Box("Bg", 0, 0, 1920, 1080);
    bg.AddComponent<Image>().color = Color::Black();
    GameObject& label = Box("Label", 100, 100, 1600, 200);
    auto& t = label.AddComponent<Text>("Plain <color=#FF2020>RED <b>bold</b></color> and <color=#20FF20>GREEN</color>");
    t.fontSize = 80;
    t.color = Color(0.2f, 0.2f, 1.0f, 1.0f);

    const std::string file = (std::filesystem::temp_directory_path() / "glimmer_richtext_capture.png").string();
    std::string error;
    ASSERT_TRUE(host->Screenshot(file, error)) << error;
    DecodedImage png;
    ASSERT_TRUE(DecodeImageFile(file, png, error)) << error;
    std::filesystem::remove(file);
    ASSERT_EQ(png.width, 1920);
    ASSERT_EQ(png.height, 1080);

    int red = 0, green = 0, blue = 0, other = 0;
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            const std::uint8_t* p = &png.rgba[(static_cast<std::size_t>(y) * 1920 + static_cast<std::size_t>(x)) * 4];
            const bool inLabel = x >= 100 && x < 1700 && y >= 100 && y < 300;
            if (p[0] > 230 && p[1] < 60 && p[2] < 60) ++red;
            else if (p[1] > 230 && p[0] < 60 && p[2] < 60) ++green;
            else if (p[2] > 230 && p[0] < 80 && p[1] < 80) ++blue;
            else if (!inLabel && (p[0] | p[1] | p[2]) != 0) ++other;
        }
    }
    EXPECT_GT(red, 500);
    EXPECT_GT(green, 500);
    EXPECT_GT(blue, 500) << "untagged runs take the label's colour";
    EXPECT_EQ(other, 0) << "nothing drawn outside the label";
}

TEST_F(TextRenderTest, MarkupParsesNestedTagsAndKeepsBrokenOnesAsTyped) {
    struct Case {
        const char* in;
        const char* visible;
    };
    const Case cases[] = {
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>", "abc"},
        {"<b>x</b><i>y</i><size=50>z</size>", "xyz"},
        {"5 < 6 > 4", "5 < 6 > 4"},
        {"<color=red>a</color>", "<color=red>a</color>"},       // only #hex colours
        {"<b>a</color></b>", "a</color>"},                       // a close that does not match
        {"<size=0>a</size>", "<size=0>a</size>"},
        {"<color=#FF0000>open to the end", "open to the end"},
    };
    for (const auto& c : cases) EXPECT_EQ(StripRichText(c.in), c.visible) << c.in;

    const auto spans = ParseRichText("<color=#FF0000>a<color=#00FF00>b</color>c</color>d", TextStyle{});
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[1].color, Color(0, 1, 0, 1));
    EXPECT_EQ(spans[2].color, Color(1, 0, 0, 1)) << "the outer colour comes back after the inner closes";
    EXPECT_FALSE(spans[3].colored);
}

TEST_F(TextRenderTest, WrapsAtSpacesOrBetweenCharactersAndAligns) {
    TextStyle style;
    style.fontSize = 40;
    const std::string words = "the quick brown fox jumps over the lazy dog";
    const Vec2 one = MeasureText(words, style);
    const TextLayoutResult wrapped = LayoutText(words, style, one.x / 2.5f, 1000);
    ASSERT_GE(wrapped.lines.size(), 3u);
    std::string rejoined;
    for (const auto& line : wrapped.lines) {
        EXPECT_LE(line.width, one.x / 2.5f + 0.5f);
        std::string text;
        for (const auto& r : line.runs) text += r.text;
        EXPECT_NE(text.front(), ' ');
        EXPECT_NE(text.back(), ' ');
        rejoined += (rejoined.empty() ? "" : " ") + text;
    }
    EXPECT_EQ(rejoined, words) << "breaks only at spaces, nothing lost";

    // No spaces at all: Chinese, Japanese and Thai still break, and no line
    // starts with a closing mark.
    for (const std::string cjk : {"天空之上的星光落在海面上。星光也会回来，潮水也会回来。", "ดวงดาวส่องแสงเหนือทะเลในยามค่ำคืนที่เงียบสงบ"}) {
        const Vec2 full = MeasureText(cjk, style);
        const TextLayoutResult r = LayoutText(cjk, style, full.x / 3, 1000);
        EXPECT_GE(r.lines.size(), 3u) << cjk;
        for (const auto& line : r.lines) {
            ASSERT_FALSE(line.runs.empty());
            EXPECT_LE(line.width, full.x / 3 + 0.5f);
            EXPECT_NE(line.runs.front().text.rfind("。", 0), 0u);
            EXPECT_NE(line.runs.front().text.rfind("，", 0), 0u);
        }
    }

    // Latin, Cyrillic and Greek words are never cut: one wider than the box
    // keeps a line of its own and runs past the edge, and best fit shrinks
    // it until it fits whole, rather than leaving half a word on each line.
    for (const std::string word : {"Supercalifragilistic", "Достопримечательность", "Αξιοθέατααα"}) {
        const TextLayoutResult whole = LayoutText(word + " ab", style, 120, 1000);
        ASSERT_EQ(whole.lines.size(), 2u) << word;
        std::string first;
        for (const auto& r : whole.lines[0].runs) first += r.text;
        EXPECT_EQ(first, word);
        EXPECT_GT(whole.lines[0].width, 120.5f) << word;

        TextStyle fit = style;
        fit.bestFit = true;
        fit.minSize = 4;
        const TextLayoutResult shrunk = LayoutText(word, fit, 120, 1000);
        ASSERT_EQ(shrunk.lines.size(), 1u) << word;
        EXPECT_LE(shrunk.width, 120.5f) << word;
        EXPECT_LT(shrunk.fontSize, style.fontSize) << word;
    }

    struct Align {
        TextAnchor anchor;
        float fx, fy;
    };
    for (const Align a : {Align{TextAnchor::UpperLeft, 0, 0}, Align{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          Align{TextAnchor::LowerRight, 1, 1}}) {
        style.alignment = a.anchor;
        const TextLayoutResult r = LayoutText("Hi", style, 600, 300);
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_NEAR(r.lines[0].runs[0].x, (600 - r.lines[0].width) * a.fx, 0.5f);
        EXPECT_NEAR(r.lines[0].y, (300 - r.height) * a.fy, 0.5f);
    }
}

// Japanese: a small kana or the length mark belongs to the sound before it,
// so at whatever width the text wraps, no line starts with one.
TEST_F(TextRenderTest, JapaneseLinesNeverStartWithASmallKanaOrALengthMark) {
    TextStyle style;
    style.fontSize = 40;
    const std::string text = "キャラクターのチョコレートをシャッフルしてジュースとキュウリをゲットしょう";
    const std::u32string noStart = U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶー々";
    const Vec2 full = MeasureText(text, style);
    for (float width = full.x / 12; width < full.x / 1.5f; width += 7) {
        const TextLayoutResult r = LayoutText(text, style, width, 1000);
        std::string rejoined;
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            std::string line;
            for (const auto& run : r.lines[i].runs) line += run.text;
            rejoined += line;
            if (i == 0 || line.empty()) continue;
            std::size_t at = 0;
            const char32_t first = DecodeUtf8(line, at);
            EXPECT_EQ(noStart.find(first), std::u32string::npos) << "line " << i << " at width " << width << ": " << line;
        }
        EXPECT_EQ(rejoined, text) << "nothing lost at width " << width;
    }
}

// Scripts without spaces break where the Unicode line breaking rules allow:
// Thai at its words (found by dictionary, never between a letter and its
// vowel or tone mark), Japanese between characters except before small kana,
// the length mark, iteration marks and closing brackets, and never after an
// opening one. "|" marks every place a line may start; spaced words stay
// whole. At a width of one pixel every such place starts a line, and at any
// width no line starts anywhere else.
TEST_F(TextRenderTest, LinesWithoutSpacesBreakOnlyWhereTheRulesAllow) {
    const char* phrases[] = {
        "ดวงดาว|ส่อง|แสง|เหนือ|ทะเลใน|ยาม|ค่ำคืน|ที่|เงียบ|สงบ",
        "แลก |160 |หิน|ประกาย|เป็น|ชะตา|สี|กุหลาบ |1 |อัน|ไหม?",
        "ผู้|ฝึก|เหยี่ยว|แห่ง|น้ำค้างแข็ง",
        "キャ|ラ|ク|ター|の|チョ|コ|レー|ト|を|シャッ|フ|ル|し|て|ジュー|ス",
        "人々|は|「ゲー|ム」|を|楽|し|ん|だ。",
        "Pierres-lueurs |50/50 |(abc) |Échanger ?",
    };
    TextStyle style;
    style.fontSize = 40;
    for (const std::string phrase : phrases) {
        SCOPED_TRACE(phrase);
        std::string text;
        std::vector<std::string> segments(1);
        std::vector<std::size_t> starts;
        for (const char c : phrase) {
            if (c == '|') {
                starts.push_back(text.size());
                segments.emplace_back();
                continue;
            }
            text += c;
            segments.back() += c;
        }
        auto lineTexts = [&](float width) {
            std::vector<std::string> out;
            for (const auto& line : LayoutText(text, style, width, 1000).lines) {
                out.emplace_back();
                for (const auto& run : line.runs) out.back() += run.text;
            }
            return out;
        };
        std::vector<std::string> expected;
        for (std::string seg : segments) {
            while (!seg.empty() && seg.back() == ' ') seg.pop_back();
            expected.push_back(seg);
        }
        EXPECT_EQ(lineTexts(1), expected);

        const float full = MeasureText(text, style).x;
        for (float width = full / 10; width < full; width += full / 23) {
            std::size_t at = 0;
            for (const std::string& line : lineTexts(width)) {
                const std::size_t found = text.find(line, at);
                ASSERT_NE(found, std::string::npos) << "at width " << width;
                if (at > 0) {
                    EXPECT_NE(std::find(starts.begin(), starts.end(), found), starts.end())
                        << "a line starts inside a word at width " << width << ": " << line;
                }
                at = found + line.size();
            }
            EXPECT_EQ(at, text.size()) << "nothing lost at width " << width;
        }
    }
}

TEST_F(TextRenderTest, BestFitShrinksUntilTheTextFits) {
    TextStyle style;
    style.fontSize = 120;
    style.bestFit = true;
    style.minSize = 10;
    const TextLayoutResult r = LayoutText("a long title that cannot fit at full size", style, 400, 120);
    EXPECT_LT(r.fontSize, 120);
    EXPECT_GE(r.fontSize, 10);
    EXPECT_LE(r.height, 120.5f);
}

TEST_F(TextRenderTest, EveryLanguageOfTheTableFindsGlyphs) {
    const char* samples[] = {
        "Make a wish",          "許願星光",            "许愿星光",           "願いをかける、ひかり",
        "Faire un vœu, déjà",   "Esprimi un desiderio", "Wünsch dir größer",  "Pide un deseo, señal",
        "소원을 빌어요",        "อธิษฐานขอพร",         "Buat permohonan",    "Faça um pedido, ação",
        "Загадай желание",      "Ước một điều ước",    "Pomyśl życzenie ąę", "Bir dilek tut, ğüşİı",
        // Letters and marks of the characters' descriptions.
        "Xandrel\u00a0\u2014 сокольничий, учёный", "kỵ sĩ bão tố, thủy triều", "żarzących węgli, jeździec",
        "yüksek rüzgârların", "뇌운의 폭풍 기수", "ผู้ฝึกเหยี่ยวแห่งน้ำค้างแข็ง", "馴鷹人。很少有人記得其來處，",
    };
    FontLibrary& fonts = FontLibrary::Shared();
    for (const char* s : samples) {
        const std::string_view text(s);
        for (std::size_t i = 0; i < text.size();) {
            const char32_t cp = DecodeUtf8(text, i);
            if (cp == ' ') continue;
            const int face = fonts.FaceFor(cp, false);
            TTF_Font* f = fonts.Font(face, 20, false, false);
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp)) << s << " U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
}

TEST_F(TextRenderTest, EachFontFileIsReadOnceWhateverTheSizesStylesAndHanVariant) {
    FontLibrary& fonts = FontLibrary::Shared();
    const int han = fonts.FaceFor(U'願', false);
    ASSERT_NE(fonts.Font(0, 21, false, false), nullptr);
    ASSERT_NE(fonts.Font(han, 21, false, false), nullptr);
    const std::size_t mapped = fonts.FilesMapped();
    for (int size = 8; size <= 96; size += 11) {
        ASSERT_NE(fonts.Font(0, size, false, false), nullptr);
        ASSERT_NE(fonts.Font(0, size, false, true), nullptr);
        ASSERT_NE(fonts.Font(han, size, false, false), nullptr);
    }
    // The other Han shapes are another face of the same collection file.
    fonts.SetCjkVariant(0);
    TTF_Font* japanese = fonts.Font(han, 30, false, false);
    ASSERT_NE(japanese, nullptr);
    EXPECT_TRUE(TTF_GlyphIsProvided32(japanese, U'願'));
    fonts.SetCjkVariantForLanguage("Chinese (Simplified)");
    EXPECT_EQ(fonts.FilesMapped(), mapped);
}

TEST_F(TextRenderTest, UnchangedTextIsNotLaidOutOrRasterisedAgain) {
    // Inside a column that sizes it: layout asks for free and wrapped sizes.
    GameObject& column = Box("Column", 0, 0, 300, 600);
    auto& v = column.AddComponent<VerticalLayoutGroup>();
    v.childControlHeight = true;
    GameObject& o = Box("Label", 0, 0, 300, 100, &column);
    auto& t = o.AddComponent<Text>("Wishes: 10, and a line long enough to wrap twice in the column");
    Render();
    const TextCounters after1 = TextStats();
    Render();
    Render();
    EXPECT_EQ(TextStats().layouts, after1.layouts);
    EXPECT_EQ(TextStats().rasterisations, after1.rasterisations);

    t.color = Color(1, 0, 0, 1);  // plain text: recoloured at draw time
    Render();
    EXPECT_EQ(TextStats().rasterisations, after1.rasterisations);
    t.text = "Wishes: 11, and a line long enough to wrap twice in the column";
    Render();
    EXPECT_EQ(TextStats().layouts, after1.layouts + 3) << "drawn once, measured free and wrapped once";
    EXPECT_EQ(TextStats().rasterisations, after1.rasterisations + 1);

    // A language change that swaps the Han glyph shapes redraws labels.
    FontLibrary::Shared().SetCjkVariantForLanguage("Japanese");
    Render();
    FontLibrary::Shared().SetCjkVariantForLanguage("Chinese (Simplified)");
    Render();
    EXPECT_EQ(TextStats().rasterisations, after1.rasterisations + 3);
    FontLibrary::Shared().SetCjkVariantForLanguage("French");  // no Han variant of its own
    Render();
    EXPECT_EQ(TextStats().rasterisations, after1.rasterisations + 3);
}

TEST_F(TextRenderTest, FillsGroupsAndMasksDrawWhatTheySay) {
    GameObject& bar = Box("Bar", 0, 0, 400, 100);
    auto& img = bar.AddComponent<Image>();
    img.color = Color(1, 0, 0, 1);
    img.type = Image::Type::Filled;
    img.fillMethod = FillMethod::Horizontal;
    img.fillAmount = 0.25f;
    auto px = Render();
    EXPECT_EQ(px.At(50, 50).r, 255);
    EXPECT_LT(px.At(150, 50).r, 40) << "a quarter filled from the left";
    img.fillOrigin = FillOrigin::Right;
    px = Render();
    EXPECT_LT(px.At(50, 50).r, 40);
    EXPECT_EQ(px.At(350, 50).r, 255);

    // Radial from the top, clockwise, a quarter: only the top-right quadrant.
    img.fillMethod = FillMethod::Radial360;
    img.fillOrigin = FillOrigin::Top;
    bar.SetRect(0, 0, 400, 400);
    px = Render();
    EXPECT_GT(px.At(300, 100).r, 200);
    EXPECT_LT(px.At(100, 100).r, 40);
    EXPECT_LT(px.At(300, 300).r, 40);
    EXPECT_LT(px.At(100, 300).r, 40);

    // A group at half alpha halves what is below it; a mask clips children.
    img.type = Image::Type::Simple;
    bar.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& child = Box("Child", 300, 300, 400, 400, &bar);
    child.AddComponent<Image>().color = Color(0, 1, 0, 1);
    bar.AddComponent<RectMask>();
    px = Render();
    EXPECT_NEAR(px.At(100, 100).r, 128 + 0.5 * (px.At(1000, 1000).r), 6);
    EXPECT_GT(px.At(350, 350).g, 100);
    EXPECT_LT(px.At(450, 450).g, 40) << "the child is clipped to the mask";
}

}  // namespace

namespace {

using namespace engine;

class SpriteRenderTest : public uitest::UiTest {
protected:
    // A sprite of one colour, uploaded the way the asset service hands
    // decoded pictures over: pixels first, texture on the main thread.
    SpriteRef Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, int w = 4, int h = 4) {
        DecodedImage img;
        img.width = w;
        img.height = h;
        for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, 255});
        // The left column black, to see a flip.
        for (int y = 0; y < h; ++y) std::fill_n(img.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * w) * 4, 3, std::uint8_t{0});
        std::string error;
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = host->renderer().Upload(img, error);
        EXPECT_TRUE(sprite->texture) << error;
        return sprite;
    }
};

TEST_F(SpriteRenderTest, WorldSpritesDrawUnderWidgetsBySortingOrder) {
    GameObject& a = Box("A", 0, 0, 400, 400);
    auto& sa = a.AddComponent<SpriteRenderer>();
    sa.sprite = Solid(255, 0, 0);
    sa.sortingOrder = 5;
    GameObject& b = Box("B", 0, 0, 400, 400);  // later in the hierarchy, lower order
    auto& sb = b.AddComponent<SpriteRenderer>();
    sb.sprite = Solid(0, 0, 255);
    sb.sortingOrder = 1;
    auto px = Render();
    EXPECT_EQ(px.At(300, 200).r, 255) << "the higher sorting order is on top";
    EXPECT_LT(px.At(20, 200).r, 40) << "the black left column";

    sa.flipX = true;
    px = Render();
    EXPECT_LT(px.At(380, 200).r, 40) << "flipped: the black column is on the right";
    EXPECT_EQ(px.At(20, 200).r, 255);

    // Widgets are a screen overlay: over every sprite, even one later in the hierarchy.
    GameObject& ui = Box("Ui", 100, 100, 50, 50);
    ui.AddComponent<Image>().color = Color(0, 1, 0, 1);
    a.SetAsLastSibling();
    px = Render();
    EXPECT_EQ(px.At(120, 120).g, 255);

    DecodedImage bad;
    bad.width = 3;
    bad.height = 3;
    std::string error;
    EXPECT_FALSE(host->renderer().Upload(bad, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(DecodeImageFile("/nonexistent/picture.png", bad, error));
    EXPECT_NE(error.find("/nonexistent/picture.png"), std::string::npos);
}

TEST_F(SpriteRenderTest, PreserveAspectAndOutlineShapeTheImage) {
    GameObject& o = Box("Wide", 100, 100, 400, 400);
    auto& img = o.AddComponent<Image>();
    img.sprite = Solid(255, 0, 0, 8, 4);  // twice as wide as tall
    img.preserveAspect = true;
    auto px = Render();
    EXPECT_LT(px.At(300, 120).r, 40) << "letterboxed: nothing at the top";
    EXPECT_GT(px.At(300, 300).r, 200);
    EXPECT_EQ(img.DrawRect(o.WorldRect()), (Rect{100, 200, 400, 200}));

    // A plain panel's outline is a frame just outside it.
    GameObject& p = Box("Panel", 800, 100, 200, 200);
    p.AddComponent<Image>().color = Color(0, 0, 1, 1);
    auto& outline = p.AddComponent<Outline>();
    outline.effectColor = Color(0, 1, 0, 1);
    outline.effectDistance = {4, 4};
    px = Render();
    EXPECT_GT(px.At(798, 200).g, 200);
    EXPECT_GT(px.At(900, 302).g, 200);
    EXPECT_GT(px.At(900, 200).b, 200);
    EXPECT_LT(px.At(790, 200).g, 40);
}

}  // namespace

namespace {

using namespace engine;

class MaskCullTest : public UiTest {};

// A masked box scrolled wholly out of its viewport is skipped, children and
// all; one half in view still draws its visible half.
TEST_F(MaskCullTest, MaskedBoxesOutsideTheViewportAreSkippedAndPartlyVisibleOnesDraw) {
    GameObject& view = Box("View", 100, 100, 400, 400);
    view.AddComponent<RectMask>();
    GameObject& half = Box("Half", 300, 0, 400, 200, &view);  // x 400..800 on the canvas, view ends at 500
    half.AddComponent<RectMask>();
    Box("Fill", 0, 0, 400, 200, &half).AddComponent<Image>().color = Color(1, 0, 0, 1);
    GameObject& out = Box("Out", 0, 500, 400, 200, &view);  // below the view
    out.AddComponent<RectMask>();
    auto& hidden = Box("Fill", 0, 0, 400, 200, &out).AddComponent<Image>();
    hidden.color = Color(0, 1, 0, 1);
    const auto px = Render();
    EXPECT_GT(px.At(450, 150).r, 200) << "the visible half of a masked box draws";
    EXPECT_LT(px.At(550, 150).r, 40) << "and stays inside the viewport";
    EXPECT_LT(px.At(150, 650).g, 40);
    // Moved into view, the same box draws again.
    out.rect().anchoredPosition.y -= 400;
    const auto again = Render();
    EXPECT_GT(again.At(150, 250).g, 200);
}

}  // namespace
