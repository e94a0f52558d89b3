// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SCRATCHFILES_H
#define SCRATCHFILES_H

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>

// File-system objects a test makes for itself in a temporary folder: never the
// machine's own /dev entries. What needs a tool or root that is missing leaves a
// reason to skip with.
namespace ScratchFiles {

// Runs a system tool; empty when it worked, else why not.
inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return program + QStringLiteral(" could not be run here");
    if (process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") +
               QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return QString();
}

inline QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

inline std::filesystem::file_type typeOf(const QString &path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path.toStdString(), error).type();
}

// A 64 KiB tmpfs mounted over a temporary folder and filled up but for an earlier
// file, "old", of three bytes. Mounting needs root: otherwise skipReason() says so.
class FullDisk
{
public:
    FullDisk()
    {
        m_skipReason = run(QStringLiteral("mount"),
                           {"-t", "tmpfs", "-o", "size=64k,mode=0755", "tmpfs", m_dir.path()});
        if (!m_skipReason.isEmpty()) {
            m_skipReason = QStringLiteral("a full disk needs a small tmpfs, which needs root: ") +
                           m_skipReason;
            return;
        }
        m_mounted = true;
        write(oldFile(), "old");
        QFile filler(m_dir.filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    ~FullDisk()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), {"-l", m_dir.path()});
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    QString skipReason() const { return m_skipReason; }
    QString oldFile() const { return m_dir.filePath(QStringLiteral("old")); }
    // What is in the folder: a failed write must leave nothing new.
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }

private:
    QTemporaryDir m_dir;
    QString m_skipReason;
    bool m_mounted = false;
};

} // namespace ScratchFiles

#endif // SCRATCHFILES_H
