// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "EngineLibrary.h"

#include "EngineCatalogue.h"
#include "FieldRules.h"
#include "Platform.h"

#include <algorithm>

namespace EngineLibrary {

namespace {

// Function-local static that holds why the catalogue could not be read, and stays empty while it
// can be kept; load sets or clears it, and unwritable and keep read it, so load must run first.
QString &unreadable()
{
    static QString reason;
    return reason;
}

} // namespace

QString load()
{
    QVector<Engines::Description> engines;
    StrictJson::Refusal why;
    // On this path FieldRules is not given a catalogue, and the reason stays set for the rest of
    // the run.
    if (!Platform::readCatalogue(&engines, &why)) {
        unreadable() = QString::fromUtf8("光机库（%1）无法读取：%2\n只用内置光机；光机库保持原样，"
                                         "不会被改写。")
                           .arg(Platform::catalogueLocation(), why.chinese);
        return unreadable();
    }
    unreadable().clear();
    FieldRules::setCatalogue(engines);
    return QString();
}

QString unwritable()
{
    return unreadable();
}

bool keep(const QVector<Engines::Description> &engines, QString *failure)
{
    // Refuses before anything is written, so a catalogue file that could not be read is never
    // replaced.
    if (!unreadable().isEmpty()) {
        *failure = unreadable();
        return false;
    }
    if (!Platform::writeCatalogue(EngineCatalogue::write(engines), failure))
        return false;
    // FieldRules takes the new engines only after the write has succeeded.
    FieldRules::setCatalogue(engines);
    return true;
}

QString freeName(const QString &name, const QVector<Engines::Description> &engines)
{
    const auto taken = [&engines](const QString &candidate) {
        return FieldRules::builtInIndex(candidate) >= 0 ||
               std::any_of(engines.begin(), engines.end(),
                           [&candidate](const Engines::Description &e) {
                               return e.name.compare(candidate, Qt::CaseInsensitive) == 0;
                           });
    };
    QString candidate = name.left(Engines::maximumName);
    // Names are compared without regard to case against built-in models and engines alike, and the
    // suffix counts toward maximumName; e.g. a taken "X1" tries "X1 (2)", then "X1 (3)", and a
    // full-length name drops characters to make room for " (2)".
    for (int n = 2; taken(candidate); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        candidate = name.left(Engines::maximumName - suffix.size()) + suffix;
    }
    return candidate;
}

} // namespace EngineLibrary
