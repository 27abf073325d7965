#pragma once

#include "level/Chain.h"
#include "level/QuantityText.h"
#include "ui/WindowReading.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace ui {

// "Level chain": a tool window beside the main window that follows the
// reading's voltage through a chain of stages (gains, pads, converters,
// limits, loads) and shows every point's level, voltage, peak, power and
// headroom. The chain is edited as a list of stages or typed as one line;
// each follows the other. Points that clip are red, the least headroom is
// bold. Ctrl+C copies the points as tab-separated cells a spreadsheet reads.
// The chain is kept for the next run, and opened from and saved to JSON files.
class LevelChainWindow : public QWidget {
    Q_OBJECT

public:
    explicit LevelChainWindow(QWidget* parent);
    ~LevelChainWindow() override;

    // The reading whose voltage starts the chain. A hidden window keeps it
    // and shows it as it opens.
    void setReading(const ui::WindowReading& reading);

    // The last chain that could be read, written as level::chainText writes it.
    QString chainText() const;

    // Opens a chain from a JSON file, or says in a message box why the file
    // holds none and keeps the chain; saves the chain to one whole, or not at all.
    bool openChain(const QString& path);
    bool saveChain(const QString& path);

    // The points as tab-separated lines after the header
    // "Name\tLevel\tUnit\tVoltage\tPeak\tPower\tHeadroom\tClips", voltages in
    // volts and powers in watts.
    QString pointsText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createStageList();
    void createPointsTable();
    void chainTextEdited(const QString& text);
    void stageEdited(QTableWidgetItem* item);
    void addStage();
    void removeStage();
    void moveStage(int by);
    void readStageList();
    void useChain(const level::Chain& chain);
    void fillStageList();
    void updateStageButtons();
    void showError();
    void evaluate();
    void fillPoints();
    void chooseChainToOpen();
    void chooseFileToSaveTo();
    void tellFileFailed(const QString& title, const QString& text, const QString& reason);
    QString rowText(int row) const;

    QLineEdit* edChainText = nullptr;
    QLabel* lblChainError = nullptr;
    QTableWidget* tblChainStages = nullptr;
    QPushButton* btnAddStage = nullptr;
    QPushButton* btnRemoveStage = nullptr;
    QPushButton* btnMoveStageUp = nullptr;
    QPushButton* btnMoveStageDown = nullptr;
    QTableWidget* tblChainPoints = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* btnOpenChain = nullptr;
    QPushButton* btnSaveChain = nullptr;

    level::Chain m_chain;                      // the last one that could be read
    std::optional<level::ChainError> m_unread; // what is wrong with the text or the list as it stands
    int m_unreadRow = -1;                      // the stage list's row that cannot be read
    level::ChainResult m_result;
    WindowReading m_reading;
    level::Waveform m_waveform; // the levels window's, which headroom is counted for
    level::TextRule m_textRule; // the window's decimal separator, and "µ"
    bool m_filling = false;     // the list is being written, not edited
    QString m_folder;           // of the last file opened or saved
};

} // namespace ui
