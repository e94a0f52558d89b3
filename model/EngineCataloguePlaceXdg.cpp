// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "EngineCatalogue.h"

#include <QStandardPaths>

// $XDG_CONFIG_HOME/fieldcalc, or ~/.config/fieldcalc, where the settings are.
QString EngineCatalogue::userPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/fieldcalc/engines.json");
}
