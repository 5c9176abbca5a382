/*
 * Answers two language questions through ICU: where a UTF-8 text may break and which plural
 * category a count falls into. Both keep their ICU objects in thread-local storage, so calls on
 * different threads share no iterator or rules. A failed setup is remembered as null, and callers
 * then get an empty list or "other" instead of an error.
 */
#include "engine/render/TextRules.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/utext.h>

#include <map>
#include <memory>

namespace engine {

namespace {

// Setting up an iterator loads the rules and dictionaries: once per thread.
icu::BreakIterator* LineIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createLineInstance(icu::Locale::createFromName("und@lb=strict"), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    return iterator.get();
}

}  // namespace

std::vector<std::size_t> LineBreakOffsets(std::string_view text) {
    std::vector<std::size_t> out;
    icu::BreakIterator* it = LineIterator();
    if (it == nullptr || text.empty()) return out;
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) return out;
    it->setText(ut, status);
    if (U_SUCCESS(status)) {
        // Offsets of a UTF-8 UText are byte offsets.
        for (int32_t p = it->first(); p != icu::BreakIterator::DONE; p = it->next()) {
            const auto at = static_cast<std::size_t>(p);
            // ICU also reports the start and the end of the text. For "ab cd" it yields 0, 3 and
            // 5, and 3 alone is kept.
            if (at > 0 && at < text.size()) out.push_back(at);
        }
    }
    // The iterator keeps a shallow clone of the text; forget it before it goes.
    UErrorCode reset = U_ZERO_ERROR;
    UText* empty = utext_openUTF8(nullptr, "", 0, &reset);
    if (U_SUCCESS(reset)) it->setText(empty, reset);
    utext_close(empty);
    utext_close(ut);
    return out;
}

std::string PluralCategory(std::string_view locale, std::int64_t count) {
    // The transparent comparator lets find take the string_view as it is; a string is built only
    // for a locale not seen before on this thread.
    thread_local std::map<std::string, std::unique_ptr<icu::PluralRules>, std::less<>> rules;
    auto found = rules.find(locale);
    if (found == rules.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> r(
            icu::PluralRules::forLocale(icu::Locale::createFromName(std::string(locale).c_str()), status));
        if (U_FAILURE(status)) r.reset();
        found = rules.emplace(std::string(locale), std::move(r)).first;
    }
    if (!found->second) return "other";
    // The rules depend on the language: in English 21 is "other", in Russian it is "one".
    const icu::UnicodeString keyword = found->second->select(static_cast<double>(count));
    std::string out;
    keyword.toUTF8String(out);
    return out.empty() ? std::string("other") : out;
}

}  // namespace engine
