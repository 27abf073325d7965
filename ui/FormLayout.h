#pragma once

#include "DesignPixels.h"

#include <QRect>
#include <QSize>

#include <vector>

// The stored layout of the main window as data: every control with its kind,
// name, parent, place and size in design pixels (144 pixels per inch),
// stored caption and tab order among its siblings.
namespace formlayout {

enum class Kind { Panel, Chart, Label, BoldLabel, Button, Radio, CheckBox, GroupBox, FloatSpin, IntSpin, Fader };

struct Control {
    Kind kind;
    const char* name;
    const char* parent; // nullptr: the window itself
    QRect design;
    const char* caption; // a button's caption, a spin edit's label, a preset's nothing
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
    return QRect(::fromDesign(design.x()), ::fromDesign(design.y()), ::fromDesign(design.width()),
                 ::fromDesign(design.height()));
}

// The window's client area and the panel's width, in design pixels.
inline constexpr QSize kClientSize{1161, 693};
inline constexpr int kPanelWidth = 487;

} // namespace formlayout
