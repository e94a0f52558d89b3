// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SaveFile.h"

#include "SaveFileSystem.h"

#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <vector>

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
    failure->error = file.error();
    return false;
}

// Opens, writes and syncs a temporary file beside path, not yet committed.
bool prepare(QSaveFile &file, const QByteArray &bytes, Failure *failure)
{
    const QString path = file.fileName();
    // Windows would refuse the rename only after the whole file was written.
    if (QFileInfo(path).isFile() && SaveFileSystem::heldByAnotherProgram(path)) {
        failure->heldByAnotherProgram = true;
        return false;
    }
    // QSaveFile::write() may only fill its buffer, and commit() renames even when
    // the flush of that buffer failed: so every step is checked before it.
    QString reason;
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
        SaveFileSystem::syncToDisk(file, &reason))
        return true;
    failure->heldByAnotherProgram = SaveFileSystem::heldByAnotherProgram(path);
    failure->reason = reason.isEmpty() ? file.errorString() : reason;
    failure->error = reason.isEmpty() ? file.error() : QFileDevice::WriteError;
    return false;
}

bool special(const QString &path)
{
    const QFileInfo target(path);
    return target.exists() && !target.isFile() && !target.isDir();
}

} // namespace

bool writeAllOrNone(const QVector<Output> &outputs, QString *failedPath, Failure *failure)
{
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const Output &output : outputs) {
        if (special(output.path))
            continue; // written last: a pipe cannot be taken back
        files.push_back(std::make_unique<QSaveFile>(output.path));
        *failedPath = output.path;
        // An uncommitted QSaveFile removes its temporary file when it goes.
        if (!prepare(*files.back(), output.bytes, failure))
            return false;
    }
    for (const std::unique_ptr<QSaveFile> &file : files) {
        *failedPath = file->fileName();
        if (!file->commit()) {
            failure->reason = file->errorString();
            failure->error = file->error();
            return false;
        }
    }
    for (const Output &output : outputs) {
        *failedPath = output.path;
        if (special(output.path) && !writeInPlace(output.path, output.bytes, failure))
            return false;
    }
    return true;
}

bool writeWhole(const QString &path, const QByteArray &bytes, Failure *failure)
{
    QString failedPath;
    return writeAllOrNone({{path, bytes}}, &failedPath, failure);
}

} // namespace SaveFile
