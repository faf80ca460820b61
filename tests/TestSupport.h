// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SystemPlatform.h"
#include "window/Form1.h"
#include "window/selection/FolderList.h"
#include "window/selection/GameList.h"
#include "window/selection/Navigation.h"
#include "window/widgets/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <cerrno>

// The real machine, with the failures a test needs to provoke.
class FakePlatform : public SystemPlatform
{
public:
    QSet<QString> unreadable;            // folders that cannot be listed
    std::optional<QList<Volume>> drives; // replaces the machine's volumes
    QStringList openedTextFiles;         // what the editor was asked to open
    bool noEditor = false;               // no program opens text files

    QList<Volume> volumes() const override { return drives ? *drives : SystemPlatform::volumes(); }
    QString volumeOf(const QString& path) const override
    {
        if (!drives)
            return SystemPlatform::volumeOf(path);
        // The longest fake root the path lies in.
        QString best;
        for (const Volume& volume : *drives) {
            const QString root = QDir::cleanPath(volume.root);
            if ((path == root || path.startsWith(root + u'/') || root == u'/') &&
                root.size() > best.size())
                best = root;
        }
        return best;
    }
    std::optional<FolderContents> readFolder(const QString& path,
                                             const QStringList& patterns) const override
    {
        if (unreadable.contains(QDir::cleanPath(path)))
            return std::nullopt;
        return SystemPlatform::readFolder(path, patterns);
    }
    void openTextFile(const QString& path, std::function<void()> failed) override
    {
        openedTextFiles.append(path);
        if (noEditor)
            failed();
    }
};

// Waits until the send view's list has told the pack images from the rest.
inline void waitForImageWalk(const Form1& form)
{
    form.navigation().imageWalk().waitForFinished();
    QCoreApplication::processEvents(); // its end, handed to the window
}

// Waits until the game list shows the games inside the listing's pack images.
inline bool waitForImageGames(const Form1& form)
{
    return QTest::qWaitFor([&] { return form.navigation().imageGamesShown(); }, 20000);
}

// The main window's controls, found by the object names the design gives them.
struct Form1Controls
{
    explicit Form1Controls(QWidget& form)
        : Drive1(find<QComboBox>(form, "Drive1")), Dir1(find<FolderList>(form, "Dir1")),
          Dir2(find<FolderList>(form, "Dir2")), File1(find<GameList>(form, "File1")),
          File2(find<QListWidget>(form, "File2")), Combo1(find<QLineEdit>(form, "Combo1")),
          Combo2(find<QLineEdit>(form, "Combo2")), Combo3(find<QLineEdit>(form, "Combo3")),
          Combo4(find<QLineEdit>(form, "Combo4")), Command1(find<QPushButton>(form, "Command1")),
          Command2(find<QPushButton>(form, "Command2")),
          Command3(find<QPushButton>(form, "Command3")),
          Option1(find<QRadioButton>(form, "Option1")),
          Option2(find<QRadioButton>(form, "Option2")), Label4(find<QLabel>(form, "Label4")),
          SendProgress(find<QLabel>(form, "SendProgress")),
          SendCard(find<QLabel>(form, "SendCard")), ABT(find<QAction>(form, "ABT")),
          VRM(find<QAction>(form, "VRM")), ViewSendLog(find<QAction>(form, "ViewSendLog")),
          Snd(find<QAction>(form, "Snd")), cre(find<QAction>(form, "cre"))
    {
    }

    QComboBox* Drive1;
    FolderList* Dir1;
    FolderList* Dir2;
    GameList* File1;
    QListWidget* File2;
    QLineEdit* Combo1;
    QLineEdit* Combo2;
    QLineEdit* Combo3;
    QLineEdit* Combo4;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* Label4;
    QLabel* SendProgress; // how a send goes
    QLabel* SendCard;     // the card a send is checked against
    QAction* ABT;
    QAction* VRM;
    QAction* ViewSendLog;
    QAction* Snd;
    QAction* cre;

private:
    template <typename T> static T* find(QWidget& form, const char* name)
    {
        T* found = form.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("the main window has no %s named %s", T::staticMetaObject.className(), name);
        return found;
    }
};

// Walks the window to `path` as opening an entry of the folder list does; true when it moved.
inline bool openFolder(Form1& form, const QString& path)
{
    form.Dir1_Change(path);
    return QDir::cleanPath(Form1Controls(form).Dir1->path()) == QDir::cleanPath(path);
}

// Drags the URLs over `target` and drops them there, as a file manager would, if the window
// takes them on entering; returns whether the drop was taken.
inline bool dropUrls(QWidget& target, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target.rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, actions, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

// Answers every message box for the length of a test and keeps what it said; a question
// gets the answer at `answer` (the button that goes on, unless told otherwise).
class MessageCatcher
{
public:
    MessageCatcher()
        : previous_(MessageBox::setPresenter([this](QWidget*, const MessageBox::Box& box) {
              texts.append(box.text);
              informative.append(box.informative);
              if (!box.buttons.isEmpty()) {
                  questions.append(box.buttons);
                  defaults.append(box.buttons.value(box.defaultButton));
              }
              return box.buttons.isEmpty() ? 0 : answer;
          }))
    {
    }
    ~MessageCatcher() { MessageBox::setPresenter(previous_); }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    QStringList texts;
    QStringList informative;      // each box's second line, empty where it had none
    QList<QStringList> questions; // the buttons of each question asked
    QStringList defaults;         // the button Enter would press, for each question
    int answer = 0;

private:
    MessageBox::Presenter previous_;
};

// Moves the process into a folder for the length of a test.
class CurrentFolder
{
public:
    explicit CurrentFolder(const QString& folder) : previous_(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString previous_;
};

// A file of `length` bytes whose content tells files and offsets apart.
inline QByteArray patterned(qint64 length, char seed)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = char(seed + i * 7 + (i >> 8));
    return bytes;
}

inline void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

#ifdef Q_OS_LINUX
// What this process has read so far, as the kernel counts it.
inline qint64 bytesRead()
{
    for (const QByteArray& line : readFile(QStringLiteral("/proc/self/io")).split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}
#endif

// What a program printed, as text: UTF-8 on every system, with lines ending as on Linux
// whatever the system's text mode made of them.
inline QString printedText(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Puts a copy of the program `from` at `path`, with the ending programs have on this system;
// returns where it went.
inline QString installProgram(const QString& from, const QString& path)
{
#ifdef Q_OS_WIN
    const QString program = path + QStringLiteral(".exe");
#else
    const QString program = path;
#endif
    QFile::remove(program);
    if (!QFile::copy(from, program))
        qFatal("cannot copy %s to %s", qPrintable(from), qPrintable(program));
    QFile::setPermissions(program,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return program;
}

// The tests' own transfer program (standin/TransferStandIn.cpp tells how to steer it).
inline QString installTransferStandIn(const QString& path)
{
    return installProgram(QString::fromUtf8(TRANSFER_STANDIN), path);
}

// Starts an X server of its own in `server` and returns its display's name (":N"); empty when
// it did not start. It picks a free display itself and says which once it takes connections.
inline QString startXvfb(QProcess& server)
{
    server.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                 {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
    if (!server.waitForReadyRead(20000))
        return {};
    return u':' + QString::fromLatin1(server.readLine().trimmed());
}

// The demo folder's simulated transfer program, which acts on card.bin beside it.
inline QString installCardSimulator(const QString& path)
{
    return installProgram(QString::fromUtf8(CARD_SIMULATOR), path);
}

// The system's own words for an error, by its Windows code or its C library one.
inline QString systemText([[maybe_unused]] int windowsError, [[maybe_unused]] int posixError)
{
#ifdef Q_OS_WIN
    return qt_error_string(windowsError);
#else
    return qt_error_string(posixError);
#endif
}
// A file, or the folder it should be in, that is not there; a file already there.
inline QString noSuchFile()
{
    return systemText(2 /* ERROR_FILE_NOT_FOUND */, ENOENT);
}
inline QString noSuchFolder()
{
    return systemText(3 /* ERROR_PATH_NOT_FOUND */, ENOENT);
}
inline QString fileExists()
{
    return systemText(80 /* ERROR_FILE_EXISTS */, EEXIST);
}

// Wine, which runs the Windows build's tests on Linux. Under it a process that had a window
// may wait in its exit for good, and the offscreen platform draws with the fonts of a folder,
// not with Windows' own faces.
inline bool underWine()
{
#ifdef Q_OS_WIN
    return QLibrary::resolve(QStringLiteral("ntdll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}
