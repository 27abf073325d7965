#include "FormLayout.h"

namespace formlayout {

const std::vector<Control>& controls()
{
    static const std::vector<Control> table = {
        {Kind::Chart, "Chart1", nullptr, {0, 0, 674, 693}, nullptr, 0},
        {Kind::Panel, "Panel1", nullptr, {674, 0, 487, 693}, nullptr, 1},

        // Left column of the panel: the fader and its companions.
        {Kind::Label, "lblVoltageMax", "Panel1", {9, 20, 108, 21}, "Max = 2,000 V", -1},
        {Kind::Fader, "tbVoltage", "Panel1", {12, 48, 65, 582}, nullptr, 3},
        {Kind::Label, "lblTrackbarPos", "Panel1", {86, 560, 18, 21}, "---", -1},
        {Kind::Label, "lblVoltageMin", "Panel1", {9, 639, 104, 21}, "Min = 0,000 V", -1},
        {Kind::Radio, "rbVoltageRange_V", "Panel1", {83, 72, 64, 26}, "V", 12},
        {Kind::Radio, "rbVoltageRange_mV", "Panel1", {83, 96, 64, 26}, "mV", 13},
        {Kind::Radio, "rbVoltageRange_uV", "Panel1", {83, 119, 64, 25}, "uV", 14},
        {Kind::Radio, "rbVoltageRange_nV", "Panel1", {83, 143, 64, 24}, "nV", 17},
        {Kind::Button, "btnPresetVoltage_10000", "Panel1", {83, 186, 84, 30}, "10 V", 4},
        {Kind::Button, "btnPresetVoltage_4000", "Panel1", {83, 216, 84, 30}, "4 V", 5},
        {Kind::Button, "btnPresetVoltage_1000", "Panel1", {83, 246, 84, 30}, "1 V", 6},
        {Kind::Button, "btnPresetVoltage_775", "Panel1", {83, 276, 84, 30}, "0,775 V", 7},
        {Kind::Button, "btnPresetVoltage_100", "Panel1", {83, 306, 84, 30}, "100 mV", 8},
        {Kind::Button, "btnPresetVoltage_77", "Panel1", {83, 336, 84, 30}, "77 mV", 9},
        {Kind::Button, "btnPresetVoltage_10", "Panel1", {83, 366, 84, 30}, "10 mV", 10},
        {Kind::Button, "btnPresetVoltage_7", "Panel1", {83, 396, 84, 30}, "7 mV", 11},
        {Kind::Button, "btnVoltagePlus", "Panel1", {83, 435, 84, 30}, "+ 1mV", 15},
        {Kind::Button, "btnVoltageMinus", "Panel1", {83, 464, 84, 30}, "- 1 mV", 16},

        // Right column: the three group boxes.
        {Kind::GroupBox, "GroupBox1", "Panel1", {189, 24, 278, 312}, "Lin / Volts", 0},
        {Kind::GroupBox, "GroupBox2", "Panel1", {189, 338, 278, 111}, "Log / dB", 1},
        {Kind::GroupBox, "GroupBox3", "Panel1", {189, 452, 278, 222}, "Conversion Lin/Log", 2},

        {Kind::BoldLabel, "Label1", "GroupBox1", {24, 24, 100, 21}, "Graph scale", -1},
        {Kind::FloatSpin, "seGraphScaleLinMax", "GroupBox1", {36, 53, 110, 30}, "V at Max", 1},
        {Kind::FloatSpin, "seGraphScaleLinMin", "GroupBox1", {36, 87, 110, 30}, "V at Min", 0},
        {Kind::BoldLabel, "Label2", "GroupBox1", {24, 119, 102, 21}, "Fader range", -1},
        {Kind::FloatSpin, "seVoltageMax", "GroupBox1", {36, 146, 110, 30}, "V at Max", 2},
        {Kind::FloatSpin, "seVoltageMin", "GroupBox1", {36, 182, 110, 30}, "V at Min", 3},
        {Kind::CheckBox, "cbLinkTrackbarGraphScale", "GroupBox1", {23, 215, 249, 24}, "Graph scale = Fader range", 4},
        {Kind::BoldLabel, "Label3", "GroupBox1", {24, 243, 106, 21}, "Change step", -1},
        {Kind::FloatSpin, "seTrackbarButtonStep", "GroupBox1", {36, 272, 110, 30}, "V", 5},

        {Kind::FloatSpin, "seGraphScaleLogMax", "GroupBox2", {36, 29, 110, 30}, "dB at Max", 1},
        {Kind::FloatSpin, "seGraphScaleLogMin", "GroupBox2", {36, 63, 110, 30}, "dB at Min", 0},

        {Kind::Radio, "rbConv_dBu", "GroupBox3", {24, 24, 170, 26}, "dBu (ref 0,775V)", 0},
        {Kind::Radio, "rbConv_dBV", "GroupBox3", {24, 48, 170, 26}, "dBV (ref 1,0V)", 1},
        {Kind::Radio, "rbConv_dBm_50R", "GroupBox3", {24, 72, 236, 26}, "dBm (ref 1 mW / 50 ohms)", 2},
        {Kind::Radio, "rbConv_dBm_75R", "GroupBox3", {24, 96, 236, 26}, "dBm (ref 1 mW / 75 ohms)", 3},
        {Kind::Radio, "rbConv_dBm_600R", "GroupBox3", {24, 120, 245, 26}, "dBm (ref 1 mW / 600 ohms)", 4},
        {Kind::Radio, "rbConv_dBFS", "GroupBox3", {24, 144, 182, 26}, "dBFS (ref 20 dBu)", 5},
        {Kind::IntSpin, "ser0dbFSRefdBu", "GroupBox3", {53, 173, 93, 30}, "dBu for 0 dBFS", 6},
    };
    return table;
}

const std::vector<SpinSettings>& spinSettings()
{
    static const std::vector<SpinSettings> table = {
        {"seGraphScaleLinMax", "Graph scale V at Max", 3, 2.0, 0.1, 1.0},
        {"seGraphScaleLinMin", "Graph scale V at Min", 3, 0.0, 0.1, 1.0},
        {"seVoltageMax", "Fader range V at Max", 3, 2.0, 0.1, 1.0},
        {"seVoltageMin", "Fader range V at Min", 3, 0.0, 0.1, 1.0},
        {"seTrackbarButtonStep", "Change step V", 3, 0.001, 0.001, 0.01},
        {"seGraphScaleLogMax", "Log graph scale dB at Max", 1, 20.0, 0.1, 1.0},
        {"seGraphScaleLogMin", "Log graph scale dB at Min", 1, -120.0, 0.1, 1.0},
        {"ser0dbFSRefdBu", "dBu for 0 dBFS", 0, 20.0, 1.0, 10.0},
    };
    return table;
}

} // namespace formlayout
