#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace ui::controls {

// What a screen reader learns of a fader: a slider, named by the window,
// whose value is spoken as the text the window gives it (the voltage).
QAccessibleInterface* faderAccessibleFactory(const QString& className, QObject* object);

} // namespace ui::controls
