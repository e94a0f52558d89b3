// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

// Feeds FieldModel::compute and the set-up geometry arbitrary models, lens texts,
// distances and tilts and checks the properties every result must have.
#include "EngineCatalogue.h"
#include "FieldGeometry.h"
#include "FieldModel.h"
#include "FieldStl.h"
#include "FieldViews.h"
#include "PlanRules.h"
#include "SameBits.h"
#include "SetUpFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Input
{
    const uint8_t *data;
    size_t size;

    template <typename T> T take()
    {
        T value{};
        const size_t n = size < sizeof value ? size : sizeof value;
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

bool sameFigures(const FieldResult &a, const FieldResult &b)
{
    return sameBits(a.projLength, b.projLength) && sameBits(a.projWidth, b.projWidth) &&
           sameBits(a.scanLength, b.scanLength) && sameBits(a.scanWidth, b.scanWidth) &&
           sameBits(a.depth, b.depth) && a.scanValid == b.scanValid &&
           a.depthValid == b.depthValid && a.lensRecognised == b.lensRecognised;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkResult(int model, const QString &lens, double cm)
{
    const FieldResult r = FieldModel::compute(model, lens, cm);
    check(sameFigures(r, FieldModel::compute(model, lens, cm)));

    const bool known = model >= 0 && model <= 3;
    if (!known) {
        // Every model without data behaves exactly like the placeholder.
        check(sameFigures(r, FieldModel::compute(4, lens, cm)));
        check(!std::isfinite(r.projLength) && !std::isfinite(r.scanWidth));
        return;
    }
    if (model == 0 && !r.lensRecognised)
        return;
    // Finite inputs the window can produce: at most the float range, in cm.
    if (std::isfinite(cm) && std::fabs(cm) < 1e37) {
        check(std::isfinite(r.projLength) && std::isfinite(r.projWidth));
        check(std::isfinite(r.scanLength) && std::isfinite(r.scanWidth));
        check(std::isfinite(r.depth));
    }
    if (model == 1)
        check(sameBits(r.scanLength, r.scanWidth * 1.25));
    if (model == 3)
        check(sameBits(r.scanLength, 0.0) && sameBits(r.scanWidth, 0.0));
}

// What the set-up view, the sheet and the STL show: never a NaN or an infinity,
// and a footprint that lies around the working point.
void checkSetUp(int model, const QString &lens, double mm, double tiltDeg, bool alongWidth)
{
    using FieldGeometry::Footprint;
    const FieldGeometry::Volume v = FieldGeometry::workingVolume(model, lens, mm);
    if (v.valid) {
        check(std::isfinite(v.farField.length) && std::isfinite(v.farField.width));
        check(v.nearMm > 0.0 && v.nearMm < v.farMm);
        check(FieldStl::solid(v, "fuzz").size() == 84 + 12 * 50);
    }
    const Footprint fp = FieldGeometry::footprint(model, lens, mm, tiltDeg,
                                                  alongWidth ? FieldGeometry::Along::Width
                                                             : FieldGeometry::Along::Length);
    check((fp.status == Footprint::Status::BadTilt) ==
          (FieldGeometry::planned(model, lens).valid && mm > 0.0 && std::isfinite(mm) &&
           !(tiltDeg >= 0.0 && tiltDeg < 90.0)));
    if (fp.status != Footprint::Status::Found)
        return;
    check(std::isfinite(fp.farMm) && std::isfinite(fp.slopeMm) && std::isfinite(fp.farEdgeMm));
    check(fp.nearMm > 0.0 && fp.nearMm <= mm * (1 + 1e-12) && fp.farMm >= mm * (1 - 1e-12));
    check(fp.slopeMm >= 0.0 && fp.nearEdgeMm <= fp.farEdgeMm * (1 + 1e-12));
}

} // namespace

// A set-up file or link from anyone: read whole or refused, and what reads
// writes back to the same bytes.
void checkSetUpFile(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    SetUp s;
    SetUpFile::Refusal why;
    if (SetUpFile::read(bytes, &s, &why)) {
        const QByteArray written = SetUpFile::write(s);
        SetUp again;
        if (!SetUpFile::read(written, &again, &why) || SetUpFile::write(again) != written)
            __builtin_trap();
    } else if (why.english.isEmpty() || why.chinese.isEmpty()) {
        __builtin_trap();
    }
    SetUpFile::fromFragment(QString::fromUtf8(bytes), &s, &why);
}

// Any catalogue: refused with a reason, or read whole, written and read back the
// same; every engine it holds has a field of a size, and a depth, wherever it may
// be used.
void checkCatalogue(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QVector<Engines::Description> engines;
    StrictJson::Refusal why;
    if (!EngineCatalogue::read(bytes, &engines, &why)) {
        if (why.english.isEmpty() || why.chinese.isEmpty())
            __builtin_trap();
        return;
    }
    const QByteArray written = EngineCatalogue::write(engines);
    QVector<Engines::Description> again;
    if (!EngineCatalogue::read(written, &again, &why) || again != engines)
        __builtin_trap();
    // Through the descriptions themselves: an engine added to the program's own
    // would make later inputs depend on this one.
    for (const Engines::Description &e : engines) {
        for (const Engines::Lens &lens : e.lenses) {
            double from = e.minimumMm;
            for (const auto side : {FieldModel::Side::ProjLength, FieldModel::Side::ProjWidth,
                                    FieldModel::Side::ScanLength, FieldModel::Side::ScanWidth}) {
                const double zero = Engines::distanceForSize(e, lens.lens, side, 0.0) * 10.0;
                from = std::isnan(zero) ? from : std::max(from, zero);
            }
            for (const double mm : {from + 1.0, from * 2.0 + 1.0, PlanRules::largestDistanceMm}) {
                const FieldResult r = Engines::compute(e, lens.lens, mm / 10.0);
                if (!(r.projLength > 0.0 && r.projWidth > 0.0 && std::isfinite(r.projLength) &&
                      std::isfinite(r.projWidth)) ||
                    (r.scanValid && !(r.scanLength > 0.0 && r.scanWidth > 0.0)) ||
                    (r.depthValid && !(r.depth > 0.0)))
                    __builtin_trap();
            }
        }
    }
}

// Views of any part: a layout whose count matches its positions, every view
// inside the part's span, the overlap asked for met; or a refusal with a reason.
void checkViews(int model, const QString &lens, double length, double width, double height,
                double overlap, double room)
{
    FieldViews::Job job;
    job.model = model;
    job.lens = lens;
    job.lengthMm = length;
    job.widthMm = width;
    job.heightMm = height;
    job.overlap = overlap;
    job.roomMm = room;
    const FieldViews::Layout l = FieldViews::plan(job);
    if (l.status != FieldViews::Layout::Status::Found) {
        check(!l.reason.isEmpty() && l.positions.isEmpty());
        return;
    }
    check(l.count() >= 1 && l.positions.size() == l.count());
    check(l.alongLength == 1 || l.overlapLength >= overlap - 1e-9);
    check(l.alongWidth == 1 || l.overlapWidth >= overlap - 1e-9);
    for (const QPointF &p : l.positions)
        check(std::fabs(p.x()) <= length / 2 + 1e-6 * length &&
              std::fabs(p.y()) <= width / 2 + 1e-6 * width);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkSetUpFile(data, size);
    checkCatalogue(data, size);
    Input in{data, size};
    const int model = in.take<int32_t>();
    const double rawCm = in.take<double>();
    const double tiltDeg = in.take<double>();
    const uint8_t split = in.take<uint8_t>();
    const size_t lensSize = in.size < split ? in.size : split;
    const QString lens =
        QString::fromUtf8(reinterpret_cast<const char *>(in.data), static_cast<int>(lensSize));
    const QString distanceText = QString::fromUtf8(
        reinterpret_cast<const char *>(in.data + lensSize), static_cast<int>(in.size - lensSize));

    checkViews(model % 5, lens, std::fabs(rawCm) * 10.0, std::fabs(tiltDeg), double(split),
               std::fmod(std::fabs(rawCm), 1.0), std::fabs(tiltDeg) * 10.0 + 1.0);
    // Small model numbers are the interesting ones; keep them common.
    for (int m : {model, model % 7 - 1}) {
        checkResult(m, lens, rawCm);
        // The distance as the window reads it: parsed as float, in mm.
        checkResult(m, lens, double(distanceText.toFloat()) / 10.0);
        checkSetUp(m, lens, rawCm * 10.0, tiltDeg, split & 1);
        checkSetUp(m, lens, double(distanceText.toFloat()), std::fmod(std::fabs(tiltDeg), 90.0),
                   split & 2);
    }
    return 0;
}
