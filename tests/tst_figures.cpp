#include "TestSupport.h"
#include "app/Form1.h"
#include "platform/FileNames.h"
#include "selection/SelectionFigures.h"
#include "selection/SizeAccounting.h"

#include <QAccessible>
#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

void click(QListWidget& list, int row, Qt::MouseButton button = Qt::LeftButton)
{
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), button, {}, list.visualItemRect(list.item(row)).center());
}

bool isRed(const QLineEdit& box)
{
    return box.palette().color(QPalette::Text) == QColor(255, 0, 0);
}

// What the image size box tells beyond its colour: to the eye in its tooltip, to a screen
// reader in its description. Empty when it tells nothing more.
QString tooBigCue(QLineEdit& box)
{
    const QString told =
        QAccessible::queryAccessibleInterface(&box)->text(QAccessible::Description);
    return box.toolTip() == told ? told
                                 : "tooltip '" + box.toolTip() + "', description '" + told + "'";
}

// The colour the box draws its text in: of the pixels inside its frame, the one furthest
// from the background.
QColor inkOf(QLineEdit& box)
{
    const QImage image = box.grab().toImage();
    const QColor base = box.palette().color(QPalette::Base);
    const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    };
    QColor ink = base;
    const QRect inside = box.rect().adjusted(3, 3, -3, -3);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (distance(pixel, base) > distance(ink, base))
                ink = pixel;
        }
    }
    return ink;
}

} // namespace

class TestFigures : public QObject
{
    Q_OBJECT

    // One folder per test, with games of the given sizes named g0.gb, g1.gb, ...
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<CurrentFolder> in_;
    FakePlatform platform_;
    std::unique_ptr<Form1> form_;

    Form1Controls ui() { return Form1Controls(*form_); }

    void open(const QList<qint64>& sizes)
    {
        folder_ = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < sizes.size(); ++i)
            writeFile(folder_->filePath(QStringLiteral("g%1.gb").arg(i)),
                      QByteArray(sizes[i], 'x'));
        in_ = std::make_unique<CurrentFolder>(folder_->path());
        form_ = std::make_unique<Form1>(platform_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::German)); }
    void cleanup()
    {
        form_.reset();
        in_.reset();
        folder_.reset();
    }

    void capacityThroughTheList_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("fourMbitCard");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("imageText");
        QTest::addColumn<QString>("cue");
        QTest::addRow("16 Mbit, full") << qint64(2064384) << false << false << "16 Mbit"
                                       << "";
        QTest::addRow("16 Mbit, one byte over")
            << qint64(2064385) << false << true << "16,0000076293945 Mbit"
            << "too big for the 16 Mbit card";
        QTest::addRow("4 Mbit, full") << qint64(491520) << true << false << "4 Mbit"
                                      << "";
        QTest::addRow("4 Mbit, one byte over")
            << qint64(491521) << true << true << "4,00000762939453 Mbit"
            << "too big for the 4 Mbit card";
    }
    void capacityThroughTheList()
    {
        QFETCH(qint64, total);
        QFETCH(bool, fourMbitCard);
        QFETCH(bool, red);
        QFETCH(QString, imageText);
        QFETCH(QString, cue);
        open({total / 2, total - total / 2});
        if (fourMbitCard)
            QTest::mouseClick(ui().Option1, Qt::LeftButton);
        click(*ui().File1, 0);
        click(*ui().File1, 1);
        QCOMPARE(isRed(*ui().Combo2), red);
        QCOMPARE(tooBigCue(*ui().Combo2), cue);
        QCOMPARE(ui().Combo2->text(), imageText);
        QCOMPARE(ui().Combo3->text(), QStringLiteral("2"));
    }

    void figuresOfAPress()
    {
        open({524288, 1048576, 40000});
        click(*ui().File1, 0);
        click(*ui().File1, 1);
        QCOMPARE(ui().Combo1->text(), QStringLiteral("8 Mbit"));
        QCOMPARE(ui().Combo2->text(), QStringLiteral("12,25 Mbit"));
        QCOMPARE(ui().Combo3->text(), QStringLiteral("2"));

        // Deselecting leaves the game size of the entry under the focus.
        click(*ui().File1, 1);
        QCOMPARE(ui().Combo1->text(), QStringLiteral("8 Mbit"));
        QCOMPARE(ui().Combo2->text(), QStringLiteral("4,25 Mbit"));
        QCOMPARE(ui().Combo3->text(), QStringLiteral("1"));

        click(*ui().File1, 0);
        QCOMPARE(ui().Combo2->text(), QStringLiteral("0,25 Mbit"));
        QCOMPARE(ui().Combo3->text(), QString());
        QVERIFY(!isRed(*ui().Combo2));
    }

    void cardOptionsOnlyRecolour()
    {
        open({1048576, 1});
        click(*ui().File1, 0);
        const QString texts = ui().Combo1->text() + ui().Combo2->text() + ui().Combo3->text();
        QVERIFY(!isRed(*ui().Combo2));
        QTest::mouseClick(ui().Option1, Qt::LeftButton);
        QVERIFY(isRed(*ui().Combo2));
        QCOMPARE(tooBigCue(*ui().Combo2), QStringLiteral("too big for the 4 Mbit card"));
        QTest::mouseClick(ui().Option2, Qt::LeftButton);
        QVERIFY(!isRed(*ui().Combo2));
        QCOMPARE(tooBigCue(*ui().Combo2), QString());
        QCOMPARE(ui().Combo1->text() + ui().Combo2->text() + ui().Combo3->text(), texts);
    }

    // The figures follow the selection whatever changed it, so Create can trust them.
    void spaceKeyAndRefillKeepFiguresTrue()
    {
        open({100000, 200000, 300000});
        click(*ui().File1, 0);
        QTest::keyClick(ui().File1, Qt::Key_Down);
        QCOMPARE(ui().Combo3->text(), QStringLiteral("1"));
        QCOMPARE(ui().Combo1->text(), QStringLiteral("1,52587890625 Mbit")); // 200000 / 131072
        QTest::keyClick(ui().File1, Qt::Key_Space);
        QCOMPARE(ui().Combo3->text(), QStringLiteral("2"));
        QCOMPARE(ui().Combo2->text(), QStringLiteral("2,538818359375 Mbit")); // 332768 / 131072

        QDir(folder_->path()).mkdir("sub");
        QVERIFY(openFolder(*form_, folder_->filePath("sub")));
        QCOMPARE(ui().Combo3->text(), QString());
        QCOMPARE(ui().Combo2->text(), QStringLiteral("0,25 Mbit"));
    }

    // The theme's text colour for a fitting image, so the figure stays readable on a dark
    // palette; red for one too big, which Create still refuses.
    void imageSizeUnderADarkPalette_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("tooBig");
        QTest::addRow("fits") << qint64(2064384) << false;
        QTest::addRow("too big") << qint64(2064385) << true;
    }
    void imageSizeUnderADarkPalette()
    {
        QFETCH(qint64, total);
        QFETCH(bool, tooBig);
        const QPalette before = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        QPalette dark = before;
        dark.setColor(QPalette::Window, QColor(35, 35, 35));
        dark.setColor(QPalette::Base, QColor(20, 20, 20));
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);

        open({total / 2, total - total / 2});
        click(*ui().File1, 0);
        click(*ui().File1, 1);
        QLineEdit& imageSize = *ui().Combo2;
        const QColor expected = tooBig ? QColor(255, 0, 0) : QColor(Qt::white);
        QCOMPARE(imageSize.palette().color(QPalette::Text), expected);
        QCOMPARE(imageSize.palette().color(QPalette::Base), QColor(20, 20, 20));
        const QColor ink = inkOf(imageSize);
        QVERIFY2(std::abs(ink.red() - expected.red()) + std::abs(ink.green() - expected.green()) +
                         std::abs(ink.blue() - expected.blue()) <
                     60,
                 qPrintable(ink.name()));

        // The card options recolour from the theme too.
        QTest::mouseClick(ui().Option1, Qt::LeftButton);
        QCOMPARE(imageSize.palette().color(QPalette::Text), QColor(255, 0, 0));
        QTest::mouseClick(ui().Option2, Qt::LeftButton);
        QCOMPARE(imageSize.palette().color(QPalette::Text), expected);

        const MessageCatcher messages;
        QTest::mouseClick(ui().Command1, Qt::LeftButton);
        QCOMPARE(messages.texts.value(0) == QStringLiteral("File is to big"), tooBig);
        QCOMPARE(ui().Command2->isHidden(), tooBig);
    }

    // A long figure shows its integer part, whichever update wrote it and wherever the user
    // left the cursor before.
    void longFiguresShowTheirStart_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addRow("game size") << QList<qint64>{1, 600000} << "Combo1"
                                   << "4,57763671875 Mbit";
        QTest::addRow("image size") << QList<qint64>{1032192, 1032193} << "Combo2"
                                    << "16,0000076293945 Mbit";
    }
    void longFiguresShowTheirStart()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(QString, box);
        QFETCH(QString, text);
        open(sizes);
        const QList<QLineEdit*> boxes = {ui().Combo1, ui().Combo2, ui().Combo3};
        for (QLineEdit* each : boxes)
            each->end(false);
        click(*ui().File1, 0);
        for (QLineEdit* each : boxes)
            each->end(false);
        click(*ui().File1, 1);
        QLineEdit& shown = *form_->findChild<QLineEdit*>(box);
        QCOMPARE(shown.text(), text);
        QVERIFY2(shown.fontMetrics().horizontalAdvance(text) > shown.width(),
                 "the figure fits the box whole; this test needs one that does not");
        for (QLineEdit* each : boxes)
            QCOMPARE(each->cursorPosition(), 0);
    }

    // Selection changes made from code are followed one by one; a press, a key or a
    // selection made as one change are worked out once, at their end.
    void eachChangeIsWorkedOutOnce()
    {
        QWidget window;
        GameList games(&window);
        FolderList folder(&window);
        QLineEdit gameSize(&window), imageSize(&window), count(&window);
        QRadioButton bigCard(&window);
        bigCard.setChecked(true);
        games.setSelectionMode(QAbstractItemView::MultiSelection);
        games.setNames({"g0.gb", "g1.gb", "g2.gb"});
        SelectionFigures figures({&games, &folder, &gameSize, &imageSize, &count, &bigCard});
        QSignalSpy workedOut(&figures, &SelectionFigures::workedOut);

        games.item(0)->setSelected(true);
        QCOMPARE(workedOut.size(), 1);
        QCOMPARE(count.text(), QStringLiteral("1"));

        workedOut.clear();
        games.selectNames({"g2.gb", "g1.gb", "g0.gb"});
        QCOMPARE(workedOut.size(), 1);
        QCOMPARE(count.text(), QStringLiteral("3"));
        QCOMPARE(games.currentRow(), 2);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const int row : {0, 1}) {
            workedOut.clear();
            click(games, row); // toggles the entry and moves the focus to it
            QCOMPARE(workedOut.size(), 1);
        }
        QCOMPARE(count.text(), QStringLiteral("1"));
        workedOut.clear();
        QTest::keyClick(&games, Qt::Key_Space);
        QCOMPARE(workedOut.size(), 1);
        QCOMPARE(count.text(), QStringLiteral("2"));
    }

    void everyButtonAsksTheDiskAgain_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addRow("right") << Qt::RightButton;
        QTest::addRow("middle") << Qt::MiddleButton;
    }
    void everyButtonAsksTheDiskAgain()
    {
        QFETCH(Qt::MouseButton, button);
        open({131072, 131072});
        click(*ui().File1, 0);
        click(*ui().File1, 1);
        QCOMPARE(ui().Combo2->text(), QStringLiteral("2,25 Mbit"));
        writeFile(folder_->filePath("g0.gb"), QByteArray(262144, 'y'));
        click(*ui().File1, 1, button);
        QCOMPARE(ui().Combo2->text(), QStringLiteral("3,25 Mbit"));
    }

    void vanishedGameCountsAsEmpty()
    {
        open({131072, 131072});
        click(*ui().File1, 0);
        QFile::remove(folder_->filePath("g0.gb"));
        click(*ui().File1, 1);
        QCOMPARE(ui().Combo3->text(), QStringLiteral("2"));
        QCOMPARE(ui().Combo2->text(), QStringLiteral("1,25 Mbit"));
    }
};

QTEST_MAIN(TestFigures)
#include "tst_figures.moc"
