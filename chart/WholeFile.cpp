#include "chart/WholeFile.h"

#include <QObject>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace chart {
namespace {

// The system's words for the last failure. Qt words a file it may not
// replace in its own terms ("Existing file ... is not writable") and a write
// past a size limit as "Unknown error"; the system's reason says why.
QString reasonOf(const QSaveFile& file, int systemError)
{
    QString qtReason = file.errorString();
    const bool refused = systemError == EROFS || systemError == EACCES || systemError == EPERM;
    if (systemError != 0 && (refused || qtReason.isEmpty() || qtReason == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(systemError));
    if (qtReason.isEmpty() || qtReason == QLatin1String("Unknown error"))
        return QObject::tr("The file could not be written.");
    return qtReason;
}

} // namespace

bool writeWholeFile(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    errno = 0;
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush() && file.commit())
        return true;
    const int systemError = errno;
    if (error)
        *error = reasonOf(file, systemError);
    file.cancelWriting(); // removes what was written so far; nothing once the file is closed
    return false;
}

} // namespace chart
