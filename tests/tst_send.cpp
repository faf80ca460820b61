// SPDX-License-Identifier: GPL-3.0-or-later
#include "RomFixtures.h"
#include "TestSupport.h"
#include "core/transfer/OutputTail.h"
#include "core/transfer/SendLog.h"
#include "core/transfer/SendOrder.h"
#include "core/transfer/SendReport.h"
#include "core/transfer/Sender.h"
#include "platform/StateFolder.h"
#include "window/Form1.h"
#include "window/info/About.h"
#include "window/widgets/TextViewer.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDirIterator>
#include <QHash>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace {

const QString SendThenQuit = QStringLiteral("--send-then-quit");
const QString SendToAStalledReader = QStringLiteral("--send-to-a-stalled-reader");
const QString SendAndStay = QStringLiteral("--send-and-stay");

// The menu template of the program folder, and the games of the images made from it.
const QByteArray Menu = makeRom({.title = "MENU", .seed = 'M'});
const QByteArray Alpha = makeRom({.title = "ALPHA", .seed = 'a'});
const QByteArray Beta = makeRom({.length = 65536, .title = "BETA", .seed = 'b'});
const QByteArray Intact = Menu + Alpha + Beta; // Beta at 0x010000

// The question asked before a send that the check finds something against.
QString question(const QString& image, const QStringList& findings)
{
    return image + " may not work on the card, and sending it erases the card first:\n\n" +
           findings.join(u'\n');
}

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

// Points our standard output at a file (or device) for as long as it lives.
class OutputTo
{
public:
    explicit OutputTo(const char* path) : saved_(dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int fd = ::open(path, O_WRONLY);
        dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    ~OutputTo()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }
    OutputTo(const OutputTo&) = delete;
    OutputTo& operator=(const OutputTo&) = delete;

private:
    int saved_;
};

// What a person sees where the widget is: the window drawn there, with whatever shows through.
QImage seen(const QWidget& widget)
{
    QWidget& window = *widget.window();
    return window.grab(QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size())).toImage();
}

// The contrast of a text's colour with its background, as WCAG reckons it (1 to 21): the
// background is the colour most of the picture has, the text the one farthest from it.
double contrastOf(const QImage& picture)
{
    const auto luminance = [](QRgb colour) {
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
               0.0722 * linear(qBlue(colour));
    };
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(background))
            background = it.key();
    }
    double ratio = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double a = luminance(it.key()) + 0.05;
        const double b = luminance(background) + 0.05;
        ratio = std::max(ratio, std::max(a, b) / std::min(a, b));
    }
    return ratio;
}

#ifdef Q_OS_LINUX
// The disk space that files under `folder` take.
qint64 spaceUnder(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        struct stat status = {};
        if (lstat(QFile::encodeName(files.next()).constData(), &status) == 0)
            bytes += qint64(status.st_blocks) * 512;
    }
    return bytes;
}

// The disk space of the files this process holds open, whether they have a name or not.
qint64 spaceHeldOpen()
{
    qint64 bytes = 0;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files)) {
        struct stat status = {};
        if (fstat(fd.toInt(), &status) == 0 && S_ISREG(status.st_mode))
            bytes += qint64(status.st_blocks) * 512;
    }
    return bytes;
}
#endif

} // namespace

class TestSend : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;
    QString program_; // the program folder, with a blank in its path
    QString images_;
    QString log_;
    QString gate_;
    QString gbt_;   // the transfer program, with the ending programs have on this system
    QString state_; // where the send log's folder is made (not on Windows)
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
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English));
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        program_ = QFileInfo(root_->path()).canonicalFilePath() + "/Program Folder";
        images_ = QFileInfo(root_->path()).canonicalFilePath() + "/images";
        QDir().mkpath(program_);
        QDir().mkpath(images_);
        gbt_ = installTransferStandIn(program_ + "/GBT");
        writeFile(program_ + "/Dorvel.16m", Menu);
        for (const char* name :
             {"GB-IMG.GB", "with blanks.gb", "-starts with a dash.gb", "Ünïcödé.gbc"})
            writeFile(images_ + "/" + QString::fromUtf8(name), Intact);
        log_ = root_->filePath("log");
        gate_ = root_->filePath("gate");
        state_ = root_->filePath("state");
        qputenv("STUB_LOG", QFile::encodeName(log_));
        qputenv("XDG_STATE_HOME", QFile::encodeName(state_));
#ifdef Q_OS_WIN
        // No variable moves the log there: it is in the system's folder for tests, emptied.
        QFile::remove(stateFolder());
        QDir(stateFolder()).removeRecursively();
#endif
        for (const char* name : {"STUB_EXIT_E", "STUB_EXIT_L", "STUB_LINES", "STUB_EARLY",
                                 "STUB_FLOOD", "GBT_STEP_SECONDS"})
            qunsetenv(name);
        in_ = std::make_unique<CurrentFolder>(program_);
        platform_.openedTextFiles.clear();
        platform_.noEditor = false;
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
        QString status;
        pressSendAndDuring([&] {
            caption = ui().Command3->text();
            enabled = ui().Command3->isEnabled();
            status = form_->statusBar()->currentMessage();
        });
        QCOMPARE(caption, QStringLiteral("Working"));
        // What is under way, not what the last send said.
        QCOMPARE(status, "Sending " + name + ": erasing the card");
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

    // The list puts the pack images first, in bold, and says what each entry is; the rest
    // follow in their order. A pack image is what a walk over its games recognises.
    void packImagesStandOutInBold()
    {
        const QString folder = root_->filePath("mixed");
        QDir().mkpath(folder);
        writeFile(folder + "/A-GAME1.GB", Alpha);           // a single game
        writeFile(folder + "/B-PACK1.GB", Menu + Alpha);    // one game behind the menu
        writeFile(folder + "/C-SHORT.GB", Menu.left(1000)); // less than a menu area
        writeFile(folder + "/D-PACK2.GBC", Intact);         // two games
        writeFile(folder + "/E-MENU.GB", Menu);             // a menu area and nothing
        QVERIFY(openFolder(*form_, folder));
        waitForImageWalk(*form_);

        QStringList order;
        QStringList bold;
        for (int row = 0; row < ui().File2->count(); ++row) {
            const QListWidgetItem* item = ui().File2->item(row);
            order.append(item->text());
            if (item->font().bold())
                bold.append(item->text());
        }
        // In ascending order, as the classic list has them; the pack images stand out in bold.
        QCOMPARE(order, QStringList({"A-GAME1.GB", "B-PACK1.GB", "C-SHORT.GB", "D-PACK2.GBC",
                                     "E-MENU.GB"}));
        QCOMPARE(bold, QStringList({"B-PACK1.GB", "D-PACK2.GBC"}));
        QCOMPARE(ui().File2->item(3)->toolTip(), QStringLiteral("A pack image of 2 games"));
        QVERIFY(ui().File2->item(0)->toolTip().startsWith("Not a pack image"));

        // What is seen: a bold name leaves more ink than a plain name of as many letters.
        const auto ink = [&](int row) {
            const QImage shot = ui().File2->viewport()
                                    ->grab(ui().File2->visualItemRect(ui().File2->item(row)))
                                    .toImage();
            const QColor background = shot.pixelColor(shot.width() - 1, shot.height() / 2);
            int count = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x)
                    count += shot.pixelColor(x, y) != background;
            }
            return count;
        };
        QVERIFY2(ink(1) > ink(0) * 11 / 10,
                 qPrintable(QString("%1 against %2").arg(ink(1)).arg(ink(0))));

        // The marks follow the send view: the file written over a plain game is marked at the
        // next visit.
        writeFile(folder + "/A-GAME1.GB", Menu + Beta);
        ui().cre->trigger();
        ui().Snd->trigger();
        waitForImageWalk(*form_);
        QCOMPARE(ui().File2->item(0)->text(), QStringLiteral("A-GAME1.GB"));
        QVERIFY(ui().File2->item(0)->font().bold());
    }

    // While the check before the erase asks, nothing runs: the button does not say "Working"
    // and no time counts; after Cancel nothing of it stays, and the line says the card is as
    // it was.
    void theQuestionBeforeTheEraseRunsNothing()
    {
        writeFile(images_ + "/Plain.gb", Beta); // a single game: the check asks
        ui().Snd->trigger();
        choose("Plain.gb");
        QString caption, progress, status;
        bool enabled = true;
        const MessageBox::Presenter previous =
            MessageBox::setPresenter([&](QWidget*, const MessageBox::Box&) {
                QTest::qWait(1100); // long enough for a clock to have shown a second
                caption = ui().Command3->text();
                enabled = ui().Command3->isEnabled();
                progress = form_->findChild<QLabel*>("SendProgress")->text();
                status = form_->statusBar()->currentMessage();
                return 1; // Cancel
            });
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        MessageBox::setPresenter(previous);
        QCOMPARE(caption, QStringLiteral("Send"));
        QVERIFY(!enabled); // no second send meanwhile
        QCOMPARE(progress, QString());
        QCOMPARE(status, QStringLiteral("Checking Plain.gb before the card is erased"));
        QVERIFY(!QFile::exists(log_));
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());
        QVERIFY(!form_->findChild<QLabel*>("SendProgress")->isVisible());
        QCOMPARE(form_->statusBar()->currentMessage(),
                 QStringLiteral("Plain.gb was not sent; the card is as it was."));
    }

    void nothingChosenStartsNothing()
    {
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        QVERIFY(!QFile::exists(log_));
        QCOMPARE(form_->statusBar()->currentMessage(),
                 QStringLiteral("No image is chosen: choose the image to send in the list, then "
                                "press Send."));
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());
    }

    // Both runs go on whatever the first did; one box afterwards names each failed step with
    // its status and the last ten lines it printed, from both its outputs.
    // A load that fails on a card smaller than the one chosen cannot succeed by sending again:
    // where the image is larger than the 4 Mbit card, the report says so.
    void aFailedLoadTheCardsSizeExplains_data()
    {
        QTest::addColumn<int>("card"); // CardState
        QTest::addColumn<int>("chosen");
        QTest::addColumn<qint64>("imageBytes");
        QTest::addColumn<bool>("told");
        const int partly = int(CardState::PartlyLoaded);
        QTest::addRow("partly loaded, 16 chosen, 4.25 Mbit")
            << partly << 16 << qint64(557056) << true;
        QTest::addRow("partly loaded, 16 chosen, 4 Mbit")
            << partly << 16 << qint64(524288) << false;
        QTest::addRow("partly loaded, 4 chosen") << partly << 4 << qint64(557056) << false;
        QTest::addRow("erased only") << int(CardState::Erased) << 16 << qint64(557056) << false;
    }
    void aFailedLoadTheCardsSizeExplains()
    {
        QFETCH(int, card);
        QFETCH(int, chosen);
        QFETCH(qint64, imageBytes);
        QFETCH(bool, told);
        TransferOutcome outcome;
        outcome.card = CardState(card);
        const QString hint =
            cardSizeHint(outcome, imageBytes, chosen == 16 ? Card::Mbit16 : Card::Mbit4);
        QCOMPARE(hint.contains("choose the 4 Mbit card"), told);
        QCOMPARE(hint.isEmpty(), !told);
    }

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
        // A load that fails says what the card may hold now.
        const QString partly = "\nThe card may hold part of the image; send again.";
        QTest::addRow("load fails")
            << QByteArray("0") << QByteArray("4")
            << "The transfer failed while loading GB-IMG.GB." + partly << QStringList{load};
        QTest::addRow("both fail")
            << QByteArray("3") << QByteArray("4")
            << "The transfer failed while erasing the card and while loading GB-IMG.GB." + partly
            << QStringList{erase, load};
        QTest::addRow("erase crashes")
            << QByteArray("crash") << QByteArray("0")
            << "The transfer failed while erasing the card."
            << QStringList{"Erasing the card crashed. The last lines it printed:\n" +
                           lastLines("erase")};
        QTest::addRow("load crashes")
            << QByteArray("0") << QByteArray("crash")
            << "The transfer failed while loading GB-IMG.GB." + partly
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
        if (!text.isEmpty()) {
            QCOMPARE(messages_->informative, QStringList{details.join("\n\n")});
            // The box offers the send log.
            QCOMPARE(messages_->questions, (QList<QStringList>{{"View send log", "OK"}}));
        }
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());
    }

    void outputIsPassedOnAsItComes()
    {
        qputenv("STUB_LINES", "2");
        choose("GB-IMG.GB");
        CapturedOutput output;
        pressSendAndDuring([&] { QTRY_COMPARE(output.text(), QStringLiteral("erase begins\n")); });
        // Passed on from a thread of its own, so the last lines may come just after the send.
        QTRY_COMPARE(output.text(), QStringLiteral("erase begins\nerase line 1\nerase line 2\n"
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
            // The images' games come beneath them once the images are walked.
            QVERIFY(waitForImageGames(*form_));
            QListWidget& games = *ui().File1;
            games.item(0)->setSelected(true);
            games.item(1)->setSelected(true);
            ui().Combo4->setText("second.gb");
            QTest::mouseClick(ui().Command1, Qt::LeftButton);
            QTest::mouseClick(ui().Command1, Qt::LeftButton);
            QVERIFY(QFile::exists(images_ + "/second.gb"));
            QVERIFY(!ui().Command3->isEnabled());
            QCOMPARE(ui().Command3->text(), QStringLiteral("Working"));

            // The image being sent is not replaced: the load reads it after the erase.
            ui().cre->trigger();
            games.item(0)->setSelected(true);
            games.item(1)->setSelected(true);
            QTest::mouseClick(ui().Command1, Qt::LeftButton);
            ui().Combo4->setText("GB-IMG.GB");
            QTest::mouseClick(ui().Command1, Qt::LeftButton);
            QCOMPARE(messages_->texts.value(1),
                     QStringLiteral("GB-IMG.GB is being sent to the card."));
            QVERIFY(ui().Combo4->isVisible()); // the naming view stays, for another name
        });
        QVERIFY(ui().Command3->isEnabled());
        QCOMPARE(logLines().size(), 4);
        QCOMPARE(readFile(images_ + "/GB-IMG.GB"), Intact);
    }

    // The image replaced during the erase: the load does not follow, the box (or dorvel-cli's
    // status) and the log say what the card holds now.
    void anImageChangedAfterTheCheckIsNotLoaded_data()
    {
        QTest::addColumn<bool>("window");
        QTest::addRow("the window") << true;
        QTest::addRow("dorvel-cli") << false;
    }
    void anImageChangedAfterTheCheckIsNotLoaded()
    {
        QFETCH(bool, window);
        const QString changed = QDir::toNativeSeparators(images_ + "/GB-IMG.GB") +
                                " was changed after the check, so the load did not follow";
        const auto replace = [&] { writeFile(images_ + "/GB-IMG.GB", Menu + Beta + Alpha); };
        if (window) {
            choose("GB-IMG.GB");
            pressSendAndDuring(replace);
            QCOMPARE(messages_->texts, QStringList{changed + "\nThe card has been erased and "
                                                             "holds nothing now; send again."});
        } else {
            qputenv("STUB_GATE", QFile::encodeName(gate_));
            QProcess cli;
            cli.setWorkingDirectory(images_);
            cli.start(DORVEL_CLI, {"send", "--program", gbt_, "GB-IMG.GB"});
            QTRY_VERIFY_WITH_TIMEOUT(!logLines().isEmpty(), 10000);
            replace();
            openGate();
            qunsetenv("STUB_GATE");
            QVERIFY(cli.waitForFinished(20000));
            QCOMPARE(cli.exitCode(), 1);
            const QString err = printedText(cli.readAllStandardError());
            QVERIFY2(err.contains("dorvel-cli: " + changed + "\n") &&
                         err.contains("The card has been erased and holds nothing now; send "
                                      "again"),
                     qPrintable(err));
        }
        QCOMPARE(logLines().size(), 2); // the erase alone
        QString log = sendLogPath();
#ifdef Q_OS_WIN
        // No variable moves dorvel-cli's log: it is the log of the user who runs the tests.
        if (!window) {
            QStandardPaths::setTestModeEnabled(false);
            log = sendLogPath();
            QStandardPaths::setTestModeEnabled(true);
        }
#endif
        const QString record = QString::fromUtf8(readFile(log));
        QVERIFY2(record.endsWith(changed.front().toLower() + changed.mid(1) +
                                 "; the card has been erased and holds nothing now; send "
                                 "again\n\n"),
                 qPrintable(record));
        // The record names the image that was checked, not the one that replaced it.
        QVERIFY2(
            record.contains(QCryptographicHash::hash(Intact, QCryptographicHash::Sha256).toHex()),
            qPrintable(record));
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
            QFile::remove(gbt_);
        } else {
            QFile(gbt_).setPermissions(QFileDevice::ReadOwner);
            if (QFileInfo(gbt_).isExecutable())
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
#ifdef Q_OS_WIN
        QSKIP("Windows removes no folder that a program works in, and the window works in it");
#endif
        choose("GB-IMG.GB");
        const auto removeFolder = [&] { QVERIFY(QDir(images_).removeRecursively()); };
        if (duringTheErase) {
            pressSendAndDuring(removeFolder);
        } else {
            removeFolder();
            QTest::mouseClick(ui().Command3, Qt::LeftButton);
        }
        // Gone during the erase, the card is left erased: the box says so.
        QCOMPARE(messages_->texts,
                 QStringList{"The folder " + QDir::toNativeSeparators(images_) +
                             " is gone; the image cannot be sent from it." +
                             (duringTheErase ? "\nThe card has been erased and holds nothing "
                                               "now; send again."
                                             : "")});
        QCOMPARE(logLines().size(), duringTheErase ? 2 : 0);
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());
    }

    // The transfer program takes its arguments as text: an image whose name is not UTF-8
    // cannot be named to it, and is not sent under another name.
    void nameThatIsNotUtf8IsRefused()
    {
#ifdef Q_OS_WIN
        QSKIP("every name is UTF-16 text on Windows");
#endif
        const QByteArray raw = QFile::encodeName(images_) + "/\xe9t\xe9.gb";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            QSKIP("the temporary folder's file system refuses names that are not UTF-8");
        ::close(fd);
        ui().Snd->trigger(); // lists the folder anew
        choose(QString(QChar(0xDCE9)) + "t" + QChar(0xDCE9) + ".gb");
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        QCOMPARE(messages_->texts.size(), 1);
        QVERIFY2(messages_->texts[0].startsWith("The transfer program takes the image's name and "
                                                "folder as UTF-8 text"),
                 qPrintable(messages_->texts[0]));
        QVERIFY(!QFile::exists(log_));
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
                 QStringLiteral("KEYS.GB written: 2 games, 1 Mbit. Send, on the menu bar, puts "
                                "it on the card."));

        press(Qt::Key_S, Qt::AltModifier); // menu Send, not an "s" in the name box
        QVERIFY(!ui().File2->isHidden());
        waitForImageWalk(*form_);
        QCOMPARE(ui().Combo4->text(), QStringLiteral("KEYS.GB"));
        tabTo(ui().File2); // the image just written is the one chosen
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
            auto* about = qobject_cast<About*>(QApplication::activeModalWidget());
            if (!about)
                return;
            watch.stop();
            aboutShown = true;
            // To the box itself: on a busy machine its button may not have the focus yet.
            QTest::keyClick(about, Qt::Key_Return); // "Ok now i know", the only button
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
        QCOMPARE(QProcess::execute(PREPARE_DEMO, {demo}), 0);
        qputenv("GBT_STEP_SECONDS", "0");
        const CurrentFolder in(demo);
        form_ = std::make_unique<Form1>(platform_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QListWidget& games = *ui().File1;
        // Two games without notes, so that Create asks nothing.
        QCOMPARE(games.item(2)->text(), QStringLiteral("Puzzle Garden.gb"));
        QCOMPARE(games.item(5)->text(), QStringLiteral("tiny.gb"));
        for (int row : {2, 5}) {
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
        QCOMPARE(image.size(), 32768 + readFile(demo + "/Puzzle Garden.gb").size() +
                                   readFile(demo + "/tiny.gb").size());
        QCOMPARE(card.size(), 16 * 131072);
        QVERIFY(card.startsWith(image));
        QCOMPARE(card.mid(image.size()), QByteArray(card.size() - image.size(), char(0xFF)));
    }

    // The demo's transfer program says why it cannot write the card and ends with a status of
    // its own, never with "card erased" or "loaded" over a card it left as it was.
    void theDemoProgramFailsTruthfully_data()
    {
        QTest::addColumn<QString>("card"); // what card.bin is
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("posixError");
        QTest::addRow("an erase, the card a folder") << "folder" << QStringList{"-e"} << EISDIR;
        QTest::addRow("a load, the card a folder")
            << "folder" << QStringList{"-l", "Image.gb"} << EISDIR;
        QTest::addRow("an erase, the card a link into no folder")
            << "link" << QStringList{"-e"} << ENOENT;
    }
    void theDemoProgramFailsTruthfully()
    {
        QFETCH(QString, card);
        QFETCH(QStringList, arguments);
        QFETCH(int, posixError);
        const QString kit = root_->filePath("kit");
        QVERIFY(QDir().mkpath(kit));
        const QString program = installCardSimulator(kit + "/GBT");
        writeFile(kit + "/Image.gb", Intact);
        if (card == "folder")
            QVERIFY(QDir(kit).mkdir("card.bin"));
        else
            QVERIFY(QFile::link(kit + "/no folder/card.bin", kit + "/card.bin"));

        QProcess gbt;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("GBT_STEP_SECONDS", "0");
        gbt.setProcessEnvironment(environment);
        gbt.setWorkingDirectory(kit);
        gbt.start(program, arguments);
        QVERIFY(gbt.waitForFinished(60000));
        QCOMPARE(gbt.exitStatus(), QProcess::NormalExit);
        QCOMPARE(gbt.exitCode(), 6);
        const QString out = QString::fromUtf8(gbt.readAllStandardOutput());
        QVERIFY2(!out.contains("erased") && !out.contains("loaded"), qPrintable(out));
        const QString err = QString::fromUtf8(gbt.readAllStandardError());
#ifdef Q_OS_UNIX
        QCOMPARE(err, "GBT: cannot write card.bin: " + systemText(0, posixError) + "\n");
#else
        Q_UNUSED(posixError);
        QVERIFY2(err.startsWith("GBT: cannot write card.bin: ") && err.size() > 30,
                 qPrintable(err));
#endif
    }

    // The same image, sent from the window and then from dorvel-cli, with the simulated
    // transfer program acting on card.bin: what the check finds stops both before the erase.
    void checkBeforeTheErase_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<int>("card"); // Mbit
        QTest::addColumn<bool>("sendAnyway");
        QTest::addColumn<QStringList>("findings");

        QByteArray flipped = Intact;
        flipped[0x10000 + 0x14C] = char(flipped[0x10000 + 0x14C] ^ 0x01); // the version byte
        // Games of 32, 64, 128 and 256 KiB, each where the card starts it: 4 Mbit.
        const QByteArray full = Menu + makeRom({.title = "LAST", .seed = 'l'}) +
                                makeRom({.length = 65536, .title = "EIGHTH"}) +
                                makeRom({.length = 131072, .title = "QUARTER"}) +
                                makeRom({.length = 262144, .title = "HALF"});
        // And one more of 32 KiB: 4.25 Mbit.
        const QByteArray big = full + makeRom({.title = "HUGE", .seed = 'h'});
        const QStringList tooBig = {"4.25 Mbit, more than the 4 Mbit card holds"};
        const QStringList brokenHeader = {
            "the game at 0x010000 (BETA) will not start: its header checksum is wrong"};

        QTest::addRow("an intact image") << Intact << 16 << false << QStringList();
        QTest::addRow("an image that fills the 4 Mbit card") << full << 4 << false << QStringList();
        // One game after another, the 64 KiB game behind the first 32 KiB one.
        QTest::addRow("a game where the card cannot start it")
            << Menu + Beta + Alpha << 16 << false
            << QStringList{"the game at 0x008000 (BETA) cannot start on the card: a game of 64 KiB "
                           "must start at a multiple of 64 KiB, and it stands at bank 2"};
        QTest::addRow("an image padded to the card")
            << Intact + QByteArray(65536, char(0xFF)) << 16 << false << QStringList();
        QTest::addRow("too big for the chosen card") << big << 4 << false << tooBig;
        QTest::addRow("a plain game")
            << Beta << 16 << false
            << QStringList{"its first 32 KiB differ from the menu template Dorvel.16m: the card "
                           "would start without its menu",
                           "no game follows the menu area"};
        QTest::addRow("one byte flipped in a game's header")
            << flipped << 16 << false << brokenHeader;
        QTest::addRow("a truncated image")
            << Intact.left(0x10000 + 40000) << 16 << false
            << QStringList{"the game at 0x010000 (BETA) is cut short: it declares 64 KiB, and "
                           "40000 bytes are left"};
        QTest::addRow("garbage behind the games")
            << Intact + patterned(1000, 'g') << 16 << false
            << QStringList{"no game starts at 0x020000: there is no Game Boy logo there"};
        QTest::addRow("too big, sent anyway") << big << 4 << true << tooBig;
        QTest::addRow("a flipped byte, sent anyway") << flipped << 16 << true << brokenHeader;
    }
    void checkBeforeTheErase()
    {
        QFETCH(QByteArray, image);
        QFETCH(int, card);
        QFETCH(bool, sendAnyway);
        QFETCH(QStringList, findings);
        installCardSimulator(program_ + "/GBT");
        qputenv("GBT_STEP_SECONDS", "0");
        const QString cardFile = program_ + "/card.bin";
        const QByteArray earlier = patterned(16 * 131072, 'c');
        const QString imagePath = images_ + "/Checked.gb";
        writeFile(imagePath, image);
        const bool runs = findings.isEmpty() || sendAnyway;
        QByteArray sent = image;
        sent.append(QByteArray(16 * 131072 - image.size(), char(0xFF)));

        writeFile(cardFile, earlier);
        ui().Snd->trigger(); // lists the new image
        choose("Checked.gb");
        (card == 4 ? ui().Option1 : ui().Option2)->setChecked(true);
        messages_->answer = sendAnyway ? 0 : 1;
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        if (findings.isEmpty()) {
            QCOMPARE(messages_->texts, QStringList());
        } else {
            QCOMPARE(messages_->texts, QStringList{question("Checked.gb", findings)});
            QCOMPARE(messages_->questions, (QList<QStringList>{{"Send anyway", "Cancel"}}));
        }
        QVERIFY(readFile(cardFile) == (runs ? sent : earlier));
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());

        writeFile(cardFile, earlier);
        QProcess cli;
        cli.setWorkingDirectory(program_);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", "C.UTF-8");
        cli.setProcessEnvironment(environment);
        QStringList arguments = {"send", "--card", QString::number(card), imagePath};
        if (sendAnyway)
            arguments.insert(1, "--force");
        cli.start(DORVEL_CLI, arguments);
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), runs ? 0 : 1);
        const QString err = printedText(cli.readAllStandardError());
        for (const QString& finding : findings)
            QVERIFY2(err.contains("dorvel-cli: " + imagePath + ": " + finding + "\n"),
                     qPrintable(err));
        QCOMPARE(err.contains("dorvel-cli: the card was not erased: send the image anyway with "
                              "--force\n"),
                 !runs);
        QVERIFY(readFile(cardFile) == (runs ? sent : earlier));
    }

    // The step, the time and the newest line the program printed, in the send view's free
    // space; how the send ended, until the view changes.
    // The progress is drawn in the window's own colours, whatever the desktop's palette: its
    // text stands out from what is behind it during a send and once it has ended.
    void progressCanBeRead_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addRow("a light desktop") << false;
        QTest::addRow("a dark desktop") << true;
    }
    void progressCanBeRead()
    {
        QFETCH(bool, dark);
        const QPalette earlier = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(earlier); });
        QPalette palette = earlier;
        for (const auto& [role, colour] : {std::pair{QPalette::Window, dark ? 0x202020 : 0xf0f0f0},
                                           std::pair{QPalette::WindowText, dark ? 0xffffff : 0},
                                           std::pair{QPalette::Base, dark ? 0x101010 : 0xffffff},
                                           std::pair{QPalette::Text, dark ? 0xffffff : 0}})
            palette.setColor(role, QColor::fromRgb(QRgb(colour)));
        // The desktop's palette is there before the window, as at a start.
        QApplication::setPalette(palette);
        form_.reset();
        QVERIFY(QDir::setCurrent(program_));
        startIn(images_);
        qputenv("STUB_EARLY", "3");
        choose("GB-IMG.GB");
        QLabel& progress = *ui().SendProgress;
        double during = 0;
        pressSendAndDuring([&] {
            QTRY_VERIFY(progress.text().endsWith("erase early 3"));
            during = contrastOf(seen(progress));
        });
        QVERIFY2(during >= 4.5, qPrintable(QString::number(during)));
        const double after = contrastOf(seen(progress));
        QVERIFY2(after >= 4.5, qPrintable(QString::number(after)));
        // How the send ended is also said in the status line, as Create's confirmation is.
        const QString status = form_->statusBar()->currentMessage();
        QVERIFY2(QRegularExpression("^GB-IMG.GB sent to the 16 Mbit card in 0:0\\d$")
                     .match(status)
                     .hasMatch(),
                 qPrintable(status));
    }

    void progressShowsTheNewestLine()
    {
        qputenv("STUB_EARLY", "3");
        choose("GB-IMG.GB");
        QLabel& progress = *ui().SendProgress;
        QString during;
        bool shownDuring = false;
        QStringList overlapped;
        pressSendAndDuring([&] {
            QTRY_VERIFY(progress.text().endsWith("erase early 3"));
            during = progress.text();
            shownDuring = progress.isVisible();
            for (QWidget* control : form_->centralWidget()->findChildren<QWidget*>()) {
                if (control != &progress && control->isVisible() &&
                    control->parentWidget() == form_->centralWidget() &&
                    control->geometry().intersects(progress.geometry()))
                    overlapped.append(control->objectName());
            }
        });
        QVERIFY2(QRegularExpression("^Erasing the card\n0:0\\d\nerase early 3$")
                     .match(during)
                     .hasMatch(),
                 qPrintable(during));
        QVERIFY(shownDuring);
        QCOMPARE(overlapped, QStringList());
        QVERIFY2(QRegularExpression("^Sent in 0:0\\d$").match(progress.text()).hasMatch(),
                 qPrintable(progress.text()));
        QVERIFY(progress.isVisible());
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));

        ui().cre->trigger();
        QVERIFY(progress.isHidden());
        ui().Snd->trigger();
        QVERIFY(progress.isHidden());
        QCOMPARE(progress.text(), QString());
    }

    // Each send as the log keeps it: the image, the card, each run with how it ended and the
    // end of its output, and how the send ended.
    void logRecordsTheSend_data()
    {
        QTest::addColumn<QByteArray>("eraseExit");
        QTest::addColumn<QByteArray>("loadExit");
        QTest::addColumn<QString>("program"); // "runs", "may not run", "none"
        QTest::addColumn<QString>("record");

        const QString head = "==== TIME  sent from the window\n"
                             "image     FOLDER/GB-IMG.GB\n"
                             "size      131072 bytes\n"
                             "sha-256   SHA\n"
                             "card      16 Mbit\n";
        const auto run = [](const QString& step, const QString& arguments, const QString& ended,
                            const QString& name) {
            return "---- " + step + "\n" + "command   PROGRAM " + arguments + "\n" +
                   "folder    FOLDER\n"
                   "started   TIME\n"
                   "ended     " +
                   ended + "\n" +
                   "took      SECONDS\n"
                   "output    its last 3 lines\n"
                   "          " +
                   name +
                   " begins\n"
                   "          " +
                   name +
                   " line 1\n"
                   "          " +
                   name + " line 2\n";
        };
        const QString erase = "erasing the card";
        const QString load = "loading GB-IMG.GB";
        QTest::addRow("both end with 0")
            << QByteArray("0") << QByteArray("0") << "runs"
            << head + run(erase, "-e", "with exit status 0", "erase") +
                   run(load, "-l GB-IMG.GB", "with exit status 0", "load") +
                   "==== Sent in M:SS\n\n";
        QTest::addRow("the erase ends with 3")
            << QByteArray("3") << QByteArray("0") << "runs"
            << head + run(erase, "-e", "with exit status 3", "erase") +
                   run(load, "-l GB-IMG.GB", "with exit status 0", "load") +
                   "==== Failed after M:SS: erasing the card ended with exit status 3\n\n";
        QTest::addRow("the load crashes")
            << QByteArray("0") << QByteArray("crash") << "runs"
            << head + run(erase, "-e", "with exit status 0", "erase") +
                   run(load, "-l GB-IMG.GB", "crashed", "load") +
                   "==== Failed after M:SS: loading GB-IMG.GB crashed; the card may hold part "
                   "of the image; send again\n\n";
        QTest::addRow("a program that may not run")
            << QByteArray("0") << QByteArray("0") << "may not run"
            << head + "---- erasing the card\n"
                      "command   PROGRAM -e\n"
                      "folder    FOLDER\n"
                      "started   TIME\n"
                      "ended     could not be started: execvp: Permission denied\n"
                      "took      SECONDS\n"
                      "==== Failed after M:SS: the transfer program PROGRAM could not be "
                      "started\n\n";
        QTest::addRow("no program")
            << QByteArray("0") << QByteArray("0") << "none"
            << head + "==== Failed after M:SS: the transfer program PROGRAM could not be "
                      "started\n\n";
    }
    void logRecordsTheSend()
    {
        QFETCH(QByteArray, eraseExit);
        QFETCH(QByteArray, loadExit);
        QFETCH(QString, program);
        QFETCH(QString, record);
        qputenv("STUB_EXIT_E", eraseExit);
        qputenv("STUB_EXIT_L", loadExit);
        qputenv("STUB_LINES", "2");
        if (program == "none")
            QFile::remove(gbt_);
        if (program == "may not run") {
            QFile(gbt_).setPermissions(QFileDevice::ReadOwner);
            if (QFileInfo(gbt_).isExecutable())
                QSKIP("this user may run any file");
        }
        choose("GB-IMG.GB");
        QTest::mouseClick(ui().Command3, Qt::LeftButton);

        QString text = QString::fromUtf8(readFile(sendLogPath()));
#ifdef Q_OS_WIN
        text.replace(u'\\', u'/'); // the log names paths as the system writes them
#endif
        for (const QString& program : {gbt_, program_ + "/GBT"}) {
            text.replace("'" + program + "'", "PROGRAM");
            text.replace(program, "PROGRAM");
        }
        text.replace(images_, "FOLDER");
        text.replace(QCryptographicHash::hash(Intact, QCryptographicHash::Sha256).toHex(), "SHA");
        text.replace(
            QRegularExpression("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(Z|[+-]\\d\\d:\\d\\d)"),
            "TIME");
        text.replace(QRegularExpression("\\b\\d+\\.\\d\\d s\\b"), "SECONDS");
        text.replace(QRegularExpression("\\b\\d+:\\d\\d\\b"), "M:SS");
        QCOMPARE(text, record);
    }

    void theLogStaysBounded()
    {
        const QTemporaryDir folder;
        const QString log = folder.filePath("send.log");
        writeFile(log + ".1", "the oldest sends\n");
        const QByteArray full(1048576 + 1, 'f');
        writeFile(log, full);
        QVERIFY(!appendToSendLog(log, "a send\n"));
        QCOMPARE(readFile(log), QByteArray("a send\n"));
        QVERIFY(readFile(log + ".1") == full);

        // At the bound it grows on.
        const QByteArray atTheBound(1048576, 'b');
        writeFile(log, atTheBound);
        QVERIFY(!appendToSendLog(log, "another\n"));
        QVERIFY(readFile(log) == atTheBound + "another\n");
        QVERIFY(readFile(log + ".1") == full);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 QStringList({"send.log", "send.log.1"}));
    }

    // The send goes on, and says once why it was not logged.
    void anUnwritableLogStillSends()
    {
        // A file where the log's folder should be.
        const QString folder = stateFolder();
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        writeFile(folder, "not a folder");
        choose("GB-IMG.GB");
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        QCOMPARE(logLines().size(), 4);
        QCOMPARE(messages_->texts, QStringList{"This send could not be logged: vexo-dorvel in " +
                                               QDir::toNativeSeparators(QFileInfo(folder).path()) +
                                               ": the folder cannot be made"});
    }

    void viewSendLogOpensTheLog()
    {
        ui().ViewSendLog->trigger();
        QCOMPARE(messages_->texts, QStringList{"No send has been logged yet."});
        QCOMPARE(platform_.openedTextFiles, QStringList());
        choose("GB-IMG.GB");
        QTest::mouseClick(ui().Command3, Qt::LeftButton);
        ui().ViewSendLog->trigger();
        QCOMPARE(platform_.openedTextFiles, QStringList{sendLogPath()});

        // With no program for text files, the log shows in a viewer of our own.
        platform_.noEditor = true;
        ui().ViewSendLog->trigger();
        auto* viewer = form_->findChild<TextViewer*>();
        QVERIFY(viewer && viewer->isVisible());
        QPlainTextEdit& log = *viewer->findChild<QPlainTextEdit*>();
        QVERIFY(log.toPlainText().contains("GB-IMG.GB"));
        // At the newest record, the one a user asks about: its last line is in sight.
        QCOMPARE(log.textCursor().position(), log.document()->characterCount() - 1);
        QTRY_VERIFY(log.cursorRect().bottom() <= log.viewport()->height());
        QVERIFY(log.cursorRect().top() >= 0);
    }

    // While the window sends, dorvel-cli's send to the same card is refused before anything
    // runs, and the window's send goes on to its end alone on the card.
    void aSecondSendBesideTheWindowIsRefused()
    {
        choose("GB-IMG.GB");
        int status = -1;
        QString told;
        pressSendAndDuring([&] {
            QProcess cli;
            cli.setWorkingDirectory(images_);
            cli.start(DORVEL_CLI, {"send", "--program", gbt_, "with blanks.gb"});
            QVERIFY(cli.waitForFinished(20000));
            status = cli.exitCode();
            told = QString::fromLocal8Bit(cli.readAllStandardError());
        });
        QCOMPARE(status, 1);
        QVERIFY2(told.contains("A send to this card is under way (GB-IMG.GB, started "),
                 qPrintable(told));
        QCOMPARE(logLines(),
                 QStringList({line("start", images_, {"-e"}), line("end", images_, {"-e"}),
                              line("start", images_, {"-l", "GB-IMG.GB"}),
                              line("end", images_, {"-l", "GB-IMG.GB"})}));
        QVERIFY2(form_->statusBar()->currentMessage().startsWith(
                     "GB-IMG.GB sent to the 16 Mbit card in "),
                 qPrintable(form_->statusBar()->currentMessage()));
    }

    // A transfer program that hangs is ended from the close question; the window stays, no
    // load follows, and the box and the log say what the card holds.
    void stopTheTransferEndsAHungRun()
    {
        choose("GB-IMG.GB");
        messages_->answer = 2;
        bool closed = true;
        pressSendAndDuring(
            [&] {
                closed = form_->close();
                messages_->answer = 0;
            },
            false);
        QVERIFY(!closed);
        QVERIFY(form_->isVisible());
        QCOMPARE(logLines().size(), 1); // the erase started, and nothing after it
        QCOMPARE(messages_->texts.value(1).split(u'\n').value(0),
                 QStringLiteral("The transfer failed while erasing the card."));
        QVERIFY2(messages_->texts.value(1).contains(
                     "the transfer program was stopped by the window during the erase"),
                 qPrintable(messages_->texts.value(1)));
        QVERIFY2(messages_->texts.value(1).contains(
                     "The erase was cut off, so the card may hold part of what it held; send "
                     "again."),
                 qPrintable(messages_->texts.value(1)));
        const QString record = QString::fromUtf8(readFile(sendLogPath()));
        QVERIFY2(record.contains("the transfer program was stopped by the window during the "
                                 "erase"),
                 qPrintable(record));
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
    }

    // The real box: Escape is its answer to keep sending, and the send goes on to its end.
    void escapeKeepsSending()
    {
        choose("GB-IMG.GB");
        const MessageBox::Presenter catcher = MessageBox::setPresenter({});
        QString text, defaultAnswer, escapeAnswer;
        bool closed = true;
        pressSendAndDuring([&] {
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                text = box->text();
                defaultAnswer = box->defaultButton()->text();
                escapeAnswer = box->escapeButton()
                                   ? qobject_cast<QAbstractButton*>(box->escapeButton())->text()
                                   : QString();
                QTest::keyClick(box, Qt::Key_Escape);
            });
            closed = form_->close();
        });
        MessageBox::setPresenter(catcher);
        QVERIFY(!closed);
        QCOMPARE(text, QStringLiteral("A send to the card is under way.\n\nIf the window closes "
                                      "now, the run under way finishes alone: a load goes on to "
                                      "its end, and an erase leaves the card blank, with no load "
                                      "after it. Stop the transfer ends the transfer program "
                                      "now, for one that hangs."));
        QCOMPARE(defaultAnswer, QStringLiteral("Keep sending"));
        QCOMPARE(escapeAnswer, QStringLiteral("Keep sending"));
        QVERIFY(form_->isVisible());
        QCOMPARE(Form1::instance(), form_.get());
        QCOMPARE(logLines().size(), 4);
        QCOMPARE(ui().Command3->text(), QStringLiteral("Send"));
        QVERIFY(ui().Command3->isEnabled());
    }

#ifdef Q_OS_LINUX
    // A program that prints without a pause: what it printed takes no disk space, neither in
    // the temporary folder nor in files held open, and the log keeps to its bound.
    void aFloodTakesNoSpace()
    {
        const QTemporaryDir temporary;
        const QByteArray earlierTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        qputenv("STUB_FLOOD", "3");
        choose("GB-IMG.GB");
        const qint64 readBefore = bytesRead();
        qint64 most = 0;
        {
            const OutputTo nowhere("/dev/null");
            QTimer sample;
            sample.callOnTimeout([&] {
                most = std::max(most, spaceHeldOpen() + spaceUnder(temporary.path()) +
                                          spaceUnder(state_));
            });
            sample.start(50);
            QTest::mouseClick(ui().Command3, Qt::LeftButton);
        }
        qputenv("TMPDIR", earlierTemporary);
        const qint64 read = bytesRead() - readBefore;
        QVERIFY2(read > 100 << 20, qPrintable(QString::number(read)));
        QVERIFY2(most < 4 << 20, qPrintable(QString::number(most)));
        QVERIFY(spaceUnder(state_) < 2 << 20);
        QCOMPARE(logLines().size(), 4);
        QVERIFY(messages_->texts.isEmpty());
    }

    // Our standard output goes to a pipe nobody reads: the window answers all the same, and the
    // send comes to its end.
    void aStalledReaderLeavesTheWindowLive()
    {
        int ends[2];
        QVERIFY(pipe2(ends, O_CLOEXEC) == 0);
        const int writeEnd = ends[1];
        qputenv("STUB_FLOOD", "1");
        QProcess program;
        program.setProgram(QCoreApplication::applicationFilePath());
        program.setArguments({SendToAStalledReader, program_, images_, "GB-IMG.GB"});
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.setChildProcessModifier([writeEnd] { dup2(writeEnd, STDOUT_FILENO); });
        program.start();
        const bool ended = program.waitForFinished(60000);
        if (!ended)
            program.kill();
        ::close(ends[0]);
        ::close(ends[1]);
        QVERIFY(ended);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(logLines().size(), 4);
    }
#else
    void aFloodTakesNoSpace()
    {
        QSKIP("measures disk space through /proc");
    }
    void aStalledReaderLeavesTheWindowLive()
    {
        QSKIP("needs a pipe as standard output of a child");
    }
#endif

    // "Close anyway" during the erase: the run prints after the window has gone and still ends
    // as it should; no load follows, and the log says so, and what the run printed.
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
        QCOMPARE(messages_->questions,
                 (QList<QStringList>{{"Close anyway", "Keep sending", "Stop the transfer"}}));
        QTRY_VERIFY_WITH_TIMEOUT(readFile(sendLogPath()).endsWith("\n\n"), 5000);
        const QString record = QString::fromUtf8(readFile(sendLogPath()));
        QVERIFY2(record.contains("\nended     with exit status 0\n"), qPrintable(record));
        QVERIFY2(record.contains("\n          erase line 20\n"), qPrintable(record));
        QVERIFY2(QRegularExpression("\n==== Failed after 0:0\\d: the window was closed during "
                                    "the erase, so the load did not follow; the card has been "
                                    "erased and holds nothing now; send again\n\n$")
                     .match(record)
                     .hasMatch(),
                 qPrintable(record.right(400)));
    }

    // The sender whose watcher is gone before the erase runs nothing, and its log says why: in
    // the watcher's own words when they came behind the order, else that it went away.
    void aSenderLeftBeforeTheEraseRunsNothing_data()
    {
        QTest::addColumn<QString>("why"); // said behind the order; empty: nothing said
        QTest::addRow("its input ends") << "";
        QTest::addRow("a word on leaving behind the order") << "dorvel-cli was stopped by SIGINT";
    }
    void aSenderLeftBeforeTheEraseRunsNothing()
    {
        QFETCH(QString, why);
        SendOrder order;
        order.from = order.who = "dorvel-cli";
        order.imagePath = images_ + "/GB-IMG.GB";
        order.print = fingerprint(order.imagePath);
        order.plan = planTransfer(gbt_, images_, "GB-IMG.GB");
        order.logPath = sendLogPath();
        // No word that the erase may start.
        QByteArray input = SendEvent::frame(SendEvent::Order, SendEvent::encode(order));
        if (!why.isEmpty())
            input += SendEvent::frame(SendEvent::Leaving, why.toUtf8());
        QProcess sender;
        sender.start(QCoreApplication::applicationFilePath(), {Sender::Argument});
        sender.write(input);
        sender.closeWriteChannel();
        QVERIFY(sender.waitForFinished(20000));
        QCOMPARE(sender.exitCode(), 0);
        QCOMPARE(logLines(), QStringList());
        const QString record = QString::fromUtf8(readFile(sendLogPath()));
        QVERIFY2(record.endsWith(": " + (why.isEmpty() ? "dorvel-cli went away" : why) +
                                 " before the erase, so nothing was run\n\n"),
                 qPrintable(record));
    }

#ifdef Q_OS_UNIX
    // Whatever ends the tool during a send, the run under way finishes: a load puts the whole
    // image on the card, and no load follows an erase; the log says which, and why, and what
    // dorvel-cli says as it goes is true. The demo's simulated transfer program writes the card a
    // block at a time and dies at its next line if its output loses its reader.
    void aSendOutlivesTheTool_data()
    {
        QTest::addColumn<bool>("window"); // else dorvel-cli
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("duringTheLoad");
        for (const bool window : {true, false}) {
            QStringList ends = {"SIGTERM", "SIGHUP", "SIGINT to its process group"};
            if (window)
                ends.append("its display lost");
            for (const QString& end : ends) {
                for (const bool load : {false, true})
                    QTest::addRow("%s, %s, during the %s", window ? "the window" : "dorvel-cli",
                                  qPrintable(end), load ? "load" : "erase")
                        << window << end << load;
            }
        }
    }
    void aSendOutlivesTheTool()
    {
        QFETCH(bool, window);
        QFETCH(QString, end);
        QFETCH(bool, duringTheLoad);
        form_.reset();
        const QString card = root_->filePath("card");
        QDir().mkpath(card);
        installCardSimulator(card + "/GBT");
        writeFile(card + "/Dorvel.16m", Menu);
        writeFile(card + "/GB-IMG.GB", Intact);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("GBT_STEP_SECONDS", "1.5");
        QProcess display;
        if (end == "its display lost") {
            if (QStandardPaths::findExecutable("Xvfb").isEmpty())
                QSKIP("Xvfb is not installed");
            const QString name = startXvfb(display);
            QVERIFY(!name.isEmpty());
            environment.insert("DISPLAY", name);
            environment.insert("QT_QPA_PLATFORM", "xcb");
        }
        const auto stopDisplay = qScopeGuard([&] {
            display.kill();
            display.waitForFinished();
        });
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.setWorkingDirectory(card);
        // A group of its own, as a shell gives each job: the group a terminal's Ctrl+C reaches.
        tool.setChildProcessModifier([] { setpgid(0, 0); });
        if (window)
            tool.start(QCoreApplication::applicationFilePath(),
                       {SendAndStay, card, card, "GB-IMG.GB"});
        else
            tool.start(DORVEL_CLI, {"send", "GB-IMG.GB"});
        QVERIFY(tool.waitForStarted());
        // Well into the step: a few of its blocks are on the card.
        const QByteArray step = duringTheLoad ? "GBT: loading" : "GBT: erasing";
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT(
            (output += tool.readAllStandardOutput(),
             output.indexOf("block 3 of", output.indexOf(step)) > 0 && output.indexOf(step) >= 0),
            20000);
        if (end == "SIGINT to its process group")
            ::kill(-pid_t(tool.processId()), SIGINT);
        else if (end == "its display lost")
            display.kill();
        else
            ::kill(pid_t(tool.processId()), end == "SIGTERM" ? SIGTERM : SIGHUP);
        QVERIFY(tool.waitForFinished(20000));
        const QString err = QString::fromLocal8Bit(tool.readAllStandardError());

        QTRY_VERIFY_WITH_TIMEOUT(readFile(sendLogPath()).endsWith("\n\n"), 20000);
        const QString record = QString::fromUtf8(readFile(sendLogPath()));
        const QString signal = end.left(end.indexOf(u' '));
        const QString why = end == "its display lost" ? "the window went away"
                                                      : (window ? "the window" : "dorvel-cli") +
                                                            QString(" was stopped by ") + signal;
        const QByteArray onTheCard = readFile(card + "/card.bin");
        // Ctrl+C leaves a few seconds for a second one, which would end the transfer program;
        // meanwhile the run is told as it ends.
        const bool ctrlC = end.startsWith("SIGINT");
        const QString secondChance = "dorvel-cli: SIGINT: the run goes on alone; Ctrl+C again "
                                     "within 3 s ends the transfer program instead";
        if (duringTheLoad) {
            QCOMPARE(onTheCard.left(Intact.size()), Intact);
            QVERIFY2(QRegularExpression("\n==== Sent in 0:0\\d; " + why +
                                        " during the load, which went on to its end\n\n$")
                         .match(record)
                         .hasMatch(),
                     qPrintable(record));
            if (!window)
                QVERIFY2(err.contains(ctrlC ? secondChance
                                            : "dorvel-cli: stopped by " + signal +
                                                  " during the load: the load goes on to its end"),
                         qPrintable(err));
        } else {
            QCOMPARE(onTheCard, QByteArray(2 << 20, '\xFF'));
            QVERIFY2(!record.contains("---- loading"), qPrintable(record));
            QVERIFY2(QRegularExpression("\n==== Failed after 0:0\\d: " + why +
                                        " during the erase, so the load did not follow; the "
                                        "card has been erased and holds nothing now; send "
                                        "again\n\n$")
                         .match(record)
                         .hasMatch(),
                     qPrintable(record));
            if (!window)
                QVERIFY2(err.contains(ctrlC ? secondChance
                                            : "dorvel-cli: stopped by " + signal +
                                                  " during the erase: the erase goes on to its "
                                                  "end and no load follows"),
                         qPrintable(err));
            // The window's next start says so, once.
            form_ = std::make_unique<Form1>(platform_);
            form_->show();
            QTRY_COMPARE(form_->statusBar()->currentMessage(),
                         "The last send of " + QDir::toNativeSeparators(card + "/GB-IMG.GB") +
                             " was cut off after the erase: the card holds nothing now. Send "
                             "again.");
            QVERIFY(!takeLeftBlankNote(sendLogPath()));
        }
    }
#endif

    // As above, but the program ends as it does when its window is closed: nothing of ours
    // is left for the run to write to, and it must not care.
    void runOutlivesTheProgram()
    {
        if (underWine())
            QSKIP("under Wine a program that had a window may wait in its exit for good");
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

// Opens the folder the child's arguments name in the send view and chooses the image they
// name; the status the child ends with when that cannot be done, else 0.
int chooseImage(Form1& form, const QStringList& arguments)
{
    if (!openFolder(form, arguments.value(3)))
        return 2;
    const Form1Controls ui(form);
    ui.Snd->trigger();
    const QList<QListWidgetItem*> found = ui.File2->findItems(arguments.value(4), Qt::MatchExactly);
    if (found.size() != 1)
        return 3;
    found[0]->setSelected(true);
    return 0;
}

// Opens a window of this program on the folder the child's arguments name, chooses the image
// they name in the send view and hands the window to `then`; every box is answered with its
// first button ("Close anyway" among them). The status the child ends with.
int withImageChosen(int argc, char* argv[],
                    const std::function<int(QApplication&, Form1&, const Form1Controls&)>& then)
{
    QApplication app(argc, argv);
    MessageBox::setPresenter([](QWidget*, const MessageBox::Box&) { return 0; });
    const QStringList arguments = QCoreApplication::arguments();
    const CurrentFolder in(arguments.value(2));
    SystemPlatform platform;
    Form1 form(platform);
    form.show();
    if (const int status = chooseImage(form, arguments))
        return status;
    return then(app, form, Form1Controls(form));
}

// The program's part in runOutlivesTheProgram: sends the image, closes the window as soon as
// the erase has started and returns from main, as the program does.
int sendThenQuit(int argc, char* argv[])
{
    return withImageChosen(argc, argv, [](QApplication&, Form1& form, const Form1Controls& ui) {
        const QString log = qEnvironmentVariable("STUB_LOG");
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
    });
}

// The program's part in aSendOutlivesTheTool: sends the image as a press of the button does, in
// the window's event loop, and stays until it is ended.
int sendAndStay(int argc, char* argv[])
{
    return withImageChosen(argc, argv, [](QApplication& app, Form1&, const Form1Controls& ui) {
        QTimer::singleShot(0, ui.Command3, &QPushButton::click);
        return app.exec();
    });
}

// The program's part in aStalledReaderLeavesTheWindowLive: sends the image, counting the ticks
// of a timer meanwhile; ends with 0 when the send has ended and the timer kept ticking.
int sendToAStalledReader(int argc, char* argv[])
{
    return withImageChosen(argc, argv, [](QApplication&, Form1&, const Form1Controls& ui) {
        int ticks = 0;
        QTimer tick;
        tick.callOnTimeout([&] { ++ticks; });
        tick.start(10);
        ui.Command3->click();
        std::fprintf(stderr, "%d ticks during the send\n", ticks);
        return ticks >= 10 && ui.Command3->isEnabled() ? 0 : 4;
    });
}

int main(int argc, char* argv[])
{
    if (Sender::isAsked(argc, argv)) // the sends this program makes
        return Sender::run(argc, argv);
    if (argc > 1 && argv[1] == SendThenQuit)
        return sendThenQuit(argc, argv);
    if (argc > 1 && argv[1] == SendToAStalledReader)
        return sendToAStalledReader(argc, argv);
    if (argc > 1 && argv[1] == SendAndStay)
        return sendAndStay(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSend test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_send.moc"
