// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SETUPFILE_H
#define SETUPFILE_H

#include "SetUp.h"
#include "StrictJson.h"

#include <QByteArray>
#include <QString>

// A set-up kept and shared: as a file (JSON, UTF-8, *.fieldcalc) and as the
// fragment of a link to the web page, in the command line's words:
// #model=M64&distance=655&part=300x200x150&tilt=20:length&title=...
// Both are read into a set-up only whole: anything out of place refuses it all.
namespace SetUpFile {

constexpr int version = 1;
constexpr int maximumBytes = 1024 * 1024;
constexpr int maximumTitle = 200;  // characters
extern const char *const mimeType; // application/x-fieldcalc-setup

using Refusal = StrictJson::Refusal;

// Keys in a fixed order, numbers as exactly as a double holds them: a set-up
// written, read and written again gives the same bytes.
QByteArray write(const SetUp &setUp);
// False with the reason in why; setUp is then untouched. A byte order mark is
// skipped; a key given twice, a key it does not know and a value of the wrong
// type are refused by name.
bool read(const QByteArray &bytes, SetUp *setUp, Refusal *why);
// The same from a file, refused at once where it is a folder, a pipe or a device,
// so that reading never waits on one.
bool readFile(const QString &path, SetUp *setUp, Refusal *why);

QString fragment(const SetUp &setUp); // "#model=..."
bool fromFragment(const QString &fragment, SetUp *setUp, Refusal *why);

// The command line's words for a part, "300x200" or "300x200x150", and for a
// tilt, "20" or "20:width". readPart gives the number of sizes read (a missing
// height leaves sizes[2] as it was), 0 where the text is no part; readTilt is
// false where the text is no tilt. The values are acceptable()'s to judge.
int readPart(const QString &text, double sizes[3]);
bool readTilt(const QString &text, double *deg, FieldGeometry::Along *along);

// Whether the set-up's values are ones the window and the planner accept; the
// reason where not. Nothing is written that would not be read back.
bool acceptable(const SetUp &setUp, Refusal *why);

} // namespace SetUpFile

#endif // SETUPFILE_H
