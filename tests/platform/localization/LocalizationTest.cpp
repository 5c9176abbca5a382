// The localisation table service: CSV parsing and its errors, the English
// fallback, and placeholder filling.
#include "platform/localization/Localization.h"

#include <gtest/gtest.h>

namespace {

using platform::Localization;

// The table the tests share. The Japanese "Count" cell puts {1} before {0}, several cells are left
// empty to exercise the fallback, and the quoted "Lines" cell holds a real line break, so that one
// record spans two lines of text.
const char* kTable =
    "Key,English,French,Japanese\n"
    "Hello,Hello,Bonjour,こんにちは\n"
    "OnlyEnglish,Plain,,\n"
    "Count,\"{0} of {1}, so far\",\"{0} sur {1}\",{1}中{0}\n"
    "Quote,\"Say \"\"hi\"\"\",,\n"
    "Lines,\"one\ntwo\",,\n";

TEST(LocalizationTest, ReadsQuotedCommasNewlinesAndDoubledQuotes) {
    Localization t;
    ASSERT_TRUE(t.LoadCsv(kTable)) << t.error();
    // The key column is not reported as a language, and the others keep the order of the header
    // row.
    EXPECT_EQ(t.Languages(), (std::vector<std::string>{"English", "French", "Japanese"}));
    EXPECT_EQ(t.Find("Count"), "{0} of {1}, so far");
    EXPECT_EQ(t.Find("Quote"), "Say \"hi\"");
    EXPECT_EQ(t.Find("Lines"), "one\ntwo");
    // Five records, although the text has six lines after the header: the break inside "Lines"
    // must not start a new row.
    EXPECT_EQ(t.Keys().size(), 5u);
}

TEST(LocalizationTest, AcceptsAByteOrderMarkAndWindowsLineEnds) {
    Localization t;
    // The mark has to be dropped first, or the first header cell would not equal "Key" and the
    // table would be refused. The blank line between A and B is skipped instead of failing as a
    // row with an empty key, and the last row needs no line end. The escape \xBF stops at "K"
    // because that is not a hex digit.
    ASSERT_TRUE(t.LoadCsv("\xEF\xBB\xBFKey,English\r\nA,Alpha\r\n\r\nB,Beta")) << t.error();
    EXPECT_EQ(t.Find("A"), "Alpha");
    EXPECT_EQ(t.Find("B"), "Beta");
}

TEST(LocalizationTest, MalformedTablesAreRefusedWithAReasonAndTheOldTableStays) {
    struct Case {
        const char* csv;
        const char* reason;
    };
    // Rows are counted with the header as row 1, so the first data row is reported as row 2. A
    // reason is only a part of the full message, which may say more around it.
    const Case cases[] = {
        {"Key,English\nA,ab\"c\n", "stray quote on line 2"},
        {"Key,English\nA,\"open\n", "unterminated quoted field"},
        {"Name,English\nA,x\n", "header row must be \"Key\""},
        {"Key\n", "header row must be \"Key\""},
        {"Key,French\nA,x\n", "no English column"},
        {"Key,English\nA,x\nA,y\n", "key \"A\" appears twice"},
        {"Key,English\nA,x,y\n", "row 2 (A) has more cells"},
        {"Key,English\n,x\n", "row 2 has an empty key"},
    };
    for (const Case& c : cases) {
        Localization t;
        // Every case starts from a good table switched to French, not the default English, so a
        // refused load that cleared the table or reset the language would show in the two checks
        // at the end.
        ASSERT_TRUE(t.LoadCsv(kTable));
        ASSERT_TRUE(t.SetLanguage("French"));
        EXPECT_FALSE(t.LoadCsv(c.csv)) << c.csv;
        EXPECT_NE(t.error().find(c.reason), std::string::npos) << c.csv << " gave: " << t.error();
        EXPECT_EQ(t.Find("Hello"), "Bonjour") << "a refused table leaves the loaded one in place";
        EXPECT_EQ(t.CurrentLanguage(), "French");
    }
    Localization t;
    // A file that cannot be opened reports through the same false result and error() text as a
    // malformed one.
    EXPECT_FALSE(t.LoadFile("/nonexistent/localization.csv"));
    EXPECT_NE(t.error().find("cannot open"), std::string::npos);
}

TEST(LocalizationTest, EmptyCellsAndUnknownLanguagesFallBackToEnglish) {
    Localization t;
    ASSERT_TRUE(t.LoadCsv(kTable));
    EXPECT_EQ(t.CurrentLanguage(), "English");
    ASSERT_TRUE(t.SetLanguage("Japanese"));
    EXPECT_EQ(t.Find("Hello"), "こんにちは");
    EXPECT_EQ(t.Find("OnlyEnglish"), "Plain") << "an empty cell shows the English text";
    EXPECT_EQ(t.Find("Hello", "French"), "Bonjour");
    // The current language is Japanese here, so "Hello" shows that an unknown language passed to
    // Find falls to English and not to the current one.
    EXPECT_EQ(t.Find("Hello", "Klingon"), "Hello");

    EXPECT_FALSE(t.SetLanguage("Klingon"));
    EXPECT_EQ(t.CurrentLanguage(), "Japanese") << "a language the table lacks changes nothing";
    EXPECT_FALSE(t.HasLanguage("Klingon"));

    // Find tells a missing key apart by an empty optional; Get turns that into the caller's
    // fallback and otherwise returns the text in the current language.
    EXPECT_FALSE(t.Find("Nope").has_value());
    EXPECT_EQ(t.Get("Nope", "fallback"), "fallback");
    EXPECT_EQ(t.Get("Hello", "fallback"), "こんにちは");

    // Reloading keeps the chosen language when the new table has it.
    ASSERT_TRUE(t.LoadCsv("Key,English,Japanese\nHello,Hi,やあ\n"));
    EXPECT_EQ(t.CurrentLanguage(), "Japanese");
    EXPECT_EQ(t.Find("Hello"), "やあ");
    ASSERT_TRUE(t.LoadCsv("Key,English\nHello,Hi\n"));
    // The second table has no Japanese column, so the choice that survived the first reload cannot
    // be kept and drops to English.
    EXPECT_EQ(t.CurrentLanguage(), "English");
}

TEST(LocalizationTest, FormatFillsNumberedPlaceholders) {
    Localization t;
    ASSERT_TRUE(t.LoadCsv(kTable));
    ASSERT_TRUE(t.SetLanguage("Japanese"));
    // The Japanese text is "{1}中{0}": index 1 gives 10 and index 0 gives 3, hence "10中3".
    EXPECT_EQ(t.Format("Count", {"3", "10"}), "10中3") << "placeholders may come in any order";
    EXPECT_EQ(t.Format("Missing {0}", {"x"}), "Missing x") << "a missing key formats the key itself";
    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* out;
    };
    // An index with no argument, an empty or non-numeric name and an unclosed brace all stay as
    // written. "{10}" must be read as ten, not as one followed by a zero, which is why it gets
    // eleven arguments. In the "{0}" case the inserted "{1}" is not scanned again, or the result
    // would be "no".
    const Case cases[] = {
        {"{0}+{0}", {"a"}, "a+a"},
        {"{1} then {0}", {"a", "b"}, "b then a"},
        {"{2} stays", {"a"}, "{2} stays"},
        {"{x} {} {", {"a"}, "{x} {} {"},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        {"{0}", {"{1}", "no"}, "{1}"},
        // Too long for any index: stays as written rather than throwing.
        {"{12345678901234567890} pulls", {"a"}, "{12345678901234567890} pulls"},
        {"{99999999999999999999999}", {}, "{99999999999999999999999}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::FillPlaceholders(c.text, c.args), c.out) << c.text;
}

}  // namespace

namespace {

// The lookup order of plural forms: the count's category in the current
// language, else its "#other" row, else a plain row, else English's form for
// the count.
TEST(LocalizationTest, PluralFormsFollowTheLanguagesCategoriesAndFallBackToOther) {
    Localization t;
    // Each plural form is a row of its own, named by the key, "#" and the category. Empty cells
    // are deliberate: they force each step of the lookup order to be used by some case below.
    ASSERT_TRUE(t.LoadCsv("Key,English,Russian,Japanese,French\n"
                          "Cat#one,{0} cat,{0} кошка,,{0} chat\n"
                          "Cat#few,,{0} кошки,,\n"
                          "Cat#many,,{0} кошек,,\n"
                          "Cat#other,{0} cats,{0} кошки,{0}匹の猫,{0} chats\n"
                          "Dog#one,{0} dog,,,\n"
                          "Dog#other,{0} dogs,,,\n"
                          "Plain,{0} things,{0} вещей,,\n"));
    struct Case {
        const char* language;
        const char* key;
        std::int64_t count;
        const char* out;
    };
    // Russian goes by the last digits: 1 and 21 take "one", 3 takes "few", while 0, 5 and 11 take
    // "many". French counts 0 as "one". Japanese has no text under "#one", yet Cat with 1 must
    // give its own "#other" text before English's "1 cat" is considered.
    const Case cases[] = {
        {"English", "Cat", 0, "0 cats"},     {"English", "Cat", 1, "1 cat"},      {"English", "Cat", 2, "2 cats"},
        {"Russian", "Cat", 1, "1 кошка"},    {"Russian", "Cat", 3, "3 кошки"},    {"Russian", "Cat", 5, "5 кошек"},
        {"Russian", "Cat", 21, "21 кошка"},  {"Russian", "Cat", 0, "0 кошек"},    {"Russian", "Cat", 11, "11 кошек"},
        {"Japanese", "Cat", 1, "1匹の猫"},   {"French", "Cat", 0, "0 chat"},      {"French", "Cat", 2, "2 chats"},
        // French counts a million as "many", which this row leaves to "#other".
        {"French", "Cat", 1000000, "1000000 chats"},
        // No form of its own: English's form for the same count.
        {"Japanese", "Dog", 1, "1 dog"},     {"Russian", "Dog", 5, "5 dogs"},
        // A text without plural rows is the same for every count.
        {"Russian", "Plain", 1, "1 вещей"},  {"Japanese", "Plain", 2, "2 things"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(t.SetLanguage(c.language));
        // The count goes in twice: as a number it selects the form, and as a string it fills {0}.
        // The number alone puts nothing into the text.
        EXPECT_EQ(t.FormatPlural(c.key, c.count, {std::to_string(c.count)}), c.out) << c.language << " " << c.key << " " << c.count;
    }
    // FindPlural reports an unknown key as empty, and FormatPlural then fills the placeholders of
    // the key itself, as Format does.
    EXPECT_FALSE(t.FindPlural("Nope", 1).has_value());
    EXPECT_EQ(t.FormatPlural("Nope {0}", 2, {"2"}), "Nope 2") << "a missing key formats the key itself";
}

}  // namespace
