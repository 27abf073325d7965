#pragma once

#include "level/FaderTarget.h"
#include "ui/WindowReading.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace ui {

// "Set voltage or level": one line for any voltage, level or power, and a
// preview that says, while typing, exactly which fader step OK will set, or
// why there is none. The dialog keeps its text while the program runs.
class SetLevelDialog : public QDialog {
    Q_OBJECT

public:
    explicit SetLevelDialog(QWidget* parent = nullptr);

    // The window's reading, as it stands and after every change; the preview follows it.
    void setReading(const ui::WindowReading& reading);

    // What OK does for the text and the check box as they are.
    const level::FaderTarget& target() const { return m_target; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updatePreview();

    QLineEdit* edLevel = nullptr;
    QLabel* lblLevelPreview = nullptr;
    QCheckBox* cbWidenFaderRange = nullptr;
    QDialogButtonBox* m_buttons = nullptr;

    level::FaderFrame m_frame;
    QString m_decimalSeparator = QStringLiteral(".");
    level::FaderTarget m_target;
};

} // namespace ui
