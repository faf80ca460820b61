// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/selection/SizeAccounting.h"
#include "platform/FileNames.h"

#include <QTest>

// Table-driven checks of the size helpers: whether a byte count fits a card, how an Mbit figure is
// written in a given locale, how a count is written and read back, and how a folder becomes a path
// prefix.
class TestSizeAccounting : public QObject
{
    Q_OBJECT

private slots:
    void capacity_data()
    {
        QTest::addColumn<qint64>("selectedBytes");
        QTest::addColumn<Card>("card");
        QTest::addColumn<bool>("tooBig");

        QTest::addRow("16 Mbit, nothing selected") << qint64(0) << Card::Mbit16 << false;
        // 16 Mbit is 2097152 bytes. 2064384 is that less 32768 and is the largest count
        // exceedsCard still lets fit; 2064385 is the first that does not.
        QTest::addRow("16 Mbit, exactly full") << qint64(2064384) << Card::Mbit16 << false;
        QTest::addRow("16 Mbit, one byte over") << qint64(2064385) << Card::Mbit16 << true;
        // In the same way, 4 Mbit is 524288 bytes, and 524288 less 32768 gives the 491520 that
        // exactly fills the card.
        QTest::addRow("4 Mbit, exactly full") << qint64(491520) << Card::Mbit4 << false;
        QTest::addRow("4 Mbit, one byte over") << qint64(491521) << Card::Mbit4 << true;
        // 1048576 bytes are 8 Mbit, or 8.25 with the quarter Mbit counted for the menu area. That
        // is too big for a 4 Mbit card but fits on a 16 Mbit one.
        QTest::addRow("8.25 Mbit on a 4 Mbit card") << qint64(1048576) << Card::Mbit4 << true;
        QTest::addRow("8.25 Mbit on a 16 Mbit card") << qint64(1048576) << Card::Mbit16 << false;
    }
    void capacity()
    {
        QFETCH(qint64, selectedBytes);
        QFETCH(Card, card);
        QFETCH(bool, tooBig);
        QCOMPARE(exceedsCard(selectedBytes, card), tooBig);
    }

    void mbitText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("withMenuArea");
        QTest::addColumn<QString>("text");

        const auto comma = QStringLiteral("de_DE");
        const auto point = QStringLiteral("en_US");
        // With the menu area, 0 bytes still come to 0.25 Mbit, which is 32768 bytes at 131072
        // bytes per Mbit. Only the locale chooses between the comma and the point.
        QTest::addRow("empty image, comma") << comma << qint64(0) << true << "0,25 Mbit";
        QTest::addRow("empty image, point") << point << qint64(0) << true << "0.25 Mbit";
        QTest::addRow("whole number, no separator")
            << comma << qint64(1048576) << false << "8 Mbit";
        // 1572864 bytes divided by 131072 is 12 Mbit, and the menu area adds 0.25.
        QTest::addRow("two games, comma")
            << comma << qint64(524288 + 1048576) << true << "12,25 Mbit";
        QTest::addRow("two games, point")
            << point << qint64(524288 + 1048576) << true << "12.25 Mbit";
        // 2^30 divided by 131072 is 8192, which is expected without a group separator even under
        // en_US.
        QTest::addRow("no grouping above a thousand")
            << point << (qint64(1) << 30) << false << "8192 Mbit";
        // 1 divided by 131072 is exactly 0.00000762939453125, and the text is expected in full
        // decimals, not in exponent form.
        QTest::addRow("one byte, plain decimals")
            << comma << qint64(1) << false << "0,00000762939453125 Mbit";
        // 2064385 divided by 131072, plus 0.25, is 16.00000762939453125. Rounded to 15 significant
        // digits, that becomes 16.0000076293945.
        QTest::addRow("15 significant digits")
            << point << qint64(2064385) << true << "16.0000076293945 Mbit";
        // 40000 divided by 131072 is 625/2048, which is exactly 0.30517578125, so all of its
        // digits are shown.
        QTest::addRow("a game of odd size")
            << comma << qint64(40000) << false << "0,30517578125 Mbit";
    }
    void mbitText()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, bytes);
        QFETCH(bool, withMenuArea);
        QFETCH(QString, text);
        // withMenuArea chooses imageMbit, which counts the menu area, over the plain toMbit
        // conversion.
        const double mbit = withMenuArea ? imageMbit(bytes) : toMbit(bytes);
        // The leading :: reaches the free function, which this slot of the same name would
        // otherwise hide.
        QCOMPARE(::mbitText(mbit, QLocale(locale)), text);
    }

    void countAndLeadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        // An empty text and a text that starts with a letter both read as 0. Leading blanks are
        // skipped before the digits are read.
        QTest::addRow("empty") << "" << 0;
        QTest::addRow("digits") << "12" << 12;
        QTest::addRow("digits then text") << "3 games" << 3;
        QTest::addRow("leading blanks") << "  7" << 7;
        QTest::addRow("text first") << "x5" << 0;
    }
    void countAndLeadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(leadingNumber(text), number);
    }

    void countTextIsEmptyForNone()
    {
        // No games gives an empty count text, and leadingNumber reads that empty text back as 0,
        // so the two helpers agree on what "none" means.
        QCOMPARE(countText(0), QString());
        QCOMPARE(countText(2), QStringLiteral("2"));
        QCOMPARE(leadingNumber(countText(0)), 0);
    }

    void folderPrefixAddsOneSeparator()
    {
        const QString sep = QDir::separator();
        // A root path already ends in a separator, so it comes back unchanged apart from native
        // separators. Any other folder gets exactly one separator, never two.
        QCOMPARE(folderPrefix(QDir::rootPath()), QDir::toNativeSeparators(QDir::rootPath()));
        QCOMPARE(folderPrefix(QStringLiteral("/card/games")),
                 QDir::toNativeSeparators(QStringLiteral("/card/games")) + sep);
        QCOMPARE(folderPrefix(QStringLiteral("/card/games/")),
                 QDir::toNativeSeparators(QStringLiteral("/card/games/")));
    }
};

QTEST_APPLESS_MAIN(TestSizeAccounting)
#include "tst_sizeaccounting.moc"
