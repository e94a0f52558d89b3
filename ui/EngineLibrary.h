// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef ENGINELIBRARY_H
#define ENGINELIBRARY_H

#include "EngineDescription.h"

#include <QString>
#include <QVector>

// The user's catalogue for the window and the planner: read once at the start
// into FieldRules, and kept again when the user changes it. A catalogue that
// could not be read is never written over.
namespace EngineLibrary {

// Reads the catalogue; the reason, in the program's words, where it could not.
QString load();
// Empty where the catalogue may be kept, else why not.
QString unwritable();
// Keeps engines as the catalogue and puts them in FieldRules; false with the
// reason, and then nothing changed.
bool keep(const QVector<Engines::Description> &engines, QString *failure);
// A name like name that no engine has yet: "X1", "X1 (2)", ...
QString freeName(const QString &name, const QVector<Engines::Description> &engines);

} // namespace EngineLibrary

#endif // ENGINELIBRARY_H
