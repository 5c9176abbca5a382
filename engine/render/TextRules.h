#pragma once
// Language rules for text, from ICU: where a line may break (the Unicode line
// breaking algorithm, with its dictionaries for scripts written without
// spaces such as Thai) and which plural category a count takes in a language.
// ICU stays behind this header's .cpp file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Byte offsets into `text` (UTF-8) at which a new line may start, ascending,
// never 0 and never text.size(). Strict line breaking: no line starts with a
// small kana, the prolonged sound mark, an iteration mark or closing
// punctuation. Empty when ICU cannot be set up.
std::vector<std::size_t> LineBreakOffsets(std::string_view text);

// The plural category ("zero", "one", "two", "few", "many" or "other") of a
// whole count in a language, by its locale code ("en", "ru", "pl", "ja",
// "zh-Hant", ...). "other" when the locale is unknown to ICU.
std::string PluralCategory(std::string_view locale, std::int64_t count);

}  // namespace engine
