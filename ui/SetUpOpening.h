// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SETUPOPENING_H
#define SETUPOPENING_H

#include "SetUp.h"

#include <QString>

// Set-ups that come from outside the program: a file the user opens or names on
// the command line, and the link the web page was opened with. Each is read
// whole or refused with a notice that says where it came from and why.
namespace SetUpOpening {

struct Given
{
    enum class State { None, Opened, Refused } state = State::None;
    SetUp setUp;
    QString name;   // for the planner's title: the file's name
    QString notice; // where refused
};

// A set-up file's bytes (at most SetUpFile::maximumBytes + 1 of them), read
// from path; name is how the notice names the file.
Given fromBytes(const QString &name, const QByteArray &bytes);
// The file at path; a file that cannot be read is refused with the reason.
Given fromFile(const QString &path);
// A link's fragment ("#model=..."); an empty fragment is no set-up.
Given fromLink(const QString &fragment);

} // namespace SetUpOpening

#endif // SETUPOPENING_H
