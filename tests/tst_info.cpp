// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"
#include "platform/FileNames.h"
#include "window/Form1.h"
#include "window/info/About.h"
#include "window/info/ReadMe.h"
#include "window/widgets/TextViewer.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

// Each test builds its own Form1 over a FakePlatform, inside a CurrentFolder scope that points it
// at a temporary program folder, and reaches the dialog only through the menu.
class TestInfo : public QObject
{
    Q_OBJECT

    QTemporaryDir program_;

    // The About dialog, which has no owner window.
    static About* aboutDialog()
    {
        // qobject_cast over every top-level widget finds the dialog whatever its parent; the first
        // one found is returned, and nullptr when none exists, which closeBoxDestroysAbout relies
        // on.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* about = qobject_cast<About*>(widget))
                return about;
        }
        return nullptr;
    }

    // Opens About from the menu and runs `whileShown` inside its modal showing.
    static void showAbout(Form1& form, const std::function<void(About&)>& whileShown)
    {
        // trigger() below blocks in the dialog's modal showing, so the checks are queued on a zero
        // timer and run from inside that showing; capturing form by reference holds because the
        // timer fires before showAbout returns.
        QTimer::singleShot(0, &form, [&form, whileShown] {
            About* about = aboutDialog();
            // A failed QVERIFY returns from this lambda alone, not from the test function that
            // called showAbout.
            QVERIFY(about);
            whileShown(*about);
            // Hiding ends the modal showing so trigger() returns; tests that already hid or closed
            // the dialog themselves are left as they are.
            if (about->isVisible())
                about->hide();
        });
        // Returns only after the queued checks have run and the dialog is no longer shown.
        Form1Controls(form).ABT->trigger();
    }

    static QPointF centre(const QRect& r)
    {
        // Halves are kept as reals so odd sizes are not rounded: QRect(10, 20, 364, 250) gives
        // (192, 145); the centring checks then allow one pixel.
        return QPointF(r.left() + r.width() / 2.0, r.top() + r.height() / 2.0);
    }

private slots:
    // The About contact line must begin with "v" and this version.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral(DORVEL_VERSION)); }

    void aboutShowsItsTexts()
    {
        const CurrentFolder in(program_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        showAbout(form, [](About& about) {
            QCOMPARE(about.windowTitle(), QStringLiteral("About"));
            QCOMPARE(about.findChild<QLabel*>("Label1")->text(), QStringLiteral("Vexo Dorvel"));
            QCOMPARE(about.findChild<QLabel*>("Label2")->text(), QStringLiteral("1999"));
            QCOMPARE(about.findChild<QLabel*>("Label5")->text(), QStringLiteral("GB Menucode"));
            QCOMPARE(about.findChild<QLabel*>("Label8")->text(), QStringLiteral("1999"));
            QCOMPARE(about.findChild<QPushButton*>("Command1")->text(),
                     QStringLiteral("Ok now i know"));
            // The version --version tells, in the contact line, which shows whole.
            const QLabel& contact = *about.findChild<QLabel*>("Label4");
            QVERIFY2(contact.text().startsWith("v" DORVEL_VERSION " · ") &&
                         contact.text().endsWith("ReadMe.TXT"),
                     qPrintable(contact.text()));
            // The advance of the whole text against the label's width shows that the line is not
            // clipped.
            QVERIFY2(contact.fontMetrics().horizontalAdvance(contact.text()) <= contact.width(),
                     qPrintable(contact.text()));
            // Dark as designed: the window's style leaves it alone.
            QCOMPARE(about.grab().toImage().pixelColor(2, 130), QColor(Qt::black));
            QCOMPARE(about.findChild<QLabel*>("Label4")->font().pointSizeF(), 6.75);
            QVERIFY(about.findChild<QLabel*>("Label7")->font().bold());
            QVERIFY(about.windowFlags() & Qt::Tool);
            // The main window takes no input while About shows.
            QCOMPARE(QApplication::activeModalWidget(), &about);
        });
        // Once showAbout returns the dialog is hidden, so no modal widget remains.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The design's places where its texts fit in them; else the box grows as a whole, in
    // proportion, until every text shows whole.
    void aboutFitsItsTexts_data()
    {
        QTest::addColumn<qreal>("points"); // the desktop's face; 0 for the test's own
        QTest::addColumn<bool>("asDesigned");
        // Only the 6-point face keeps the exact designed geometry; the larger faces must grow the
        // box.
        QTest::addRow("a small face") << 6.0 << true;
        QTest::addRow("the desktop's face") << 0.0 << false;
        QTest::addRow("a 12 point face") << 12.0 << false;
    }
    void aboutFitsItsTexts()
    {
        QFETCH(qreal, points);
        QFETCH(bool, asDesigned);
        const QFont before = QApplication::font();
        QFont face = before;
        if (points > 0)
            face.setPointSizeF(points);
        // The font is set before Form1 is built so that the dialog lays out with it; the scope
        // guard restores it even when a check returns early.
        QApplication::setFont(face);
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        const CurrentFolder in(program_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        showAbout(form, [asDesigned](About& about) {
            const QRect rule = about.findChild<QWidget*>("Line1")->geometry();
            if (asDesigned) {
                QCOMPARE(about.size(), QSize(120, 147));
                QCOMPARE(rule, QRect(0, 64, 120, 1));
            } else {
                QVERIFY(about.width() >= 120 && about.height() >= 147);
                // Growth keeps the designed ratio: width × 147 / height must lie within 2 of 120,
                // so 240×294 gives 240 × 147 / 294 = 120.
                QVERIFY(qAbs(about.width() * 147.0 / about.height() - 120) < 2);
                QCOMPARE(rule.width(), about.width());
                QCOMPARE(rule.height(), 1);
            }
            // Every label must hold its text in its width and its font's ascent in its height.
            for (const QLabel* label : about.findChildren<QLabel*>()) {
                const QFontMetrics metrics = label->fontMetrics();
                QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width() &&
                             metrics.ascent() <= label->height(),
                         qPrintable(label->objectName() + ": " + label->text()));
            }
            const auto* button = about.findChild<QPushButton*>("Command1");
            // The button must leave at least 6 pixels beyond its text for its frame.
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width() - 6,
                     qPrintable(QString::number(button->width())));
        });
    }

    void aboutIsCentredOnTheWindow_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addRow("small, top left") << QRect(10, 20, 364, 250);
        QTest::addRow("large") << QRect(300, 100, 900, 700);
        // With a negative origin the dialog must still centre on the window's whole frame, not on
        // its visible part.
        QTest::addRow("partly off the screen") << QRect(-200, -50, 364, 250);
    }
    void aboutIsCentredOnTheWindow()
    {
        QFETCH(QRect, window);
        const CurrentFolder in(program_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.setGeometry(window);
        form.show();
        // A QPointer goes null when the dialog is deleted, which tells a hidden dialog from a
        // destroyed one.
        QPointer<About> first;
        showAbout(form, [&](About& about) {
            first = &about;
            QVERIFY(qAbs(centre(about.frameGeometry()).x() - centre(form.frameGeometry()).x()) <=
                    1);
            QVERIFY(qAbs(centre(about.frameGeometry()).y() - centre(form.frameGeometry()).y()) <=
                    1);
            // Moving the dialog away first shows that the second showing centres it again instead
            // of keeping its last place.
            about.move(0, 0);
            QTest::mouseClick(about.findChild<QPushButton*>("Command1"), Qt::LeftButton);
            QVERIFY(about.isHidden());
        });

        // Hidden, not destroyed; shown again, centred on where the window is now.
        QVERIFY(first);
        form.move(form.pos() + QPoint(40, 30));
        showAbout(form, [&](About& about) {
            // The second showing reuses the very same object, so Command1 only hid it.
            QCOMPARE(&about, first.data());
            QVERIFY(qAbs(centre(about.frameGeometry()).x() - centre(form.frameGeometry()).x()) <=
                    1);
            QVERIFY(qAbs(centre(about.frameGeometry()).y() - centre(form.frameGeometry()).y()) <=
                    1);
        });
    }

    void closeBoxDestroysAbout()
    {
        const CurrentFolder in(program_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        QPointer<About> first;
        showAbout(form, [&](About& about) {
            first = &about;
            // close(), unlike Command1's hide, must destroy the dialog, as the two checks below
            // confirm.
            about.close();
        });
        QVERIFY(!first);
        QVERIFY(!aboutDialog());
        // The next trigger must then build a new dialog and show it.
        showAbout(form, [&](About& about) { QVERIFY(about.isVisible()); });
    }

    void closingTheWindowEndsWithAHiddenAbout()
    {
        const CurrentFolder in(program_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        showAbout(form, [](About& about) { about.hide(); });
        // Closing the form with a hidden About open must succeed, clear Form1::instance() and
        // leave no About among the top-level widgets.
        QVERIFY(form.close());
        QCOMPARE(Form1::instance(), nullptr);
        QVERIFY(!aboutDialog());
    }

    void readMeOpensInTheEditor_data()
    {
        QTest::addColumn<QString>("onDisk"); // empty: no ReadMe
        QTest::addRow("ReadMe.TXT") << "ReadMe.TXT";
        QTest::addRow("other letter case") << "readme.txt";
        QTest::addRow("missing") << "";
    }
    void readMeOpensInTheEditor()
    {
        QFETCH(QString, onDisk);
        // The space in the folder name checks that the path handed to the platform keeps it whole.
        QTemporaryDir folder(QDir::tempPath() + "/program folder XXXXXX");
        if (!onDisk.isEmpty())
            writeFile(folder.filePath(onDisk), "read me");
        const CurrentFolder in(folder.path());
        FakePlatform platform;
        Form1 form(platform);
        Form1Controls(form).VRM->trigger();
        // The editor is asked for the name as it is on disk, so "readme.txt" stays lower case;
        // when nothing is on disk it is still asked for "ReadMe.TXT".
        const QString expected = folderPrefix(form.programFolder()) +
                                 (onDisk.isEmpty() ? QStringLiteral("ReadMe.TXT") : onDisk);
        // Exactly one file must have been opened, and nothing else.
        QCOMPARE(platform.openedTextFiles, QStringList{expected});
    }

    // With no program for text files, the ReadMe shows in a viewer of our own, beside a
    // window that stays usable.
    void readMeWithoutAnEditor_data()
    {
        QTest::addColumn<QByteArray>("onDisk"); // empty: no ReadMe
        QTest::addColumn<QString>("shown");
        // CRLF line ends must show as plain LF in the viewer.
        QTest::addRow("UTF-8") << QByteArray("Vexo Dorvel\r\nK\xc3\xa4rtchen\r\n")
                               << "Vexo Dorvel\nKärtchen\n";
        // These bytes are not valid UTF-8, so the viewer must fall back to Latin-1 and show the
        // same text as the UTF-8 row.
        QTest::addRow("Latin-1, as old ReadMes are") << QByteArray("K\xe4rtchen\n") << "Kärtchen\n";
        QTest::addRow("missing") << QByteArray()
                                 << "ReadMe.TXT cannot be read: No such file or directory";
    }
    void readMeWithoutAnEditor()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(QString, shown);
        // The system's own wording for a missing file takes the place of the English one, so this
        // row matches on any locale.
        shown.replace("No such file or directory", noSuchFile());
        QTemporaryDir folder;
        if (!onDisk.isEmpty())
            writeFile(folder.filePath("ReadMe.TXT"), onDisk);
        const CurrentFolder in(folder.path());
        FakePlatform platform;
        platform.noEditor = true;
        Form1 form(platform);
        form.show();
        Form1Controls(form).VRM->trigger();
        auto* viewer = form.findChild<TextViewer*>();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        // Being non-modal, and with no active modal widget below, the viewer leaves the main
        // window usable.
        QVERIFY(!viewer->isModal());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("ReadMe.TXT"));
        auto* text = viewer->findChild<QPlainTextEdit*>();
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->toPlainText(), shown);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        viewer->close(); // and gone
        // QTRY_VERIFY keeps processing events, so a deletion that only happens on a later event is
        // still seen.
        QTRY_VERIFY(!form.findChild<TextViewer*>());
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots in the order they are declared.
QTEST_MAIN(TestInfo)
#include "tst_info.moc"
