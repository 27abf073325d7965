#include "frmMain.h"

#include "Application.h"
#include "Fader.h"
#include "FaderAccessible.h"
#include "FormLayout.h"
#include "LevelChart.h"
#include "MarkerPainter.h"
#include "NumberText.h"
#include "Ranges.h"
#include "References.h"
#include "SpinEdit.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <exception>
#include <limits>

using formlayout::Kind;
using level::LevelReference;
using level::VoltageRange;

namespace {

const char* const kPresetNames[8] = {"btnPresetVoltage_10000", "btnPresetVoltage_4000", "btnPresetVoltage_1000",
                                     "btnPresetVoltage_775",   "btnPresetVoltage_100",  "btnPresetVoltage_77",
                                     "btnPresetVoltage_10",    "btnPresetVoltage_7"};
const char* const kRangeNames[4] = {"rbVoltageRange_V", "rbVoltageRange_mV", "rbVoltageRange_uV",
                                    "rbVoltageRange_nV"};
const char* const kReferenceNames[6] = {"rbConv_dBu",     "rbConv_dBV",      "rbConv_dBm_50R",
                                        "rbConv_dBm_75R", "rbConv_dBm_600R", "rbConv_dBFS"};

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kNearBlackGrid(27, 27, 27);

// Tahoma where installed, else a sans-serif of about its width (the stored
// sizes were made for it), else the platform's sans-serif; 8.5 points.
QFont windowFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (const char* family : {"Tahoma", "Liberation Sans", "Arial"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            font.setFamily(QString::fromLatin1(family));
            break;
        }
    }
    font.setPointSizeF(8.5);
    return font;
}

QString fromStd(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void setLabelText(QLabel* label, std::string_view text)
{
    label->setText(fromStd(text));
    label->adjustSize(); // labels are sized to their text
}

// Labels, radio buttons and check boxes never clip their caption: they grow
// to the right when the font needs more room than the stored width.
void growToText(QWidget* widget, Kind kind)
{
    if (kind == Kind::Label || kind == Kind::BoldLabel || kind == Kind::Radio || kind == Kind::CheckBox)
        widget->resize(std::max(widget->width(), widget->sizeHint().width()), widget->height());
}

QWidget* createControl(const formlayout::Control& control, QWidget* parent)
{
    const QString caption = control.caption ? QString::fromUtf8(control.caption) : QString();
    switch (control.kind) {
    case Kind::Panel:
        return new QWidget(parent);
    case Kind::Chart:
        return new LevelChart(parent);
    case Kind::Label:
        return new QLabel(caption, parent);
    case Kind::BoldLabel: {
        auto* label = new QLabel(caption, parent);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        return label;
    }
    case Kind::Button:
        return new QPushButton(caption, parent);
    case Kind::Radio:
        return new QRadioButton(caption, parent);
    case Kind::CheckBox:
        return new QCheckBox(caption, parent);
    case Kind::GroupBox:
        return new QGroupBox(caption, parent);
    case Kind::FloatSpin:
    case Kind::IntSpin: {
        auto* spin = new SpinEdit(control.kind == Kind::FloatSpin ? SpinEdit::Kind::Float : SpinEdit::Kind::Integer,
                                  parent);
        spin->setLabelCaption(caption);
        return spin;
    }
    case Kind::Fader:
        return new Fader(parent);
    }
    return nullptr;
}

// Walks the stored tab orders depth first: a container's children take its place in the chain.
void collectTabChain(QWidget* parent, const QHash<QWidget*, int>& tabOrders, QList<QWidget*>& chain)
{
    QList<QWidget*> children;
    for (QObject* child : parent->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && tabOrders.contains(w))
            children.append(w);
    std::stable_sort(children.begin(), children.end(),
                     [&](QWidget* a, QWidget* b) { return tabOrders.value(a) < tabOrders.value(b); });
    for (QWidget* w : children) {
        if (qobject_cast<QGroupBox*>(w) || w->objectName() == QLatin1String("Panel1"))
            collectTabChain(w, tabOrders, chain);
        else
            chain.append(w);
    }
}

// Runs a handler; an error it raises is shown in the error box and goes no
// further, so nothing unwinds through Qt's signal and event dispatch.
template <typename Handler>
void guarded(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()));
    }
}

int saturatedAdd(int position, int delta)
{
    const long long sum = static_cast<long long>(position) + delta;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    QAccessible::installFactory(faderAccessibleFactory);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Veltara (by the Veltara developers)"));
    setFont(windowFont());
    resize(fromDesign(formlayout::kClientSize.width()), fromDesign(formlayout::kClientSize.height()));

    createControls();
    wireEvents();
    // An error in the start sequence skips its remaining steps; the window still opens.
    try {
        FormCreate(this);
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()));
    }
}

void TForm1::createControls()
{
    QHash<QString, QWidget*> byName;
    QHash<QWidget*, int> tabOrders;
    for (const auto& control : formlayout::controls()) {
        QWidget* parent = control.parent ? byName.value(QString::fromUtf8(control.parent)) : this;
        QWidget* widget = createControl(control, parent);
        widget->setObjectName(QString::fromUtf8(control.name));
        widget->setGeometry(formlayout::fromDesign(control.design));
        growToText(widget, control.kind);
        byName.insert(widget->objectName(), widget);
        if (control.tabOrder >= 0)
            tabOrders.insert(widget, control.tabOrder);
    }
    auto find = [&](const char* name) { return byName.value(QString::fromUtf8(name)); };

    Chart1 = static_cast<LevelChart*>(find("Chart1"));
    Panel1 = find("Panel1");
    GroupBox1 = static_cast<QGroupBox*>(find("GroupBox1"));
    GroupBox2 = static_cast<QGroupBox*>(find("GroupBox2"));
    GroupBox3 = static_cast<QGroupBox*>(find("GroupBox3"));
    seGraphScaleLinMin = static_cast<SpinEdit*>(find("seGraphScaleLinMin"));
    seGraphScaleLinMax = static_cast<SpinEdit*>(find("seGraphScaleLinMax"));
    seGraphScaleLogMin = static_cast<SpinEdit*>(find("seGraphScaleLogMin"));
    seGraphScaleLogMax = static_cast<SpinEdit*>(find("seGraphScaleLogMax"));
    seVoltageMax = static_cast<SpinEdit*>(find("seVoltageMax"));
    seVoltageMin = static_cast<SpinEdit*>(find("seVoltageMin"));
    seTrackbarButtonStep = static_cast<SpinEdit*>(find("seTrackbarButtonStep"));
    ser0dbFSRefdBu = static_cast<SpinEdit*>(find("ser0dbFSRefdBu"));
    cbLinkTrackbarGraphScale = static_cast<QCheckBox*>(find("cbLinkTrackbarGraphScale"));
    tbVoltage = static_cast<Fader*>(find("tbVoltage"));
    lblVoltageMax = static_cast<QLabel*>(find("lblVoltageMax"));
    lblVoltageMin = static_cast<QLabel*>(find("lblVoltageMin"));
    lblTrackbarPos = static_cast<QLabel*>(find("lblTrackbarPos"));
    btnVoltagePlus = static_cast<QPushButton*>(find("btnVoltagePlus"));
    btnVoltageMinus = static_cast<QPushButton*>(find("btnVoltageMinus"));
    for (int i = 0; i < 8; ++i) {
        btnPresetVoltage[i] = static_cast<QPushButton*>(find(kPresetNames[i]));
        btnPresetVoltage[i]->setProperty("Tag", level::kPresetPositions[i]);
    }
    // Each group of radio buttons is exclusive on its own: one is always
    // checked, and a click on the checked one changes nothing. (Qt's automatic
    // grouping would also take in the radio buttons of the panel's group boxes.)
    auto* ranges = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        rbVoltageRange[i] = static_cast<QRadioButton*>(find(kRangeNames[i]));
        ranges->addButton(rbVoltageRange[i]);
    }
    auto* references = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        rbConv[i] = static_cast<QRadioButton*>(find(kReferenceNames[i]));
        references->addButton(rbConv[i]);
    }

    // The panel keeps its width at the right edge; the chart takes the rest.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Chart1, 1);
    layout->addWidget(Panel1, 0);
    Panel1->setFixedWidth(fromDesign(formlayout::kPanelWidth));

    // Stored values.
    for (QLabel* label : {lblVoltageMax, lblVoltageMin, lblTrackbarPos})
        label->adjustSize();
    QPalette grey = lblTrackbarPos->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    lblTrackbarPos->setPalette(grey);

    for (const auto& s : formlayout::spinSettings()) {
        auto* spin = static_cast<SpinEdit*>(find(s.name));
        spin->setAccessibleName(QString::fromUtf8(s.accessibleName));
        spin->setPrecision(s.precision);
        spin->setSteps(s.smallStep, s.largeStep);
        if (spin->kind() == SpinEdit::Kind::Integer)
            spin->setValue(static_cast<int>(s.value));
        else
            spin->setFloatValue(s.value);
        spin->setColor(kWhite);
    }
    cbLinkTrackbarGraphScale->setChecked(true);
    rbVoltageRange[0]->setChecked(true);
    rbConv[0]->setChecked(true);

    tbVoltage->setAccessibleName(tr("Voltage"));
    Chart1->setAccessibleName(tr("Level chart"));
    tbVoltage->setMinimum(0);
    tbVoltage->setMaximum(2000);
    tbVoltage->setPosition(775);
    tbVoltage->setPageSize(10);

    // The chart as stored: black, not automatic, empty series in lime and orange.
    ChartAxis& left = Chart1->leftAxis();
    ChartAxis& right = Chart1->rightAxis();
    left.setMinMax(0, 2);
    left.setTitle(QStringLiteral("Volts"));
    right.setMinMax(-80, 20);
    right.setTitle(QStringLiteral("dBu"));
    Chart1->setTitle(QStringLiteral("0,775 V <=> 0 dBu"));
    Chart1->setContextMenuPolicy(Qt::CustomContextMenu);

    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    ActGraphCopyToClipboard = new QAction(tr("Copy to clipboard"), ActionList1);
    ActGraphCopyToClipboard->setObjectName(QStringLiteral("ActGraphCopyToClipboard"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copytoclipboard1 = PopupMenu1->addAction(ActGraphCopyToClipboard->text());
    Copytoclipboard1->setObjectName(QStringLiteral("Copytoclipboard1"));

    QList<QWidget*> chain;
    collectTabChain(this, tabOrders, chain);
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TForm1::wireEvents()
{
    // Each event runs its handler guarded, with the control as the sender.
    auto wire = [this](auto* control, auto signal, void (TForm1::*handler)(QObject*)) {
        connect(control, signal, this, [this, control, handler] { guarded([&] { (this->*handler)(control); }); });
    };
    // A radio button reports a click only when it becomes checked.
    auto wireRadio = [this](QRadioButton* radio, void (TForm1::*handler)(QObject*)) {
        connect(radio, &QRadioButton::toggled, this, [this, radio, handler](bool checked) {
            if (checked)
                guarded([&] { (this->*handler)(radio); });
        });
    };

    wire(tbVoltage, &Fader::changed, &TForm1::tbVoltageChange);
    for (QPushButton* button : btnPresetVoltage)
        wire(button, &QPushButton::clicked, &TForm1::btnPresetVoltage_10000Click);
    for (QPushButton* button : {btnVoltagePlus, btnVoltageMinus})
        wire(button, &QPushButton::clicked, &TForm1::btnVoltagePlusClick);
    wire(seTrackbarButtonStep, &SpinEdit::changed, &TForm1::seTrackbarButtonStepChange);
    for (QRadioButton* radio : rbVoltageRange)
        wireRadio(radio, &TForm1::rbVoltageRange_VClick);
    for (QRadioButton* radio : rbConv)
        wireRadio(radio, &TForm1::rbConv_dBuClick);
    wire(ser0dbFSRefdBu, &SpinEdit::changed, &TForm1::ser0dbFSRefdBuChange);
    for (SpinEdit* spin : {seGraphScaleLogMax, seGraphScaleLogMin})
        wire(spin, &SpinEdit::changed, &TForm1::seGraphScaleLogMaxChange);
    for (SpinEdit* spin : {seVoltageMax, seVoltageMin})
        wire(spin, &SpinEdit::changed, &TForm1::seVoltageMaxChange);
    for (SpinEdit* spin : {seGraphScaleLinMax, seGraphScaleLinMin})
        wire(spin, &SpinEdit::changed, &TForm1::seGraphScaleLinMaxChange);
    wire(cbLinkTrackbarGraphScale, &QCheckBox::toggled, &TForm1::cbLinkTrackbarGraphScaleClick);
    wire(ActGraphCopyToClipboard, &QAction::triggered, &TForm1::ActGraphCopyToClipboardExecute);

    connect(Chart1, &LevelChart::afterDraw, this,
            [this](QPainter* painter) { guarded([&] { Chart1AfterDraw(painter); }); });
    connect(Chart1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Chart1->mapToGlobal(pos)); });
    // The menu item shows the action's caption and runs the action.
    connect(Copytoclipboard1, &QAction::triggered, ActGraphCopyToClipboard, &QAction::trigger);
}

void TForm1::FormCreate(QObject*)
{
    // Caption labels of the spin edits at 8 points.
    for (SpinEdit* spin : findChildren<SpinEdit*>()) {
        QLabel* caption = spin->captionLabel();
        QFont font = caption->font();
        font.setPointSizeF(8);
        caption->setFont(font);
    }

    // Each vertical axis wears the colour of its series.
    ChartAxis& left = Chart1->leftAxis();
    ChartAxis& right = Chart1->rightAxis();
    left.setLabelColor(Chart1->serieLin().lineColor);
    right.setLabelColor(Chart1->serieLog().lineColor);
    left.setGridColor(kNearBlackGrid);
    right.setGridColor(kNearBlackGrid);
    left.setTitleColor(Chart1->serieLin().lineColor);
    right.setTitleColor(Chart1->serieLog().lineColor);
    left.setValuePicture(QStringLiteral("0.000"));
    right.setValuePicture(QStringLiteral("0.0"));

    rbVoltageRange_VClick(nullptr);
    seGraphScaleLogMaxChange(nullptr);
    rbConv_dBuClick(rbConv[1]);
    ser0dbFSRefdBuChange(nullptr);
    tbVoltageChange(nullptr);
}

std::optional<VoltageRange> TForm1::checkedRange() const
{
    for (int i = 0; i < 4; ++i)
        if (rbVoltageRange[i]->isChecked())
            return level::kVoltageRanges[static_cast<std::size_t>(i)];
    return std::nullopt;
}

std::optional<LevelReference> TForm1::checkedReference() const
{
    for (int i = 0; i < 6; ++i)
        if (rbConv[i]->isChecked())
            return level::kLevelReferences[static_cast<std::size_t>(i)];
    return std::nullopt;
}

std::string TForm1::decimalSeparator() const
{
    return locale().decimalPoint().toStdString();
}

void TForm1::UpdateReading()
{
    auto update = level::UpdateReading(std::move(m_reading),
                                       {tbVoltage->position(), checkedRange(), checkedReference(), m_refVolts0dBFS},
                                       decimalSeparator());
    m_reading = std::move(update.reading);
    setLabelText(lblTrackbarPos, update.positionLabel);
    tbVoltage->setValueText(fromStd(m_reading.TextLin));
}

void TForm1::RefreshChart()
{
    const QString title = fromStd(level::FormatChartTitle(m_reading.ValueLin, m_reading.ValueLog, checkedRange(),
                                                          checkedReference(), decimalSeparator()));
    Chart1->setTitle(title);
    Chart1->setAccessibleDescription(title);
    Chart1->clearSeries();
}

void TForm1::tbVoltageChange(QObject*)
{
    UpdateReading();
    RefreshChart();
}

void TForm1::btnPresetVoltage_10000Click(QObject* Sender)
{
    auto* button = qobject_cast<QPushButton*>(Sender);
    if (!button)
        return;
    const int tag = button->property("Tag").toInt();
    if (checkedRange())
        tbVoltage->setPosition(tag);
}

void TForm1::btnVoltagePlusClick(QObject* Sender)
{
    if (Sender == btnVoltagePlus)
        tbVoltage->setPosition(saturatedAdd(tbVoltage->position(), 1));
    else if (Sender == btnVoltageMinus)
        tbVoltage->setPosition(saturatedAdd(tbVoltage->position(), -1));
}

void TForm1::seTrackbarButtonStepChange(QObject*)
{
    // Halves to even; a thousandfold beyond the 32-bit range saturates.
    tbVoltage->setButtonStep(level::roundToInt32(seTrackbarButtonStep->floatValue() * 1000.0));
}

void TForm1::rbVoltageRange_VClick(QObject*)
{
    if (const auto range = checkedRange()) {
        const level::RangeInfo& info = level::rangeInfo(*range);
        const auto labels = level::faderBoundLabels(tbVoltage->maximum(), tbVoltage->minimum(), *range,
                                                    decimalSeparator());
        setLabelText(lblVoltageMax, labels.max);
        setLabelText(lblVoltageMin, labels.min);
        Chart1->leftAxis().setTitle(fromStd(info.leftAxisTitle));
        Chart1->leftAxis().setValuePicture(fromStd(info.leftAxisValuePicture));
        applyLeftAxisBounds(*range);
        for (int i = 0; i < 8; ++i)
            btnPresetVoltage[i]->setText(fromStd(info.presetCaptions[static_cast<std::size_t>(i)]));
        btnVoltagePlus->setText(fromStd(info.stepUpCaption));
        btnVoltageMinus->setText(fromStd(info.stepDownCaption));
    }
    tbVoltageChange(nullptr);
}

void TForm1::applyLeftAxisBounds(VoltageRange range)
{
    // Both bounds at once, so the axis cannot refuse the first of them. A pair
    // that is not in order is not applied; the axis then keeps showing the
    // same voltages in the new range's unit.
    ChartAxis& axis = Chart1->leftAxis();
    const double factor = level::rangeInfo(range).leftAxisBoundFactor;
    const double max = seGraphScaleLinMax->floatValue();
    const double min = seGraphScaleLinMin->floatValue();
    if (max > min) {
        const level::AxisBounds bounds = level::leftAxisBounds(max, min, range);
        axis.setMinMax(bounds.min, bounds.max);
    } else {
        const double rescale = factor / m_leftAxisFactor;
        axis.setMinMax(axis.minimum() * rescale, axis.maximum() * rescale);
    }
    m_leftAxisFactor = factor;
}

void TForm1::rbConv_dBuClick(QObject*)
{
    if (const auto reference = checkedReference())
        Chart1->rightAxis().setTitle(fromStd(level::referenceTexts(*reference).rightAxisTitle));
    UpdateReading();
    RefreshChart();
}

void TForm1::ser0dbFSRefdBuChange(QObject*)
{
    const level::DbfsReference dbfs = level::dbfsReference(ser0dbFSRefdBu->value());
    m_refVolts0dBFS = dbfs.refVolts0dBFS;
    rbConv[5]->setText(QString::fromStdString(dbfs.caption));
    growToText(rbConv[5], Kind::Radio);
    UpdateReading();
    RefreshChart();
}

void TForm1::seGraphScaleLogMaxChange(QObject*)
{
    const double max = seGraphScaleLogMax->floatValue();
    const double min = seGraphScaleLogMin->floatValue();
    if (!(max > min))
        return;
    try {
        Chart1->rightAxis().setMaximum(max);
        Chart1->rightAxis().setMinimum(min);
        seGraphScaleLogMin->setColor(kWhite);
        seGraphScaleLogMax->setColor(kWhite);
    } catch (const AxisRangeError&) {
        seGraphScaleLogMin->setColor(kRed);
        seGraphScaleLogMax->setColor(kRed);
    }
}

void TForm1::seVoltageMaxChange(QObject* Sender)
{
    const double max = seVoltageMax->floatValue();
    const double min = seVoltageMin->floatValue();
    if (max > min) {
        // Only the end that changed is applied; bounds beyond 32 bits saturate.
        try {
            if (Sender == seVoltageMin)
                tbVoltage->setMinimum(level::roundToInt32(min * 1000.0));
            if (Sender == seVoltageMax)
                tbVoltage->setMaximum(level::roundToInt32(max * 1000.0));
            seVoltageMin->setColor(kWhite);
            seVoltageMax->setColor(kWhite);
        } catch (const AxisRangeError&) {
            seVoltageMin->setColor(kRed);
            seVoltageMax->setColor(kRed);
        }
        rbVoltageRange_VClick(nullptr);
    }

    // With the link, the changed end is copied even when the pair was ignored.
    if (!cbLinkTrackbarGraphScale->isChecked())
        return;
    if (Sender == seVoltageMin)
        copyLinked(seVoltageMin, seGraphScaleLinMin);
    else if (Sender == seVoltageMax)
        copyLinked(seVoltageMax, seGraphScaleLinMax);
    else
        return;
    // The axis takes the copy at once, without running the link back.
    applyGraphScaleLin();
}

void TForm1::seGraphScaleLinMaxChange(QObject* Sender)
{
    applyGraphScaleLin();
    if (!cbLinkTrackbarGraphScale->isChecked())
        return;
    if (Sender == seGraphScaleLinMin) {
        copyLinked(seGraphScaleLinMin, seVoltageMin);
        seVoltageMaxChange(seVoltageMin);
    } else if (Sender == seGraphScaleLinMax) {
        copyLinked(seGraphScaleLinMax, seVoltageMax);
        seVoltageMaxChange(seVoltageMax);
    }
}

void TForm1::applyGraphScaleLin()
{
    const double max = seGraphScaleLinMax->floatValue();
    const double min = seGraphScaleLinMin->floatValue();
    if (!(max > min))
        return;
    const auto range = checkedRange();
    const double factor = range ? level::rangeInfo(*range).leftAxisBoundFactor : m_leftAxisFactor;
    // The maximum goes first, so a pair wholly below the axis is refused.
    try {
        Chart1->leftAxis().setMaximum(max * factor);
        Chart1->leftAxis().setMinimum(min * factor);
        m_leftAxisFactor = factor;
        if (range) {
            const auto labels = level::faderBoundLabels(tbVoltage->maximum(), tbVoltage->minimum(), *range,
                                                        decimalSeparator());
            setLabelText(lblVoltageMax, labels.max);
            setLabelText(lblVoltageMin, labels.min);
        }
        seGraphScaleLinMin->setColor(kWhite);
        seGraphScaleLinMax->setColor(kWhite);
    } catch (const AxisRangeError&) {
        seGraphScaleLinMin->setColor(kRed);
        seGraphScaleLinMax->setColor(kRed);
    }
}

void TForm1::cbLinkTrackbarGraphScaleClick(QObject*)
{
    if (!cbLinkTrackbarGraphScale->isChecked())
        return;
    const bool differs = seGraphScaleLinMin->floatValue() != seVoltageMin->floatValue() ||
                         seGraphScaleLinMax->floatValue() != seVoltageMax->floatValue();
    copyLinked(seVoltageMin, seGraphScaleLinMin);
    copyLinked(seVoltageMax, seGraphScaleLinMax);
    if (differs)
        applyGraphScaleLin();
}

// Program writes into a linked spin edit never run its handler. A target that
// already holds the value keeps its text, so a field the user is typing in is
// not rewritten under the cursor by the copy that comes back to it.
void TForm1::copyLinked(SpinEdit* from, SpinEdit* to)
{
    const double value = from->floatValue();
    if (to->floatValue() == value)
        return;
    const QSignalBlocker detached(to);
    to->setFloatValue(value);
}

void TForm1::ActGraphCopyToClipboardExecute(QObject*)
{
    QApplication::clipboard()->setImage(Chart1->renderImage());
}

void TForm1::Chart1AfterDraw(QPainter* painter)
{
    const ChartAxis& left = Chart1->leftAxis();
    const ChartAxis& right = Chart1->rightAxis();
    // The canvas arrives in the typeface of the axes' labels; both marker labels use it.
    const QString family = painter->font().family();
    const QFontMetrics metrics(markerFont(family), painter->device());
    const markergeometry::OverlayInput input{m_reading.ValueLinAxis,
                                             m_reading.ValueLog,
                                             m_reading.ValueLogAxis,
                                             left.minimum(),
                                             left.maximum(),
                                             right.minimum(),
                                             right.maximum(),
                                             Chart1->chartRect(),
                                             metrics.horizontalAdvance(fromStd(m_reading.TextLin)),
                                             metrics.horizontalAdvance(fromStd(m_reading.TextLog))};
    const markergeometry::Overlay overlay = markergeometry::overlayGeometry(input);
    DrawLevelMarkers(*painter, overlay, family);
    DrawOutOfRangeArrows(*painter, overlay);
}

void TForm1::DrawLevelMarkers(QPainter& painter, const markergeometry::Overlay& overlay, const QString& family)
{
    paintMarker(painter, overlay.voltage, fromStd(m_reading.TextLin), {family, Chart1->leftAxis().labelColor()});
    paintMarker(painter, overlay.level, fromStd(m_reading.TextLog), {family, Chart1->rightAxis().labelColor()});
}

void TForm1::DrawOutOfRangeArrows(QPainter& painter, const markergeometry::Overlay& overlay)
{
    paintArrows(painter, overlay);
}
