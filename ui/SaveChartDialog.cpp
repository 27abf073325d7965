#include "ui/SaveChartDialog.h"

#include "chart/LevelChart.h"
#include "ui/FileNameIconProvider.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace ui {

SaveChartDialog::SaveChartDialog(QWidget* parent, const QString& folder, const chart::LevelChart& chart)
    : QFileDialog(parent, tr("Save chart as"), folder)
{
    // The model lists the folder in the background and asks the provider for
    // each entry only once back in the event loop: the provider is in place
    // before that, and before any name is selected.
    listByNamesOnly(*this);
    setObjectName(QStringLiteral("dlgSaveChart"));
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters({chart::pngFilter(), chart::svgFilter()});

    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("cbChartImageSize"));
    for (const int scale : {1, 2, 4}) {
        const QSize size = chart::pngSize(chart, scale);
        const QString text = scale == 1 ? tr("%1 \u00D7 %2 (screen)").arg(size.width()).arg(size.height())
                                        : tr("%1 \u00D7 %2 (%3\u00D7)").arg(size.width()).arg(size.height()).arg(scale);
        m_size->addItem(text, scale);
    }
    auto* label = new QLabel(tr("Image si&ze:"), this);
    label->setObjectName(QStringLiteral("lblChartImageSize"));
    label->setBuddy(m_size);
    // Below the file type, in the dialog's own grid.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(m_size, row, 1);
    } else {
        layout()->addWidget(label);
        layout()->addWidget(m_size);
    }
    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        setTabOrder(types, m_size);

    // The size applies to PNG only: the choice follows the filter and a typed suffix.
    connect(this, &QFileDialog::filterSelected, this, &SaveChartDialog::updateSizeChoice);
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, &SaveChartDialog::updateSizeChoice);
    updateSizeChoice();
}

chart::FileFormat SaveChartDialog::format() const
{
    return chart::fileFormatOf(selectedFiles().value(0), selectedNameFilter());
}

void SaveChartDialog::selectFormat(chart::FileFormat format)
{
    selectNameFilter(format == chart::FileFormat::Svg ? chart::svgFilter() : chart::pngFilter());
    updateSizeChoice();
}

int SaveChartDialog::pngScale() const
{
    return m_size->currentData().toInt();
}

void SaveChartDialog::selectPngScale(int scale)
{
    m_size->setCurrentIndex(qMax(0, m_size->findData(scale)));
}

void SaveChartDialog::updateSizeChoice()
{
    m_size->setEnabled(format() == chart::FileFormat::Png);
}

} // namespace ui
