// SPDX-License-Identifier: GPL-3.0-or-later
#include "RomFixtures.h"
#include "TestSupport.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/StartFolder.h"
#include "core/transfer/Sender.h"
#include "platform/ProcessStart.h"
#include "platform/SafeFiles.h"
#include "platform/StateFolder.h"
#include "platform/UserSettings.h"
#include "window/ApplicationIcon.h"
#include "window/DeferredIconStyle.h"
#include "window/Form1.h"
#include "window/selection/FolderList.h"
#include "window/widgets/FolderDialog.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const char* const ClosedDescriptors = "--closed-descriptors";
const char* const CloseTheWindow = "--close-the-window";

QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

struct StartOutcome
{
    std::optional<int> status;
    QString out;
    QString err;
    StartArguments given;
};

StartOutcome start(const QStringList& arguments)
{
    StartOutcome outcome;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    outcome.status = readStartArguments(QStringList{QStringLiteral("dorvel")} + arguments, out, err,
                                        outcome.given);
    out.flush();
    err.flush();
    return outcome;
}

// A card folder for a whole round: a menu template, two games and the simulated transfer
// program. The image the round packs of them.
QByteArray layOutRound(const QString& folder)
{
    const QByteArray menu = patterned(32768, 'T');
    const QList<QByteArray> games = {makeRom({.length = 32768, .seed = 'a'}),
                                     makeRom({.length = 65536, .seed = 'b'})};
    writeFile(folder + "/Dorvel.16m", menu);
    writeFile(folder + "/Alpha.gb", games[0]);
    writeFile(folder + "/Beta.gb", games[1]);
    installCardSimulator(folder + "/GBT");
    return menu + games[0] + games[1];
}

} // namespace

// A program folder "my cards" with a game and its menu template, and a plain file beside it;
// a card folder with the template and the transfer program, an empty home folder, and a
// folder of games with a template of their own but no transfer program.
class TestLaunch : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    QTemporaryDir settings_; // the user's configuration, for this test alone

    QString at(const QString& relative) const { return root_.filePath(relative); }

    QStringList inRoot(QStringList arguments) const
    {
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("<root>"), root_.path());
        return arguments;
    }

    // A message as the system gives it: its paths, and its reasons for a folder that is not
    // there or a path longer than it takes.
    QString told(const QString& message) const
    {
        QString text = QDir::toNativeSeparators(inRoot({message}).first());
        text.replace(QStringLiteral("<no such folder>"), noSuchFolder());
        // ERROR_FILENAME_EXCED_RANGE on Windows
        text.replace(QStringLiteral("<too long>"), systemText(206, ENAMETOOLONG));
        return text;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root_.isValid());
        QVERIFY(QDir(root_.path()).mkpath(QStringLiteral("my cards/16m")));
        writeFile(at(QStringLiteral("my cards/Tetris.gb")), patterned(32768, 1));
        writeFile(at(QStringLiteral("my cards/Dorvel.16m")), patterned(32768, 2));
        writeFile(at(QStringLiteral("notes.txt")), "not a folder");
        QVERIFY(QDir(root_.path()).mkpath(QStringLiteral("card")));
        QVERIFY(QDir(root_.path()).mkpath(QStringLiteral("home")));
        QVERIFY(QDir(root_.path()).mkpath(QStringLiteral("games")));
        QVERIFY(QDir(root_.path()).mkpath(QStringLiteral("upper")));
        writeFile(at(QStringLiteral("card/Dorvel.16m")), patterned(32768, 3));
        installTransferStandIn(at(QStringLiteral("card/GBT")));
        writeFile(at(QStringLiteral("games/Dorvel.16m")), patterned(32768, 4));
        writeFile(at(QStringLiteral("games/Alpha.gb")), patterned(40000, 5));
        writeFile(at(QStringLiteral("games/Beta.gbc")), patterned(60000, 6));
        writeFile(at(QStringLiteral("games/Gamma.gb")), patterned(1000, 7));
        writeFile(at(QStringLiteral("games/readme.txt")), "not a game");
        writeFile(at(QStringLiteral("upper/DORVEL.16M")), patterned(32768, 8));
#ifdef Q_OS_WIN
        installProgram(QString::fromUtf8(TRANSFER_STANDIN), at(QStringLiteral("upper/gbt")));
        QVERIFY(QFile::rename(at(QStringLiteral("upper/gbt.exe")),
                              at(QStringLiteral("upper/gbt.EXE"))));
#else
        installTransferStandIn(at(QStringLiteral("upper/gbt")));
#endif
        QCoreApplication::setApplicationVersion(QStringLiteral(DORVEL_VERSION));
        QLocale::setDefault(QLocale(QLocale::English));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    }

    void startFolder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status"); // -1: the window opens
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("error");

        QTest::addRow("no argument") << QStringList{} << -1 << QString() << QString();
        QTest::addRow("a good folder")
            << QStringList{"<root>/my cards"} << -1 << "my cards" << QString();
        QTest::addRow("a folder given relative to the current one")
            << QStringList{"my cards/16m"} << -1 << "my cards/16m" << QString();
        QTest::addRow("a folder after --")
            << QStringList{"--", "<root>/my cards"} << -1 << "my cards" << QString();
        QTest::addRow("a missing folder")
            << QStringList{"<root>/gone"} << 2 << ""
            << "dorvel: cannot start in the folder \"<root>/gone\": <no such folder>\n";
        QTest::addRow("an empty name")
            << QStringList{""} << 2 << ""
            << "dorvel: cannot start in the folder \"\": <no such folder>\n";
        QTest::addRow("two folders")
            << QStringList{"<root>/my cards", "<root>/my cards/16m"} << 2 << ""
            << "dorvel: only one folder can be given, not 2\n"
               "Try 'dorvel --help' for more information.\n";
        // Longer than the system takes a path, which is not the same as missing.
#ifdef Q_OS_WIN
        const QString tooLong = QString("d/").repeated(17000); // past 32767 characters
#else
        const QString tooLong = QString("d/").repeated(2100); // past PATH_MAX
#endif
        QTest::addRow("a path too long for the system")
            << QStringList{"<root>/" + tooLong} << 2 << ""
            << "dorvel: cannot start in the folder \"<root>/" + tooLong + "\": <too long>\n";
        QTest::addRow("an unknown option")
            << QStringList{"--card", "<root>/my cards"} << 2 << ""
            << "dorvel: Unknown option 'card'.\nTry 'dorvel --help' for more information.\n";
        // Files are opened in the window, which moves there itself.
        QTest::addRow("a file") << QStringList{"<root>/notes.txt"} << -1 << "" << QString();
        QTest::addRow("game files, one relative")
            << QStringList{"<root>/games/Beta.gbc", "games/Alpha.gb"} << -1 << "" << QString();
        // A name the game list would show is a game gone missing, not a folder.
        QTest::addRow("a missing game")
            << QStringList{"<root>/games/Gone.gb"} << 2 << ""
            << "dorvel: cannot open \"<root>/games/Gone.gb\": No such file or directory\n";
        QTest::addRow("a missing archive, named in capitals")
            << QStringList{"<root>/games/GONE.ZIP"} << 2 << ""
            << "dorvel: cannot open \"<root>/games/GONE.ZIP\": No such file or directory\n";
        QTest::addRow("a missing file among files")
            << QStringList{"games/Alpha.gb", "<root>/games/Gone.gb"} << 2 << ""
            << "dorvel: cannot open \"<root>/games/Gone.gb\": No such file or directory\n";
        QTest::addRow("--demo") << QStringList{"--demo"} << -1 << "" << QString();
        QTest::addRow("--demo with a folder") << QStringList{"--demo", "<root>/my cards"} << 2 << ""
                                              << "dorvel: --demo takes no folder or file\n"
                                                 "Try 'dorvel --help' for more information.\n";
        QTest::addRow("a folder and a file")
            << QStringList{"<root>/games", "<root>/games/Alpha.gb"} << 2 << ""
            << "dorvel: give one folder or game files, not both\n"
               "Try 'dorvel --help' for more information.\n";
    }

    void startFolder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, current);
        QFETCH(QString, error);
        if (error.contains("<too long>") && underWine())
            QSKIP("Wine tells a path longer than Windows takes as a missing one");
        const CurrentFolder in(root_.path());
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("dorvel"));

        const StartOutcome outcome = start(inRoot(arguments));
        QCoreApplication::setApplicationName(name);

        QCOMPARE(outcome.status.value_or(-1), status);
        QCOMPARE(outcome.err, told(error));
        QCOMPARE(outcome.out, QString());
        // A refused start leaves the process where it was.
        QCOMPARE(QDir::currentPath(), canonical(at(current)));
        if (status != -1)
            return;
        QCOMPARE(outcome.given.folder, current.isEmpty() ? QString() : canonical(at(current)));
        QStringList files;
        for (const QString& argument : inRoot(arguments))
            files.append(QFileInfo(argument).isFile() ? QFileInfo(argument).absoluteFilePath()
                                                      : QString());
        files.removeAll(QString());
        QCOMPARE(outcome.given.files, files);
        QCOMPARE(outcome.given.demo, arguments.contains("--demo"));
    }

    void unreadableFolder()
    {
        const QString folder = at(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        // Windows keeps no such permissions on a folder.
        const bool locked = QFile::setPermissions(folder, QFileDevice::Permissions());
        if (!locked || QFileInfo(folder).isReadable()) {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
            QSKIP("Permissions do not stop this user from reading a folder");
        }
        const CurrentFolder in(root_.path());
        const StartOutcome outcome = start({folder});
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        QCOMPARE(outcome.status, std::optional<int>(2));
        QVERIFY2(outcome.err.endsWith(QStringLiteral(": Permission denied\n")),
                 qPrintable(outcome.err));
        QCOMPARE(QDir::currentPath(), canonical(root_.path()));
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");

        const QString version = QCoreApplication::applicationName() + u' ' + DORVEL_VERSION + u'\n';
        QTest::addRow("--version") << QStringList{"--version"} << version;
        QTest::addRow("-v") << QStringList{"-v"} << version;
        QTest::addRow("--version before a folder")
            << QStringList{"--version", "<root>/my cards"} << version;
        QTest::addRow("--help") << QStringList{"--help"} << "[FOLDER | FILE...]";
        QTest::addRow("-h after a folder")
            << QStringList{"<root>/my cards", "-h"} << "[FOLDER | FILE...]";
    }

    void helpAndVersion()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        const CurrentFolder in(root_.path());

        const StartOutcome outcome = start(inRoot(arguments));

        QCOMPARE(outcome.status, std::optional<int>(0));
        QVERIFY2(outcome.out.contains(output), qPrintable(outcome.out));
        QCOMPARE(outcome.err, QString());
        // Asking for help moves nowhere, even with a folder given.
        QCOMPARE(QDir::currentPath(), canonical(root_.path()));
    }

    // The window made after the start takes the given folder as its program folder, and lists
    // its games, as if it had been started there.
    void windowStartsInTheFolder()
    {
        const CurrentFolder in(root_.path());
        QCOMPARE(start({at(QStringLiteral("my cards"))}).status, std::nullopt);
        FakePlatform platform;
        Form1 form(platform);

        QCOMPARE(canonical(form.programFolder()), canonical(at(QStringLiteral("my cards"))));
        QCOMPARE(canonical(Form1Controls(form).Dir1->path()),
                 canonical(at(QStringLiteral("my cards"))));
        QCOMPARE(Form1Controls(form).File1->count(), 1);
        QCOMPARE(Form1Controls(form).File1->item(0)->text(), QStringLiteral("Tetris.gb"));
    }

    // The folder icons and the header scan wait for the window's first paint, which needs
    // neither; then both lists get their icons and the games their tooltips. A window shown
    // but never painted (minimized, on another desktop) gets them a moment later.
    void iconsAndScanWaitForTheFirstPaint_data()
    {
        QTest::addColumn<bool>("onScreen");
        QTest::addRow("painted") << true;
        QTest::addRow("shown, never painted") << false;
    }
    void iconsAndScanWaitForTheFirstPaint()
    {
        QFETCH(bool, onScreen);
        const CurrentFolder in(at(QStringLiteral("my cards")));
        FakePlatform platform;
        Form1 form(platform);
        const Form1Controls controls(form);
        QCOMPARE(controls.File1->count(), 1);
        const auto image = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
        const QList<const FolderList*> lists = {controls.Dir1, controls.Dir2};
        for (const FolderList* list : lists) {
            for (int row = 0; row < list->count(); ++row) {
                const QImage blank = image(list->item(row)->icon());
                QVERIFY(!blank.isNull());
                for (int y = 0; y < blank.height(); ++y) {
                    for (int x = 0; x < blank.width(); ++x)
                        QCOMPARE(qAlpha(blank.pixel(x, y)), 0);
                }
            }
        }
        // A scan would have told the one game long before this; the scan that never ran
        // cannot be seen any sooner.
        QTest::qWait(300);
        QCOMPARE(controls.File1->item(0)->toolTip(), QString());

        // A window with updates off is shown, but not painted, as one shown minimized.
        form.setUpdatesEnabled(onScreen);
        form.show();
        if (onScreen)
            QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY_WITH_TIMEOUT(!controls.File1->item(0)->toolTip().isEmpty(), 10000);
        const FolderList::Icons theme = FolderList::themeIcons(*form.style());
        for (const FolderList* list : lists) {
            for (int row = 0; row < list->count(); ++row) {
                // Open are the folders down to the one shown, closed those below it.
                const QString folder = list->item(row)->data(FolderList::PathRole).toString();
                const bool open =
                    list->path() == folder ||
                    list->path().startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
                QCOMPARE(image(list->item(row)->icon()), image(open ? theme.open : theme.closed));
            }
        }
    }

    // The menu bar's overflow arrow is only looked up when drawn, and then it is the platform
    // style's own; so is every other icon, at once.
    void styleDefersOnlyTheOverflowArrow_data()
    {
        QTest::addColumn<int>("which");
        QTest::addRow("overflow arrow, across") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
        QTest::addRow("overflow arrow, down") << int(QStyle::SP_ToolBarVerticalExtensionButton);
        QTest::addRow("open folder, not deferred") << int(QStyle::SP_DirOpenIcon);
    }
    void styleDefersOnlyTheOverflowArrow()
    {
        QFETCH(int, which);
        const auto pixmap = QStyle::StandardPixmap(which);
        DeferredIconStyle style;
        const QIcon icon = style.standardIcon(pixmap);
        const QIcon expected = style.baseStyle()->standardIcon(pixmap);
        QVERIFY(!expected.isNull());
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), expected.availableSizes());
        for (const int side : {16, 32})
            QCOMPARE(icon.pixmap(side).toImage(), expected.pixmap(side).toImage());
        // A copy made before the first look-up still finds the icon.
        const QIcon copy = style.standardIcon(pixmap);
        QIcon detached = copy;
        detached.detach();
        QCOMPARE(detached.pixmap(16).toImage(), expected.pixmap(16).toImage());
    }

    // On a menu bar too narrow for its menus the arrow appears and shows the style's icon.
    void overflowArrowShowsOnANarrowMenuBar()
    {
        const QString before = QApplication::style()->name();
        const QImage expected = QApplication::style()
                                    ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                                    .pixmap(16)
                                    .toImage();
        QApplication::setStyle(new DeferredIconStyle);
        const auto restore = qScopeGuard([&] { QApplication::setStyle(before); });
        QMainWindow window;
        for (const char* title : {"&Info", "&Send", "&Create", "&More"})
            window.menuBar()->addMenu(QString::fromLatin1(title));
        window.resize(60, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QToolButton* arrow = nullptr;
        for (QToolButton* button : window.menuBar()->findChildren<QToolButton*>()) {
            if (button->isVisible())
                arrow = button;
        }
        QVERIFY(arrow);
        QCOMPARE(arrow->icon().pixmap(16).toImage(), expected);
    }

#ifdef Q_OS_UNIX
    // Started with standard output and error closed, the program neither hangs nor loses its
    // window: descriptors 1 and 2 are /dev/null before anything else can take them. On an X
    // display the connection would take one of them, and text meant for the terminal would go
    // into it.
    void closedStandardDescriptors_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addRow("no display") << "offscreen";
        QTest::addRow("an X display") << "xcb";
    }
    void closedStandardDescriptors()
    {
        QFETCH(QString, platform);
        QProcess display;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        if (platform == "xcb") {
            if (QStandardPaths::findExecutable("Xvfb").isEmpty())
                QSKIP("Xvfb is not installed");
            const QString name = startXvfb(display);
            QVERIFY(!name.isEmpty());
            environment.insert("DISPLAY", name);
        }
        const auto stopDisplay = qScopeGuard([&] {
            display.terminate();
            display.waitForFinished();
        });
        QTemporaryDir dir;
        const QString folder = QFileInfo(dir.path()).canonicalFilePath();
        const QByteArray image = layOutRound(folder);
        const QString report = dir.filePath("report");

        QProcess child;
        environment.insert("GBT_STEP_SECONDS", "0");
        child.setProcessEnvironment(environment);
        child.start("/bin/sh",
                    {"-c", "exec \"$0\" \"$1\" \"$2\" \"$3\" >&- 2>&-",
                     QCoreApplication::applicationFilePath(), ClosedDescriptors, folder, report});
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished();
            QFAIL("the program hung");
        }
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(readFile(report)), QStringLiteral("ok"));
        QCOMPARE(readFile(folder + "/GB-IMG.GB"), image);
        QCOMPARE(readFile(folder + "/card.bin").left(image.size()), image);
    }
#endif

    // Where the window looks for the template and GBT, from what it was started with; and what
    // the window says at once when they are not there.
    void programFolderChoice_data()
    {
        QTest::addColumn<QString>("argument"); // folders under the root; empty: none
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("games");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("notice");

        QTest::addRow("a folder argument, whatever it holds")
            << "home"
            << "card"
            << "card"
            << ""
            << "home"
            << "No card kit (Dorvel.16m, GBT) in <root>/home";
        QTest::addRow("a folder argument that holds both") << "card"
                                                           << "home"
                                                           << ""
                                                           << ""
                                                           << "card"
                                                           << "";
        QTest::addRow("the current folder, which holds both") << ""
                                                              << "card"
                                                              << "games"
                                                              << "games"
                                                              << "card"
                                                              << "";
        QTest::addRow("the current folder, names in capitals") << ""
                                                               << "upper"
                                                               << "card"
                                                               << ""
                                                               << "upper"
                                                               << "";
        QTest::addRow("started from a menu: the remembered card folder") << ""
                                                                         << "home"
                                                                         << "card"
                                                                         << ""
                                                                         << "card"
                                                                         << "";
        QTest::addRow("the remembered folder comes before the games' folder") << ""
                                                                              << "home"
                                                                              << "card"
                                                                              << "games"
                                                                              << "card"
                                                                              << "";
        QTest::addRow("the remembered folder is gone")
            << ""
            << "home"
            << "gone"
            << ""
            << "home"
            << "No card kit (Dorvel.16m, GBT) in <root>/home";
        QTest::addRow("the remembered folder lost its template")
            << ""
            << "home"
            << "my cards/16m"
            << ""
            << "home"
            << "No card kit (Dorvel.16m, GBT) in <root>/home";
        QTest::addRow("nothing remembered: the games' folder, without GBT")
            << ""
            << "home"
            << ""
            << "games"
            << "games"
            << "No GBT in <root>/games: images cannot be sent";
        QTest::addRow("nothing anywhere") << ""
                                          << "home"
                                          << ""
                                          << ""
                                          << "home"
                                          << "No card kit (Dorvel.16m, GBT) in <root>/home";
        QTest::addRow("the template without GBT")
            << ""
            << "my cards"
            << ""
            << ""
            << "my cards"
            << "No GBT in <root>/my cards: images cannot be sent";
    }
    void programFolderChoice()
    {
        QFETCH(QString, argument);
        QFETCH(QString, current);
        QFETCH(QString, remembered);
        QFETCH(QString, games);
        QFETCH(QString, chosen);
        QFETCH(QString, notice);
        const auto place = [this](const QString& name) {
            return name.isEmpty() ? QString() : root_.filePath(name);
        };
        FakePlatform platform;
        const QString folder = chooseProgramFolder(
            {place(argument), place(current), place(remembered), place(games)}, platform);
        QCOMPARE(folder, place(chosen));
        QCOMPARE(programFolderNotice(folder, platform), told(notice));
    }

    // The card folder chooser shows the files that tell a card folder, not folders alone.
    void cardFolderChooserShowsTheKit()
    {
        const std::unique_ptr<QFileDialog> dialog =
            FolderDialog::makeDialog(nullptr, QStringLiteral("Card Folder"), at("card"));
        QVERIFY(dialog->fileMode() == QFileDialog::Directory);
        dialog->setOption(QFileDialog::DontUseNativeDialog); // the one a test can look into
        dialog->show();
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(view);
        const auto shown = [&] {
            QStringList names;
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                names.append(view->model()->index(row, 0, view->rootIndex()).data().toString());
            return names;
        };
        // GBT, or GBT.exe where programs end so.
        QTRY_VERIFY2(shown().contains("Dorvel.16m") &&
                         !shown().filter(QRegularExpression("^GBT(\\.exe)?$")).isEmpty(),
                     qPrintable(shown().join(", ")));
    }

    // The window says at once what it lacks, and the card folder chosen from there is where
    // the next start begins.
    void cardFolderIsRememberedAcrossARestart()
    {
        QFile::remove(settings_.filePath(QStringLiteral("vexo-dorvel/dorvel.ini")));
        const CurrentFolder in(at(QStringLiteral("home")));
        // Started from the home folder, as a menu starts programs.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(canonical(at(QStringLiteral("home")))));
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
        FakePlatform platform;
        int asked = 0;
        const FolderDialog::Chooser previous =
            FolderDialog::setChooser([&](QWidget*, const QString&, const QString& start) {
                ++asked;
                if (start != canonical(at(QStringLiteral("home"))))
                    return QString(); // a wrong start: the command then fails below
                return at(QStringLiteral("card"));
            });
        {
            Form1 form(platform);
            form.show();
            auto* notice = form.findChild<QWidget*>(QStringLiteral("Notice"));
            QVERIFY(notice && notice->isVisible());
            QCOMPARE(QAccessible::queryAccessibleInterface(
                         form.findChild<QWidget*>(QStringLiteral("NoticeText")))
                         ->text(QAccessible::Name),
                     "No card kit (Dorvel.16m, GBT) in " +
                         QDir::toNativeSeparators(canonical(at(QStringLiteral("home")))));
            // What the eye gets at the window's width: the missing files and where they come
            // from whole, the folder cut in its middle where the line is too short for it.
            auto* shown = form.findChild<QLabel*>(QStringLiteral("NoticeText"));
            const QString whole = "No card kit (Dorvel.16m, GBT) in ";
            QVERIFY2(shown->text().startsWith(whole), qPrintable(shown->text()));
#ifdef Q_OS_UNIX
            // The home folder is read as "~": a path cut to "…" would name nothing.
            QCOMPARE(shown->text(), whole + "~");
#else
            QVERIFY2(shown->text() == shown->accessibleName() || shown->text().contains(u'…'),
                     qPrintable(shown->text()));
#endif
            QVERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <= shown->width());
            // Nothing of a card here: the demo is offered beside the card folder, in sight.
            auto* demo = form.findChild<QToolButton*>(QStringLiteral("TryTheDemo"));
            QVERIFY(demo && demo->isVisible());
            QVERIFY(form.rect().contains(QRect(demo->mapTo(&form, QPoint()), demo->size())));
            // It is the menu's own entry; here nothing is laid out.
            auto* tryDemo = form.findChild<QAction*>(QStringLiteral("TryDemo"));
            QObject::disconnect(tryDemo, nullptr, &form, nullptr);
            const QSignalSpy demoAsked(tryDemo, &QAction::triggered);
            demo->click();
            QCOMPARE(demoAsked.count(), 1);
            // The controls keep their room above the line.
            QCOMPARE(form.centralWidget()->size(), QSize(364, 230));

            form.findChild<QToolButton*>(QStringLiteral("ChooseCardFolder"))->click();
            QCOMPARE(asked, 1);
            QCOMPARE(form.programFolder(), at(QStringLiteral("card")));
            QCOMPARE(Form1Controls(form).Dir1->path(), at(QStringLiteral("card")));
            QCOMPARE(QDir::currentPath(), canonical(at(QStringLiteral("card"))));
            QVERIFY(notice->isHidden());
            QCOMPARE(form.centralWidget()->size(), QSize(364, 230));
        }
        FolderDialog::setChooser(previous);
        QVERIFY(QFileInfo::exists(settings_.filePath(QStringLiteral("vexo-dorvel/dorvel.ini"))));

        // Started again from the home folder, as a menu starts it.
        QVERIFY(QDir::setCurrent(at(QStringLiteral("home"))));
        const QString folder =
            chooseProgramFolder({{}, QDir::currentPath(), rememberedCardFolder(), {}}, platform);
        QCOMPARE(folder, at(QStringLiteral("card")));
        Form1 again(platform, {folder, {}});
        QCOMPARE(again.programFolder(), at(QStringLiteral("card")));
        QCOMPARE(Form1Controls(again).Dir1->path(), at(QStringLiteral("card")));
        QVERIFY(again.findChild<QWidget*>(QStringLiteral("Notice"))->isHidden());
    }

    // The card's size is kept beside its folder: the next start shows the card chosen last,
    // and a window that keeps nothing (a test's) leaves the file as it was.
    void theCardChosenLastIsKept()
    {
        QFile::remove(settings_.filePath(QStringLiteral("vexo-dorvel/dorvel.ini")));
        const CurrentFolder in(at(QStringLiteral("home")));
        FakePlatform platform;
        {
            Form1 first(platform, {{}, {}, rememberedCardMbit(), true});
            QVERIFY(Form1Controls(first).Option2->isChecked()); // none kept: 16 Mbit
            QTest::mouseClick(Form1Controls(first).Option1, Qt::LeftButton);
        }
        QCOMPARE(rememberedCardMbit(), std::optional<int>(4));
        {
            Form1 again(platform, {{}, {}, rememberedCardMbit(), true});
            QVERIFY(Form1Controls(again).Option1->isChecked());
            QVERIFY(!Form1Controls(again).Option2->isChecked());
            QTest::mouseClick(Form1Controls(again).Option2, Qt::LeftButton);
        }
        QCOMPARE(rememberedCardMbit(), std::optional<int>(16));
        {
            Form1 unkept(platform);
            QTest::mouseClick(Form1Controls(unkept).Option1, Qt::LeftButton);
        }
        QCOMPARE(rememberedCardMbit(), std::optional<int>(16));
    }

    // With no card at hand, Info > Try the Demo lays the demo card folder out in the user's
    // data folder and works there; the card folder the user chose stays remembered.
    void theDemoOpensFromTheInfoMenu()
    {
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        const auto unset = qScopeGuard([] { qunsetenv("XDG_DATA_HOME"); });
        QFile::remove(settings_.filePath(QStringLiteral("vexo-dorvel/dorvel.ini")));
        rememberCardFolder(at(QStringLiteral("card")));
        const CurrentFolder in(at(QStringLiteral("home")));
        const MessageCatcher messages;
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        form.findChild<QAction*>(QStringLiteral("TryDemo"))->trigger();
        QCOMPARE(messages.texts, QStringList());

#ifdef Q_OS_WIN
        // No variable moves the data folder there: the demo is the user's who runs the tests.
        const QString demo = dataFolder() + QStringLiteral("/demo");
#else
        const QString demo = data.filePath(QStringLiteral("vexo-dorvel/demo"));
#endif
        QCOMPARE(form.programFolder(), demo);
        QVERIFY(QFileInfo(demo + "/Dorvel.16m").isFile());
        QVERIFY(QFileInfo(demo + "/GBT").isExecutable() ||
                QFileInfo(demo + "/GBT.exe").isExecutable());
        QCOMPARE(QDir::cleanPath(Form1Controls(form).Dir1->path()), demo);
        QVERIFY(Form1Controls(form).File1->count() >= 7);
        QVERIFY(form.findChild<QWidget*>(QStringLiteral("Notice"))->isHidden());
        QVERIFY2(form.statusBar()->currentMessage().startsWith("The demo card folder"),
                 qPrintable(form.statusBar()->currentMessage()));
        QCOMPARE(rememberedCardFolder(), at(QStringLiteral("card")));
    }

    // The process ends soon after its window closes, whatever the window did: a thread that
    // waits in the process's exit would keep it alive, unseen, for good.
    void theProcessEndsSoonAfterItsWindowCloses_data()
    {
        QTest::addColumn<bool>("round");
        QTest::addRow("nothing done") << false;
        QTest::addRow("after a Create and a Send") << true;
    }
    void theProcessEndsSoonAfterItsWindowCloses()
    {
        QFETCH(bool, round);
        QTemporaryDir dir;
        const QString folder = QFileInfo(dir.path()).canonicalFilePath();
        const QByteArray image = layOutRound(folder);
        const QString report = dir.filePath("report");

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("GBT_STEP_SECONDS", "0");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {CloseTheWindow, folder, report, round ? "round" : "none"});
        const auto end = qScopeGuard([&] {
            child.kill();
            child.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo(report).size() > 0 || child.state() == QProcess::NotRunning, 120000);
        QElapsedTimer sinceTheClose;
        sinceTheClose.start();
        QVERIFY2(child.waitForFinished(2000) || child.state() == QProcess::NotRunning,
                 qPrintable(QStringLiteral("still running %1 ms after its window closed")
                                .arg(sinceTheClose.elapsed())));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(readFile(report)), QStringLiteral("closed"));
        if (round)
            QCOMPARE(readFile(folder + "/card.bin").left(image.size()), image);
    }

#ifdef Q_OS_UNIX
    // A settings file that is a named pipe, or far too large, is passed over: the window starts
    // without waiting on it, and nothing is written into it.
    void strangeSettingsFileIsPassedOver_data()
    {
        QTest::addColumn<bool>("fifo"); // else a file of a megabyte
        QTest::addRow("a named pipe") << true;
        QTest::addRow("a megabyte") << false;
    }
    void strangeSettingsFileIsPassedOver()
    {
        QFETCH(bool, fifo);
        const QString path = settings_.filePath(QStringLiteral("vexo-dorvel/dorvel.ini"));
        QFile::remove(path);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        const QByteArray big = "[General]\ncardFolder=" + QByteArray(1 << 20, 'x') + '\n';
        if (fifo)
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            writeFile(path, big);
        QCOMPARE(rememberedCardFolder(), QString());
        rememberCardFolder(at(QStringLiteral("card")));
        QCOMPARE(QFileInfo(path).isFile(), !fifo);
        if (!fifo)
            QCOMPARE(readFile(path), big);
        QFile::remove(path);
    }
#endif

    // `dorvel FILE...` opens the first game's folder with the games named there selected
    // and the figures worked out, as a drop of them does.
    void filesOpenInTheirFolderSelected()
    {
        const CurrentFolder in(at(QStringLiteral("home")));
        FakePlatform platform;
        const QString games = canonical(at(QStringLiteral("games")));
        Form1 form(platform, {games,
                              {games + "/readme.txt", games + "/Gamma.gb", games + "/Alpha.gb",
                               at(QStringLiteral("my cards/Tetris.gb"))}});
        const Form1Controls ui(form);
        QCOMPARE(ui.Dir1->path(), games);
        QStringList selected;
        for (const QListWidgetItem* item : ui.File1->selectedItems())
            selected.append(item->text());
        selected.sort();
        QCOMPARE(selected, (QStringList{"Alpha.gb", "Gamma.gb"}));
        QCOMPARE(ui.File1->currentItem()->text(), QStringLiteral("Gamma.gb"));
        QCOMPARE(ui.Combo3->text(), QStringLiteral("2"));
        QCOMPARE(ui.Combo1->text(), QStringLiteral("0.00762939453125 Mbit")); // Gamma's 1000 bytes

        // No game among them: the first file's folder, nothing selected.
        Form1 plain(platform, {{}, {at(QStringLiteral("notes.txt"))}});
        QCOMPARE(Form1Controls(plain).Dir1->path(), canonical(root_.path()));
        QVERIFY(Form1Controls(plain).File1->selectedItems().isEmpty());
    }

    void iconHasEverySize()
    {
        const QList<QSize> expected = {{16, 16}, {22, 22}, {24, 24},   {32, 32},
                                       {48, 48}, {64, 64}, {128, 128}, {256, 256}};
        const QIcon icon = applicationIcon();
        QList<QSize> sizes = icon.availableSizes();
        std::sort(sizes.begin(), sizes.end(),
                  [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(sizes, expected);
        for (const QSize& size : expected) {
            const QImage drawn = icon.pixmap(size).toImage();
            QCOMPARE(drawn.size(), size);
            // Transparent around the cartridge, opaque in its middle.
            QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(drawn.pixel(size.width() / 2, size.height() / 2)), 255);
        }

        // The main window carries no icon of its own that would hide the application's.
        const QIcon previous = QApplication::windowIcon();
        QApplication::setWindowIcon(icon);
        const CurrentFolder in(root_.path());
        FakePlatform platform;
        Form1 form(platform);
        const QIcon shown = form.windowIcon();
        QApplication::setWindowIcon(previous);
        QCOMPARE(shown.availableSizes().size(), expected.size());
        QCOMPARE(shown.cacheKey(), icon.cacheKey());
    }

    // The built program, run as a user would run it.
    void executable_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("display");

        QTest::addRow("a missing folder")
            << QStringList{"<root>/gone"} << 2 << ""
            << "dorvel: cannot start in the folder \"<root>/gone\": <no such folder>\n"
            << true;
        QTest::addRow("a missing file")
            << QStringList{"<root>/notes.txt", "<root>/gone.gb"} << 2 << ""
            << "dorvel: cannot open \"<root>/gone.gb\": No such file or directory\n"
            << true;
        QTest::addRow("--version")
            << QStringList{"--version"} << 0 << QStringLiteral("dorvel " DORVEL_VERSION "\n")
            << QString() << true;
        QTest::addRow("--help") << QStringList{"--help"} << 0 << "[options] [FOLDER | FILE...]"
                                << QString() << true;
        // Only Qt prints its own options.
        QTest::addRow("--help-all")
            << QStringList{"--help-all"} << 0 << "--platform" << QString() << true;
        // A terminal with no desktop behind it still gets its answers, and a clear refusal.
        QTest::addRow("--version, no display")
            << QStringList{"--version"} << 0 << QStringLiteral("dorvel " DORVEL_VERSION "\n")
            << QString() << false;
        QTest::addRow("a missing folder, no display")
            << QStringList{"<root>/gone"} << 2 << ""
            << "dorvel: cannot start in the folder \"<root>/gone\": <no such folder>\n"
            << false;
        QTest::addRow("a good folder, no display")
            << QStringList{"<root>"} << 1 << ""
            << "dorvel: there is no display to open the window on\n"
            << false;
    }

    void executable()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QFETCH(bool, display);
#ifdef Q_OS_WIN
        if (!display && status == 1)
            QSKIP("Windows always has a desktop to open the window on");
#endif

        QProcess dorvel;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!display) {
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                environment.remove(QString::fromLatin1(name));
        }
        dorvel.setProcessEnvironment(environment);
        dorvel.setWorkingDirectory(root_.path());
        dorvel.start(QStringLiteral(DORVEL_EXECUTABLE), inRoot(arguments));
        QVERIFY2(dorvel.waitForStarted(), qPrintable(dorvel.errorString()));
        // A program that ends nowhere near this has opened its window after all.
        if (!dorvel.waitForFinished(120000)) {
            dorvel.kill();
            dorvel.waitForFinished();
            QFAIL("dorvel did not end: it opened its window");
        }

        QCOMPARE(dorvel.exitStatus(), QProcess::NormalExit);
        QCOMPARE(dorvel.exitCode(), status);
        const QString out = printedText(dorvel.readAllStandardOutput());
        const QString err = printedText(dorvel.readAllStandardError());
        if (status == 0)
            QVERIFY2(out.contains(output), qPrintable(out));
        else
            QCOMPARE(out, QString());
        // Qt may add warnings of its own about the session; the message must stand whole.
        if (!error.isEmpty())
            QVERIFY2(err.contains(told(error)), qPrintable(err));
    }
};

namespace {

// Both games of the window's folder packed into GB-IMG.GB, and the image sent, as a user does
// it; what went wrong, if anything, in `problems`.
void packAndSend(Form1& form, QStringList& problems)
{
    const Form1Controls ui(form);
    for (int row = 0; row < ui.File1->count(); ++row)
        QTest::mouseClick(ui.File1->viewport(), Qt::LeftButton, {},
                          ui.File1->visualItemRect(ui.File1->item(row)).center());
    ui.Command1->click();
    ui.Command1->click();
    ui.Snd->trigger();
    const QList<QListWidgetItem*> image = ui.File2->findItems("GB-IMG.GB", Qt::MatchExactly);
    if (image.size() == 1) {
        image.first()->setSelected(true);
        ui.Command3->click(); // returns when the send is over
    } else {
        problems.append(QStringLiteral("no image to send"));
    }
}

void answerEveryBox(QStringList& problems)
{
    MessageBox::setPresenter([&](QWidget*, const MessageBox::Box& box) {
        problems.append(QStringLiteral("a box: %1 %2").arg(box.text, box.informative));
        return 0;
    });
}

} // namespace

// Opens the window in FOLDER (argv[2]) as main does, every box answered and counted among
// `problems`, and hands it to `then`; the status the child ends with.
int withWindow(int argc, char* argv[],
               const std::function<int(QApplication&, Form1&, QStringList& problems)>& then)
{
    ensureStandardDescriptors();
    QApplication app(argc, argv);
    QStringList problems;
    answerEveryBox(problems);
    const CurrentFolder in(QString::fromLocal8Bit(argv[2]));
    SystemPlatform platform;
    Form1 form(platform);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        problems.append(QStringLiteral("the window did not show"));
    return then(app, form, problems);
}

// Writes `done`, or what went wrong, to REPORT (argv[3]); false when it cannot.
bool writeReport(char* argv[], const QStringList& problems, const QByteArray& done)
{
    QFile file(QString::fromLocal8Bit(argv[3]));
    return file.open(QIODevice::WriteOnly) &&
           file.write(problems.isEmpty() ? done : problems.join(u'\n').toUtf8()) >= 0;
}

// The program's part in closedStandardDescriptors: what main does first, then the window in
// FOLDER, both games packed into GB-IMG.GB, and the image sent. Its account goes to REPORT,
// the one place it can write: "ok", or what went wrong.
int withClosedDescriptors(int argc, char* argv[])
{
    return withWindow(argc, argv, [&](QApplication&, Form1& form, QStringList& problems) {
        packAndSend(form, problems);
        return writeReport(argv, problems, "ok") ? 0 : 1;
    });
}

// The program's part in theProcessEndsSoonAfterItsWindowCloses: starts as main does, opens
// the window in FOLDER, packs and sends when ROUND is "round", and closes the window. REPORT
// says "closed" as it closes, or what went wrong; then the program ends as main does.
int closeTheWindow(int argc, char* argv[])
{
    prepareThreadEnds();
    return withWindow(argc, argv, [&](QApplication& app, Form1& form, QStringList& problems) {
        if (std::strcmp(argv[4], "round") == 0)
            packAndSend(form, problems);
        QObject::connect(&app, &QGuiApplication::lastWindowClosed,
                         [&] { writeReport(argv, problems, "closed"); });
        QTimer::singleShot(0, &form, &QWidget::close);
        return app.exec();
    });
}

int main(int argc, char* argv[])
{
    if (Sender::isAsked(argc, argv)) // the sends this program makes
        return Sender::run(argc, argv);
    if (argc > 3 && std::strcmp(argv[1], ClosedDescriptors) == 0)
        return withClosedDescriptors(argc, argv);
    if (argc > 4 && std::strcmp(argv[1], CloseTheWindow) == 0)
        return closeTheWindow(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestLaunch test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_launch.moc"
