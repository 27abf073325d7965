#include "ui/FileNameIconProvider.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

namespace ui {
namespace {

// Neither a file nor a folder, yet there: a FIFO, a device or a socket.
bool isSpecial(const QFileInfo& info)
{
    return info.exists() && !info.isFile() && !info.isDir();
}

// Keeps the provider for as long as the dialog's model may ask it: a child
// made after the model is deleted after it.
class IconProviderKeeper : public QObject {
public:
    using QObject::QObject;
    FileNameIconProvider provider;
};

} // namespace

FileNameIconProvider::FileNameIconProvider()
{
    setOptions(DontUseCustomDirectoryIcons);
}

QIcon FileNameIconProvider::icon(const QFileInfo& info) const
{
    if (info.isRoot())
        return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString FileNameIconProvider::type(const QFileInfo& info) const
{
    if (info.isRoot())
        return tr("Drive");
    if (info.isDir())
        return tr("Folder");
    if (isSpecial(info))
        return tr("Special file");
    // The database's globs match the name only.
    const QList<QMimeType> byName = QMimeDatabase().mimeTypesForFileName(info.fileName());
    if (!byName.isEmpty() && !byName.first().comment().isEmpty())
        return byName.first().comment();
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? tr("File") : tr("%1 File").arg(suffix);
}

void listByNamesOnly(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&(new IconProviderKeeper(&dialog))->provider);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
}

} // namespace ui
