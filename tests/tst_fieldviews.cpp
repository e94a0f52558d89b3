// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldReport.h"
#include "FieldViews.h"
#include "TestMain.h"

#include <QtTest>

using FieldReport::figure;
using FieldViews::Layout;

// Checks FieldViews, which tiles a part with overlapping scan fields. viewsAlong counts the views
// needed along one side. plan turns a whole Job into a Layout: grid, turn, distance, top face,
// view centres and reached overlaps, or a refusal status with a Chinese reason and no positions.
// Each test reads its rows through QTest columns, which is why Layout::Status and Job are declared
// as metatypes here. Numbers are compared as text through FieldReport::figure, so the expectations
// read as the report prints them.
Q_DECLARE_METATYPE(Layout::Status)
Q_DECLARE_METATYPE(FieldViews::Job)

class FieldViewsTest : public QObject
{
    Q_OBJECT

private slots:
    void viewsAlong_data();
    void viewsAlong();
    void layouts_data();
    void layouts();
    void refusals_data();
    void refusals();
};

void FieldViewsTest::viewsAlong_data()
{
    QTest::addColumn<double>("side");
    QTest::addColumn<double>("field");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<int>("views");

    // The expected counts fit 1 + ceil((side − field) / (field × (1 − overlap))). For the exact
    // row, (800 − 307.692) / 246.154 is exactly 2, giving 3 views; 307.69 makes the quotient a
    // hair over 2 and gives 4. With 1000 mm, 500 mm fields and 0.9 overlap, the step is 50 mm, so
    // 10 steps and 11 views.
    QTest::newRow("one field covers") << 300.0 << 300.0 << 0.2 << 1;
    QTest::newRow("overlap met exactly") << 800.0 << 800.0 / 2.6 << 0.2 << 3;
    QTest::newRow("a hair short of it") << 800.0 << 307.69 << 0.2 << 4;
    QTest::newRow("no overlap") << 1000.0 << 250.0 << 0.0 << 4;
    QTest::newRow("the largest overlap") << 1000.0 << 500.0 << 0.9 << 11;
}

void FieldViewsTest::viewsAlong()
{
    QFETCH(double, side);
    QFETCH(double, field);
    QFETCH(double, overlap);
    QFETCH(int, views);
    QCOMPARE(FieldViews::viewsAlong(side, field, overlap), views);
}

void FieldViewsTest::layouts_data()
{
    QTest::addColumn<FieldViews::Job>("job");
    QTest::addColumn<QString>("grid");     // "6x3 turned at 670.385"
    QTest::addColumn<QStringList>("xs");   // view centres along the length
    QTest::addColumn<QStringList>("ys");   // along the width
    QTest::addColumn<QString>("overlaps"); // reached, length/width, in %

    // Builds a Job from the five fields every row sets, leaving overlap, spacing, pixels and
    // distance at the Job's own defaults.
    const auto job = [](int model, double l, double w, double h, double room) {
        FieldViews::Job j;
        j.model = model;
        j.lengthMm = l;
        j.widthMm = w;
        j.heightMm = h;
        j.roomMm = room;
        return j;
    };
    // Worked along the width: three fields of w with 20 % overlap span w + 2 × 0.8w = 2.6w = 800,
    // so w is 307.692 and the centres step 246.154. The top face sits half the height above the
    // focus: 670.385 − 150 / 2 = 595.385.
    QTest::newRow("1200 x 800 x 150 under M64 within 700 mm")
        << job(2, 1200, 800, 150, 700)
        << "6x3 turned at 670.385, top 595.385"
        // At 670.385 mm, the found distance as shown (rounded up): the outer
        // centres are 474.035 from the middle, 474.036 at 670.3846.
        << QStringList{"-474.035", "-284.421", "-94.8071", "94.8071", "284.421", "474.035"}
        << QStringList{"-246.154", "0", "246.154"} << "24.7351/20.0001";
    QTest::newRow("a part one field covers: the fit")
        << job(2, 200, 150, 0, 700) << "1x1 at 380, top 380" << QStringList{"0"} << QStringList{"0"}
        << "0/0";
    QTest::newRow("a tall part: the depth sets the distance")
        << job(2, 200, 150, 300, 1000) << "1x1 at 622, top 472" << QStringList{"0"}
        << QStringList{"0"} << "0/0";
    // An infinite room leaves the spacing limit as the only bound on the distance.
    FieldViews::Job fine = job(2, 1200, 800, 0, std::numeric_limits<double>::infinity());
    fine.maxSpacingMm = 0.2;
    fine.pixels = {1280, 1024};
    QTest::newRow("the camera's spacing keeps it near")
        << fine << "6x5 at 460, top 460" << QStringList{"-480", "-288", "-96", "96", "288", "480"}
        << QStringList{"-302.154", "-151.077", "0", "151.077", "302.154"} << "20/22.7987";
    // With the distance fixed, the spare field shows up as overlap: three fields stepping 288.846
    // along 1000 mm reach 31.6 % although none was asked.
    FieldViews::Job given = job(3, 1000, 500, 0, 700);
    given.distanceMm = 500;
    given.overlap = 0.0;
    QTest::newRow("P97 at a given distance, no overlap")
        << given << "3x3 at 500, top 500" << QStringList{"-288.846", "0", "288.846"}
        << QStringList{"-132.692", "0", "132.692"} << "31.6029/43.4426";
}

void FieldViewsTest::layouts()
{
    QFETCH(FieldViews::Job, job);
    QFETCH(QString, grid);
    QFETCH(QStringList, xs);
    QFETCH(QStringList, ys);
    QFETCH(QString, overlaps);

    const Layout l = FieldViews::plan(job);
    QCOMPARE(l.status, Layout::Status::Found);
    QCOMPARE(QStringLiteral("%1x%2%3 at %4, top %5")
                 .arg(l.alongLength)
                 .arg(l.alongWidth)
                 .arg(l.turned ? QStringLiteral(" turned") : QString(), figure(l.distanceMm),
                      figure(l.topMm)),
             grid);
    // Positions run along the length first: the first alongLength entries give the x centres, and
    // every alongLength-th entry starts a new row and gives its y.
    QCOMPARE(l.positions.size(), l.count());
    QStringList x;
    QStringList y;
    for (int i = 0; i < l.alongLength; ++i)
        x << figure(l.positions.at(i).x());
    for (int j = 0; j < l.alongWidth; ++j)
        y << figure(l.positions.at(j * l.alongLength).y());
    QCOMPARE(x, xs);
    QCOMPARE(y, ys);
    QCOMPARE(figure(l.overlapLength * 100) + '/' + figure(l.overlapWidth * 100), overlaps);
    // The overlap asked for is met along both sides.
    QVERIFY(l.alongLength == 1 || l.overlapLength >= job.overlap - 1e-9);
    QVERIFY(l.alongWidth == 1 || l.overlapWidth >= job.overlap - 1e-9);
    QCOMPARE(figure(l.distanceMm).toDouble(), l.distanceMm); // shown as it is
}

void FieldViewsTest::refusals_data()
{
    QTest::addColumn<FieldViews::Job>("job");
    QTest::addColumn<Layout::Status>("status");
    QTest::addColumn<QString>("reason"); // the start of it

    FieldViews::Job tall;
    tall.model = 2;
    tall.lengthMm = 200;
    tall.widthMm = 150;
    tall.heightMm = 300;
    tall.roomMm = 600;
    // The 300 mm tall part needs 622 mm, as the tall row of layouts shows, but the room is only
    // 600.
    QTest::newRow("a room too low for the height")
        << tall << Layout::Status::RoomTooLowForHeight << "部件高 300 MM 要到工作距离 622 MM";
    FieldViews::Job fine = tall;
    fine.roomMm = 1000;
    fine.maxSpacingMm = 0.01;
    fine.pixels = {1280, 1024};
    QTest::newRow("a spacing no distance meets")
        << fine << Layout::Status::SpacingUnmet << "点距不大于 0.01 MM";
    // Focused at mid-height, 30 mm with a 10 mm part puts the top face at 30 − 10 / 2 = 25 mm,
    // where lens "50" gives no field.
    FieldViews::Job before = tall;
    before.model = 0;
    before.lens = QStringLiteral("50");
    before.heightMm = 10;
    before.distanceMm = 30;
    QTest::newRow("no field at the top face")
        << before << Layout::Status::NoField << "幅面在部件顶面 25 MM 处没有大小";
    FieldViews::Job overlap = tall;
    // 0.95 is above 0.9, the largest overlap viewsAlong's last row uses, so the job itself is
    // refused.
    overlap.overlap = 0.95;
    QTest::newRow("an overlap over 90 %") << overlap << Layout::Status::BadJob << "请输入部件";
    FieldViews::Job flat = tall;
    flat.widthMm = 0;
    QTest::newRow("a part of no width") << flat << Layout::Status::BadJob << "请输入部件";
    FieldViews::Job lens = tall;
    // Model 0 with the lens left at the Job's default is refused for its lens.
    lens.model = 0;
    QTest::newRow("R91 without a lens")
        << lens << Layout::Status::UnknownLens << "镜头大小输入错误";
}

void FieldViewsTest::refusals()
{
    QFETCH(FieldViews::Job, job);
    QFETCH(Layout::Status, status);
    QFETCH(QString, reason);

    const Layout l = FieldViews::plan(job);
    QCOMPARE(l.status, status);
    // Only the start of the reason is fixed; the full reason is printed when it differs.
    QVERIFY2(l.reason.startsWith(reason), qPrintable(l.reason));
    // A refused layout carries no view positions.
    QVERIFY(l.positions.isEmpty());
}

FIELDCALC_TEST_MAIN(QCoreApplication, FieldViewsTest)
#include "tst_fieldviews.moc"
