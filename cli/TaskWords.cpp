#include "cli/TaskWords.h"

#include "level/Quantity.h"

#include <algorithm>

namespace cli {
namespace {

bool readsAsQuantity(const std::string& text, std::string_view decimalSeparator)
{
    return level::parseQuantity(text, decimalSeparator).ok();
}

// The most words one quantity takes: "1 W @ 8".
constexpr std::size_t kMostQuantityWords = 4;

// How many words from `at` on read as one quantity together; 0 for none.
std::size_t quantityWordsAt(const std::vector<std::string>& words, std::size_t at, std::string_view decimalSeparator)
{
    std::size_t found = 0;
    std::string text;
    for (std::size_t n = 1; n <= kMostQuantityWords && at + n <= words.size(); ++n) {
        text += (n > 1 ? " " : "") + words[at + n - 1];
        if (readsAsQuantity(text, decimalSeparator))
            found = n;
    }
    return found;
}

} // namespace

TaskWords splitTaskWords(FileTask task, const std::optional<std::string>& typedValue,
                         const std::vector<std::string>& words, std::string_view decimalSeparator)
{
    TaskWords split;
    if (task == FileTask::None) {
        split.quantity = words;
        return split;
    }
    if (typedValue)
        split.files.push_back(*typedValue);
    // "4 dBu" is a quantity as much as "4dBu". --write-tone takes one file.
    for (std::size_t at = 0; at < words.size();) {
        const std::size_t quantity = quantityWordsAt(words, at, decimalSeparator);
        const bool file = quantity == 0 && (task != FileTask::WriteTone || split.files.empty());
        if (file)
            split.files.push_back(words[at++]);
        for (const std::size_t end = at + (file ? 0 : std::max<std::size_t>(quantity, 1)); at < end; ++at)
            split.quantity.push_back(words[at]);
    }
    return split;
}

} // namespace cli
