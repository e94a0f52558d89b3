// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "PointSpacing.h"

#include <QRegularExpression>

namespace PointSpacing {

// Leaves *pixels as it was on any refusal, so a caller's earlier counts survive a bad text. For
// example, " 1280 × 1024 " gives {1280, 1024}, while "0x1024" matches the pattern but is refused
// by the range check.
bool parse(const QString &text, Pixels *pixels)
{
    // Compiled once and shared by every call. Six digits at most keep toInt() within int, and the
    // range check below narrows that to 1..maximumPixels.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,6})\\s*[xX×*]\\s*(\\d{1,6})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    const int along = match.captured(1).toInt();
    const int across = match.captured(2).toInt();
    // Refuses 0 and anything from maximumPixels + 1 up to 999999, which the pattern still lets
    // through.
    if (along < 1 || across < 1 || along > maximumPixels || across > maximumPixels)
        return false;
    *pixels = {along, across};
    return true;
}

QString text(const Pixels &pixels)
{
    return pixels.known() ? QStringLiteral("%1x%2").arg(pixels.along).arg(pixels.across)
                          : QString();
}

// Callers pass known counts; columns() checks known() before it calls this. For example, 400 mm
// over 1280 pixels gives 0.3125 mm per pixel.
Spacing of(double fieldLengthMm, double fieldWidthMm, const Pixels &pixels)
{
    return {fieldLengthMm / pixels.along, fieldWidthMm / pixels.across};
}

// The keys, the captions and the values grow in step, so index i names the same figure in all
// three lists. The camera pair comes first, then the projector pair. With neither count known, all
// three lists stay empty.
Columns columns(const FieldResult &r, const Pixels &camera, const Pixels &projector)
{
    Columns c;
    if (camera.known()) {
        const Spacing s = of(r.scanLength, r.scanWidth, camera);
        c.keys << QStringLiteral("scan_mm_per_px_length") << QStringLiteral("scan_mm_per_px_width");
        c.captions << QString::fromUtf8("扫描幅面点距长") << QString::fromUtf8("扫描幅面点距宽");
        c.values << s.lengthMm << s.widthMm;
    }
    if (projector.known()) {
        const Spacing s = of(r.projLength, r.projWidth, projector);
        c.keys << QStringLiteral("proj_mm_per_px_length") << QStringLiteral("proj_mm_per_px_width");
        c.captions << QString::fromUtf8("光机幅面点距长") << QString::fromUtf8("光机幅面点距宽");
        c.values << s.lengthMm << s.widthMm;
    }
    return c;
}

} // namespace PointSpacing
