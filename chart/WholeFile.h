#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes goes through here: written to a temporary
// file beside it, flushed and checked, and only then put in its place. On
// any failure the temporary file is removed, an existing file keeps every
// byte, and `error` gets the system's reason ("No space left on device",
// "File too large", "Read-only file system"). QSaveFile::commit() alone
// reports success when its last flush fails on a full disk, and leaves an
// empty file; the explicit flush catches that.
namespace chart {

bool writeWholeFile(const QString& path, const QByteArray& data, QString* error);

} // namespace chart
