#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes goes through here: written to a temporary
// file beside it, flushed and checked, and only then put in its place. On
// any failure the temporary file is removed, an existing file keeps every
// byte, and `error` gets the system's reason ("No space left on device",
// "File too large", "Read-only file system"). The data is flushed and
// checked before commit(), so that a last flush that fails is never taken for
// a written file, whichever Qt commits it.
namespace chart {

bool writeWholeFile(const QString& path, const QByteArray& data, QString* error);

} // namespace chart
