#include "cli/OptionFaults.h"

#include "level/EditDistance.h"
#include "level/QuotedText.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace cli {
namespace {

const OptionShape* shapeNamed(const std::vector<OptionShape>& shapes, const std::string& name)
{
    for (const OptionShape& shape : shapes)
        if (std::find(shape.names.begin(), shape.names.end(), name) != shape.names.end())
            return &shape;
    return nullptr;
}

bool isLongOption(const std::string& arg)
{
    return arg.size() > 2 && arg.compare(0, 2, "--") == 0;
}

bool isShortOption(const std::string& arg)
{
    return arg.size() > 1 && arg[0] == '-' && arg[1] != '-';
}

// "-20dBu", "-.5dBV", "-inf dBV": a '-' before no letter, or before inf or nan.
bool readsAsNumber(const std::string& word)
{
    if (word.size() < 2 || word[0] != '-')
        return false;
    std::string start = word.substr(1, 3);
    for (char& c : start)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return !std::isalpha(static_cast<unsigned char>(word[1])) || start == "inf" || start == "nan";
}

// After an option's first value, CLI11 takes no other option and no "--" as one.
bool endsValues(const std::string& arg)
{
    return arg == "--" || isLongOption(arg) || isShortOption(arg);
}

// The long option closest to `name`, or empty when none is close.
std::string closestLongOption(const std::vector<OptionShape>& shapes, const std::string& name)
{
    std::string closest;
    std::size_t best = std::max<std::size_t>(3, name.size() / 3) + 1;
    for (const OptionShape& shape : shapes)
        for (const std::string& known : shape.names) {
            if (!isLongOption(known))
                continue;
            const std::size_t d = level::editDistance(std::string_view(name).substr(0, 64), known);
            if (d < best) {
                best = d;
                closest = known;
            }
        }
    return closest;
}

std::string unknownOptionMessage(const std::string& name, const std::string& closest)
{
    return "unknown option " + level::quoted(name) +
           (closest.empty() ? std::string() : ": did you mean " + closest + "?");
}

struct Fault {
    Refusal refusal;
    std::string message;
};

std::string valuesMessage(const std::string& name, const OptionShape& shape)
{
    const std::string count = shape.values == 1 ? "a value" : std::to_string(shape.values) + " values";
    return name + " needs " + count + ": " + name + " " + shape.valueNames;
}

// Every fault of `args`, in the order typed, with the words read as CLI11
// reads them: an option's first value is the next word whatever it is, its
// others stop at an option or "--"; "--" ends the options.
std::vector<Fault> faultsOf(const std::vector<OptionShape>& shapes, const std::vector<std::string>& args)
{
    std::vector<Fault> faults;
    std::map<std::string, int> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--")
            break;
        if (!isLongOption(arg) && !isShortOption(arg))
            continue;
        const std::size_t equals = isLongOption(arg) ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const OptionShape* shape = shapeNamed(shapes, name);
        if (!shape) {
            // "-to" may mean --to; a short option is not matched to the closest long one.
            std::string closest = "-" + name;
            if (isLongOption(arg))
                closest = closestLongOption(shapes, name);
            else if (!shapeNamed(shapes, closest))
                closest.clear();
            faults.push_back({Refusal::UnknownOption, unknownOptionMessage(name, closest)});
            continue;
        }
        const bool attached = equals != std::string::npos;
        if ((shape->once || (!shape->isSwitch && shape->values > 0)) && ++given[shape->names.front()] == 2)
            faults.push_back({Refusal::ValueCount, name + " is given more than once: give it once"});
        if (shape->isSwitch) {
            if (attached)
                faults.push_back({Refusal::SwitchValue,
                                  name + " is a switch and takes no value: write it alone, not " + level::quoted(arg)});
            continue;
        }
        int values = attached && equals + 1 < arg.size() ? 1 : 0;
        while (values < shape->values && i + 1 < args.size() && (values == 0 || !endsValues(args[i + 1]))) {
            ++i;
            ++values;
        }
        if (values < shape->values)
            faults.push_back({Refusal::ValueCount, valuesMessage(name, *shape)});
    }
    return faults;
}

} // namespace

std::optional<std::string> unknownOption(const std::vector<OptionShape>& shapes, const std::vector<std::string>& unread)
{
    for (const std::string& word : unread) {
        if (word == "--")
            break;
        if (isLongOption(word)) {
            const std::string name = word.substr(0, word.find('='));
            return unknownOptionMessage(name, closestLongOption(shapes, name));
        }
        if (isShortOption(word) && !readsAsNumber(word)) {
            // "-to" may mean --to; a short option is not matched to the closest long one.
            const std::string closest = "-" + word;
            return unknownOptionMessage(word, shapeNamed(shapes, closest) ? closest : std::string());
        }
    }
    return std::nullopt;
}

std::string refusalMessage(Refusal refusal, const std::vector<OptionShape>& shapes,
                           const std::vector<std::string>& args)
{
    for (const Fault& fault : faultsOf(shapes, args))
        if (fault.refusal == refusal)
            return fault.message;
    return "the command line is not understood";
}

} // namespace cli
