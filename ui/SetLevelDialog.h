#pragma once

#include "level/FaderTarget.h"
#include "level/Waveform.h"
#include "ui/WindowReading.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace ui {

// "Set voltage or level": one line for any voltage, level or power, and a
// preview that says, while typing, exactly which fader step OK will set, or
// why there is none. A typed peak, peak-to-peak or average voltage counts
// through the waveform chosen in "All levels". The dialog keeps its text
// while the program runs; the line's list holds the entries accepted with
// OK, newest first, kept between runs in the user's settings; Shift+Delete
// in the open list removes one.
class SetLevelDialog : public QDialog {
    Q_OBJECT

public:
    explicit SetLevelDialog(QWidget* parent = nullptr);

    // The window's reading, as it stands and after every change; the preview follows it.
    void setReading(const ui::WindowReading& reading);

    // What OK does for the text and the check box as they are.
    const level::FaderTarget& target() const { return m_target; }

    // Opens the dialog over its window, active and with its text selected,
    // whichever window of the program had the focus. Closed, the dialog gives
    // the focus back to the window and the control that had it.
    void openActive();

    // OK: only with a step to set; the text goes to the top of the history.
    void accept() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updatePreview();
    void loadHistory();
    void remember(const QString& entry);
    void forget(int row);

    QComboBox* cbLevelHistory = nullptr;
    QLineEdit* edLevel = nullptr;
    QLabel* lblLevelPreview = nullptr;
    QCheckBox* cbWidenFaderRange = nullptr;
    QDialogButtonBox* m_buttons = nullptr;

    level::FaderFrame m_frame;
    level::Waveform m_waveform; // that of "All levels"
    QString m_decimalSeparator = QStringLiteral(".");
    level::FaderTarget m_target;
    QPointer<QWidget> m_returnWindow; // where the focus was as the dialog opened
    QPointer<QWidget> m_returnFocus;
};

} // namespace ui
