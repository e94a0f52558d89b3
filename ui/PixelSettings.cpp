// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "PixelSettings.h"

#include "FieldRules.h"

#include <QSettings>

namespace PixelSettings {

namespace {

// ~/.config/fieldcalc/fieldcalc.conf, the registry's Software\fieldcalc, or
// the browser's storage for the page.
const QString settingsName = QStringLiteral("fieldcalc");

// One key per model and role, for example "pixels/<model name>/camera", so each model keeps its
// own pair.
QString key(int model, const char *which)
{
    return QStringLiteral("pixels/%1/%2").arg(FieldRules::modelName(model), QLatin1String(which));
}

// An unknown model reads nothing and returns default-constructed pixels. The return value of parse
// is not looked at.
PointSpacing::Pixels read(int model, const char *which)
{
    PointSpacing::Pixels pixels;
    if (FieldRules::model(model))
        PointSpacing::parse(
            QSettings(settingsName, settingsName).value(key(model, which)).toString(), &pixels);
    return pixels;
}

// Unknown pixels remove the key rather than storing their text, so a later read finds nothing
// there.
void write(QSettings &settings, const QString &key, const PointSpacing::Pixels &pixels)
{
    if (pixels.known())
        settings.setValue(key, PointSpacing::text(pixels));
    else
        settings.remove(key);
}

} // namespace

PointSpacing::Pixels camera(int model)
{
    return read(model, "camera");
}

PointSpacing::Pixels projector(int model)
{
    return read(model, "projector");
}

// An unknown model writes nothing. Both counts are written through one QSettings object.
void keep(int model, const PointSpacing::Pixels &camera, const PointSpacing::Pixels &projector)
{
    if (!FieldRules::model(model))
        return;
    QSettings settings(settingsName, settingsName);
    write(settings, key(model, "camera"), camera);
    write(settings, key(model, "projector"), projector);
}

} // namespace PixelSettings
