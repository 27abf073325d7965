#pragma once

#include <QCoreApplication>
#include <QFileIconProvider>

namespace ui {

// Icons and type names for a file dialog's listing, from each entry's name
// and attributes alone: a folder, a special file (a FIFO, a device, a
// socket), or a file named by its suffix. It never opens a file: guessing a
// type from the contents blocks for good on a FIFO without a writer or on
// /proc/kmsg, and with it the dialog. Folders get the plain folder icon.
class FileNameIconProvider : public QFileIconProvider {
    Q_DECLARE_TR_FUNCTIONS(FileNameIconProvider)

public:
    FileNameIconProvider();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

} // namespace ui
