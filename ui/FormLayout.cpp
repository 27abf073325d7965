/*
 * Holds the main window's form as two constant tables, one of controls and one of start values for
 * the spin edits. Both are built at the first call and handed out by reference, so callers share
 * one copy. Rows of the two tables belong together by control name, not by position: a spin edit
 * has its place and caption in the first table, its precision, value and steps in the second. The
 * full scale level feeds both, as the dBFS radio button's caption and as the value of the spin
 * edit below it.
 */
#include "ui/FormLayout.h"

#include "level/References.h"

#include <string>

namespace ui::formlayout {
namespace {

// The stored dBu level of 0 dBFS, as the spin edit holds it and the dBFS caption names it.
constexpr int kFullScaleDbu = 20;

// A reference's radio button shows the reference table's caption; the
// table's texts are literals, so each ends in a NUL.
const char* referenceCaption(level::LevelReference reference)
{
    // The pointer is kept in a table that lasts as long as the program, so it must not point into
    // a temporary string.
    return level::referenceTexts(reference).caption.data();
}

} // namespace

// Places count from the parent's corner, not the window's: the dBu radio button at 24, 24 in
// GroupBox3 lies at 674 + 189 + 24 = 887 across and 452 + 24 = 476 down in the window.
const std::vector<Control>& controls()
{
    using level::LevelReference;
    // The table keeps only this string's c_str(), so the string has to be static too and made
    // before the table. A local string would leave the dBFS caption dangling after the first call.
    static const std::string dbfsCaption = level::dbfsReference(kFullScaleDbu).caption;
    // Row order is not tab order: the nV radio button stands before the step buttons here but
    // follows them in the tab chain, 17 after 15 and 16. The indexed names pair with their
    // captions by hand, so a change in the order of a name array needs the same change here.
    static const std::vector<Control> table = {
        {Kind::Chart, name::Chart1, nullptr, {0, 0, 674, 693}, nullptr, 0},
        {Kind::Panel, name::Panel1, nullptr, {674, 0, 487, 693}, nullptr, 1},

        // Left column of the panel: the fader and its companions.
        {Kind::Label, name::lblVoltageMax, name::Panel1, {9, 20, 108, 21}, "Max = 2,000 V", -1},
        {Kind::Fader, name::tbVoltage, name::Panel1, {12, 48, 65, 582}, nullptr, 3},
        {Kind::Label, name::lblTrackbarPos, name::Panel1, {86, 560, 18, 21}, "---", -1},
        {Kind::Label, name::lblVoltageMin, name::Panel1, {9, 639, 104, 21}, "Min = 0,000 V", -1},
        {Kind::Radio, kRangeButtons[0], name::Panel1, {83, 72, 64, 26}, "V", 12},
        {Kind::Radio, kRangeButtons[1], name::Panel1, {83, 96, 64, 26}, "mV", 13},
        {Kind::Radio, kRangeButtons[2], name::Panel1, {83, 119, 64, 25}, "uV", 14},
        {Kind::Radio, kRangeButtons[3], name::Panel1, {83, 143, 64, 24}, "nV", 17},
        {Kind::Button, kPresetButtons[0], name::Panel1, {83, 186, 84, 30}, "10 V", 4},
        {Kind::Button, kPresetButtons[1], name::Panel1, {83, 216, 84, 30}, "4 V", 5},
        {Kind::Button, kPresetButtons[2], name::Panel1, {83, 246, 84, 30}, "1 V", 6},
        {Kind::Button, kPresetButtons[3], name::Panel1, {83, 276, 84, 30}, "0,775 V", 7},
        {Kind::Button, kPresetButtons[4], name::Panel1, {83, 306, 84, 30}, "100 mV", 8},
        {Kind::Button, kPresetButtons[5], name::Panel1, {83, 336, 84, 30}, "77 mV", 9},
        {Kind::Button, kPresetButtons[6], name::Panel1, {83, 366, 84, 30}, "10 mV", 10},
        {Kind::Button, kPresetButtons[7], name::Panel1, {83, 396, 84, 30}, "7 mV", 11},
        {Kind::Button, name::btnVoltagePlus, name::Panel1, {83, 435, 84, 30}, "+ 1mV", 15},
        {Kind::Button, name::btnVoltageMinus, name::Panel1, {83, 464, 84, 30}, "- 1 mV", 16},

        // Right column: the three group boxes.
        {Kind::GroupBox, name::GroupBox1, name::Panel1, {189, 24, 278, 312}, "Lin / Volts", 0},
        {Kind::GroupBox, name::GroupBox2, name::Panel1, {189, 338, 278, 111}, "Log / dB", 1},
        {Kind::GroupBox, name::GroupBox3, name::Panel1, {189, 452, 278, 222}, "Conversion Lin/Log", 2},

        {Kind::BoldLabel, "Label1", name::GroupBox1, {24, 24, 100, 21}, "Graph scale", -1},
        {Kind::FloatSpin, name::seGraphScaleLinMax, name::GroupBox1, {36, 53, 110, 30}, "V at Max", 1},
        {Kind::FloatSpin, name::seGraphScaleLinMin, name::GroupBox1, {36, 87, 110, 30}, "V at Min", 0},
        {Kind::BoldLabel, "Label2", name::GroupBox1, {24, 119, 102, 21}, "Fader range", -1},
        {Kind::FloatSpin, name::seVoltageMax, name::GroupBox1, {36, 146, 110, 30}, "V at Max", 2},
        {Kind::FloatSpin, name::seVoltageMin, name::GroupBox1, {36, 182, 110, 30}, "V at Min", 3},
        // clang-format off
        {Kind::CheckBox, name::cbLinkTrackbarGraphScale, name::GroupBox1, {23, 215, 249, 24}, "Graph scale = Fader range", 4},
        // clang-format on
        {Kind::BoldLabel, "Label3", name::GroupBox1, {24, 243, 106, 21}, "Change step", -1},
        {Kind::FloatSpin, name::seTrackbarButtonStep, name::GroupBox1, {36, 272, 110, 30}, "V", 5},

        {Kind::FloatSpin, name::seGraphScaleLogMax, name::GroupBox2, {36, 29, 110, 30}, "dB at Max", 1},
        {Kind::FloatSpin, name::seGraphScaleLogMin, name::GroupBox2, {36, 63, 110, 30}, "dB at Min", 0},

        // clang-format off
        {Kind::Radio, kReferenceButtons[0], name::GroupBox3, {24, 24, 170, 26}, referenceCaption(LevelReference::dBu), 0},
        {Kind::Radio, kReferenceButtons[1], name::GroupBox3, {24, 48, 170, 26}, referenceCaption(LevelReference::dBV), 1},
        {Kind::Radio, kReferenceButtons[2], name::GroupBox3, {24, 72, 236, 26}, referenceCaption(LevelReference::dBm_50R), 2},
        {Kind::Radio, kReferenceButtons[3], name::GroupBox3, {24, 96, 236, 26}, referenceCaption(LevelReference::dBm_75R), 3},
        {Kind::Radio, kReferenceButtons[4], name::GroupBox3, {24, 120, 245, 26}, referenceCaption(LevelReference::dBm_600R), 4},
        // clang-format on
        {Kind::Radio, kReferenceButtons[5], name::GroupBox3, {24, 144, 182, 26}, dbfsCaption.c_str(), 5},
        {Kind::IntSpin, name::ser0dbFSRefdBu, name::GroupBox3, {53, 173, 93, 30}, "dBu for 0 dBFS", 6},
    };
    return table;
}

// Has one row for each FloatSpin and IntSpin control of the table above, eight in all; a new spin
// edit needs a row in both, under the same name.
const std::vector<SpinSettings>& spinSettings()
{
    // The small step is never finer than the decimals shown: 0.001 with three, 0.1 with one, 1
    // with none.
    static const std::vector<SpinSettings> table = {
        {name::seGraphScaleLinMax, "Graph scale V at Max", 3, 2.0, 0.1, 1.0},
        {name::seGraphScaleLinMin, "Graph scale V at Min", 3, 0.0, 0.1, 1.0},
        {name::seVoltageMax, "Fader range V at Max", 3, 2.0, 0.1, 1.0},
        {name::seVoltageMin, "Fader range V at Min", 3, 0.0, 0.1, 1.0},
        {name::seTrackbarButtonStep, "Change step V", 3, 0.001, 0.001, 0.01},
        {name::seGraphScaleLogMax, "Log graph scale dB at Max", 1, 20.0, 0.1, 1.0},
        {name::seGraphScaleLogMin, "Log graph scale dB at Min", 1, -120.0, 0.1, 1.0},
        {name::ser0dbFSRefdBu, "dBu for 0 dBFS", 0, kFullScaleDbu, 1.0, 10.0},
    };
    return table;
}

} // namespace ui::formlayout
