#pragma once

#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

namespace ui {

// Makes a window take local files dropped on it, from a file manager say,
// and tells their paths. It watches the window's drag and drop events as an
// event filter, so that the window's own code needs no part in it.
class FileDrops : public QObject {
    Q_OBJECT

public:
    explicit FileDrops(QWidget* window);

    // The local files a drag carries, in its order; none for other data.
    static QStringList localFiles(const QMimeData* data);

signals:
    void filesDropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui
