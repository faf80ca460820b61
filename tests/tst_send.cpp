#include "TestSupport.h"
#include "app/Form1.h"

#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Logs each start and end with its working folder and arguments, one field a tab. With
// STUB_GATE set, a run ends only once that file exists.
const QByteArray StubProgram = R"(#!/bin/sh
log() { printf '%s\t%s' "$1" "$PWD" >>"$STUB_LOG"; shift; for a in "$@"; do printf '\t%s' "$a" >>"$STUB_LOG"; done; printf '\n' >>"$STUB_LOG"; }
log start "$@"
if [ -n "$STUB_GATE" ]; then while [ ! -e "$STUB_GATE" ]; do sleep 0.01; done; fi
log end "$@"
case "$1" in -e) exit "${STUB_EXIT_E:-0}" ;; *) exit "${STUB_EXIT_L:-0}" ;; esac
)";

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
        qunsetenv("STUB_EXIT_E");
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

    void nothingChosenStartsNothing()
    {
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        QVERIFY(!QFile::exists(log_));
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());
    }

    void failedEraseStillLoads()
    {
        qputenv("STUB_EXIT_E", "3");
        choose("GB-IMG.GB");
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        QCOMPARE(logLines().size(), 4);
        QVERIFY(logLines()[2].startsWith("start"));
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

    void missingProgramIsReported()
    {
        QFile::remove(program_ + "/GBT");
        choose("GB-IMG.GB");
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        QCOMPARE(messages_->texts.size(), 1);
        QVERIFY2(messages_->texts[0].contains(QDir::toNativeSeparators(program_ + "/GBT")),
                 qPrintable(messages_->texts[0]));
        QVERIFY(!QFile::exists(log_));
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

    void programThatCannotStartIsReported()
    {
        QFile(program_ + "/GBT").setPermissions(QFileDevice::ReadOwner);
        if (QFileInfo(program_ + "/GBT").isExecutable())
            QSKIP("this user may run any file");
        choose("GB-IMG.GB");
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        QCOMPARE(messages_->texts.size(), 1);
        QVERIFY(!QFile::exists(log_));
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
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

    void closingMidSendLetsTheRunFinishAlone()
    {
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
    }
};

QTEST_MAIN(TestSend)
#include "tst_send.moc"
