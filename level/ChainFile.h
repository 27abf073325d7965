#pragma once

#include "level/Chain.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A chain kept in a file, by the window and the command alike:
//   {"format": "veltara-chain", "version": 1,
//    "chain": "preamp: gain 40, max +24dBu; unbal",
//    "stages": [{"name": "preamp", "steps": ["gain 40", "max +24dBu"]},
//               {"name": "", "steps": ["unbal"]}]}
// written with both keys, numbers with a point. Either key alone reads; where
// both are there they must give one chain. A file that is not JSON is the
// chain's text, one stage a line or apart by ";".
namespace level {

inline constexpr std::string_view kChainFileFormat = "veltara-chain";
inline constexpr int kChainFileVersion = 1;

// A chain is a few lines; a file larger than this is refused before it is read.
inline constexpr std::size_t kMaxChainFileBytes = std::size_t{1} << 20;

std::string chainFileText(const Chain& chain);

struct ChainFileRead {
    std::optional<Chain> chain;
    std::string error; // one sentence, meaningful only without a chain

    bool ok() const { return chain.has_value(); }
};

// The content of a file of at most kMaxChainFileBytes, the decimal separator
// of a plain text's numbers besides the point. Never throws.
ChainFileRead readChainFile(std::string_view content, std::string_view decimalSeparator);

} // namespace level
