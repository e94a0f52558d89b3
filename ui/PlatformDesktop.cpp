// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

// Linux (X11 and Wayland) and Windows.

#include "Platform.h"

#include "FirstFrame.h"

#include "EngineCatalogue.h"
#include "SaveFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler passOnMessage = nullptr;

// Qt's Wayland platform reports the buffer integration it was told not to load.
void dropSkippedIntegrationNotes(QtMsgType type, const QMessageLogContext &context,
                                 const QString &message)
{
    if (qstrcmp(context.category, "qt.qpa.wayland") == 0 &&
        (message.startsWith(QLatin1String("Failed to load client buffer integration")) ||
         message.startsWith(QLatin1String("Available client buffer integrations"))))
        return;
    passOnMessage(type, context, message);
}

// The window draws no OpenGL, so skip the GLX/EGL integrations that Qt's X11 and
// Wayland platforms load by default: they pull in libGL or libEGL with the Mesa
// drivers and LLVM, costing start-up time and memory for nothing. A user's own
// setting still wins. Without one, Qt 5's Wayland platform draws no title bar of
// its own and leaves it to the compositor (its title bar would offer minimize and
// maximize, which the fixed window refuses).
void skipUnusedGlIntegrations()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) {
        qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none");
        passOnMessage = qInstallMessageHandler(dropSkippedIntegrationNotes);
        // Qt 6.8 and later would draw that title bar in shared memory instead: the
        // window keeps the same look on every Qt version.
        if (!qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
            qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    }
}

// Qt 6 scales by itself; Qt 5 needs to be asked.
void scaleWithTheDisplay()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Follow the desktop's scale (Xft.dpi, QT_SCALE_FACTOR) so the fixed layout grows
    // with its fonts, and keep 1.25 or 1.5 as they are instead of rounding them.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#endif
}

// Qt's Wayland client (5.15 and 6.4 alike) can hang for good while the application
// is destroyed: when the compositor sends anything as its two reader threads stop,
// one of them waits in wl_display_read_events() for a read that the other never
// finishes, and the window is gone but the process stays. So on Wayland the
// program leaves once the window is destroyed, without that teardown; the
// compositor closes the connection.
bool skipsApplicationTeardown()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Title bar and task bar show the program's own icon. The pixmaps keep the
// decoded format, which is the one the window system takes: otherwise Qt converts
// each size to premultiplied and back, starting a pool of threads to do it.
void useProgramIcon()
{
    QIcon icon;
    for (const char *size : {"48", "128", "256"})
        icon.addPixmap(QPixmap::fromImage(
            QImage(QStringLiteral(":/icons/fieldcalc-%1.png").arg(QLatin1String(size))),
            Qt::NoFormatConversion));
    QApplication::setWindowIcon(icon);
}

} // namespace

namespace Platform {

void prepareApplication()
{
    skipUnusedGlIntegrations();
    scaleWithTheDisplay();
}

// The desktop file name lets the desktop match the window to its menu entry.
void setUpApplication()
{
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.fieldcalc.fieldcalc"));
}

void showFixedWindow(QMainWindow &window)
{
    window.setWindowFlags(window.windowFlags() &
                          ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Window managers that ignore those hints still honour a fixed size.
    window.setFixedSize(window.size());
    // Decoding the icon's three sizes costs more than a tenth of the start-up, and
    // nothing shows them before the window's first frame: they follow it.
    FirstFrame::then(&window, useProgramIcon);
    window.show();
}

int leave(int code)
{
    if (skipsApplicationTeardown()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

void showNotice(const QString &title, const QString &text)
{
    QMessageBox::about(nullptr, title, text);
}

void offerActionsAsContextMenu(QWidget *window)
{
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The menu entry's action and the Start menu's shortcut start the program with
// --planner instead.
void offerActionsOutside(QWidget * /*window*/) {}

void placeBeside(QWidget * /*calculator*/, QWidget * /*planner*/)
{
    // The window manager places it, transient for the calculator.
}

// Why a file could not be written, in the program's words.
QString writeFailure(const SaveFile::Failure &failure)
{
    if (failure.heldByAnotherProgram)
        return QString::fromUtf8("另一个程序正打开着这个文件。请在那个程序中关闭它，然后再导出。");
    switch (failure.error) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return QString::fromUtf8("无法在此处创建文件（文件夹不存在，或没有写入权限）。");
    case QFileDevice::RenameError:
        return QString::fromUtf8("无法替换原有的文件。");
    default:
        break;
    }
    return QString::fromUtf8("写入出错（磁盘可能已满）。");
}

bool saveFile(QWidget *parent, const QString &title, const QString &suggestedName,
              const QString &filter, const QByteArray &bytes)
{
    const QString path =
        QFileDialog::getSaveFileName(parent, title, QDir::home().filePath(suggestedName), filter);
    if (path.isEmpty())
        return false;
    SaveFile::Failure failure;
    if (SaveFile::writeWhole(path, bytes, &failure))
        return true;
    const QString kept =
        QFileInfo::exists(path) ? QString::fromUtf8("原有的文件保持不变。") : QString();
    QMessageBox::warning(parent, title,
                         QString::fromUtf8("无法写入 %1：\n%2\n文件未导出。%3")
                             .arg(QDir::toNativeSeparators(path), writeFailure(failure), kept));
    return false;
}

void openFile(QWidget *parent, const QString &title, const QString &filter, int maximumBytes,
              const std::function<void(const QString &name, const QByteArray &bytes)> &opened)
{
    const QString path = QFileDialog::getOpenFileName(parent, title, QDir::homePath(), filter);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(parent, title,
                             QString::fromUtf8("无法读取 %1：\n没有权限，或读取出错。")
                                 .arg(QDir::toNativeSeparators(path)));
        return;
    }
    opened(QDir::toNativeSeparators(path), file.read(maximumBytes + 1));
}

bool sharesLinks()
{
    return false;
}

QString openedLink()
{
    return {};
}

QString linkTo(const QString & /*fragment*/)
{
    return {};
}

bool readCatalogue(QVector<Engines::Description> *engines, StrictJson::Refusal *why)
{
    const QString path = EngineCatalogue::userPath();
    if (!QFileInfo::exists(path)) {
        engines->clear();
        return true;
    }
    return EngineCatalogue::readFile(path, engines, why);
}

bool writeCatalogue(const QByteArray &bytes, QString *failure)
{
    const QString path = EngineCatalogue::userPath();
    SaveFile::Failure why;
    if (QDir().mkpath(QFileInfo(path).path()) && SaveFile::writeWhole(path, bytes, &why))
        return true;
    *failure = writeFailure(why);
    return false;
}

QString catalogueLocation()
{
    return QDir::toNativeSeparators(EngineCatalogue::userPath());
}

} // namespace Platform
