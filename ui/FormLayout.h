#pragma once

#include "chart/DesignPixels.h"
#include "level/LevelTypes.h"
#include "level/Ranges.h"

#include <QRect>
#include <QSize>

#include <array>
#include <vector>

// The stored layout of the main window as data: every control with its kind,
// name, parent, place and size in design pixels (144 pixels per inch),
// stored caption and tab order among its siblings.
namespace ui::formlayout {

// The names of the controls that the window's code reaches. The table and the
// window both take them from here, so each is written once.
namespace name {
inline constexpr char Chart1[] = "Chart1";
inline constexpr char Panel1[] = "Panel1";
inline constexpr char GroupBox1[] = "GroupBox1";
inline constexpr char GroupBox2[] = "GroupBox2";
inline constexpr char GroupBox3[] = "GroupBox3";
inline constexpr char lblVoltageMax[] = "lblVoltageMax";
inline constexpr char lblVoltageMin[] = "lblVoltageMin";
inline constexpr char lblTrackbarPos[] = "lblTrackbarPos";
inline constexpr char tbVoltage[] = "tbVoltage";
inline constexpr char btnVoltagePlus[] = "btnVoltagePlus";
inline constexpr char btnVoltageMinus[] = "btnVoltageMinus";
inline constexpr char seGraphScaleLinMax[] = "seGraphScaleLinMax";
inline constexpr char seGraphScaleLinMin[] = "seGraphScaleLinMin";
inline constexpr char seVoltageMax[] = "seVoltageMax";
inline constexpr char seVoltageMin[] = "seVoltageMin";
inline constexpr char cbLinkTrackbarGraphScale[] = "cbLinkTrackbarGraphScale";
inline constexpr char seTrackbarButtonStep[] = "seTrackbarButtonStep";
inline constexpr char seGraphScaleLogMax[] = "seGraphScaleLogMax";
inline constexpr char seGraphScaleLogMin[] = "seGraphScaleLogMin";
inline constexpr char ser0dbFSRefdBu[] = "ser0dbFSRefdBu";
} // namespace name

// The preset buttons, top to bottom, in the order of level::kPresetPositions.
inline constexpr std::array<const char*, level::kPresetCount> kPresetButtons = {
    "btnPresetVoltage_10000", "btnPresetVoltage_4000", "btnPresetVoltage_1000", "btnPresetVoltage_775",
    "btnPresetVoltage_100",   "btnPresetVoltage_77",   "btnPresetVoltage_10",   "btnPresetVoltage_7"};
// The radio buttons of each group, in the order of the model's enum.
inline constexpr std::array<const char*, level::kVoltageRanges.size()> kRangeButtons = {
    "rbVoltageRange_V", "rbVoltageRange_mV", "rbVoltageRange_uV", "rbVoltageRange_nV"};
inline constexpr std::array<const char*, level::kLevelReferences.size()> kReferenceButtons = {
    "rbConv_dBu", "rbConv_dBV", "rbConv_dBm_50R", "rbConv_dBm_75R", "rbConv_dBm_600R", "rbConv_dBFS"};

enum class Kind { Panel, Chart, Label, BoldLabel, Button, Radio, CheckBox, GroupBox, FloatSpin, IntSpin, Fader };

struct Control {
    Kind kind;
    const char* name;
    const char* parent; // nullptr: the window itself
    QRect design;
    const char* caption; // the stored text: a label's, a button's, a group box's title, a spin edit's caption label
    int tabOrder;        // -1: not in the tab chain
};

// In creation order; a parent always comes before its children.
const std::vector<Control>& controls();

struct SpinSettings {
    const char* name;
    const char* accessibleName; // the caption alone repeats: the group names the pair
    int precision;
    double value;
    double smallStep;
    double largeStep;
};

const std::vector<SpinSettings>& spinSettings();

inline QRect fromDesign(const QRect& design)
{
    return QRect(chart::fromDesign(design.x()), chart::fromDesign(design.y()), chart::fromDesign(design.width()),
                 chart::fromDesign(design.height()));
}

// The window's client area and the panel's width, in design pixels.
inline constexpr QSize kClientSize{1161, 693};
inline constexpr int kPanelWidth = 487;

} // namespace ui::formlayout
