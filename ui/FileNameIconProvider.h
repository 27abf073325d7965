#pragma once

#include <QCoreApplication>
#include <QFileIconProvider>

class QFileDialog;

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

// Makes the dialog Qt's own and lists its folders with a FileNameIconProvider
// that lives as long as the dialog's model may ask it. Call it right after
// the dialog is made: the model asks for icons only once back in the event loop.
void listByNamesOnly(QFileDialog& dialog);

} // namespace ui
