// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SaveFile.h"

#include "SaveFileSystem.h"

#include <QFileInfo>
#include <QSaveFile>

namespace SaveFile {

namespace {

// A pipe, a device or a terminal takes the bytes where it is.
bool writeInPlace(const QString &path, const QByteArray &bytes, Failure *failure)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        file.write(bytes) == bytes.size()) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    failure->reason = file.errorString();
    return false;
}

} // namespace

bool writeWhole(const QString &path, const QByteArray &bytes, Failure *failure)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return writeInPlace(path, bytes, failure);

    // Windows would refuse the rename only after the whole file was written.
    if (target.isFile() && SaveFileSystem::heldByAnotherProgram(path)) {
        failure->heldByAnotherProgram = true;
        return false;
    }
    // QSaveFile::write() may only fill its buffer, and commit() renames even when
    // the flush of that buffer failed: so every step is checked before it.
    QSaveFile file(path);
    QString reason;
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
        SaveFileSystem::syncToDisk(file, &reason) && file.commit())
        return true;
    failure->heldByAnotherProgram = SaveFileSystem::heldByAnotherProgram(path);
    failure->reason = reason.isEmpty() ? file.errorString() : reason;
    // An uncommitted QSaveFile removes its temporary file when it goes.
    return false;
}

} // namespace SaveFile
