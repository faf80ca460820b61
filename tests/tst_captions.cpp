// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the main window whole at the scale factors of common screens. Each factor
// is tried in a child process of this test, since Qt reads QT_SCALE_FACTOR once, at start.
#include "TestSupport.h"
#include "platform/Translations.h"
#include "window/Form1.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>

namespace {

const QString CheckCaptions = QStringLiteral("--check-captions");

// Where the control's caption is drawn, and the widest it may be there.
QRectF captionArea(QWidget& control)
{
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        const int margin = label->margin() + std::max(label->indent(), 0);
        return QRectF(label->contentsRect()).adjusted(margin, 0, -margin, 0);
    }
    auto* button = qobject_cast<QAbstractButton*>(&control);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    // A radio button's text starts behind the indicator and the space after it.
    const QStyle::SubElement contents = qobject_cast<QRadioButton*>(button)
                                            ? QStyle::SE_RadioButtonContents
                                            : QStyle::SE_PushButtonContents;
    return button->style()->subElementRect(contents, &option, button);
}

QString captionOf(QWidget& control)
{
    if (auto* label = qobject_cast<QLabel*>(&control))
        return label->text();
    return qobject_cast<QAbstractButton*>(&control)->text();
}

// A left-aligned caption cut at its right edge leaves ink in the last column of pixels. The
// control is grabbed alone: neighbours that overlap it by a pixel must not count.
bool inkAtRightEdge(QWidget& control, const QRectF& area)
{
    const QImage image = control.grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const int column = int(std::floor(area.right() * scale)) - 1;
    const QColor background = control.palette().color(control.backgroundRole());
    for (int y = int(std::ceil(area.top() * scale)); y < int(std::floor(area.bottom() * scale));
         ++y) {
        if (image.pixelColor(column, y) != background)
            return true;
    }
    return false;
}

// The child's part: shows each view, grabs it into SHOTS/VIEW.png and prints a line for each
// caption that does not fit, then the scale it ran at.
int checkCaptions(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const Translations translations; // the language of the environment, as the tool speaks it
    const QString shots = QCoreApplication::arguments().value(2);
    QTemporaryDir programFolder;
    const CurrentFolder in(programFolder.path());
    SystemPlatform platform;
    Form1 form(platform);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;

    QTextStream out(stdout);
    QSet<QWidget*> checked;
    const QList<std::pair<QString, std::function<void()>>> views = {
        {"selection", [&] { form.cre_Click(); }},
        {"naming", [&] { form.showNamingView(); }},
        {"send", [&] { form.Snd_Click(); }}};
    for (const auto& [view, show] : views) {
        show();
        const QImage window = form.grab().toImage();
        window.save(shots + u'/' + view + ".png");
        for (QWidget* control : form.centralWidget()->findChildren<QWidget*>()) {
            const bool caption = qobject_cast<QLabel*>(control) ||
                                 qobject_cast<QPushButton*>(control) ||
                                 qobject_cast<QRadioButton*>(control);
            if (!caption || control->isHidden() || checked.contains(control))
                continue;
            checked.insert(control);
            const QString text = captionOf(*control);
            const QRectF area = captionArea(*control);
            const qreal needed = QFontMetricsF(control->font()).horizontalAdvance(text);
            if (needed > area.width())
                out << control->objectName() << ": \"" << text << "\" needs " << needed
                    << " pixels, has " << area.width() << '\n';
            else if (!qobject_cast<QPushButton*>(control) && inkAtRightEdge(*control, area))
                out << control->objectName() << ": \"" << text << "\" is cut at its right edge\n";
        }
    }
    out << "scale " << form.devicePixelRatio() << " window " << form.width() << 'x' << form.height()
        << " checked " << checked.size() << '\n';
    return 0;
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    void captionsFitAtEveryScale_data()
    {
        QTest::addColumn<QByteArray>("factor");
        QTest::addColumn<QString>("language");
        for (const char* language : {"en", "de"}) {
            for (const char* factor : {"1", "1.5", "2"})
                QTest::addRow("%s at %s", language, factor) << QByteArray(factor) << language;
        }
    }
    void captionsFitAtEveryScale()
    {
        QFETCH(QByteArray, factor);
        QFETCH(QString, language);
        if (underWine())
            QSKIP("under Wine the captions are drawn in DejaVu Sans, not in Windows' own faces");
        // DORVEL_CAPTION_SHOTS keeps the grabbed views there, to be looked at.
        QTemporaryDir temporary;
        QString shots = qEnvironmentVariable("DORVEL_CAPTION_SHOTS");
        shots = shots.isEmpty() ? temporary.path() : shots + '/' + language + "-scale-" + factor;
        QDir().mkpath(shots);

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", QString::fromLatin1(factor));
        environment.insert("LANGUAGE", language);
        environment.insert("LC_ALL", language == "de" ? "de_DE.UTF-8" : "C.UTF-8");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {CheckCaptions, shots});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QStringList lines =
            QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        const QString summary = lines.takeLast();
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join(u'\n')));

        // The factor took: the grabs are that much larger than the window. Seven labels (the
        // room left and the send view's card among them), three buttons and two options were
        // looked at.
        const QStringList fields = summary.split(u' ');
        QCOMPARE(fields.value(0), QStringLiteral("scale"));
        QCOMPARE(fields.value(1).toDouble(), factor.toDouble());
        QCOMPARE(fields.value(5).toInt(), 12);
        const QStringList size = fields.value(3).split(u'x');
        for (const char* view : {"selection", "naming", "send"}) {
            const QImage grab(shots + '/' + view + ".png");
            QCOMPARE(grab.width(), qRound(size.value(0).toInt() * factor.toDouble()));
            QCOMPARE(grab.height(), qRound(size.value(1).toInt() * factor.toDouble()));
        }
    }
};

int main(int argc, char* argv[])
{
    if (argc > 1 && argv[1] == CheckCaptions)
        return checkCaptions(argc, argv);
    QApplication app(argc, argv);
    TestCaptions test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_captions.moc"
