#pragma once

#include <functional>
#include <future>
#include <optional>
#include <system_error>
#include <utility>

// Long outputs (a million lines of input, a table of ten million rows) are
// made in blocks on two threads and written in the order of the blocks: while
// this thread turns one block into text, a second thread does the next.
namespace cli {

// `next()` gives the next block as a std::optional, `format(block)` its text
// (it must not throw, and may run on another thread), `write(text)` writes it
// here, in the order the blocks came.
template <class Next, class Format, class Write>
void formatInOrderOnTwoThreads(Next&& next, Format&& format, Write&& write)
{
    for (auto first = next(); first; first = next()) {
        using Text = decltype(format(std::move(*first)));
        auto task = [&format, block = std::move(*first)]() mutable { return format(std::move(block)); };
        std::future<Text> pending;
        std::optional<Text> firstText;
        try {
            // The task stays here until its text is written, after get().
            pending = std::async(std::launch::async, std::ref(task));
        } catch (const std::system_error&) { // no thread to be had: one after the other
            firstText = task();
        }
        auto second = next();
        std::optional<Text> secondText;
        if (second)
            secondText = format(std::move(*second));
        write(firstText ? std::move(*firstText) : pending.get());
        if (!secondText)
            return;
        write(std::move(*secondText));
    }
}

} // namespace cli
