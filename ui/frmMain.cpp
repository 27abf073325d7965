#include "ui/frmMain.h"

#include "chart/ChartPalette.h"
#include "chart/LevelChart.h"
#include "level/NumberText.h"
#include "level/References.h"
#include "ui/Application.h"
#include "ui/controls/Fader.h"
#include "ui/controls/FaderAccessible.h"
#include "ui/FormLayout.h"
#include "ui/ReadingActions.h"
#include "ui/SidePanelLayout.h"
#include "ui/controls/SpinEdit.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <exception>
#include <limits>

namespace ui {

using controls::Fader;
using controls::SpinEdit;

using formlayout::Kind;
using level::LevelReference;
using level::VoltageRange;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kPositionGrey(128, 128, 128);

// The stored fader: 0..2000, at 775, ten positions a page.
constexpr int kStoredFaderMinimum = 0;
constexpr int kStoredFaderMaximum = 2000;
constexpr int kStoredFaderPosition = 775;
constexpr int kStoredFaderPageSize = 10;

// Tahoma where installed, else a sans-serif of about its width (the stored
// sizes were made for it), else the platform's sans-serif; 8.5 points.
QFont windowFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // One look in the list of installed families: hasFamily() would also ask
    // fontconfig to resolve each name as an alias, which costs more than the
    // rest of this window's set-up.
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"Tahoma", "Liberation Sans", "Arial"}) {
        if (installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive)) {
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

// A fader-range or fader-step setting in fader steps: halves to even, and a
// value beyond the 32-bit range saturates.
int faderSteps(double units)
{
    return level::roundToInt32(units * level::kFaderStepsPerUnit);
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
        return new chart::LevelChart(parent);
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

// The control of the layout with this name and type. A wrong name or type is
// a fault of the program itself: it stops at start-up, naming the control.
template <typename T>
T* controlNamed(const QHash<QString, QWidget*>& byName, const char* name)
{
    T* control = qobject_cast<T*>(byName.value(QString::fromUtf8(name)));
    if (!control)
        qFatal("The window's layout has no %s named %s", T::staticMetaObject.className(), name);
    return control;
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
        if (qobject_cast<QGroupBox*>(w) || w->objectName() == QLatin1String(formlayout::name::Panel1))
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

void colourPair(SpinEdit* min, SpinEdit* max, const QColor& colour)
{
    min->setColor(colour);
    max->setColor(colour);
}

// Applies a settings pair to a chart axis: both fields turn white when the
// axis takes it, red when the axis refuses it; the refusal goes no further.
template <typename Apply>
void applyPairToAxis(SpinEdit* min, SpinEdit* max, Apply&& apply)
{
    try {
        apply();
        colourPair(min, max, kWhite);
    } catch (const chart::AxisRangeError&) {
        colourPair(min, max, kRed);
    }
}

int saturatedAdd(int position, int delta)
{
    const long long sum = static_cast<long long>(position) + delta;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    QAccessible::installFactory(controls::faderAccessibleFactory);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Veltara (by the Veltara developers)"));
    setFont(windowFont());
    resize(chart::fromDesign(formlayout::kClientSize.width()), chart::fromDesign(formlayout::kClientSize.height()));

    const BuiltControls built = buildFromLayout();
    bindControls(built);
    createRadioGroups(built);
    createWindowLayout();
    applyStoredValues(built);
    setupChart();
    createActions();
    setTabChain(built);
    wireEvents();
    // An error in the start sequence skips its remaining steps; the window still opens.
    try {
        FormCreate(this);
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()));
    }
}

TForm1::BuiltControls TForm1::buildFromLayout()
{
    BuiltControls built;
    for (const auto& control : formlayout::controls()) {
        QWidget* parent = control.parent ? built.byName.value(QString::fromUtf8(control.parent)) : this;
        QWidget* widget = createControl(control, parent);
        widget->setObjectName(QString::fromUtf8(control.name));
        widget->setGeometry(formlayout::fromDesign(control.design));
        growToText(widget, control.kind);
        built.byName.insert(widget->objectName(), widget);
        if (control.tabOrder >= 0)
            built.tabOrders.insert(widget, control.tabOrder);
    }
    return built;
}

void TForm1::bindControls(const BuiltControls& built)
{
    namespace name = formlayout::name;
    const auto& byName = built.byName;
    Chart1 = controlNamed<chart::LevelChart>(byName, name::Chart1);
    Panel1 = controlNamed<QWidget>(byName, name::Panel1);
    GroupBox1 = controlNamed<QGroupBox>(byName, name::GroupBox1);
    GroupBox2 = controlNamed<QGroupBox>(byName, name::GroupBox2);
    GroupBox3 = controlNamed<QGroupBox>(byName, name::GroupBox3);
    seGraphScaleLinMin = controlNamed<SpinEdit>(byName, name::seGraphScaleLinMin);
    seGraphScaleLinMax = controlNamed<SpinEdit>(byName, name::seGraphScaleLinMax);
    seGraphScaleLogMin = controlNamed<SpinEdit>(byName, name::seGraphScaleLogMin);
    seGraphScaleLogMax = controlNamed<SpinEdit>(byName, name::seGraphScaleLogMax);
    seVoltageMax = controlNamed<SpinEdit>(byName, name::seVoltageMax);
    seVoltageMin = controlNamed<SpinEdit>(byName, name::seVoltageMin);
    seTrackbarButtonStep = controlNamed<SpinEdit>(byName, name::seTrackbarButtonStep);
    ser0dbFSRefdBu = controlNamed<SpinEdit>(byName, name::ser0dbFSRefdBu);
    cbLinkTrackbarGraphScale = controlNamed<QCheckBox>(byName, name::cbLinkTrackbarGraphScale);
    tbVoltage = controlNamed<Fader>(byName, name::tbVoltage);
    lblVoltageMax = controlNamed<QLabel>(byName, name::lblVoltageMax);
    lblVoltageMin = controlNamed<QLabel>(byName, name::lblVoltageMin);
    lblTrackbarPos = controlNamed<QLabel>(byName, name::lblTrackbarPos);
    btnVoltagePlus = controlNamed<QPushButton>(byName, name::btnVoltagePlus);
    btnVoltageMinus = controlNamed<QPushButton>(byName, name::btnVoltageMinus);
    for (std::size_t i = 0; i < btnPresetVoltage.size(); ++i)
        btnPresetVoltage[i] = controlNamed<QPushButton>(byName, formlayout::kPresetButtons[i]);
}

void TForm1::createRadioGroups(const BuiltControls& built)
{
    const auto& byName = built.byName;
    // Each group of radio buttons is exclusive on its own: one is always
    // checked, and a click on the checked one changes nothing. (Qt's automatic
    // grouping would also take in the radio buttons of the panel's group boxes.)
    m_rangeGroup = new QButtonGroup(this);
    for (VoltageRange range : level::kVoltageRanges)
        m_rangeGroup->addButton(controlNamed<QRadioButton>(byName,
                                                           formlayout::kRangeButtons[static_cast<std::size_t>(range)]),
                                static_cast<int>(range));
    m_referenceGroup = new QButtonGroup(this);
    for (LevelReference reference : level::kLevelReferences)
        m_referenceGroup->addButton(
            controlNamed<QRadioButton>(byName, formlayout::kReferenceButtons[static_cast<std::size_t>(reference)]),
            static_cast<int>(reference));
}

void TForm1::createWindowLayout()
{
    // The panel keeps its width at the right edge; the chart takes the rest.
    new SidePanelLayout(this, Chart1, Panel1, chart::fromDesign(formlayout::kPanelWidth));
}

void TForm1::applyStoredValues(const BuiltControls& built)
{
    for (QLabel* label : {lblVoltageMax, lblVoltageMin, lblTrackbarPos})
        label->adjustSize();
    QPalette grey = lblTrackbarPos->palette();
    grey.setColor(QPalette::WindowText, kPositionGrey);
    lblTrackbarPos->setPalette(grey);

    for (std::size_t i = 0; i < btnPresetVoltage.size(); ++i)
        btnPresetVoltage[i]->setProperty("Tag", level::kPresetPositions[i]);

    for (const auto& s : formlayout::spinSettings()) {
        auto* spin = controlNamed<SpinEdit>(built.byName, s.name);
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
    rangeButton(VoltageRange::V)->setChecked(true);
    referenceButton(LevelReference::dBu)->setChecked(true);

    tbVoltage->setAccessibleName(tr("Voltage"));
    tbVoltage->setMinimum(kStoredFaderMinimum);
    tbVoltage->setMaximum(kStoredFaderMaximum);
    tbVoltage->setPosition(kStoredFaderPosition);
    tbVoltage->setPageSize(kStoredFaderPageSize);
}

void TForm1::setupChart()
{
    // The chart as stored: black, not automatic, empty series in lime and orange.
    Chart1->setAccessibleName(tr("Level chart"));
    chart::ChartAxis& left = Chart1->leftAxis();
    chart::ChartAxis& right = Chart1->rightAxis();
    left.setMinMax(0, 2);
    left.setTitle(QStringLiteral("Volts"));
    right.setMinMax(-80, 20);
    right.setTitle(QStringLiteral("dBu"));
    Chart1->setTitle(QStringLiteral("0,775 V <=> 0 dBu"));
    Chart1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm1::createActions()
{
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    ActGraphCopyToClipboard = new QAction(tr("Copy to clipboard"), ActionList1);
    ActGraphCopyToClipboard->setObjectName(QStringLiteral("ActGraphCopyToClipboard"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copytoclipboard1 = PopupMenu1->addAction(ActGraphCopyToClipboard->text());
    Copytoclipboard1->setObjectName(QStringLiteral("Copytoclipboard1"));
    m_readingActions = new ReadingActions(this, Chart1, PopupMenu1);
    connect(this, &TForm1::readingPublished, m_readingActions, &ReadingActions::setReading);
    connect(m_readingActions, &ReadingActions::faderTargetChosen, this, &TForm1::setFaderTarget);
}

void TForm1::setTabChain(const BuiltControls& built)
{
    QList<QWidget*> chain;
    collectTabChain(this, built.tabOrders, chain);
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
    auto wireGroup = [this](QButtonGroup* group, void (TForm1::*handler)(QObject*)) {
        connect(group, &QButtonGroup::idToggled, this, [this, group, handler](int id, bool checked) {
            if (checked)
                guarded([&] { (this->*handler)(group->button(id)); });
        });
    };

    wire(tbVoltage, &Fader::changed, &TForm1::tbVoltageChange);
    for (QPushButton* button : btnPresetVoltage)
        wire(button, &QPushButton::clicked, &TForm1::btnPresetVoltage_10000Click);
    for (QPushButton* button : {btnVoltagePlus, btnVoltageMinus})
        wire(button, &QPushButton::clicked, &TForm1::btnVoltagePlusClick);
    wire(seTrackbarButtonStep, &SpinEdit::changed, &TForm1::seTrackbarButtonStepChange);
    wireGroup(m_rangeGroup, &TForm1::rbVoltageRange_VClick);
    wireGroup(m_referenceGroup, &TForm1::rbConv_dBuClick);
    wire(ser0dbFSRefdBu, &SpinEdit::changed, &TForm1::ser0dbFSRefdBuChange);
    for (SpinEdit* spin : {seGraphScaleLogMax, seGraphScaleLogMin})
        wire(spin, &SpinEdit::changed, &TForm1::seGraphScaleLogMaxChange);
    for (SpinEdit* spin : {seVoltageMax, seVoltageMin})
        wire(spin, &SpinEdit::changed, &TForm1::seVoltageMaxChange);
    for (SpinEdit* spin : {seGraphScaleLinMax, seGraphScaleLinMin})
        wire(spin, &SpinEdit::changed, &TForm1::seGraphScaleLinMaxChange);
    wire(cbLinkTrackbarGraphScale, &QCheckBox::toggled, &TForm1::cbLinkTrackbarGraphScaleClick);
    wire(ActGraphCopyToClipboard, &QAction::triggered, &TForm1::ActGraphCopyToClipboardExecute);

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
    chart::ChartAxis& left = Chart1->leftAxis();
    chart::ChartAxis& right = Chart1->rightAxis();
    left.setLabelColor(Chart1->serieLin().lineColor);
    right.setLabelColor(Chart1->serieLog().lineColor);
    left.setGridColor(QColor(chart::chartpalette::kGrid));
    right.setGridColor(QColor(chart::chartpalette::kGrid));
    left.setTitleColor(Chart1->serieLin().lineColor);
    right.setTitleColor(Chart1->serieLog().lineColor);
    left.setValuePicture(QStringLiteral("0.000"));
    right.setValuePicture(QStringLiteral("0.0"));

    rbVoltageRange_VClick(nullptr);
    seGraphScaleLogMaxChange(nullptr);
    rbConv_dBuClick(referenceButton(LevelReference::dBV));
    ser0dbFSRefdBuChange(nullptr);
    tbVoltageChange(nullptr);
}

QRadioButton* TForm1::rangeButton(VoltageRange range) const
{
    return static_cast<QRadioButton*>(m_rangeGroup->button(static_cast<int>(range)));
}

QRadioButton* TForm1::referenceButton(LevelReference reference) const
{
    return static_cast<QRadioButton*>(m_referenceGroup->button(static_cast<int>(reference)));
}

std::optional<VoltageRange> TForm1::checkedRange() const
{
    const int id = m_rangeGroup->checkedId();
    if (id < 0)
        return std::nullopt;
    return static_cast<VoltageRange>(id);
}

std::optional<LevelReference> TForm1::checkedReference() const
{
    const int id = m_referenceGroup->checkedId();
    if (id < 0)
        return std::nullopt;
    return static_cast<LevelReference>(id);
}

std::string TForm1::decimalSeparator() const
{
    return locale().decimalPoint().toStdString();
}

level::FaderFrame TForm1::faderFrame() const
{
    level::FaderFrame frame;
    frame.range = checkedRange().value_or(VoltageRange::V);
    frame.reference = checkedReference();
    frame.refVolts0dBFS = m_refVolts0dBFS;
    frame.fullScaleDbu = ser0dbFSRefdBu->value();
    frame.minimum = tbVoltage->minimum();
    frame.maximum = tbVoltage->maximum();
    return frame;
}

WindowReading TForm1::publishedReading(const level::ChartTitleHalves& titleHalves) const
{
    WindowReading published;
    published.volts = m_reading.ValueLin;
    published.reference = checkedReference();
    published.fullScaleDbu = ser0dbFSRefdBu->value();
    published.decimalSeparator = locale().decimalPoint();
    published.title = Chart1->title();
    published.voltageText = fromStd(titleHalves.voltage);
    published.levelText = fromStd(titleHalves.level);
    published.faderFrame = faderFrame();
    return published;
}

// A wider fader range goes in through its spin edit, as typed there, so that
// the labels and the graph-scale link follow; then the fader takes the step.
void TForm1::setFaderTarget(const level::FaderTarget& target)
{
    if (!target.ok())
        return;
    // The spin edit's handler runs as for a typed value, with the spin edit as the sender.
    if (target.widenMaximumTo) {
        seVoltageMax->setFloatValue(*target.widenMaximumTo);
        guarded([&] { seVoltageMaxChange(seVoltageMax); });
    }
    if (target.widenMinimumTo) {
        seVoltageMin->setFloatValue(*target.widenMinimumTo);
        guarded([&] { seVoltageMaxChange(seVoltageMin); });
    }
    tbVoltage->setPosition(target.position);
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
    // The title is made once from its halves; the halves also name a saved chart.
    const level::ChartTitleHalves halves = level::chartTitleHalves(m_reading.ValueLin, m_reading.ValueLog,
                                                                   checkedRange(), checkedReference(),
                                                                   decimalSeparator());
    const QString title = fromStd(level::chartTitle(halves));
    Chart1->setTitle(title);
    Chart1->setAccessibleDescription(title);
    // The chart marks the reading itself, at every drawing.
    Chart1->setMarkers(chart::ChartMarkers{m_reading.ValueLinAxis, fromStd(m_reading.TextLin), m_reading.ValueLog,
                                           m_reading.ValueLogAxis, fromStd(m_reading.TextLog)});
    Chart1->clearSeries();
    emit readingPublished(publishedReading(halves));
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
    tbVoltage->setButtonStep(faderSteps(seTrackbarButtonStep->floatValue()));
}

void TForm1::rbVoltageRange_VClick(QObject*)
{
    if (const auto range = checkedRange()) {
        const level::RangeInfo& info = level::rangeInfo(*range);
        writeFaderBoundLabels(*range);
        Chart1->leftAxis().setTitle(fromStd(info.leftAxisTitle));
        Chart1->leftAxis().setValuePicture(fromStd(info.leftAxisValuePicture));
        applyLeftAxisBounds(*range);
        for (std::size_t i = 0; i < btnPresetVoltage.size(); ++i)
            btnPresetVoltage[i]->setText(fromStd(info.presetCaptions[i]));
        btnVoltagePlus->setText(fromStd(info.stepUpCaption));
        btnVoltageMinus->setText(fromStd(info.stepDownCaption));
    }
    tbVoltageChange(nullptr);
}

void TForm1::writeFaderBoundLabels(VoltageRange range)
{
    const auto labels = level::faderBoundLabels(tbVoltage->maximum(), tbVoltage->minimum(), range, decimalSeparator());
    setLabelText(lblVoltageMax, labels.max);
    setLabelText(lblVoltageMin, labels.min);
}

void TForm1::applyLeftAxisBounds(VoltageRange range)
{
    // Both bounds at once, so the axis cannot refuse the first of them. A pair
    // that is not in order is not applied; the axis then keeps showing the
    // same voltages in the new range's unit.
    chart::ChartAxis& axis = Chart1->leftAxis();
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
    QRadioButton* dbfsButton = referenceButton(LevelReference::dBFS);
    dbfsButton->setText(QString::fromStdString(dbfs.caption));
    growToText(dbfsButton, Kind::Radio);
    UpdateReading();
    RefreshChart();
}

void TForm1::seGraphScaleLogMaxChange(QObject*)
{
    const double max = seGraphScaleLogMax->floatValue();
    const double min = seGraphScaleLogMin->floatValue();
    if (!(max > min))
        return;
    applyPairToAxis(seGraphScaleLogMin, seGraphScaleLogMax, [&] {
        Chart1->rightAxis().setMaximum(max);
        Chart1->rightAxis().setMinimum(min);
    });
}

void TForm1::seVoltageMaxChange(QObject* Sender)
{
    const double max = seVoltageMax->floatValue();
    const double min = seVoltageMin->floatValue();
    if (max > min) {
        // Only the end that changed is applied; bounds beyond 32 bits saturate.
        // The fader takes any bound, so the pair turns white.
        if (Sender == seVoltageMin)
            tbVoltage->setMinimum(faderSteps(min));
        if (Sender == seVoltageMax)
            tbVoltage->setMaximum(faderSteps(max));
        colourPair(seVoltageMin, seVoltageMax, kWhite);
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
    applyPairToAxis(seGraphScaleLinMin, seGraphScaleLinMax, [&] {
        Chart1->leftAxis().setMaximum(max * factor);
        Chart1->leftAxis().setMinimum(min * factor);
        m_leftAxisFactor = factor;
        if (range)
            writeFaderBoundLabels(*range);
    });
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
    // A chart with no area gives no picture; the clipboard keeps what it held.
    const QImage image = Chart1->renderImage();
    if (!image.isNull())
        QApplication::clipboard()->setImage(image);
}

} // namespace ui
