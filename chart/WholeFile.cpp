#include "chart/WholeFile.h"

#include <QFileInfo>
#include <QObject>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace chart {
namespace {

// The system's words for the last failure, where Qt has none of its own.
QString reasonOf(const QSaveFile& file, int systemError)
{
    QString reason = file.errorString();
    if ((reason.isEmpty() || reason == QLatin1String("Unknown error")) && systemError != 0)
        reason = QString::fromLocal8Bit(std::strerror(systemError));
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        reason = QObject::tr("The file could not be written.");
    return reason;
}

} // namespace

bool writeWholeFile(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    const auto fail = [&] {
        const int systemError = errno;
        if (error)
            *error = reasonOf(file, systemError);
        file.cancelWriting();
        return false;
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        // Qt words a file it may not replace in its own terms ("Existing file
        // ... is not writable"); the system's reason says why.
        const int systemError = errno;
        if (error)
            *error = systemError == EROFS || systemError == EACCES || systemError == EPERM
                         ? QString::fromLocal8Bit(std::strerror(systemError))
                         : reasonOf(file, systemError);
        return false;
    }
    if (file.write(data) != data.size())
        return fail();
    if (!file.flush())
        return fail();
    if (!file.commit()) {
        const int systemError = errno;
        if (error)
            *error = reasonOf(file, systemError);
        return false;
    }
    return true;
}

} // namespace chart
