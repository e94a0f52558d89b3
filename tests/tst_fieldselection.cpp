// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldReport.h"
#include "FieldSelection.h"
#include "PointSpacing.h"
#include "TestMain.h"

#include <QtTest>

using FieldModel::Side;
using FieldReport::figure;
using namespace FieldSelection;

// Registers Job so that whole jobs can be data-table rows.
Q_DECLARE_METATYPE(Job)

class FieldSelectionTest : public QObject
{
    Q_OBJECT

private slots:
    void everyEngine();
    void ranked_data();
    void ranked();
    void pixels_data();
    void pixels();
};

namespace {

// An infinite room puts no limit on the working distance.
constexpr double none = std::numeric_limits<double>::infinity();

// Builds a part job. kind is not set, so it keeps Job's default, which these rows use for parts.
Job part(double length, double width, double height, double room = none)
{
    Job job;
    job.lengthMm = length;
    job.widthMm = width;
    job.heightMm = height;
    job.roomMm = room;
    return job;
}

// Builds a job in which one side of the field must reach a size.
Job side(Side wanted, double size, double room = none)
{
    Job job;
    job.kind = Job::Kind::Side;
    job.side = wanted;
    job.sizeMm = size;
    job.roomMm = room;
    return job;
}

// Builds a job that fixes the working distance and asks what each engine gives there.
Job at(double distance, double room = none)
{
    Job job;
    job.kind = Job::Kind::Distance;
    job.distanceMm = distance;
    job.roomMm = room;
    return job;
}

// One answer as a line: engine, verdict and distance, or the reason's key.
QString line(const Job &job, const Answer &a)
{
    // A no-answer line carries the reason text after a dash in place of a distance.
    QString text = engineName(a.engine) + QLatin1Char(' ');
    if (a.verdict == Verdict::NoAnswer)
        return text + QLatin1String("- ") + reason(job, a);
    text += figure(a.distanceMm);
    // The view count follows the distance for answers that need several views.
    if (a.verdict == Verdict::Views)
        text += QStringLiteral(" in %1 views").arg(a.views());
    // Height is noted only when it is known, and beyond depth range only when it is flagged.
    if (a.heightKnown)
        text += a.heightFits ? QLatin1String(" height") : QLatin1String(" no height");
    if (a.beyondDepthRange)
        text += QLatin1String(" beyond depth range");
    return text;
}

} // namespace

void FieldSelectionTest::everyEngine()
{
    QStringList names;
    // The expected order is seven R91 lenses, then M61, M64 and P97. Only the R91 names carry a
    // lens.
    for (const Engine &e : engines())
        names << engineName(e);
    QCOMPARE(names, (QStringList{"R91 6", "R91 8", "R91 12", "R91 16", "R91 25", "R91 35", "R91 50",
                                 "M61", "M64", "P97"}));
}

void FieldSelectionTest::ranked_data()
{
    QTest::addColumn<Job>("job");
    QTest::addColumn<QStringList>("lines"); // in the planner's order

    const auto beyond = [](const char *needed, const char *room) {
        return QString::fromUtf8("需要工作距离 %1 MM，超出最大工作距离 %2 MM").arg(needed, room);
    };
    // Single-view answers come first in rising distance: 359.783 up to 682.624.
    QTest::newRow("a part within 700 mm") << part(300, 200, 150, 700)
                                          << QStringList{"R91 6 359.783",
                                                         "R91 8 481.061",
                                                         "P97 494.643 height",
                                                         "M64 655 height",
                                                         "R91 12 682.624",
                                                         // then the fewest views, nearest first
                                                         "M61 597.223 in 2 views height",
                                                         "R91 16 531.702 in 3 views",
                                                         "R91 25 666.973 in 6 views",
                                                         "R91 35 697.785 in 10 views",
                                                         "R91 50 663.039 in 24 views"};
    // With the room cut to 655, M64's 655 is still accepted, so the room's end is allowed. R91
    // 12's 682.624 is not, and it falls back to two views at 577.99.
    QTest::newRow("a room that ends at M64's answer")
        << part(300, 200, 150, 655)
        << QStringList{"R91 6 359.783",
                       "R91 8 481.061",
                       "P97 494.643 height",
                       "M64 655 height",
                       "R91 12 577.99 in 2 views",
                       "M61 597.223 in 2 views height",
                       "R91 16 531.702 in 3 views",
                       "R91 25 624.68 in 8 views",
                       "R91 35 625.195 in 12 views",
                       "R91 50 633.462 in 27 views"};
    // Its face is covered near, but twice the depth reaches 400 mm only at 762 mm.
    QTest::newRow("a tall part: the depth decides")
        << part(50, 50, 400)
        << QStringList{"R91 6 256.522",  "R91 8 287.879",  "R91 12 336.772", "R91 16 382.635",
                       "R91 25 506.364", "R91 35 632.912", "M61 762 height", "M64 762 height",
                       "P97 762 height", "R91 50 843.86"};
    // In a 700 mm room the cameras cover the face but cannot reach 762 mm, so their height does
    // not fit. They then sort among the single-view answers by distance.
    QTest::newRow("a tall part in a low room: covered, but not its height")
        << part(50, 50, 400, 700)
        << QStringList{"R91 6 256.522",         "R91 8 287.879",
                       "R91 12 336.772",        "R91 16 382.635",
                       "R91 25 506.364",        "R91 35 632.912",
                       "M64 309.26 no height", "M61 333.334 no height",
                       "P97 350 no height",     "R91 50 570.956 in 2 views"};
    // Each R91 lens refuses a scan side with the same no-camera reason.
    QStringList noCamera;
    for (const char *lens : {"6", "8", "12", "16", "25", "35", "50"})
        noCamera << QStringLiteral("R91 %1 - ").arg(QLatin1String(lens)) +
                        QString::fromUtf8("R91无扫描幅面");
    QTest::newRow("a scan side: only the cameras answer")
        << side(Side::ScanWidth, 300)
        << QStringList{"M64 711.112", "M61 966.667"} + noCamera +
               QStringList{QString::fromUtf8("P97 - P97无扫描幅面")};
    // In a 400 mm room, the longer R91 lenses are refused with the distance they would need. P97
    // could reach 200 mm only below its 350 mm minimum.
    QTest::newRow("a projected side P97 reaches only below its minimum")
        << side(Side::ProjLength, 200, 400)
        << QStringList{"R91 6 147.059",
                       "R91 8 219.048",
                       "M64 227.359",
                       "M61 333.334",
                       "R91 12 335.444",
                       "R91 16 - " + beyond("446.128", "400"),
                       "R91 25 - " + beyond("714.137", "400"),
                       "R91 35 - " + beyond("985.315", "400"),
                       "R91 50 - " + beyond("1420", "400"),
                       QString::fromUtf8("P97 - P97输入工作距离不能小于350MM!：需要工作距离 "
                                         "227.358 MM")};
    // At 25 mm the six shorter R91 lenses answer, lens 50's field has not begun, and the other
    // models refuse a distance below their minimums.
    QTest::newRow("one distance, in front of R91 50's field")
        << at(25)
        << QStringList{"R91 6 25",
                       "R91 8 25",
                       "R91 12 25",
                       "R91 16 25",
                       "R91 25 25",
                       "R91 35 25",
                       QString::fromUtf8("R91 50 - 幅面从 29.8246 MM 起才有大小"),
                       QString::fromUtf8("M61 - m61输入工作距离不能小于70MM!"),
                       QString::fromUtf8("M64 - M64输入工作距离不能小于80MM!"),
                       QString::fromUtf8("P97 - P97输入工作距离不能小于350MM!")};
    // Every engine answers at 1200 mm, but the three with a depth flag it as beyond their depth
    // range.
    QTest::newRow("one distance beyond the depth's range")
        << at(1200)
        << QStringList{"R91 6 1200",
                       "R91 8 1200",
                       "R91 12 1200",
                       "R91 16 1200",
                       "R91 25 1200",
                       "R91 35 1200",
                       "R91 50 1200",
                       "M61 1200 beyond depth range",
                       "M64 1200 beyond depth range",
                       "P97 1200 beyond depth range"};
}

void FieldSelectionTest::ranked()
{
    QFETCH(Job, job);
    QFETCH(QStringList, lines);

    QVERIFY(valid(job));
    QVector<Answer> answers = select(job);
    // rank reorders the selected answers in place into the order the lines list.
    rank(answers);
    QStringList shown;
    for (const Answer &a : answers)
        shown << line(job, a);
    QCOMPARE(shown, lines);
}

void FieldSelectionTest::pixels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("spacing"); // of M64's scan field at 500 mm, 260 x 212.308

    // Spacing is field size over pixels: 260 / 1280 = 0.203125 and 212.308 / 1024 = 0.207332.
    QTest::newRow("camera") << "1280x1024" << true << "0.203125 0.207332";
    QTest::newRow("with blanks and a times sign")
        << QString::fromUtf8(" 640 × 480 ") << true << "0.40625 0.442308";
    // 100000 per side is the most accepted, and the next row's 100001 is refused.
    QTest::newRow("the largest") << "100000X100000" << true << "0.0026 0.00212308";
    QTest::newRow("too many") << "100001x2" << false << "";
    QTest::newRow("zero") << "0x480" << false << "";
    QTest::newRow("negative") << "-640x480" << false << "";
    QTest::newRow("not whole") << "640.5x480" << false << "";
    QTest::newRow("one side") << "640" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void FieldSelectionTest::pixels()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, spacing);

    PointSpacing::Pixels pixels;
    QCOMPARE(PointSpacing::parse(text, &pixels), ok);
    if (!ok)
        return;
    // compute takes the distance divided by ten, so 50.0 is the 500 mm of the column comment.
    const FieldResult m64 = FieldModel::compute(2, QString(), 50.0);
    const PointSpacing::Spacing s = PointSpacing::of(m64.scanLength, m64.scanWidth, pixels);
    QCOMPARE(figure(s.lengthMm) + QLatin1Char(' ') + figure(s.widthMm), spacing);
}

FIELDCALC_TEST_MAIN(QCoreApplication, FieldSelectionTest)
#include "tst_fieldselection.moc"
