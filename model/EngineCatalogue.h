// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef ENGINECATALOGUE_H
#define ENGINECATALOGUE_H

#include "EngineDescription.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The user's engines kept in one JSON file:
// {"format": "fieldcalc-engines", "version": 1, "engines": [...]}.
// A catalogue is read only whole: one engine out of place refuses it all, and a
// catalogue that cannot be read is never written over.
namespace EngineCatalogue {

constexpr int version = 1;
constexpr int maximumBytes = 1024 * 1024;

QByteArray write(const QVector<Engines::Description> &engines);
// False with the reason (naming the engine and the key) in why.
bool read(const QByteArray &bytes, QVector<Engines::Description> *engines,
          StrictJson::Refusal *why);
bool readFile(const QString &path, QVector<Engines::Description> *engines,
              StrictJson::Refusal *why);

// The engines of both, or false where a name is in both (in any case).
bool join(const QVector<Engines::Description> &first, const QVector<Engines::Description> &second,
          QVector<Engines::Description> *joined, StrictJson::Refusal *why);

// Where the user's catalogue lives: beside the settings.
QString userPath();

} // namespace EngineCatalogue

#endif // ENGINECATALOGUE_H
