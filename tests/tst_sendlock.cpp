// SPDX-License-Identifier: GPL-3.0-or-later
// One send per card at a time, whatever runs it; a send whose sender dies goes on and is told;
// a transfer program that hangs can be ended; each step leaves the card as its kind says; and
// the log keeps text only.
#include "RomFixtures.h"
#include "TestSupport.h"
#include "core/transfer/CardLock.h"
#include "core/transfer/SendLog.h"
#include "core/transfer/SendOrder.h"
#include "core/transfer/SendReport.h"
#include "platform/StateFolder.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {

const QByteArray Menu = makeRom({.title = "MENU", .seed = 'M'});
// Two images of the same menu, told apart by their games.
const QByteArray ImageA = Menu + makeRom({.title = "ALPHA", .seed = 'a'});
const QByteArray ImageB = Menu + makeRom({.title = "BETA", .seed = 'b'});

} // namespace

class TestSendLock : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;
    QString card_; // the card folder: the simulated transfer program, its card, the images

    QString cardFile() const { return card_ + "/card.bin"; }

    // dorvel-cli sending `image` from the card folder, each step `seconds` long.
    std::unique_ptr<QProcess> startSend(const QString& image, const QString& seconds)
    {
        auto tool = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("GBT_STEP_SECONDS", seconds);
        tool->setProcessEnvironment(environment);
        tool->setWorkingDirectory(card_);
        tool->start(DORVEL_CLI, {"send", image});
        return tool;
    }

    // Reads what the tool prints until `text` comes, or 20 s have passed.
    static bool waitFor(QProcess& tool, QByteArray& output, const QByteArray& text)
    {
        QElapsedTimer clock;
        clock.start();
        while (!output.contains(text) && clock.elapsed() < 20000) {
            tool.waitForReadyRead(100);
            output += tool.readAllStandardOutput();
        }
        return output.contains(text);
    }

    // The sender holding the card now, by the lock it took.
    qint64 senderHoldingTheCard() const
    {
        const QDir state(stateFolder());
        const QStringList locks = state.entryList({"card-*.lock"}, QDir::Files);
        if (locks.size() != 1)
            return 0;
        qint64 pid = 0;
        QString host;
        QString application;
        QLockFile(state.filePath(locks.first())).getLockInfo(&pid, &host, &application);
        return pid;
    }

    QString log() const { return QString::fromUtf8(readFile(sendLogPath())); }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        card_ = QFileInfo(root_->path()).canonicalFilePath() + "/card";
        QDir().mkpath(card_);
        installCardSimulator(card_ + "/GBT");
        writeFile(card_ + "/Dorvel.16m", Menu);
        writeFile(card_ + "/A.GB", ImageA);
        writeFile(card_ + "/B.GB", ImageB);
        qputenv("XDG_STATE_HOME", QFile::encodeName(root_->filePath("state")));
    }
    void cleanup() { root_.reset(); }

#ifdef Q_OS_UNIX
    // A second send to a card that is being sent to is refused before anything runs, with its
    // own status and a line in the log; the card then holds the first image whole.
    void aSecondSendIsRefused()
    {
        const std::unique_ptr<QProcess> first = startSend("B.GB", "1.5");
        QByteArray output;
        QVERIFY(waitFor(*first, output, "GBT: erasing"));

        QProcess second;
        second.setWorkingDirectory(card_);
        second.start(DORVEL_CLI, {"send", "A.GB"});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 1);
        const QString told = QString::fromLocal8Bit(second.readAllStandardError());
        QVERIFY2(QRegularExpression("A send to this card is under way \\(B\\.GB, started "
                                    "\\d?\\d:\\d\\d")
                     .match(told)
                     .hasMatch(),
                 qPrintable(told));
        QVERIFY2(!told.contains("step 1"), qPrintable(told));

        QVERIFY(first->waitForFinished(20000));
        QCOMPARE(first->exitCode(), 0);
        QCOMPARE(readFile(cardFile()).left(ImageB.size()), ImageB);
        QVERIFY2(log().contains("\n==== Failed after 0:00: a send to this card is under way (B.GB"),
                 qPrintable(log()));
        // The refusal came between the head of the first send's record and its rest, which
        // names its send again.
        QVERIFY2(QRegularExpression("\n==== \\S+  sent from dorvel-cli, continued\nimage     "
                                    "\\S+/B\\.GB\n---- erasing the card\n")
                     .match(log())
                     .hasMatch(),
                 qPrintable(log()));
        QVERIFY2(log().contains("\n==== Sent in "), qPrintable(log()));

        // Once it has ended, the card is free again.
        const std::unique_ptr<QProcess> again = startSend("A.GB", "0.1");
        QVERIFY(again->waitForFinished(20000));
        QCOMPARE(again->exitCode(), 0);
        QCOMPARE(readFile(cardFile()).left(ImageA.size()), ImageA);
    }

    // A lock left by a sender that died before anything ran frees the card.
    void aStaleLockDoesNotBlock()
    {
        const std::unique_ptr<QProcess> first = startSend("B.GB", "30");
        QByteArray output;
        QVERIFY(waitFor(*first, output, "GBT: erasing"));
        const qint64 sender = senderHoldingTheCard();
        QVERIFY(sender > 0);
        // The whole group: the sender and the transfer program it runs.
        ::kill(-pid_t(sender), SIGKILL);
        QVERIFY(first->waitForFinished(20000));

        const std::unique_ptr<QProcess> next = startSend("A.GB", "0.1");
        QVERIFY(next->waitForFinished(20000));
        QCOMPARE(next->exitCode(), 0);
        QCOMPARE(readFile(cardFile()).left(ImageA.size()), ImageA);
    }

    // Killed outright, the sender takes nothing with it: the transfer program writes where
    // nobody need read, so a load goes on to its end and an erase is followed by no load; the
    // log and the next send say what the card probably holds, and the texts on the way are
    // true.
    void aKilledSenderLeavesTheTransferAndARecord_data()
    {
        QTest::addColumn<bool>("duringTheLoad");
        QTest::addRow("during the erase") << false;
        QTest::addRow("during the load") << true;
    }
    void aKilledSenderLeavesTheTransferAndARecord()
    {
        QFETCH(bool, duringTheLoad);
        const std::unique_ptr<QProcess> tool = startSend("B.GB", "2");
        QByteArray output;
        QVERIFY(waitFor(*tool, output, duringTheLoad ? "GBT: loading" : "GBT: erasing"));
        QVERIFY(waitFor(*tool, output, "block 3 of"));
        const qint64 sender = senderHoldingTheCard();
        QVERIFY(sender > 0);
        ::kill(pid_t(sender), SIGKILL);
        QVERIFY(tool->waitForFinished(20000));
        QCOMPARE(tool->exitCode(), 1);
        const QString told = QString::fromLocal8Bit(tool->readAllStandardError());
        QVERIFY2(told.contains(duringTheLoad ? "the sender crashed during the load, which goes on "
                                               "alone"
                                             : "the sender crashed during the erase, which goes "
                                               "on alone; no load follows"),
                 qPrintable(told));
        QVERIFY2(told.contains(duringTheLoad ? "may hold part of the image"
                                             : "has been erased and holds nothing now"),
                 qPrintable(told));
        QVERIFY2(!told.contains("after 0:00"), qPrintable(told));

        // The run under way ends alone, whole.
        const QByteArray expected = duringTheLoad ? ImageB : QByteArray(2 << 20, '\xFF');
        QTRY_VERIFY_WITH_TIMEOUT(readFile(cardFile()).left(expected.size()) == expected, 20000);
        QVERIFY2(log().contains("sent from dorvel-cli\nimage"), qPrintable(log()));

        // The next send says so, and the log keeps it; then it sends as usual.
        const QString probably =
            duringTheLoad
                ? "lost its sender during the load, which went on alone: the card probably holds "
                  "the image, or part of it if the load failed. Send again to be sure."
                : "lost its sender during the erase, which went on alone, and no load followed: "
                  "the card is probably blank. Send again.";
        // Told once the transfer program has ended; asked again meanwhile, it waits.
        QStringList unfinished;
        QElapsedTimer clock;
        clock.start();
        while ((unfinished = CardLock::takeUnfinished(sendLogPath())).isEmpty() &&
               clock.elapsed() < 20000)
            QTest::qWait(100);
        QCOMPARE(unfinished.size(), 1);
        QVERIFY2(unfinished.first().startsWith("The send of " +
                                               QDir::toNativeSeparators(card_ + "/B.GB")),
                 qPrintable(unfinished.first()));
        QVERIFY2(unfinished.first().endsWith(probably), qPrintable(unfinished.first()));
        QVERIFY2(log().endsWith("==== " + unfinished.first() + "\n\n"), qPrintable(log()));
        QVERIFY2(log().contains("ended     unknown: the sender ended before the transfer did\n"),
                 qPrintable(log()));
        QVERIFY(CardLock::takeUnfinished(sendLogPath()).isEmpty()); // told once
        QVERIFY(!readFile(sendLogPath()).contains("---- loading") || duringTheLoad);
    }

    // A transfer program that hangs is ended by a second Ctrl+C soon after the first; the card
    // is told as it is, and no load follows an erase so ended.
    void aSecondCtrlCEndsAHungTransfer()
    {
        const std::unique_ptr<QProcess> tool = startSend("B.GB", "600");
        QByteArray output;
        QVERIFY(waitFor(*tool, output, "GBT: erasing"));
        ::kill(pid_t(tool->processId()), SIGINT);
        QTest::qWait(300);
        ::kill(pid_t(tool->processId()), SIGINT);
        QVERIFY(tool->waitForFinished(20000));
        QCOMPARE(tool->exitCode(), 128 + SIGINT);
        const QString told = QString::fromLocal8Bit(tool->readAllStandardError());
        QVERIFY2(told.contains("ending the transfer program"), qPrintable(told));
        QVERIFY2(told.contains("the transfer program was stopped by dorvel-cli during the erase"),
                 qPrintable(told));
        QVERIFY2(told.contains("The erase was cut off, so the card may hold part of what it held"),
                 qPrintable(told));
        QVERIFY2(!log().contains("---- loading"), qPrintable(log()));
        QVERIFY2(log().contains("the transfer program was stopped by dorvel-cli during the erase"),
                 qPrintable(log()));
    }
#endif

    // A plan with a third step, a verify that reads the card back: each run leaves the card as
    // its kind says, whatever its arguments, and the texts say so; the order carries the kinds
    // to the sender.
    void eachStepLeavesTheCardAsItsKindSays_data()
    {
        QTest::addColumn<QList<int>>("statuses"); // erase, load, verify; -1: crashed
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("ending");
        QTest::addRow("all end well")
            << QList<int>{0, 0, 0} << int(CardState::Loaded) << "Sent in 0:01";
        QTest::addRow("the verify fails after a good load")
            << QList<int>{0, 0, 1} << int(CardState::Loaded)
            << "Failed after 0:01: verifying the card ended with exit status 1";
        QTest::addRow("the load fails, the verify runs")
            << QList<int>{0, 2, 0} << int(CardState::PartlyLoaded)
            << "Failed after 0:01: loading GB-IMG.GB ended with exit status 2; the card may hold "
               "part of the image; send again";
        QTest::addRow("the erase crashes, the load follows")
            << QList<int>{-1, 0, 0} << int(CardState::Loaded)
            << "Failed after 0:01: erasing the card crashed";
    }
    void eachStepLeavesTheCardAsItsKindSays()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(int, card);
        QFETCH(QString, ending);
        TransferPlan plan = planTransfer(card_ + "/GBT", card_, "GB-IMG.GB");
        // Arguments that look like a load's, so that only the kind tells.
        plan.runs.append({"verifying the card", {"-l", "GB-IMG.GB", "-v"}, RunKind::Verify});
        int run = 0;
        const TransferOutcome outcome = carryOut(
            plan,
            [&](const TransferPlan&, const TransferRun&) {
                RunAttempt attempt;
                attempt.end.crashed = statuses[run] < 0;
                attempt.end.exitStatus = std::max(statuses[run], 0);
                ++run;
                return attempt;
            },
            card_, "GBT");
        QCOMPARE(run, 3);
        QCOMPARE(int(outcome.card), card);
        QCOMPARE(sendEnding(outcome, 1000), ending);

        SendOrder order;
        order.plan = plan;
        const std::optional<SendOrder> back = SendEvent::decodeOrder(SendEvent::encode(order));
        QVERIFY(back);
        QCOMPARE(back->plan.runs, plan.runs);
    }

    // What a transfer program sends a terminal reaches the log as escapes, never as control
    // bytes that would work on the terminal that shows the log.
    void theLogKeepsText()
    {
        installTransferStandIn(card_ + "/GBT");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("STUB_CONTROLS", "1");
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.setWorkingDirectory(card_);
        tool.start(DORVEL_CLI, {"send", "A.GB"});
        QVERIFY(tool.waitForFinished(20000));
        const QByteArray record = readFile(sendLogPath());
        QVERIFY2(record.contains("\\x1b[2J"), record.constData());
        QVERIFY2(record.contains("\\x00"), record.constData());
        for (const char c : record)
            QVERIFY2(uchar(c) >= 0x20 || c == '\n', qPrintable(QString::number(uchar(c))));
    }
};

QTEST_GUILESS_MAIN(TestSendLock)
#include "tst_sendlock.moc"
