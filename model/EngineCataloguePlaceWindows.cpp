// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "EngineCatalogue.h"

#include <QDir>

// %APPDATA%\fieldcalc: the roaming profile, which follows the user.
QString EngineCatalogue::userPath()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    const QString base = appData.isEmpty() ? QDir::homePath() + QStringLiteral("/AppData/Roaming")
                                           : QDir::fromNativeSeparators(appData);
    return base + QStringLiteral("/fieldcalc/engines.json");
}
