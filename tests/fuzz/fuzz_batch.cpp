// veltara-level reading quantities from standard input, on any bytes. The
// first byte picks the output form, the --to unit, the decimal separator,
// --digits and --alignments; the rest are the lines of standard input. The
// command never throws and ends with 0 or 2; each line it cannot convert gets
// one message "veltara-level: line N: ..." of printable text, in the order of
// the lines, and every other line one record: a CSV line with the header's
// columns that starts with the line as typed, or a JSON object on a line of
// its own.
#include "CommandOutput.h"
#include "FuzzChecks.h"
#include "cli/Command.h"
#include "level/Quantity.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Lines : public cli::LineSource {
public:
    explicit Lines(std::string_view text) : m_text(text) {}

    // As getline reads a stream: split at '\n', a last line without one included.
    bool readLine(std::string& line) override
    {
        if (m_at >= m_text.size())
            return false;
        std::size_t end = m_text.find('\n', m_at);
        if (end == std::string_view::npos)
            end = m_text.size();
        line.assign(m_text.substr(m_at, end - m_at));
        m_at = end + 1;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

// The line numbers of the messages, each checked for its form.
std::vector<long> failedLines(const std::string& errors)
{
    constexpr std::string_view kStart = "veltara-level: line ";
    std::vector<long> numbers;
    FUZZ_CHECK(errors.empty() || errors.back() == '\n', errors);
    for (const std::string& message : splitLines(errors)) {
        FUZZ_CHECK(message.compare(0, kStart.size(), kStart) == 0, message);
        const std::size_t colon = message.find(": ", kStart.size());
        FUZZ_CHECK(colon != std::string::npos && colon > kStart.size() && colon + 2 < message.size(), message);
        long n = 0;
        for (std::size_t i = kStart.size(); i < colon; ++i) {
            FUZZ_CHECK(message[i] >= '0' && message[i] <= '9', message);
            n = n * 10 + (message[i] - '0');
        }
        FUZZ_CHECK(numbers.empty() ? n >= 1 : n > numbers.back(), message);
        FUZZ_CHECK(!hasControl(message), message);
        numbers.push_back(n);
    }
    return numbers;
}

bool isBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// A written number of --to against the line converted here: the same double
// without --digits, else the value rounded to 3 decimals of a level or 3
// significant digits. Read as a long double, so that a rounded number just
// beyond the doubles still compares.
void checkValue(const std::string& written, const std::string& line, const cli::Options& options,
                const cli::TextStyle& style, const std::string& record)
{
    const level::QuantityResult parsed = level::parseQuantity(line, style.decimalSeparator);
    const level::UnitResult to = level::parseUnit(*options.to, style.decimalSeparator);
    FUZZ_CHECK(parsed.ok() && to.ok(), record);
    level::ConversionSettings settings; // a load typed on the line is the load of the line
    settings.defaultLoadOhms = parsed.quantity->unit.loadOhms.value_or(settings.defaultLoadOhms);
    const level::Conversion expected = level::convert(*parsed.quantity, *to.unit, settings);
    FUZZ_CHECK(expected.ok(), record);
    if (!options.digits) {
        FUZZ_CHECK(std::strtod(written.c_str(), nullptr) == *expected.value, record);
        return;
    }
    const long double value = *expected.value;
    const long double rounded = std::strtold(written.c_str(), nullptr);
    if (level::isLevel(to.unit->kind))
        FUZZ_CHECK(fabsl(rounded - value) <= 0.0005L * (1 + 1e-9L) + fabsl(value) * 1e-15L, record);
    else
        FUZZ_CHECK(fabsl(rounded - value) <= fabsl(value) * 0.005L * (1 + 1e-9L), record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const char* const targets[] = {nullptr, "V", "dBu", "mVpp", "dBm@8", "Vavg", "dBFS", "kW"};
    const unsigned pick = data[0];
    cli::Options options;
    options.batch = true;
    options.format = static_cast<cli::OutputFormat>(pick % 3);
    if (const char* to = targets[pick / 3 % 8])
        options.to = to;
    cli::TextStyle style;
    if (pick / 24 % 2)
        style.decimalSeparator = ",";
    if (pick / 48 % 2)
        options.digits = 3;
    options.alignments = pick / 96 % 2;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    Lines in(input);
    Collect out;
    Collect errors;
    int status = -1;
    try {
        status = cli::runCommand(options, style, in, out, errors);
    } catch (const std::exception& e) {
        FUZZ_CHECK(!"runCommand threw", e.what());
    }
    FUZZ_CHECK(status == 0 || status == 2, std::to_string(status));
    const std::vector<long> failed = failedLines(errors.all);
    FUZZ_CHECK((status == 2) == !failed.empty(), errors.all);

    // The lines that count, numbered from 1; the ones converted in order, and
    // every failed one among them, the ones the parser refuses included.
    std::vector<std::string> converted;
    {
        Lines again(input);
        std::string line;
        std::size_t next = 0;
        for (long number = 1; again.readLine(line); ++number) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const bool failedHere = next < failed.size() && failed[next] == number;
            next += failedHere;
            if (isBlank(line)) {
                FUZZ_CHECK(!failedHere, line);
                continue;
            }
            if (!level::parseQuantity(line, style.decimalSeparator).ok())
                FUZZ_CHECK(failedHere, line);
            if (!failedHere)
                converted.push_back(line);
        }
        FUZZ_CHECK(next == failed.size(), errors.all);
    }

    const std::vector<std::string> records = splitLines(out.all);
    FUZZ_CHECK(out.all.empty() || out.all.back() == '\n', out.all);
    if (options.format == cli::OutputFormat::Csv) {
        FUZZ_CHECK(records.size() == converted.size() + 1, out.all);
        const auto header = csvFields(records[0]);
        FUZZ_CHECK(header && header->size() >= 2 && (*header)[0] == "input", records[0]);
        for (std::size_t i = 1; i < records.size(); ++i) {
            const auto fields = csvFields(records[i]);
            FUZZ_CHECK(fields && fields->size() == header->size(), records[i]);
            FUZZ_CHECK((*fields)[0] == converted[i - 1], records[i]);
            if (options.to)
                checkValue((*fields)[1], converted[i - 1], options, style, records[i]);
        }
    } else if (options.format == cli::OutputFormat::Json) {
        FUZZ_CHECK(records.size() == converted.size(), out.all);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string& record = records[i];
            nlohmann::json json;
            try {
                json = nlohmann::json::parse(record);
            } catch (const nlohmann::json::exception& e) {
                FUZZ_CHECK(!"a JSON line does not parse", record + " (" + e.what() + ")");
            }
            FUZZ_CHECK(json.is_object() && json["quantity"].is_string(), record);
            if (options.to) {
                FUZZ_CHECK(json["value"].is_number(), record);
                checkValue(json["value"].dump(), converted[i], options, style, record);
            }
        }
    }
    return 0;
}
