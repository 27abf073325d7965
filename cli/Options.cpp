#include "cli/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <map>

namespace cli {
namespace {

constexpr const char* kProgram = "veltara-level";

// CLI11 reads an argument such as "-.5dBV" as a short option. Every argument
// that starts with one '-' and no letter is a number here (there are no
// such options), so it is masked with a leading byte that no typed text holds
// and unmasked after parsing. A digit after the '-' would be read right
// already; masking it as well keeps the rule simple.
constexpr char kNegativeMark = '\x1f';

bool looksNegative(const std::string& arg)
{
    return arg.size() >= 2 && arg[0] == '-' && arg[1] != '-' && !std::isalpha(static_cast<unsigned char>(arg[1]));
}

std::string unmask(std::string text)
{
    if (!text.empty() && text[0] == kNegativeMark)
        text.erase(0, 1);
    return text;
}

// CLI11's help, with the two values of --table named as one.
class Formatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* option) const override
    {
        if (option->get_name() == "--table")
            return " FROM:TO:STEP UNIT";
        return CLI::Formatter::make_option_opts(option);
    }
};

// What CLI11 fills in, before it becomes Options.
struct RawArgs {
    std::vector<std::string> words;
    std::vector<std::string> table;
    std::string to;
    std::string fsRef;
    std::string load;
    int digits = -1;
    std::string format = "text";
};

void configure(CLI::App& app, RawArgs& raw)
{
    app.name(kProgram);
    app.formatter(std::make_shared<Formatter>());
    app.description("Converts a voltage, level or power into every other level: dBu, dBV, dBm, dBFS, dBuV,\n"
                    "volts r.m.s., peak and peak-to-peak, and power.");
    app.set_version_flag("--version", std::string(kProgram) + " " + VELTARA_VERSION, "Print the version and exit");
    app.add_option(
        "QUANTITY", raw.words,
        "A number and its unit: 1.228V, 775 mV, 2.83 Vpp, +4dBu, -10dBV, 0 dBm600, -18 dBFS, 60 dBuV, "
        "1 W @ 8, 10 mW@50. Voltages are r.m.s. unless written Vpk (Vp) or Vpp; prefixes m, u (or the micro sign), n. "
        "A load for dBm and power: dBm50, dBm75, dBm600, or @ ohms after any unit.");
    app.add_option("--to", raw.to, "Print only the number in UNIT (for example dBu, mV, Vpp, dBm@8, mW).")
        ->type_name("UNIT");
    app.add_option("--fs-ref", raw.fsRef, "The dBu level that 0 dBFS stands for (default 20).")->type_name("DBU");
    app.add_option("--load", raw.load, "The load in ohms for dBm and power without a load of their own (default 600).")
        ->type_name("OHMS");
    app.add_option("--digits", raw.digits,
                   "Decimals of the levels (default 2) and of the --to number (default: levels 2, "
                   "voltages and powers 4 significant digits).")
        ->type_name("N")
        ->check(CLI::Range(0, 15));
    app.add_option("--table", raw.table,
                   "One row per step from FROM to TO (both included), each level as a column; "
                   "for example --table -60:24:6 dBu.")
        ->type_name("FROM:TO:STEP UNIT")
        ->expected(2)
        ->allow_extra_args(false);
    app.add_option("--format", raw.format, "text (the default; numbers in your locale), csv or json (always '.').")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "csv", "json"}));
    app.footer("Peak and peak-to-peak values assume a sine: rms = peak / sqrt(2) = peak-to-peak / (2 sqrt(2)).\n"
               "References: 0 dBu = 0.775 V, 0 dBV = 1 V, 0 dBm = 1 mW into the load, 0 dBuV = 1 uV,\n"
               "0 dBFS = the --fs-ref level (counted from 0.7746 V, the voltage of 1 mW into 600 ohms).\n"
               "\n"
               "Examples:\n"
               "  veltara-level +4dBu\n"
               "  veltara-level 1.228V --to dBu --digits 1\n"
               "  veltara-level '1 W @ 8' --to V\n"
               "  veltara-level --table -60:24:6 dBu --format csv\n"
               "\n"
               "Exit status: 0 on success, 2 when the command line or the quantity is not understood.");
}

OutputFormat formatOf(const std::string& name)
{
    if (name == "csv")
        return OutputFormat::Csv;
    if (name == "json")
        return OutputFormat::Json;
    return OutputFormat::Text;
}

std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

CommandLine parseCommandLine(std::vector<std::string> args)
{
    CommandLine result;
    RawArgs raw;
    CLI::App app;
    configure(app, raw);

    bool positionalOnly = false;
    for (std::string& arg : args) {
        if (!positionalOnly && looksNegative(arg))
            arg.insert(arg.begin(), kNegativeMark);
        positionalOnly = positionalOnly || arg == "--";
    }
    std::reverse(args.begin(), args.end()); // CLI11 takes them last first
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        result.text = app.help();
        return result;
    } catch (const CLI::CallForVersion& e) {
        result.text = std::string(e.what()) + "\n";
        return result;
    } catch (const CLI::ParseError& e) {
        result.text = std::string(kProgram) + ": " + oneLine(unmask(e.what())) + " (see --help)";
        result.exitCode = 2;
        return result;
    }

    Options options;
    for (const std::string& word : raw.words) {
        if (!options.quantity.empty())
            options.quantity += ' ';
        options.quantity += unmask(word);
    }
    if (app.count("--to"))
        options.to = unmask(raw.to);
    if (app.count("--fs-ref"))
        options.fsRef = unmask(raw.fsRef);
    if (app.count("--load"))
        options.load = unmask(raw.load);
    if (raw.digits >= 0)
        options.digits = raw.digits;
    if (raw.table.size() == 2) {
        options.tableRange = unmask(raw.table[0]);
        options.tableUnit = unmask(raw.table[1]);
    }
    options.format = formatOf(raw.format);

    const bool hasQuantity = !raw.words.empty();
    if (options.tableRange && options.to) {
        result.text = std::string(kProgram) + ": --table writes every level; it takes no --to (see --help)";
        result.exitCode = 2;
        return result;
    }
    if (options.tableRange && hasQuantity) {
        result.text = std::string(kProgram) + ": --table takes no QUANTITY; give one or the other (see --help)";
        result.exitCode = 2;
        return result;
    }
    if (!options.tableRange && !hasQuantity) {
        result.text = std::string(kProgram) + ": a QUANTITY is needed, for example +4dBu or 1.228V (see --help)";
        result.exitCode = 2;
        return result;
    }
    result.options = std::move(options);
    return result;
}

} // namespace cli
