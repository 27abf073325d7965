#pragma once

#include "level/Chain.h"
#include "level/QuantityText.h"
#include "ui/ChainStagesModel.h"
#include "ui/RecordingStart.h"
#include "ui/ToolWindow.h"
#include "ui/WindowReading.h"

#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ui {

class ChainPointsModel;

// "Level chain": a tool window beside the main window that follows the
// reading's voltage through a chain of stages (gains, pads, converters,
// limits, loads) and shows every point's level, voltage, peak, power and
// headroom. The chain is edited as a list of stages or typed as one line;
// each follows the other. Points that clip are red, the least headroom is
// bold. Ctrl+C copies the points as tab-separated cells a spreadsheet reads.
// The chain is kept for the next run, and opened from and saved to JSON files.
class LevelChainWindow : public ToolWindow {
    Q_OBJECT

public:
    explicit LevelChainWindow(QWidget* parent);
    ~LevelChainWindow() override;

    // The reading whose voltage starts the chain. A hidden window keeps it
    // and shows it as it opens.
    void setReading(const ui::WindowReading& reading);

    // A measured recording to start the chain from instead of the reading:
    // its r.m.s. level in dBFS (AES17), with its crest factor in place of the
    // waveform of All levels; none goes back to the reading.
    void setRecordingStart(std::optional<ui::RecordingStart> start);
    const std::optional<RecordingStart>& recordingStart() const { return m_recording; }

    // The chain in force, written as level::chainText writes it in the window's decimal form.
    QString chainText() const;

    // Opens a chain file (or a chain's text), or says in a message box why the
    // file holds none (an empty chain included) and keeps the chain; saves the
    // chain in force whole, or not at all and says why not. Either says what
    // it did beside the buttons: "Saved 5 stages to …".
    bool openChain(const QString& path);
    bool saveChain(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createStageList();
    void createPointsTable();
    // What is wrong with the line or the list as it stands, and the list's row concerned (-1: none).
    struct Problem {
        QString text;
        int row = -1;
    };

    void chainTextEdited(const QString& text);
    void chainTextCommitted();
    // The line's chain where it reads and can be followed, else why not.
    struct LineRead {
        std::optional<level::Chain> chain;
        std::optional<Problem> problem;
    };
    LineRead readLine(const QString& text) const;
    std::optional<level::ChainError> unfollowable(const level::Chain& chain) const;
    level::ChainSettings chainSettings() const;
    level::Quantity start() const;
    level::ChainResult follow(const level::Chain& chain) const;
    void showStart();
    void chainChanged();
    void stagesUnusable(const ui::ChainStagesModel::Unusable& why);
    void showLine(const QString& text);
    int currentStage() const;
    void addStage();
    void removeStage();
    void moveStage(int by);
    void updateStageButtons();
    void showError();
    void evaluate();
    void chooseChainToOpen();
    void saveClicked();
    void chooseFileToSaveTo();
    void tellFileFailed(const QString& title, const QString& text, const QString& reason);

    QLabel* lblChainStart = nullptr;
    QPushButton* btnChainFromReading = nullptr;
    QLineEdit* edChainText = nullptr;
    QLabel* lblChainError = nullptr;
    QTableView* tblChainStages = nullptr;
    QPushButton* btnAddStage = nullptr;
    QPushButton* btnRemoveStage = nullptr;
    QPushButton* btnMoveStageUp = nullptr;
    QPushButton* btnMoveStageDown = nullptr;
    QTableView* tblChainPoints = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* btnOpenChain = nullptr;
    QPushButton* btnSaveChain = nullptr;
    QLabel* lblChainFile = nullptr; // what the last open or save did

    ChainStagesModel* m_stages = nullptr; // the chain in force, read and followed whole, and its list
    ChainPointsModel* m_points = nullptr;
    std::optional<Problem> m_problem; // what is wrong with the line or the list as it stands
    level::ChainResult m_result;
    WindowReading m_reading;
    std::optional<RecordingStart> m_recording; // the start in place of the reading
    level::Waveform m_waveform;                // the levels window's, which headroom is counted for
    level::TextRule m_textRule;                // the window's decimal separator, and "µ"
    QString m_folder;                          // of the last file opened or saved
};

} // namespace ui
