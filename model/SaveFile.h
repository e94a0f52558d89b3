// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SAVEFILE_H
#define SAVEFILE_H

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QVector>

// Exports of the planner and the command line share one way to write a file.
namespace SaveFile {

// Why a write failed: the system's words, or that another program holds the
// file open (Windows refuses to replace it then), which callers word in their
// own language.
struct Failure
{
    bool heldByAnotherProgram = false;
    QString reason; // the system's words, in English
    QFileDevice::FileError error = QFileDevice::UnspecifiedError;
};

// Writes bytes to path whole or not at all. A regular file (or a link to one) is
// replaced only once every byte is on disk; on failure an earlier file stays as
// it was and no temporary file is left. A pipe, a device or a terminal is written
// in place and never replaced. False with the reason in failure.
bool writeWhole(const QString &path, const QByteArray &bytes, Failure *failure);

// Several files, each whole, and none replaced unless every one is on disk: a
// command's outputs come all together or not at all. A replaced file keeps its
// permissions. False with the path that failed and why.
struct Output
{
    QString path;
    QByteArray bytes;
};
bool writeAllOrNone(const QVector<Output> &outputs, QString *failedPath, Failure *failure);

} // namespace SaveFile

#endif // SAVEFILE_H
