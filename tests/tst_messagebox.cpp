// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace {

// What the real box showed, read while it is open.
struct Shown
{
    QStringList texts;         // of its labels that carry text
    bool plain = true;         // every such label shows plain text
    bool onScreen = false;     // the whole box lies on the screen
    bool buttonsShown = false; // and its buttons lie inside it
    QImage icon;               // as its icon label shows it
};

// Shows a box through the real presenter and reads it once it is open, then closes it.
Shown showAndRead(const std::function<void()>& show)
{
    Shown shown;
    QTimer poll;
    poll.callOnTimeout([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            shown.texts.append(label->text());
            shown.plain = shown.plain && label->textFormat() == Qt::PlainText;
        }
        const QRect screen = box->screen()->availableGeometry();
        shown.onScreen = screen.contains(box->frameGeometry());
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull() && label->isVisible())
                shown.icon = label->pixmap().toImage();
        }
        const auto* buttons = box->findChild<QDialogButtonBox*>();
        shown.buttonsShown =
            buttons && box->rect().contains(QRect(buttons->mapTo(box, QPoint()), buttons->size()));
        box->reject();
    });
    poll.start(10);
    show();
    return shown;
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    // A file's name is the user's to choose; a box shows it as written, never as markup.
    void namesShowAsWritten()
    {
        QWidget window;
        window.show();
        const Shown box = showAndRead([&] {
            MessageBox::show(&window, "Error Reading File",
                             "<b>Big</b> Quest.gb in /games: No such file or directory");
        });
        QVERIFY(box.plain);
        QCOMPARE(box.texts,
                 QStringList({"Error Reading File",
                              "<b>Big</b> Quest.gb in /games: No such file or directory"}));

        const Shown question = showAndRead([&] {
            MessageBox::ask(&window,
                            "These files will not work:\n\n<i>x</i>.gb: not a Game Boy ROM",
                            "Pack anyway", "Cancel");
        });
        QVERIFY(question.plain);
        // Nothing else: a question has no second line to fit, and shows no "…" for one.
        QCOMPARE(question.texts,
                 QStringList{"These files will not work:\n\n<i>x</i>.gb: not a Game Boy ROM"});
    }

    // The warning sign is drawn at the screen's own resolution, never a small bitmap scaled
    // up: at 2x its edges are smooth at every device pixel.
    void theWarningSignIsDrawnForTheScreen_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addRow("1x") << 1.0;
        QTest::addRow("1.5x") << 1.5;
        QTest::addRow("2x") << 2.0;
    }
    void theWarningSignIsDrawnForTheScreen()
    {
        QFETCH(qreal, ratio);
        const QImage sign = MessageBox::warningSign(ratio).toImage();
        QCOMPARE(sign.size(), QSize(qRound(32 * ratio), qRound(32 * ratio)));
        QCOMPARE(sign.devicePixelRatio(), ratio);
        int amber = 0;
        int blended = 0; // between the sign and what lies behind it
        for (int y = 0; y < sign.height(); ++y) {
            for (int x = 0; x < sign.width(); ++x) {
                const QColor pixel = sign.pixelColor(x, y);
                amber += pixel.alpha() == 255 && pixel.red() > 200 && pixel.blue() < 60;
                blended += pixel.alpha() > 0 && pixel.alpha() < 255;
            }
        }
        QCOMPARE(sign.pixelColor(0, 0).alpha(), 0);
        QVERIFY(amber > sign.width() * sign.height() / 6); // a fifth of it or so
        QVERIFY(blended > sign.width());                   // antialiased along its whole outline
        if (ratio == 2.0) {
            // A bitmap of 32 pixels scaled up repeats each pixel in a block of two by two.
            bool finer = false;
            for (int y = 0; y < sign.height() && !finer; y += 2) {
                for (int x = 0; x < sign.width() && !finer; x += 2)
                    finer = sign.pixel(x, y) != sign.pixel(x + 1, y) ||
                            sign.pixel(x, y) != sign.pixel(x, y + 1);
            }
            QVERIFY(finer);
        }

        // A question shows it; a message shows no icon.
        if (ratio != 1.0)
            return;
        QWidget window;
        window.show();
        const Shown question =
            showAndRead([&] { MessageBox::ask(&window, "Pack anyway?", "Pack", "Cancel"); });
        QCOMPARE(question.icon, MessageBox::warningSign(window.devicePixelRatio()).toImage());
        const Shown message = showAndRead([&] { MessageBox::show(&window, "File is to big"); });
        QVERIFY(message.icon.isNull());
    }

    // However long the text, the box and its buttons stay on the screen.
    void boxesFitTheScreen_data()
    {
        QTest::addColumn<QString>("informative");
        QTest::addColumn<bool>("shortened");
        const QString deep = "/" + QString("deeper").repeated(700) + "/folder";
        QTest::addRow("a path four thousand characters deep")
            << "GB-IMG.GB in " + deep + ": No space left on device" << true;
        QStringList lines;
        for (int line = 1; line <= 200; ++line)
            lines.append(QStringLiteral("GBT: line %1 of its output").arg(line));
        QTest::addRow("two hundred lines") << lines.join(u'\n') << true;
        QTest::addRow("a sentence that wraps")
            << QString("The transfer failed while loading GB-IMG.GB, and it said why. ").repeated(4)
            << false;
    }
    void boxesFitTheScreen()
    {
        QFETCH(QString, informative);
        QFETCH(bool, shortened);
        QWidget window;
        window.show();
        const Shown box =
            showAndRead([&] { MessageBox::show(&window, "Error Reading File", informative); });
        QVERIFY(box.onScreen);
        QVERIFY(box.buttonsShown);
        QCOMPARE(box.texts.size(), 2);
        QCOMPARE(box.texts[1] != informative, shortened);
        // What is left out is marked where it was.
        if (shortened)
            QVERIFY(box.texts[1].contains(QChar(0x2026)));
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
