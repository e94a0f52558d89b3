// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SAVEFILE_H
#define SAVEFILE_H

#include <QByteArray>
#include <QString>

// Exports of the planner and the command line share one way to write a file.
namespace SaveFile {

// Writes bytes to path whole or not at all: an existing file stays as it was if
// anything fails. False with the system's reason in error.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error);

} // namespace SaveFile

#endif // SAVEFILE_H
