#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which of the free words of a command line are the files of its task and
// which its quantity. A task takes its files wherever they stand: right
// after its option, after other options or after "--".
namespace cli {

// The task that takes files, or none (a conversion, a table, a chain or --play).
enum class FileTask { None, Measure, Calibrate, WriteTone };

struct TaskWords {
    std::vector<std::string> files;    // in the order typed
    std::vector<std::string> quantity; // the quantity's words, in the order typed
};

// `typedValue`: the file given as the value of --calibrate=FILE or
// --write-tone=FILE, if any. `words`: the words no option took (the values
// of --measure=FILE first), in the order typed. Words that read as a quantity, alone or
// with the words after them ("4 dBu", "1 W @ 8"), are never a file: --measure
// and --calibrate refuse them as a quantity. --write-tone takes its file from
// `typedValue`, else from the first word that is no quantity; the other words
// are its quantity. Without a task every word is the quantity's.
TaskWords splitTaskWords(FileTask task, const std::optional<std::string>& typedValue,
                         const std::vector<std::string>& words, std::string_view decimalSeparator);

} // namespace cli
