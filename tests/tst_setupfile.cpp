// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SetUpFile.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QtTest>

// Tests SetUpFile, which reads a set-up from JSON bytes, writes one back and turns one into a link
// fragment and back. Results are compared as a single line from summary(), so most SetUp fields
// are checked at once. The file tests read a stored version 1 file, round-trip several files
// through read and write, and feed bad files. Each bad file must be refused with an English reason
// of a known start and a Chinese reason, and the target SetUp must be left as it was. The link
// tests read fragments. Where a fragment reads, the fragment written from the result must read
// back the same.
class SetUpFileTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFirstVersion();
    void roundTrips_data();
    void roundTrips();
    void refusals_data();
    void refusals();
    void links_data();
    void links();
};

namespace {

// Wraps members in a version 1 header object, so members must be non-empty and carry no trailing
// comma; "\"model\": \"M64\"" gives {"format": "fieldcalc-setup", "version": 1, "model": "M64"}.
QByteArray fileOf(const QString &members)
{
    return (QStringLiteral("{\"format\": \"fieldcalc-setup\", \"version\": 1, ") + members +
            QLatin1Char('}'))
        .toUtf8();
}

// What a set-up holds, as one line to compare.
QString summary(const SetUp &s)
{
    // Fields in order: model, lens, distance, whether a part was entered, its three sides, whether
    // tilted, tilt degrees and side, whether a table was given, its from, to and step, camera and
    // projector pixels, then the title. Only the distance gets 17 significant digits, so any
    // change in the stored double shows; 655.123456789 appears as 655.12345678899999.
    return QStringLiteral("%1|%2|%3|%4|%5x%6x%7|%8|%9:%10|%11|%12-%13-%14|%15|%16")
        .arg(s.model)
        .arg(s.lens)
        .arg(s.workingMm, 0, 'g', 17)
        .arg(s.partEntered)
        .arg(s.partLength)
        .arg(s.partWidth)
        .arg(s.partHeight)
        .arg(s.tilted)
        .arg(s.tiltDeg)
        .arg(int(s.along))
        .arg(s.table.given)
        .arg(s.table.fromMm)
        .arg(s.table.toMm)
        .arg(s.table.stepMm)
        .arg(PointSpacing::text(s.cameraPixels) + QLatin1Char('/') +
             PointSpacing::text(s.projectorPixels))
        .arg(s.title);
}

} // namespace

// Every later version must still read what version 1 wrote.
void SetUpFileTest::readsTheFirstVersion()
{
    // FIELDCALC_TEST_DATA must expand to a string literal, since it is joined to the file name at
    // compile time.
    QFile file(QStringLiteral(FIELDCALC_TEST_DATA "/m64-tilted-v1.fieldcalc"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    SetUp s;
    SetUpFile::Refusal why;
    QVERIFY2(SetUpFile::read(bytes, &s, &why), qPrintable(why.english));
    QCOMPARE(summary(s), QString::fromUtf8("2||655|1|300x200x150|1|20:0|1|80-1000-100|1280x1024/|"
                                           "输送线 3 号工位"));
    // Writing must reproduce the stored file byte for byte, so any change to the written layout or
    // number formatting fails here.
    QCOMPARE(SetUpFile::write(s), bytes);
}

void SetUpFileTest::roundTrips_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("the least: model and distance")
        << fileOf(QStringLiteral("\"model\": \"p97\", \"distance_mm\": 494.64285714285717"));
    QTest::newRow("R91 with a lens, a flat part, a tilt along the width, a projector")
        << fileOf(QStringLiteral("\"model\": \"R91\", \"lens\": \"12\", \"distance_mm\": 682.5, "
                                 "\"part\": {\"length_mm\": 300, \"width_mm\": 200}, "
                                 "\"tilt\": {\"deg\": 0.1, \"along\": \"width\"}, "
                                 "\"projector_px\": \"1920x1080\""));
    QTest::newRow("a title that needs escaping")
        << fileOf(QStringLiteral("\"model\": \"M61\", \"distance_mm\": 70, \"title\": "
                                 "\"\\\"quoted\\\" \\\\ and ✓\""));
    // 0.1 and 1e-7 check that small values are not rounded away when written.
    QTest::newRow("numbers as typed")
        << fileOf(QStringLiteral("\"model\": \"M64\", \"distance_mm\": 655.123456789, "
                                 "\"part\": {\"length_mm\": 123.4, \"width_mm\": 0.1, "
                                 "\"height_mm\": 1e-7}"));
    QTest::newRow("several views of a large part")
        << fileOf(QStringLiteral("\"model\": \"M64\", \"distance_mm\": 670.385, \"part\": "
                                 "{\"length_mm\": 1200, \"width_mm\": 800, \"height_mm\": 150}, "
                                 "\"camera_px\": \"1280x1024\", "
                                 "\"views\": {\"overlap_pct\": 20, \"max_spacing_mm\": 0.3}"));
    // A leading UTF-8 byte order mark must be accepted; the first write need not keep it, which is
    // why roundTrips compares against that write rather than against the input.
    QTest::newRow("a byte order mark before it")
        << QByteArray("\xEF\xBB\xBF") +
               fileOf(QStringLiteral("\"model\": \"M64\", \"distance_mm\": 500"));
}

// Read, written, read again: the same set-up, and the second file the same bytes.
void SetUpFileTest::roundTrips()
{
    QFETCH(QByteArray, file);

    SetUp first;
    SetUpFile::Refusal why;
    QVERIFY2(SetUpFile::read(file, &first, &why), qPrintable(why.english));
    // The input is never compared byte for byte, because write may order keys and format numbers
    // in its own way; only its output has to be stable.
    const QByteArray written = SetUpFile::write(first);
    SetUp second;
    // The written bytes are appended to the failure message, so a refusal of our own output shows
    // what was written.
    QVERIFY2(SetUpFile::read(written, &second, &why), qPrintable(why.english + written));
    QCOMPARE(summary(second), summary(first));
    QCOMPARE(SetUpFile::write(second), written);
}

void SetUpFileTest::refusals_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason"); // the start of it

    // Each row built with row() is a version 1 header object, so its refusal must come from the
    // members; the header, parse and size rows are built by hand.
    const auto row = [](const char *tag, const QString &members, const char *reason) {
        QTest::newRow(tag) << fileOf(members) << QString::fromUtf8(reason);
    };
    // Ends with a comma and a space so that further members can follow it.
    const QString m64 = QStringLiteral("\"model\": \"M64\", \"distance_mm\": 500, ");
    QTest::newRow("a newer version")
        << QByteArray(R"({"format": "fieldcalc-setup", "version": 2, "model": "M64"})")
        << "it was made by a newer fieldcalc (set-up version 2";
    QTest::newRow("another format") << QByteArray(R"({"format": "something-else", "version": 1})")
                                    << "it is not a fieldcalc set-up";
    QTest::newRow("not an object") << QByteArray("[1]") << "it is not a fieldcalc set-up";
    QTest::newRow("not JSON") << QByteArray("{\"format\": ") << "it is not JSON";
    QTest::newRow("not JSON: a bad value") << QByteArray("{\"format\": nope}") << "it is not JSON";
    // Only the title's x becomes the byte 0xFF, since the header holds no x.
    QTest::newRow("not UTF-8") << fileOf(QStringLiteral("\"title\": \"x\"")).replace("x", "\xff")
                               << "it is not UTF-8 text.";
    // Spaces alone are not JSON, so expecting the size reason shows that the size is checked
    // before parsing.
    QTest::newRow("over 1 MiB") << QByteArray(1024 * 1024 + 1, ' ') << "it is larger than 1 MiB";
    row("no model", QStringLiteral("\"distance_mm\": 500"), "it has no \"model\".");
    row("no distance", QStringLiteral("\"model\": \"M64\""), "it has no \"distance_mm\".");
    row("an unknown model", QStringLiteral("\"model\": \"X9\", \"distance_mm\": 500"),
        "\"X9\" is no model");
    row("an unknown lens",
        QStringLiteral("\"model\": \"R91\", \"lens\": \"7\", \"distance_mm\": 500"),
        "\"7\" is not a lens of R91");
    row("a distance as text", QStringLiteral("\"model\": \"M64\", \"distance_mm\": \"500\""),
        "\"distance_mm\" must be a finite number.");
    // 79 is one below the limit named in the message that follows the English prefix.
    row("a distance below the minimum", QStringLiteral("\"model\": \"M64\", \"distance_mm\": 79"),
        "its distance is refused: M64输入工作距离不能小于80MM!");
    // 1e999 does not fit a double, and the JSON parse refuses it before any distance check.
    row("a distance too large to be a number",
        QStringLiteral("\"model\": \"M64\", \"distance_mm\": 1e999"), "it is not JSON");
    row("a part of width 0", m64 + QStringLiteral("\"part\": {\"length_mm\": 3, \"width_mm\": 0}"),
        "its part needs");
    row("a part as a list", m64 + QStringLiteral("\"part\": [3, 2]"), "\"part\" must be an object");
    row("a tilt of 90", m64 + QStringLiteral("\"tilt\": {\"deg\": 90}"), "its tilt must be");
    row("a tilt along the height",
        m64 + QStringLiteral("\"tilt\": {\"deg\": 9, \"along\": \"up\"}"), "\"along\" must be");
    row("a table downwards",
        m64 + QStringLiteral("\"table\": {\"from_mm\": 900, \"to_mm\": 100, \"step_mm\": 10}"),
        "its table is no range");
    row("camera pixels for P97",
        QStringLiteral("\"model\": \"P97\", \"distance_mm\": 500, \"camera_px\": \"1280x1024\""),
        "P97 has no camera");
    row("pixels of 0", m64 + QStringLiteral("\"projector_px\": \"0x1080\""),
        "\"projector_px\" must be WxH");
    row("a title as a number", m64 + QStringLiteral("\"title\": 7"), "\"title\" must be a string");
    row("a key given twice", m64 + QStringLiteral("\"title\": \"a\", \"title\": \"b\""),
        "\"title\" is given twice.");
    row("a part's key given twice",
        m64 + QStringLiteral("\"part\": {\"length_mm\": 3, \"width_mm\": 2, \"width_mm\": 1}"),
        "\"width_mm\" is given twice.");
    row("an unknown key", m64 + QStringLiteral("\"unknown\": [1, 2]"),
        "\"unknown\" is not a key of a set-up.");
    row("a misspelt height",
        m64 + QStringLiteral("\"part\": {\"length_mm\": 3, \"width_mm\": 2, \"heigth_mm\": 1}"),
        "\"heigth_mm\" is not a key of \"part\".");
    row("a side as a number", m64 + QStringLiteral("\"tilt\": {\"deg\": 9, \"along\": 1}"),
        "\"along\" must be a string");
    row("a lens for M64",
        QStringLiteral("\"model\": \"M64\", \"lens\": \"6\", \"distance_mm\": 500"),
        "\"lens\" is given, but M64 has no lens choice.");
    row("a control character in the title", m64 + QStringLiteral("\"title\": \"a\\u0001b\""),
        "\"title\" holds a control character.");
    // 201 characters, one over the limit.
    row("a title too long", m64 + QStringLiteral("\"title\": \"%1\"").arg(QString(201, 'x')),
        "its title must be at most 200 characters");
    // A height of 1000 against a distance of 500.
    row("a part taller than its distance",
        m64 + QStringLiteral("\"part\": {\"length_mm\": 3, \"width_mm\": 2, \"height_mm\": 1000}"),
        "its part's top face would be at or behind the engine.");
    row("views without a part", m64 + QStringLiteral("\"views\": {\"overlap_pct\": 20}"),
        "its views need a part");
    // The expected start also covers the views-without-a-part row, since one reason names every
    // condition for views.
    row("views overlapping 95 %",
        m64 + QStringLiteral("\"part\": {\"length_mm\": 3, \"width_mm\": 2}, "
                             "\"views\": {\"overlap_pct\": 95}"),
        "its views need a part, an overlap from 0 to 90 %");
    row("views with an unknown key",
        m64 + QStringLiteral("\"part\": {\"length_mm\": 3, \"width_mm\": 2}, "
                             "\"views\": {\"overlap\": 20}"),
        "\"overlap\" is not a key of \"views\".");
    row("a distance beyond the largest", QStringLiteral("\"model\": \"M64\", \"distance_mm\": 1e9"),
        "its distance is refused: 工作距离不能大于100000MM");
    row("before R91 50's field starts",
        QStringLiteral("\"model\": \"R91\", \"lens\": \"50\", \"distance_mm\": 5"),
        "its distance is refused: 幅面从 29.8246 MM 起才有大小");
}

void SetUpFileTest::refusals()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);

    SetUp s;
    // A value read from the file could overwrite the title, so if it stays "untouched" the refusal
    // left the SetUp unchanged.
    s.title = QStringLiteral("untouched");
    SetUpFile::Refusal why;
    QVERIFY(!SetUpFile::read(file, &s, &why));
    QVERIFY2(why.english.startsWith(reason), qPrintable(why.english));
    // The window says it in Chinese.
    QVERIFY2(why.chinese.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))),
             qPrintable(why.chinese));
    QCOMPARE(s.title, QStringLiteral("untouched"));
    // Not a word of Qt's own English in the Chinese.
    for (const char *qtWords : {"illegal", "unterminated", "missing", "garbage"})
        QVERIFY2(!why.chinese.contains(QLatin1String(qtWords)), qPrintable(why.chinese));
}

void SetUpFileTest::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("read"); // the set-up read, or the error's start

    // Keys in any order, a lower-case model name, a percent-encoded UTF-8 title, sweep filling the
    // table, and a tilt along width that reads as side 1.
    QTest::newRow("everything, in any order")
        << QStringLiteral("#title=%E5%B7%A5%E4%BD%8D%203&part=300x200x150&tilt=20:width&"
                          "distance=655&model=m64&sweep=80:1000:100&camera-px=1280x1024")
        << QString::fromUtf8("2||655|1|300x200x150|1|20:1|1|80-1000-100|1280x1024/|工位 3");
    QTest::newRow("R91's lens") << QStringLiteral("#model=R91&lens=12&distance=500")
                                << QStringLiteral("0|12|500|0|0x0x0|0|0:0|0|0-0-0|/|");
    QTest::newRow("an unknown model")
        << QStringLiteral("#model=X9&distance=500") << QStringLiteral("it names no model");
    // A missing distance is refused as a distance and not as a missing key.
    QTest::newRow("no distance") << QStringLiteral("#model=M64")
                                 << QStringLiteral("its distance is refused");
    // A part needs at least two sides; the refusal quotes the key and value as given.
    QTest::newRow("a part of one side") << QStringLiteral("#model=M64&distance=500&part=300")
                                        << QStringLiteral("part=300 cannot be read.");
    QTest::newRow("a tilt of no number") << QStringLiteral("#model=M64&distance=500&tilt=steep")
                                         << QStringLiteral("tilt=steep cannot be read.");
    // A full address is accepted and only what follows # is read; at 17 digits, 12345.6789012
    // shows as 12345.678901200001, the nearest double.
    QTest::newRow("a number as typed, the whole address")
        << QStringLiteral("https://example.org/fieldcalc/#model=M64&distance=12345.6789012")
        << QStringLiteral("2||12345.678901200001|0|0x0x0|0|0:0|0|0-0-0|/|");
    QTest::newRow("a distance kept to the last digit")
        << QStringLiteral("#model=M64&distance=655.123456789&part=123.4x0.1x0.3")
        << QStringLiteral("2||655.12345678899999|1|123.4x0.1x0.3|0|0:0|0|0-0-0|/|");
    // The summary leaves views out, so this row checks only that they read and that the other
    // fields come through.
    QTest::newRow("views, with a spacing")
        << QStringLiteral("#model=M64&distance=670.385&part=1200x800x150&camera-px=1280x1024&"
                          "views=20:0.3")
        << QStringLiteral("2||670.38499999999999|1|1200x800x150|0|0:0|0|0-0-0|1280x1024/|");
    QTest::newRow("views of no number")
        << QStringLiteral("#model=M64&distance=500&part=300x200&views=lots")
        << QStringLiteral("views=lots cannot be read.");
    QTest::newRow("a key given twice") << QStringLiteral("#model=M64&distance=500&distance=600")
                                       << QStringLiteral("\"distance\" is given twice.");
    QTest::newRow("an unknown key") << QStringLiteral("#model=M64&distance=500&heigth=3")
                                    << QStringLiteral("\"heigth\" is not a key of a link.");
    QTest::newRow("a lens for M64") << QStringLiteral("#model=M64&lens=6&distance=500")
                                    << QStringLiteral("\"lens\" is given, but M64");
}

// A link read; where it reads, its own fragment reads back to the same set-up.
void SetUpFileTest::links()
{
    QFETCH(QString, link);
    QFETCH(QString, read);

    SetUp s;
    SetUpFile::Refusal why;
    // On a refusal only the start of the reason is compared, and the row ends there.
    if (!SetUpFile::fromFragment(link, &s, &why)) {
        QVERIFY2(why.english.startsWith(read), qPrintable(why.english));
        return;
    }
    QCOMPARE(summary(s), read);
    SetUp again;
    // The fragment written from the set-up must read back to the same summary, so fragment and
    // fromFragment must agree on every summarised field.
    QVERIFY2(SetUpFile::fromFragment(SetUpFile::fragment(s), &again, &why),
             qPrintable(why.english));
    QCOMPARE(summary(again), read);
}

FIELDCALC_TEST_MAIN(QCoreApplication, SetUpFileTest)
#include "tst_setupfile.moc"
