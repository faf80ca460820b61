// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the README's pictures of the window from a prepared demo folder, headless:
// dorvel-screenshots DEMO_FOLDER OUTPUT_FOLDER
#include "platform/SystemPlatform.h"
#include "platform/Translations.h"
#include "window/ApplicationIcon.h"
#include "window/Form1.h"
#include "window/selection/GameList.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

template <typename T> T& control(QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return *found;
}

bool save(QWidget& widget, const QString& path)
{
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

void settle(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Gives the answer to the question the next click brings, if it brings one.
void answerNextQuestion(QMessageBox::ButtonRole answer)
{
    QTimer::singleShot(100, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == answer) {
                button->click();
                return;
            }
        }
    });
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: dorvel-screenshots DEMO_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(out);
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "no demo folder %s\n", argv[1]);
        return 2;
    }
    QApplication::setWindowIcon(applicationIcon());
    // In the language of the locale, as the tool itself: LANGUAGE=de draws the German window.
    const Translations translations;
    // A box nobody expected would wait for good; close it and fail instead.
    bool ok = true;
    QTimer watchdog;
    watchdog.callOnTimeout([&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            const auto* message = qobject_cast<QMessageBox*>(box);
            std::fprintf(stderr, "unexpected box: %s\n",
                         message ? qPrintable(message->text()) : "(not a message box)");
            ok = false;
            box->close();
        }
    });
    watchdog.start(5000);
    SystemPlatform platform;
    Form1 window(platform);
    window.show();

    // The selection view: three games selected, one of them marked by the header scan.
    GameList& games = control<GameList>(window, "File1");
    settle([&] {
        for (int row = 0; row < games.count(); ++row) {
            if (!games.item(row)->icon().isNull())
                return true;
        }
        return false;
    });
    QStringList chosen;
    for (int row = 0; row < games.count(); ++row) {
        const QString name = games.item(row)->text();
        if (name.contains(QStringLiteral("Warp Zone")) || (row % 2 == 0 && chosen.size() < 2))
            chosen.append(name);
    }
    games.selectNames(chosen);
    ok = save(window, out + QStringLiteral("/selection-view.png")) && ok;

    // The question Create asks before packing a game that will not start.
    QTimer::singleShot(100, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ok = save(*box, out + QStringLiteral("/create-question.png")) && ok;
            box->close(); // Cancel
        }
    });
    control<QPushButton>(window, "Command1").click();
    if (!QFileInfo::exists(out + QStringLiteral("/create-question.png")))
        ok = false;

    // The naming view: the selection without the doubtful game.
    QStringList good = chosen;
    good.removeIf([](const QString& name) { return name.contains(QStringLiteral("Warp Zone")); });
    games.selectNames(good);
    // What may remain are notes on games that work.
    answerNextQuestion(QMessageBox::AcceptRole);
    control<QPushButton>(window, "Command1").click();
    ok = save(window, out + QStringLiteral("/naming-view.png")) && ok;
    control<QPushButton>(window, "Command1").click();

    // The send view as it opens from the selection view, the new image chosen.
    control<QAction>(window, "cre").trigger();
    control<QAction>(window, "Snd").trigger();
    QListWidget& images = control<QListWidget>(window, "File2");
    for (QListWidgetItem* item : images.findItems(QStringLiteral("GB-IMG.GB"), Qt::MatchExactly))
        item->setSelected(true);
    ok = save(window, out + QStringLiteral("/send-view.png")) && ok;
    return ok ? 0 : 1;
}
