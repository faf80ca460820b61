#include "RomFixtures.h"
#include "TestSupport.h"
#include "app/Form1.h"
#include "info/About.h"
#include "transfer/SendReport.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

const QString SendThenQuit = QStringLiteral("--send-then-quit");

// Logs each start and end with its working folder and arguments, one field a tab. Prints a
// line on starting and STUB_LINES numbered lines on ending, odd ones to standard output and
// even ones to standard error, and logs a write that fails. With STUB_GATE set, a run ends
// only once that file exists. STUB_EXIT_E and STUB_EXIT_L give each step's exit status, or
// "crash" for the run to kill itself.
const QByteArray StubProgram = R"(#!/bin/sh
log() { printf '%s\t%s' "$1" "$PWD" >>"$STUB_LOG"; shift; for a in "$@"; do printf '\t%s' "$a" >>"$STUB_LOG"; done; printf '\n' >>"$STUB_LOG"; }
say() { echo "$@" || log "write failed"; }
case "$1" in -e) step=erase code=${STUB_EXIT_E:-0} ;; *) step=load code=${STUB_EXIT_L:-0} ;; esac
log start "$@"
say "$step begins"
if [ -n "$STUB_GATE" ]; then while [ ! -e "$STUB_GATE" ]; do sleep 0.01; done; fi
i=1
while [ "$i" -le "${STUB_LINES:-0}" ]; do
    if [ $((i % 2)) -eq 1 ]; then say "$step line $i"; else say "$step line $i" >&2; fi
    i=$((i + 1))
done
log end "$@"
if [ "$code" = crash ]; then kill -KILL $$; fi
exit "$code"
)";

// Sends our standard output to a file for as long as it lives.
class CapturedOutput
{
public:
    CapturedOutput() : saved_(dup(STDOUT_FILENO))
    {
        file_.open();
        std::fflush(stdout);
        dup2(file_.handle(), STDOUT_FILENO);
    }
    ~CapturedOutput()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    QString text() { return QString::fromUtf8(readFile(file_.fileName())); }

private:
    QTemporaryFile file_;
    int saved_;
};

} // namespace

class TestSend : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;
    QString program_; // the program folder, with a blank in its path
    QString images_;
    QString log_;
    QString gate_;
    std::unique_ptr<CurrentFolder> in_;
    FakePlatform platform_;
    std::unique_ptr<Form1> form_;
    std::unique_ptr<MessageCatcher> messages_;

    Form1Controls ui() { return Form1Controls(*form_); }

    QStringList logLines() const
    {
        return QString::fromUtf8(readFile(log_)).split(u'\n', Qt::SkipEmptyParts);
    }
    QString line(const QString& event, const QString& folder, const QStringList& args) const
    {
        return QStringList({event, folder}).join(u'\t') + u'\t' + args.join(u'\t');
    }

    void startIn(const QString& folder)
    {
        form_ = std::make_unique<Form1>(platform_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QVERIFY(openFolder(*form_, folder));
        ui().Snd->trigger();
    }

    void choose(const QString& name)
    {
        const QList<QListWidgetItem*> found = ui().File2->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        found[0]->setSelected(true);
    }

    void openGate() { writeFile(gate_, {}); }

    // Runs `action` as soon as the first run has started, then lets the runs end (unless told
    // not to); the click returns when the send has ended.
    void pressSendAndDuring(const std::function<void()>& action, bool thenOpenGate = true)
    {
        qputenv("STUB_GATE", QFile::encodeName(gate_));
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (logLines().isEmpty())
                return;
            watch.stop();
            action();
            if (thenOpenGate)
                openGate();
        });
        watch.start(5);
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        qunsetenv("STUB_GATE");
    }

private slots:
    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        program_ = QFileInfo(root_->path()).canonicalFilePath() + "/Program Folder";
        images_ = QFileInfo(root_->path()).canonicalFilePath() + "/images";
        QDir().mkpath(program_);
        QDir().mkpath(images_);
        writeFile(program_ + "/GBT", StubProgram);
        QFile(program_ + "/GBT").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        for (const char* name :
             {"GB-IMG.GB", "with blanks.gb", "-starts with a dash.gb", "Ünïcödé.gbc"})
            writeFile(images_ + "/" + QString::fromUtf8(name), "image");
        log_ = root_->filePath("log");
        gate_ = root_->filePath("gate");
        qputenv("STUB_LOG", QFile::encodeName(log_));
        for (const char* name : {"STUB_EXIT_E", "STUB_EXIT_L", "STUB_LINES"})
            qunsetenv(name);
        in_ = std::make_unique<CurrentFolder>(program_);
        messages_ = std::make_unique<MessageCatcher>();
        startIn(images_);
    }
    void cleanup()
    {
        form_.reset();
        messages_.reset();
        in_.reset();
        root_.reset();
    }

    void runsEraseThenLoadInTheChosenFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("default name") << "GB-IMG.GB";
        QTest::addRow("name with blanks") << "with blanks.gb";
        QTest::addRow("name that starts with a dash") << "-starts with a dash.gb";
        QTest::addRow("name with non-ASCII letters") << "Ünïcödé.gbc";
    }
    void runsEraseThenLoadInTheChosenFolder()
    {
        QFETCH(QString, name);
        choose(name);
        QString caption;
        bool enabled = true;
        pressSendAndDuring([&] {
            caption = ui().Command3->text();
            enabled = ui().Command3->isEnabled();
        });
        QCOMPARE(caption, QStringLiteral("Working"));
        QVERIFY(!enabled);
        QCOMPARE(logLines(),
                 QStringList({line("start", images_, {"-e"}), line("end", images_, {"-e"}),
                              line("start", images_, {"-l", name}),
                              line("end", images_, {"-l", name})}));
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());
        QVERIFY(messages_->texts.isEmpty());
    }

    void lastLinesAsATerminalLeavesThem_data()
    {
        QTest::addColumn<QByteArrayList>("pieces"); // as the output arrives
        QTest::addColumn<QStringList>("lines");     // the last three
        QTest::addRow("fewer than asked")
            << QByteArrayList{"one\ntwo\n"} << QStringList{"one", "two"};
        QTest::addRow("the last of more")
            << QByteArrayList{"1\n2\n3\n4\n5\n"} << QStringList{"3", "4", "5"};
        QTest::addRow("no newline at the end")
            << QByteArrayList{"1\n2\nlast"} << QStringList{"1", "2", "last"};
        QTest::addRow("a line split between reads")
            << QByteArrayList{"fir", "st\nsec", "ond\n"} << QStringList{"first", "second"};
        QTest::addRow("carriage returns start a line over")
            << QByteArrayList{"10%\r20%\r", "30%\ndone\r\n"} << QStringList{"30%", "done"};
        QTest::addRow("blank lines skipped")
            << QByteArrayList{"a\n\n  \nb\n\n\n"} << QStringList{"a", "b"};
        QTest::addRow("nothing") << QByteArrayList{} << QStringList{};
        QByteArray manyLines;
        for (int i = 0; i < 100000; ++i)
            manyLines += "line " + QByteArray::number(i) + '\n';
        QTest::addRow("a megabyte of lines")
            << QByteArrayList{manyLines, "y\n"} << QStringList{"line 99998", "line 99999", "y"};
        QTest::addRow("megabytes in one line") << QByteArrayList{QByteArray(3 << 20, 'x')}
                                               << QStringList{QString(199, u'x') + QChar(0x2026)};
    }
    void lastLinesAsATerminalLeavesThem()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(QStringList, lines);
        OutputTail tail;
        for (const QByteArray& piece : pieces)
            tail.append(piece);
        QCOMPARE(tail.lastLines(3), lines);
    }

    void nothingChosenStartsNothing()
    {
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        QVERIFY(!QFile::exists(log_));
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());
    }

    // Both runs go on whatever the first did; one box afterwards names each failed step with
    // its status and the last ten lines it printed, from both its outputs.
    void failedRunsAreReported_data()
    {
        QTest::addColumn<QByteArray>("eraseExit");
        QTest::addColumn<QByteArray>("loadExit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("details");

        const auto lastLines = [](const QString& step) {
            QStringList lines;
            for (int i = 3; i <= 12; ++i)
                lines.append(QStringLiteral("%1 line %2").arg(step).arg(i));
            return lines.join(u'\n');
        };
        const QString erase = "Erasing the card ended with exit status 3. The last lines it "
                              "printed:\n" +
                              lastLines("erase");
        const QString load = "Loading GB-IMG.GB ended with exit status 4. The last lines it "
                             "printed:\n" +
                             lastLines("load");
        QTest::addRow("erase fails")
            << QByteArray("3") << QByteArray("0") << "The transfer failed while erasing the card."
            << QStringList{erase};
        QTest::addRow("load fails")
            << QByteArray("0") << QByteArray("4") << "The transfer failed while loading GB-IMG.GB."
            << QStringList{load};
        QTest::addRow("both fail")
            << QByteArray("3") << QByteArray("4")
            << "The transfer failed while erasing the card and while loading GB-IMG.GB."
            << QStringList{erase, load};
        QTest::addRow("erase crashes")
            << QByteArray("crash") << QByteArray("0")
            << "The transfer failed while erasing the card."
            << QStringList{"Erasing the card crashed. The last lines it printed:\n" +
                           lastLines("erase")};
        QTest::addRow("load crashes")
            << QByteArray("0") << QByteArray("crash")
            << "The transfer failed while loading GB-IMG.GB."
            << QStringList{"Loading GB-IMG.GB crashed. The last lines it printed:\n" +
                           lastLines("load")};
        QTest::addRow("both succeed") << QByteArray("0") << QByteArray("0") << "" << QStringList();
    }
    void failedRunsAreReported()
    {
        QFETCH(QByteArray, eraseExit);
        QFETCH(QByteArray, loadExit);
        QFETCH(QString, text);
        QFETCH(QStringList, details);
        qputenv("STUB_EXIT_E", eraseExit);
        qputenv("STUB_EXIT_L", loadExit);
        qputenv("STUB_LINES", "12");
        choose("GB-IMG.GB");
        QTest::mouseClick(ui().Command3, Qt::LeftButton);

        QCOMPARE(logLines().size(), 4);
        QVERIFY(logLines()[2].startsWith("start"));
        QCOMPARE(messages_->texts, text.isEmpty() ? QStringList() : QStringList{text});
        if (!text.isEmpty())
            QCOMPARE(messages_->informative, QStringList{details.join("\n\n")});
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());
    }

    void outputIsPassedOnAsItComes()
    {
        qputenv("STUB_LINES", "2");
        choose("GB-IMG.GB");
        CapturedOutput output;
        pressSendAndDuring([&] { QTRY_COMPARE(output.text(), QStringLiteral("erase begins\n")); });
        QCOMPARE(output.text(), QStringLiteral("erase begins\nerase line 1\nerase line 2\n"
                                               "load begins\nload line 1\nload line 2\n"));
        QVERIFY(messages_->texts.isEmpty());
    }

    void windowStaysLiveDuringTheWait()
    {
        choose("GB-IMG.GB");
        bool selectionShownAtOnce = false;
        pressSendAndDuring([&] {
            ui().cre->trigger();
            selectionShownAtOnce = !ui().File1->isHidden() && ui().Command3->isHidden();
        });
        QVERIFY(selectionShownAtOnce);
        QCOMPARE(logLines().size(), 4);
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());
    }

    void dropDuringASendIsRefused()
    {
        writeFile(program_ + "/Game.gb", "game");
        choose("GB-IMG.GB");
        bool taken = true;
        pressSendAndDuring([&] {
            ui().cre->trigger(); // the selection view, where games are dropped
            taken = dropUrls(*ui().File1->viewport(), {QUrl::fromLocalFile(program_ + "/Game.gb")});
        });
        QVERIFY(!taken);
        QCOMPARE(ui().Dir1->path(), images_);
        QVERIFY(dropUrls(*ui().File1->viewport(), {QUrl::fromLocalFile(program_ + "/Game.gb")}));
        QCOMPARE(ui().Dir1->path(), program_);
    }

    void secondRunKeepsTheFolderOfThePress()
    {
        choose("GB-IMG.GB");
        pressSendAndDuring([&] { QVERIFY(openFolder(*form_, program_)); });
        QCOMPARE(logLines().value(2), line("start", images_, {"-l", "GB-IMG.GB"}));
    }

    void aModalBoxHoldsTheSend()
    {
        choose("GB-IMG.GB");
        pressSendAndDuring([&] {
            QDialog box(form_.get());
            QTimer::singleShot(0, &box, [&] {
                openGate();
                QTRY_COMPARE(logLines().size(), 2); // the erase has ended
                QTest::qWait(100);                  // time enough for a load to start wrongly
                QFile log(log_);
                log.open(QIODevice::Append);
                log.write("box closed\n");
                box.accept();
            });
            box.exec();
        });
        QCOMPARE(logLines().value(2), QStringLiteral("box closed"));
        QVERIFY(logLines().value(3).startsWith("start"));
    }

    void createLeavesARunningSendAlone()
    {
        writeFile(program_ + "/Dorvel.16m", patterned(32768, 'm'));
        choose("GB-IMG.GB");
        pressSendAndDuring([&] {
            ui().cre->trigger();
            QListWidget& games = *ui().File1;
            games.item(0)->setSelected(true);
            games.item(1)->setSelected(true);
            ui().Combo4->setText("second.gb");
            QTest::mouseClick(ui().Command1, Qt::LeftButton);
            QTest::mouseClick(ui().Command1, Qt::LeftButton);
            QVERIFY(QFile::exists(images_ + "/second.gb"));
            QVERIFY(!ui().Command3->isEnabled());
            QCOMPARE(ui().Command3->text(), QStringLiteral("Working"));
        });
        QVERIFY(ui().Command3->isEnabled());
        QCOMPARE(logLines().size(), 4);
    }

    // A transfer program that is missing or may not be run: one box naming it, no run.
    void programThatCannotRunIsReported_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::addRow("missing") << true;
        QTest::addRow("without the right to run") << false;
    }
    void programThatCannotRunIsReported()
    {
        QFETCH(bool, missing);
        if (missing) {
            QFile::remove(program_ + "/GBT");
        } else {
            QFile(program_ + "/GBT").setPermissions(QFileDevice::ReadOwner);
            if (QFileInfo(program_ + "/GBT").isExecutable())
                QSKIP("this user may run any file");
        }
        choose("GB-IMG.GB");
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        QCOMPARE(messages_->texts,
                 QStringList{"The transfer program " + QDir::toNativeSeparators(program_ + "/GBT") +
                             " could not be started."});
        QVERIFY(!QFile::exists(log_));
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());
    }

    // The folder the image was chosen in is deleted before the press, or during the erase.
    void goneFolderIsReported_data()
    {
        QTest::addColumn<bool>("duringTheErase");
        QTest::addRow("before the send") << false;
        QTest::addRow("during the erase") << true;
    }
    void goneFolderIsReported()
    {
        QFETCH(bool, duringTheErase);
        choose("GB-IMG.GB");
        const auto removeFolder = [&] { QVERIFY(QDir(images_).removeRecursively()); };
        if (duringTheErase) {
            pressSendAndDuring(removeFolder);
        } else {
            removeFolder();
            QTest::mouseClick(ui().Command3, Qt::LeftButton);
        }
        QCOMPARE(messages_->texts, QStringList{"The folder " + QDir::toNativeSeparators(images_) +
                                               " is gone; the image cannot be sent from it."});
        QCOMPARE(logLines().size(), duringTheErase ? 2 : 0);
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());
    }

    void programFolderAtAVolumeRoot()
    {
        if (QFileInfo::exists(QDir::rootPath() + "GBT"))
            QSKIP("the root folder holds a GBT of its own");
        form_.reset();
        const CurrentFolder atRoot(QDir::rootPath());
        startIn(images_);
        choose("GB-IMG.GB");
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        QCOMPARE(messages_->texts.size(), 1);
        const QString expected = QDir::toNativeSeparators(QDir::rootPath()) + "GBT";
        QVERIFY2(messages_->texts[0].contains(" " + expected + " "),
                 qPrintable(messages_->texts[0]));
    }

    // A user without a mouse: games selected, an image written and sent, About read, by keys
    // alone, each sent where the keyboard focus is.
    void keyboardRound()
    {
        form_.reset();
        writeFile(program_ + "/Dorvel.16m", patterned(32768, 'm'));
        writeFile(program_ + "/Alpha.gb", makeRom({.title = "ALPHA", .seed = 'a'}));
        writeFile(program_ + "/Beta.gb", makeRom({.length = 65536, .title = "BETA", .seed = 'b'}));
        QVERIFY(QDir::setCurrent(program_)); // where the window starts; cleanup goes back
        form_ = std::make_unique<Form1>(platform_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        const auto press = [](int key, Qt::KeyboardModifiers modifiers = {}) {
            QWidget* popup = QApplication::activePopupWidget();
            QTest::keyClick(popup ? popup : QApplication::focusWidget(), Qt::Key(key), modifiers);
        };
        const auto tabTo = [&](QWidget* target) {
            for (int i = 0; i < 20 && QApplication::focusWidget() != target; ++i)
                press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), target);
        };

        tabTo(ui().File1); // on its first entry
        press(Qt::Key_Space);
        press(Qt::Key_Down);
        press(Qt::Key_Space);
        QCOMPARE(ui().Combo3->text(), QStringLiteral("2"));
        tabTo(ui().Command1);
        press(Qt::Key_Space);
        QVERIFY(!ui().Command2->isHidden()); // the naming view, ready for a name
        QCOMPARE(QApplication::focusWidget(), ui().Combo4);
        QTest::keyClicks(QApplication::focusWidget(), "KEYS.GB");
        press(Qt::Key_Return);
        QCOMPARE(readFile(program_ + "/KEYS.GB").size(), 32768 + 32768 + 65536);
        QCOMPARE(form_->statusBar()->currentMessage(),
                 QStringLiteral("KEYS.GB written: 2 games, 1 Mbit"));

        press(Qt::Key_S, Qt::AltModifier); // menu Send, not an "s" in the name box
        QVERIFY(!ui().File2->isHidden());
        QCOMPARE(ui().Combo4->text(), QStringLiteral("KEYS.GB"));
        tabTo(ui().File2);
        press(Qt::Key_End);
        QCOMPARE(ui().File2->selectedItems().value(0)->text(), QStringLiteral("KEYS.GB"));
        tabTo(ui().Command3);
        press(Qt::Key_Space);
        QCOMPARE(logLines(),
                 QStringList({line("start", program_, {"-e"}), line("end", program_, {"-e"}),
                              line("start", program_, {"-l", "KEYS.GB"}),
                              line("end", program_, {"-l", "KEYS.GB"})}));

        bool aboutShown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!qobject_cast<About*>(QApplication::activeModalWidget()))
                return;
            watch.stop();
            aboutShown = true;
            press(Qt::Key_Return); // "Ok now i know", the only button
        });
        watch.start(5);
        press(Qt::Key_I, Qt::AltModifier);
        press(Qt::Key_A);
        QVERIFY(aboutShown);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(messages_->texts.isEmpty());
    }

    // The demo folder of ./run, with its simulated transfer program, from games to card.
    void demoRound()
    {
        form_.reset();
        const QString demo = root_->filePath("demo");
        QCOMPARE(QProcess::execute(DORVEL_DEMO_DIR "/prepare", {demo}), 0);
        qputenv("GBT_STEP_SECONDS", "0");
        const CurrentFolder in(demo);
        form_ = std::make_unique<Form1>(platform_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QListWidget& games = *ui().File1;
        for (int row : {0, 2}) {
            QTest::mouseClick(games.viewport(), Qt::LeftButton, {},
                              games.visualItemRect(games.item(row)).center());
        }
        QTest::mouseClick(ui().Command1, Qt::LeftButton);
        QTest::mouseClick(ui().Command1, Qt::LeftButton);
        ui().Snd->trigger();
        choose("GB-IMG.GB");
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        QVERIFY(messages_->texts.isEmpty());

        const QByteArray image = readFile(demo + "/GB-IMG.GB");
        const QByteArray card = readFile(demo + "/card.bin");
        QCOMPARE(image.size(), 32768 + readFile(demo + "/" + games.item(0)->text()).size() +
                                   readFile(demo + "/" + games.item(2)->text()).size());
        QCOMPARE(card.size(), 16 * 131072);
        QVERIFY(card.startsWith(image));
        QCOMPARE(card.mid(image.size()), QByteArray(card.size() - image.size(), char(0xFF)));
    }

    // The run prints after the window has gone, and still ends as it should.
    void closingMidSendLetsTheRunFinishAlone()
    {
        qputenv("STUB_LINES", "20");
        choose("GB-IMG.GB");
        QPointer<Form1> window = form_.get();
        pressSendAndDuring([&] { form_->close(); }, false);
        // The click returned at once, without waiting for the run.
        QCOMPARE(logLines(), QStringList({line("start", images_, {"-e"})}));
        QCOMPARE(Form1::instance(), nullptr);
        openGate();
        QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 2, 5000);
        QCOMPARE(logLines()[1], line("end", images_, {"-e"}));
        QTest::qWait(100);
        QCOMPARE(logLines().size(), 2); // no second run
        QVERIFY(window);
        QVERIFY(messages_->texts.isEmpty());
    }

    // As above, but the program ends as it does when its window is closed: nothing of ours
    // is left for the run to write to, and it must not care.
    void runOutlivesTheProgram()
    {
        form_.reset();
        qputenv("STUB_GATE", QFile::encodeName(gate_));
        qputenv("STUB_LINES", "20");
        QProcess program;
        program.setProgram(QCoreApplication::applicationFilePath());
        program.setArguments({SendThenQuit, program_, images_, "GB-IMG.GB"});
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        QVERIFY(program.waitForFinished(60000));
        qunsetenv("STUB_GATE");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(logLines(), QStringList({line("start", images_, {"-e"})}));

        openGate();
        QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 2, 5000);
        QCOMPARE(logLines()[1], line("end", images_, {"-e"}));
    }
};

// The program's part in runOutlivesTheProgram: sends the image, closes the window as soon as
// the erase has started and returns from main, as the program does.
int sendThenQuit(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString log = qEnvironmentVariable("STUB_LOG");
    const CurrentFolder in(arguments.value(2));
    SystemPlatform platform;
    Form1 form(platform);
    form.show();
    if (!openFolder(form, arguments.value(3)))
        return 2;
    const Form1Controls ui(form);
    ui.Snd->trigger();
    const QList<QListWidgetItem*> found = ui.File2->findItems(arguments.value(4), Qt::MatchExactly);
    if (found.size() != 1)
        return 3;
    found[0]->setSelected(true);
    QTimer watch;
    watch.callOnTimeout([&] {
        if (!readFile(log).isEmpty()) {
            watch.stop();
            form.close();
        }
    });
    watch.start(5);
    ui.Command3->click();
    return 0;
}

int main(int argc, char* argv[])
{
    if (argc > 1 && argv[1] == SendThenQuit)
        return sendThenQuit(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSend test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_send.moc"
