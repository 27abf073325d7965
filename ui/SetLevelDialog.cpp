#include "ui/SetLevelDialog.h"

#include "ui/FaderPlanText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

SetLevelDialog::SetLevelDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSetLevel"));
    setWindowTitle(tr("Set voltage or level"));

    edLevel = new QLineEdit(this);
    edLevel->setObjectName(QStringLiteral("edLevel"));
    edLevel->setAccessibleName(tr("Voltage or level"));
    edLevel->setPlaceholderText(tr("1.228 V, +4 dBu, -10 dBV, 0 dBm600, -18 dBFS, 2.83 Vpp, 1 W @ 8"));
    edLevel->setClearButtonEnabled(true);
    // Wide enough for the placeholder's examples.
    edLevel->setMinimumWidth(edLevel->fontMetrics().horizontalAdvance(edLevel->placeholderText()) + 24);

    auto* caption = new QLabel(tr("&Voltage or level:"), this);
    caption->setBuddy(edLevel);

    lblLevelPreview = new QLabel(this);
    lblLevelPreview->setObjectName(QStringLiteral("lblLevelPreview"));
    lblLevelPreview->setAccessibleName(tr("What OK will set"));
    lblLevelPreview->setWordWrap(true);
    lblLevelPreview->setTextFormat(Qt::PlainText);
    lblLevelPreview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for three lines, so that the dialog keeps its size while the text changes.
    lblLevelPreview->setMinimumHeight(lblLevelPreview->fontMetrics().lineSpacing() * 3);
    lblLevelPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cbWidenFaderRange = new QCheckBox(tr("Widen the fader range to fit"), this);
    cbWidenFaderRange->setObjectName(QStringLiteral("cbWidenFaderRange"));

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(edLevel);
    layout->addWidget(lblLevelPreview);
    layout->addWidget(cbWidenFaderRange);
    layout->addStretch(1);
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    setTabOrder(edLevel, cbWidenFaderRange);
    setTabOrder(cbWidenFaderRange, m_buttons);

    connect(edLevel, &QLineEdit::textChanged, this, &SetLevelDialog::updatePreview);
    connect(cbWidenFaderRange, &QCheckBox::toggled, this, &SetLevelDialog::updatePreview);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    updatePreview();
}

void SetLevelDialog::setReading(const WindowReading& reading)
{
    m_frame = reading.faderFrame;
    m_decimalSeparator = reading.decimalSeparator;
    updatePreview();
}

void SetLevelDialog::showEvent(QShowEvent* event)
{
    edLevel->selectAll();
    edLevel->setFocus();
    QDialog::showEvent(event);
}

void SetLevelDialog::updatePreview()
{
    m_target = level::planFaderTarget(edLevel->text().toStdString(), m_frame, cbWidenFaderRange->isChecked(),
                                      m_decimalSeparator.toStdString());
    if (edLevel->text().trimmed().isEmpty())
        lblLevelPreview->setText(tr("Type a voltage, a level or a power."));
    else
        lblLevelPreview->setText(FaderPlanText::preview(m_target, m_frame, m_decimalSeparator));
    cbWidenFaderRange->setEnabled(m_target.outside);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_target.ok());
}

} // namespace ui
