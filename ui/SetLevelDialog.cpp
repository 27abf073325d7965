#include "ui/SetLevelDialog.h"

#include "level/Quantity.h"
#include "ui/AppSettings.h"
#include "ui/FaderPlanText.h"
#include "ui/FocusReturn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

SetLevelDialog::SetLevelDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSetLevel"));
    setWindowTitle(tr("Set voltage or level"));

    // The line, with the accepted entries in its list.
    cbLevelHistory = new QComboBox(this);
    cbLevelHistory->setObjectName(QStringLiteral("cbLevelHistory"));
    cbLevelHistory->setAccessibleName(tr("Voltage or level"));
    cbLevelHistory->setEditable(true);
    // The list changes only on OK, and the line completes nothing while typing.
    cbLevelHistory->setInsertPolicy(QComboBox::NoInsert);
    cbLevelHistory->setCompleter(nullptr);
    cbLevelHistory->setMaxVisibleItems(20); // the whole history
    cbLevelHistory->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    edLevel = new QLineEdit(cbLevelHistory);
    edLevel->setObjectName(QStringLiteral("edLevel"));
    edLevel->setAccessibleName(tr("Voltage or level"));
    edLevel->setPlaceholderText(tr("1.228 V, +4 dBu, -10 dBV, 0 dBm600, -18 dBFS, 2.83 Vpp, 1 W @ 8"));
    edLevel->setClearButtonEnabled(true);
    cbLevelHistory->setLineEdit(edLevel);
    // Wide enough for the placeholder's examples.
    QStyleOptionComboBox option;
    option.initFrom(cbLevelHistory);
    option.editable = true;
    const QSize text(edLevel->fontMetrics().horizontalAdvance(edLevel->placeholderText()) + 24,
                     edLevel->sizeHint().height());
    cbLevelHistory->setMinimumWidth(
        cbLevelHistory->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, cbLevelHistory).width());

    auto* caption = new QLabel(tr("&Voltage or level:"), this);
    caption->setBuddy(cbLevelHistory);

    lblLevelPreview = new QLabel(this);
    lblLevelPreview->setObjectName(QStringLiteral("lblLevelPreview"));
    lblLevelPreview->setAccessibleName(tr("What OK will set"));
    lblLevelPreview->setWordWrap(true);
    lblLevelPreview->setTextFormat(Qt::PlainText);
    lblLevelPreview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for four lines, so that the dialog keeps its size while the text changes.
    lblLevelPreview->setMinimumHeight(lblLevelPreview->fontMetrics().lineSpacing() * 4);
    lblLevelPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cbWidenFaderRange = new QCheckBox(tr("&Widen the fader range to fit"), this);
    cbWidenFaderRange->setObjectName(QStringLiteral("cbWidenFaderRange"));

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(cbLevelHistory);
    layout->addWidget(lblLevelPreview);
    layout->addWidget(cbWidenFaderRange);
    layout->addStretch(1);
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    setTabOrder(cbLevelHistory, cbWidenFaderRange);
    setTabOrder(cbWidenFaderRange, m_buttons);

    // Shift+Delete on an entry of the open list removes it.
    cbLevelHistory->view()->installEventFilter(this);

    // The waveform of "All levels", also as it changes there.
    m_waveform = AppSettings().levelsWaveform();
    connect(&SettingsSignals::instance(), &SettingsSignals::levelsWaveformChanged, this, [this] {
        m_waveform = AppSettings().levelsWaveform();
        updatePreview();
    });

    connect(edLevel, &QLineEdit::textChanged, this, &SetLevelDialog::updatePreview);
    connect(cbWidenFaderRange, &QCheckBox::toggled, this, &SetLevelDialog::updatePreview);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    loadHistory();
    updatePreview();
}

void SetLevelDialog::setReading(const WindowReading& reading)
{
    m_frame = reading.faderFrame;
    m_decimalSeparator = reading.decimalSeparator;
    updatePreview();
}

void SetLevelDialog::openActive()
{
    // Modal to the whole program rather than to its window alone, as open()
    // would make it: the same windows are blocked. But as the dialog takes
    // the focus from "All levels", Qt hands the focus that window loses on to
    // the window that blocks it, and for a window-modal dialog it names the
    // main window there: the main window would keep the focus and drop the keys.
    setWindowModality(Qt::ApplicationModal);
    if (!isVisible()) {
        m_returnWindow = QApplication::activeWindow();
        m_returnFocus = QApplication::focusWidget();
    }
    show();
    raise();
    activateWindow();
}

void SetLevelDialog::accept()
{
    // Return with OK disabled, or a text that sets nothing: nothing happens.
    if (!m_target.ok())
        return;
    remember(edLevel->text().trimmed());
    QDialog::accept();
}

// OK, Cancel, Return and Escape alike: the window the dialog was opened from
// gets the focus back, where the window of the program it is modal to would
// otherwise take it, whichever that is.
void SetLevelDialog::done(int result)
{
    QDialog::done(result);
    giveFocusBack(m_returnWindow, m_returnFocus);
    m_returnWindow.clear();
    m_returnFocus.clear();
}

bool SetLevelDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cbLevelHistory->view() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex entry = cbLevelHistory->view()->currentIndex();
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ShiftModifier && entry.isValid()) {
            forget(entry.row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SetLevelDialog::showEvent(QShowEvent* event)
{
    // Another window of the program may have accepted entries since.
    loadHistory();
    edLevel->selectAll();
    edLevel->setFocus();
    QDialog::showEvent(event);
}

void SetLevelDialog::loadHistory()
{
    const QStringList entries = AppSettings().levelHistory();
    QStringList listed;
    for (int i = 0; i < cbLevelHistory->count(); ++i)
        listed << cbLevelHistory->itemText(i);
    if (listed == entries)
        return;
    // Filling the list would put its first entry in the line: the line keeps its text.
    const QString text = edLevel->text();
    const QSignalBlocker blockLine(edLevel);
    const QSignalBlocker blockList(cbLevelHistory);
    cbLevelHistory->clear();
    cbLevelHistory->addItems(entries);
    cbLevelHistory->setCurrentIndex(-1);
    edLevel->setText(text);
}

void SetLevelDialog::remember(const QString& entry)
{
    if (entry.isEmpty())
        return;
    AppSettings settings;
    QStringList entries = settings.levelHistory();
    entries.removeAll(entry);
    entries.prepend(entry);
    settings.setLevelHistory(entries);
    loadHistory();
}

// Out of the list and the kept history; the line keeps its text, and the
// open list its place.
void SetLevelDialog::forget(int row)
{
    const QString entry = cbLevelHistory->itemText(row);
    AppSettings settings;
    QStringList entries = settings.levelHistory();
    entries.removeAll(entry);
    settings.setLevelHistory(entries);

    const QString text = edLevel->text();
    {
        const QSignalBlocker blockLine(edLevel);
        const QSignalBlocker blockList(cbLevelHistory);
        cbLevelHistory->removeItem(row);
        cbLevelHistory->setCurrentIndex(-1);
        edLevel->setText(text);
    }
    if (cbLevelHistory->count() == 0) {
        cbLevelHistory->hidePopup();
        return;
    }
    QAbstractItemView* list = cbLevelHistory->view();
    list->setCurrentIndex(list->model()->index(std::min(row, cbLevelHistory->count() - 1), 0));
}

void SetLevelDialog::updatePreview()
{
    m_target = level::planFaderTarget(edLevel->text().toStdString(), m_frame, m_waveform,
                                      cbWidenFaderRange->isChecked(), m_decimalSeparator.toStdString());
    if (edLevel->text().trimmed().isEmpty()) {
        lblLevelPreview->setText(tr("Type a voltage, a level or a power."));
    } else if (m_target.outcome == level::FaderOutcome::NotAQuantity) {
        lblLevelPreview->setText(FaderPlanText::preview(m_target, m_frame, m_decimalSeparator));
    } else {
        // The typed quantity as this program reads it, then what OK does with it.
        const level::QuantityResult typed = level::parseQuantity(edLevel->text().toStdString(),
                                                                 m_decimalSeparator.toStdString());
        const std::optional<double> volts = m_target.outcome == level::FaderOutcome::NoVoltage
                                                ? std::nullopt
                                                : std::optional(m_target.volts);
        const QString plan = FaderPlanText::preview(m_target, m_frame, m_decimalSeparator);
        lblLevelPreview->setText(typed.ok()
                                     ? FaderPlanText::typed(*typed.quantity, m_waveform, volts, m_decimalSeparator) +
                                           QLatin1Char('\n') + plan
                                     : plan);
    }
    cbWidenFaderRange->setEnabled(m_target.outside);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_target.ok());
}

} // namespace ui
