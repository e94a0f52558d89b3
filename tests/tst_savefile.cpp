// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SaveFile.h"
#include "ScratchFiles.h"
#include "TestMain.h"

#include <QFileInfo>
#include <QtTest>

using std::filesystem::file_type;

// Tests SaveFile::writeWhole, which writes bytes to a path and fills a Failure when it refuses.
// Each regular-file row builds a fresh scratch folder holding nothing, an old file, a folder, a
// symbolic link or a read-only folder, then checks the call's result, the folder's listing
// afterwards and the file contents. A ScratchFiles::FullDisk must keep both the old file and its
// listing. The special-file rows check that pipes and character devices keep their type, and the
// machine's null device is written only after a probe.
class SaveFileTest : public QObject
{
    Q_OBJECT

private slots:
    void regularFiles_data();
    void regularFiles();
    void fullDiskKeepsTheEarlierFile();
    void specialFilesWrittenInPlace_data();
    void specialFilesWrittenInPlace();
};

// Registers std::filesystem::file_type so the data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(file_type)

namespace {

// The embedded NUL and CR LF make any write that stops at a zero byte or rewrites line ends fail
// the byte comparisons.
const QByteArray bytes = QByteArrayLiteral("solid\n\0bytes\r\n");

// Where the program could replace a device, a fault would replace the machine's
// own: it is only written to once one of ours survives. Without root, which
// makes the node, the machine's cannot be replaced either.
bool leavesANullDeviceOfOurOwn(const QString &path)
{
    if (!ScratchFiles::run(QStringLiteral("mknod"), {path, "c", "1", "3"}).isEmpty())
        return true;
    SaveFile::Failure failure;
    SaveFile::writeWhole(path, bytes, &failure);
    // A character device here means the bytes went into the node, with no regular file taking its
    // place.
    return ScratchFiles::typeOf(path) == file_type::character;
}

} // namespace

void SaveFileTest::regularFiles_data()
{
    QTest::addColumn<QString>("target");  // relative to the scratch folder
    QTest::addColumn<QString>("earlier"); // what is there first: file, folder, link
    QTest::addColumn<bool>("written");

    QTest::newRow("a new file") << "out.stl"
                                << "" << true;
    QTest::newRow("an earlier file replaced") << "out.stl"
                                              << "file" << true;
    // The target is a symbolic link to real.stl, so the link must stay and real.stl must receive
    // the bytes.
    QTest::newRow("a link to a file: the file replaced") << "out.stl"
                                                         << "link" << true;
    QTest::newRow("a missing folder") << "missing/out.stl"
                                      << "" << false;
    QTest::newRow("a folder in the way") << "out.stl"
                                         << "folder" << false;
    // locked is left readable and searchable but not writable by its owner, so no entry can be
    // created inside it.
    QTest::newRow("a folder without write permission") << "locked/out.stl"
                                                       << "locked" << false;
}

// Whole or not at all: a failure names a reason and leaves the folder as it was.
void SaveFileTest::regularFiles()
{
    QFETCH(QString, target);
    QFETCH(QString, earlier);
    QFETCH(bool, written);

    QTemporaryDir dir;
    const QString path = dir.filePath(target);
    const QString real = dir.filePath(QStringLiteral("real.stl"));
    if (earlier == QLatin1String("file"))
        QVERIFY(ScratchFiles::write(path, "old"));
    if (earlier == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(target));
    if (earlier == QLatin1String("link")) {
        QVERIFY(ScratchFiles::write(real, "old"));
        // The type check also skips where the link call succeeds without producing a symbolic
        // link.
        if (!QFile::link(real, path) || ScratchFiles::typeOf(path) != file_type::symlink)
            FIELDCALC_SKIP("this system makes no symbolic links");
    }
    if (earlier == QLatin1String("locked")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::ExeOwner);
        // If the probe can be written, write permission is not enforced and the row could not fail
        // as it expects.
        if (ScratchFiles::write(dir.filePath(QStringLiteral("locked/probe")), "x"))
            FIELDCALC_SKIP("permissions do not bind here (root, or a system without them)");
    }
    // Taken after the setup: for the new-file row it is empty and becomes out.stl alone, while in
    // the replace and link rows the target is already listed and the list stays as it is.
    QStringList expected = QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    if (written && !expected.contains(target)) {
        expected << target;
        expected.sort();
    }

    SaveFile::Failure failure;
    QCOMPARE(SaveFile::writeWhole(path, bytes, &failure), written);
    // A temporary or partial file left beside the target would show up here as an extra entry.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), expected);
    if (!written) {
        QVERIFY(!failure.reason.isEmpty());
        QVERIFY(!failure.heldByAnotherProgram);
        return;
    }
    QCOMPARE(ScratchFiles::read(path), bytes);
    if (earlier == QLatin1String("link")) {
        QCOMPARE(ScratchFiles::typeOf(path), file_type::symlink);
        QCOMPARE(ScratchFiles::read(real), bytes);
    }
}

void SaveFileTest::fullDiskKeepsTheEarlierFile()
{
    ScratchFiles::FullDisk disk;
    if (!disk.skipReason().isEmpty())
        FIELDCALC_SKIP(qPrintable(disk.skipReason()));
    const QStringList before = disk.entries();
    SaveFile::Failure failure;
    // The old file is written over on a disk with no room, so the call must fail and give a
    // reason.
    QVERIFY(!SaveFile::writeWhole(disk.oldFile(), bytes, &failure));
    QVERIFY(!failure.reason.isEmpty());
    QCOMPARE(ScratchFiles::read(disk.oldFile()), QByteArray("old"));
    QCOMPARE(disk.entries(), before);
}

void SaveFileTest::specialFilesWrittenInPlace_data()
{
    QTest::addColumn<QString>("make"); // mkfifo or mknod with its arguments; empty: the path as is
    QTest::addColumn<QString>("path"); // relative to the scratch folder, or absolute
    QTest::addColumn<file_type>("type");
    QTest::addColumn<bool>("written");

    // cat opens the pipe before the write, because opening a pipe for writing waits until a reader
    // has it open.
    QTest::newRow("a pipe with a reader") << "mkfifo"
                                          << "pipe" << file_type::fifo << true;
    QTest::newRow("a null device of our own") << "mknod c 1 3"
                                              << "null" << file_type::character << true;
    // This device refuses writes, so the row expects a failure with a reason while the node stays
    // a character device.
    QTest::newRow("a full device of our own") << "mknod c 1 7"
                                              << "full" << file_type::character << false;
    QTest::newRow("/dev/null, only written to") << ""
                                                << "/dev/null" << file_type::character << true;
}

// Never replaced by a regular file: the reader gets the bytes, a refusing
// device gives an error.
void SaveFileTest::specialFilesWrittenInPlace()
{
    QFETCH(QString, make);
    QFETCH(QString, path);
    QFETCH(file_type, type);
    QFETCH(bool, written);

    QTemporaryDir dir;
    const QString target = QDir(dir.path()).absoluteFilePath(path);
    if (!make.isEmpty()) {
        // For "mknod c 1 3" the tool is mknod and the arguments become the target followed by c,
        // 1, 3; for "mkfifo" the target is the only argument.
        QStringList arguments = make.split(QLatin1Char(' '));
        const QString tool = arguments.takeFirst();
        arguments.insert(0, target);
        const QString failed = ScratchFiles::run(tool, arguments);
        if (!failed.isEmpty())
            FIELDCALC_SKIP(qPrintable(failed));
    } else if (ScratchFiles::typeOf(target) != type) {
        FIELDCALC_SKIP("this system has no such device");
    } else if (!leavesANullDeviceOfOurOwn(dir.filePath(QStringLiteral("probe")))) {
        // The /dev/null row goes ahead only if that path is a character device and the probe in
        // the scratch folder kept its own node a device; otherwise it stops here, before the
        // machine's device is written.
        QFAIL("a device of our own became a regular file: the machine's is not risked");
    }
    QProcess reader;
    if (type == file_type::fifo) {
        reader.start(QStringLiteral("cat"), {target});
        QVERIFY(reader.waitForStarted());
    }

    SaveFile::Failure failure;
    QCOMPARE(SaveFile::writeWhole(target, bytes, &failure), written);
    QCOMPARE(failure.reason.isEmpty(), written);
    QCOMPARE(ScratchFiles::typeOf(target), type);
    if (type == file_type::fifo) {
        // cat ends once the writer closes the pipe, and its output must be every byte, the NUL
        // included.
        QVERIFY(reader.waitForFinished(processDeadlineMs));
        QCOMPARE(reader.readAllStandardOutput(), bytes);
    }
}

FIELDCALC_TEST_MAIN(QCoreApplication, SaveFileTest)
#include "tst_savefile.moc"
