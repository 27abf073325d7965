// Chain files on any bytes, as the window and veltara-level --chain @FILE
// read them: reading never throws and stays within the stage limit; a file
// it refuses says why in one line without control bytes; a chain it reads is
// written as a chain file that reads back as the same chain, with both keys.
#include "CommandOutput.h"
#include "FuzzChecks.h"
#include "level/ChainFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view separator = data[0] % 2 ? "," : ".";
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    const level::ChainFileRead read = level::readChainFile(content, separator);
    if (!read.ok()) {
        FUZZ_CHECK(!read.error.empty() && read.error.size() < 600, read.error);
        FUZZ_CHECK(!hasControl(read.error), read.error);
        return 0;
    }
    FUZZ_CHECK(read.chain->stages.size() <= level::kMaxChainStages, content);
    const std::string written = level::chainFileText(*read.chain);
    const nlohmann::json json = nlohmann::json::parse(written, nullptr, false);
    FUZZ_CHECK(json.is_object() && json.contains("chain") && json.contains("stages"), written);
    const level::ChainFileRead again = level::readChainFile(written, ".");
    FUZZ_CHECK(again.ok(), written + " (" + again.error + ")");
    FUZZ_CHECK(level::chainText(*again.chain, ".") == level::chainText(*read.chain, "."), written);
    return 0;
}
