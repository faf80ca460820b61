// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the main window whole at the scale factors of common screens, and every
// message of its status line whole or cut with "…" and whole in reach. Each factor is tried in
// a child process of this test, since Qt reads QT_SCALE_FACTOR once, at start.
#include "TestSupport.h"
#include "core/transfer/SendReport.h"
#include "core/transfer/SendTexts.h"
#include "platform/Translations.h"
#include "window/Form1.h"
#include "window/StatusLine.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>

namespace {

// The first argument that makes main run checkCaptions in place of the tests; the parent passes it
// with the folder for the grabbed views as the second argument.
const QString CheckCaptions = QStringLiteral("--check-captions");
// The first argument that makes main run checkStatusLine in place of the tests; it takes no second
// argument.
const QString CheckStatusLine = QStringLiteral("--check-status-line");

// Where the control's caption is drawn, and the widest it may be there.
QRectF captionArea(QWidget& control)
{
    // A label's room is its contents rectangle less its margin and indent on both sides. A
    // negative indent counts as zero.
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        const int margin = label->margin() + std::max(label->indent(), 0);
        return QRectF(label->contentsRect()).adjusted(margin, 0, -margin, 0);
    }
    // Any control that is not a label is taken to be a button unchecked. Only labels, push buttons
    // and radio buttons are ever passed in.
    auto* button = qobject_cast<QAbstractButton*>(&control);
    // The option is filled as for painting, default features included, so the style works out the
    // contents rectangle from the same state it draws with.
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
    // The style's own rectangle for the text, in the button's coordinates.
    return button->style()->subElementRect(contents, &option, button);
}

QString captionOf(QWidget& control)
{
    if (auto* label = qobject_cast<QLabel*>(&control))
        return label->text();
    // As in captionArea, a control that is not a label is cast to a button unchecked.
    return qobject_cast<QAbstractButton*>(&control)->text();
}

// A left-aligned caption cut at its right edge leaves ink in the last column of pixels. The
// control is grabbed alone: neighbours that overlap it by a pixel must not count.
bool inkAtRightEdge(QWidget& control, const QRectF& area)
{
    // The grab is taken at the device pixel ratio, so the area's logical coordinates are scaled to
    // reach its pixels.
    const QImage image = control.grab().toImage();
    const qreal scale = image.devicePixelRatio();
    // The last whole pixel column inside the area: with the right edge at 100.0 and a scale of
    // 1.5, floor(150) - 1 gives column 149.
    const int column = int(std::floor(area.right() * scale)) - 1;
    const QColor background = control.palette().color(control.backgroundRole());
    // Only rows wholly inside the area are looked at. Any pixel in the column that differs from
    // the palette's background counts as ink.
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
    // The application is made in the child, after the parent set QT_SCALE_FACTOR, so the factor
    // applies to everything this process draws.
    QApplication app(argc, argv);
    const Translations translations; // the language of the environment, as the tool speaks it
    // Argument 0 is the program and 1 is the flag, so 2 is the folder for the views.
    const QString shots = QCoreApplication::arguments().value(2);
    QTemporaryDir programFolder;
    const CurrentFolder in(programFolder.path());
    SystemPlatform platform;
    Form1 form(platform);
    form.show();
    // Status 2 means the window never appeared; the parent's check for a status of 0 then fails.
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;

    QTextStream out(stdout);
    // A control seen in an earlier view is not measured again. The summary's count is therefore of
    // distinct controls, which the parent expects to be 12.
    QSet<QWidget*> checked;
    const QList<std::pair<QString, std::function<void()>>> views = {
        {"selection", [&] { form.cre_Click(); }},
        {"naming", [&] { form.showNamingView(); }},
        {"send", [&] { form.Snd_Click(); }}};
    // The views are shown one after the other on the same form. Each is saved as a PNG before its
    // controls are measured.
    for (const auto& [view, show] : views) {
        show();
        const QImage window = form.grab().toImage();
        window.save(shots + u'/' + view + ".png");
        // Only the central widget's controls are checked here; the status line has its own check
        // in checkStatusLine.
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
            // A caption wider than its room is reported first. The edge test assumes a
            // left-aligned caption, so push buttons get the width check alone.
            if (needed > area.width())
                out << control->objectName() << ": \"" << text << "\" needs " << needed
                    << " pixels, has " << area.width() << '\n';
            else if (!qobject_cast<QPushButton*>(control) && inkAtRightEdge(*control, area))
                out << control->objectName() << ": \"" << text << "\" is cut at its right edge\n";
        }
    }
    // The parent reads this last line by fields separated by spaces: 0 is "scale", 1 the factor, 3
    // the size as WIDTHxHEIGHT and 5 the count of controls.
    out << "scale " << form.devicePixelRatio() << " window " << form.width() << 'x' << form.height()
        << " checked " << checked.size() << '\n';
    return 0;
}

// How a text reaches the status line.
enum class Shown { Confirmed, Notice, Notes };

// One message to try: its name tags the test row and the child's output line, shown picks the
// StatusLine setter, and text is what must be read whole.
struct StatusText
{
    QString name;
    Shown shown;
    QString text;
};

// The tool's text in the language it speaks; a text the translation lacks, where there is
// one, is named in `untranslated`, since the table would no longer hold what the tool says.
QString said(const char* context, const char* source, int n, QStringList* untranslated)
{
    // n picks the plural form of a %n text; the lambda in statusTexts passes -1 for texts without
    // %n.
    const QString text = QCoreApplication::translate(context, source, nullptr, n);
    // A text that comes back equal to its source counts as untranslated. This is only collected
    // when a list is given, which checkStatusLine does only with a translation loaded.
    if (untranslated && text == QString::fromUtf8(source))
        untranslated->append(QString::fromUtf8(source));
    return text;
}

// Every message of the status line, its fillings as long as the tool's own would be.
QList<StatusText> statusTexts(const QString& folder, QStringList* untranslated)
{
    const auto tr = [&](const char* context, const char* source, int n = -1) {
        return said(context, source, n, untranslated);
    };
    // The fillings stand for a real pack's name and size. The trailing ". " lets each following
    // sentence be appended.
    const QString written =
        tr("CreateCommand", "%1 written: %n games, %2", 4).arg("MyPack.gb", "7 Mbit") + ". ";
    const QString reordered =
        tr("CreateCommand", "The card's menu will list these games in another order: the "
                            "image size's tooltip shows it.");
    const QString listsPending = tr(
        "CreateCommand", "Checking the lists…: these games are not checked against the DAT files.");
    // A full image path in native separators, as long as the tool would show for a file under the
    // program folder.
    const QString image = QDir::toNativeSeparators(folder + "/images/MyPack.gb");
    // A send failure message for a given card state; it is used for the erased state and the
    // partly loaded one.
    const auto failed = [&](CardState card) {
        return tr("Send", "Sending %1 failed after %2. %3")
            .arg("MyPack.gb", elapsedText(83000), capitalised(cardStateText(card)));
    };
    // Four sample notes, joined with "; " into the single notes message below.
    const QStringList briefs = {
        tr("PackCheck", "%n will not run", 1), tr("PackCheck", "%n keep saves", 2),
        tr("PackCheck", "%n without colour", 1), tr("PackCheck", "%n with a clock", 1)};
    // The parent calls this only for the names, with an empty folder and no list. The texts
    // themselves are built in the child, in its language.
    return {
        {"written", Shown::Confirmed,
         written + tr("CreateCommand", "Send, on the menu bar, puts it on the card.")},
        {"written, no game name", Shown::Confirmed,
         written + tr("CreateCommand", "Its name does not end in .GB, so the Send list will not "
                                       "show it: rename it to send it.")},
        {"menu order", Shown::Confirmed, reordered},
        {"lists pending", Shown::Confirmed, listsPending},
        {"menu order, lists pending", Shown::Confirmed, reordered + ' ' + listsPending},
        {"no image chosen", Shown::Confirmed,
         tr("Send", "No image is chosen: choose the image to send in the list, then press "
                    "Send.")},
        {"sent", Shown::Confirmed,
         tr("Send", "%1 sent to the %2 Mbit card in %3")
             .arg("MyPack.gb", "16", elapsedText(83000))},
        {"send failed, erased", Shown::Confirmed, failed(CardState::Erased)},
        {"send failed, partly loaded", Shown::Confirmed, failed(CardState::PartlyLoaded)},
        {"left blank", Shown::Confirmed,
         tr("Sender", "The last send of %1 was cut off after the erase: the card holds nothing "
                      "now. Send again.")
             .arg(image)},
        {"demo", Shown::Confirmed,
         tr("Form1", "The demo card folder: its GBT writes to card.bin there, not to a card.")},
        {"drop while sending", Shown::Confirmed,
         tr("Form1", "Nothing can be dropped while an image is sent: wait until Send is back.")},
        {"drop while naming", Shown::Confirmed,
         tr("Form1", "Nothing can be dropped while an image is named: press Abort, then drop the "
                     "games.")},
        {"drop of other files", Shown::Confirmed,
         tr("Form1", "Only games, archives of one game and folders can be dropped here.")},
        {"no card kit", Shown::Notice,
         tr("ProgramFolder", "No card kit (%1, %2) in %3")
             .arg("DORVEL.16M", "GBT", QDir::toNativeSeparators(folder))},
        {"no template", Shown::Notice,
         tr("ProgramFolder", "No %1 in %2: images cannot be written")
             .arg("DORVEL.16M", QDir::toNativeSeparators(folder))},
        {"no transfer program", Shown::Notice,
         tr("ProgramFolder", "No %1 in %2: images cannot be sent")
             .arg("GBT", QDir::toNativeSeparators(folder))},
        {"notes", Shown::Notes, tr("PackCheck", "On the card: %1").arg(briefs.join("; "))},
    };
}

// Whether `shown` is `whole` with parts left out where it holds "…", in order.
bool cutFrom(const QString& shown, const QString& whole)
{
    // A text without "…" is never a cut one. lookAt tests for the whole text before calling this.
    if (!shown.contains(u'…'))
        return false;
    qsizetype from = 0;
    // Each piece between marks must be found in the whole text, after the previous piece. For
    // "Sending…failed" against "Sending MyPack.gb failed", "Sending" is found at 0, the search
    // goes on from 7, and "failed" is found at 18, so the result is true.
    for (const QString& part : shown.split(u'…', Qt::SkipEmptyParts)) {
        from = whole.indexOf(part, from);
        if (from < 0)
            return false;
        from += part.size();
    }
    return true;
}

// What a person sees of the text in the status line: "whole", "cut" with the whole text in
// the tooltip and for screen readers, or what is wrong.
QString lookAt(Form1& form, const StatusText& status)
{
    // Exactly one visible, non-empty label must be in the status bar; any other count is itself
    // the verdict.
    QList<QLabel*> lines;
    for (QLabel* label : form.statusBar()->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty())
            lines.append(label);
    }
    if (lines.size() != 1)
        return QStringLiteral("%1 lines in sight").arg(lines.size());
    QLabel& line = *lines.first();
    const QString shown = line.text();
    const QRectF area = captionArea(line);
    if (QFontMetricsF(line.font()).horizontalAdvance(shown) > area.width())
        return "wider than its room: " + shown;
    // The label's text area is mapped into window coordinates and must lie wholly inside the form.
    const QRect inWindow(line.mapTo(&form, area.topLeft().toPoint()), area.size().toSize());
    if (!form.rect().contains(inWindow))
        return "outside the window: " + shown;
    // For a confirmed message, the status bar's accessible name must hold the whole text, whatever
    // the label shows.
    if (status.shown == Shown::Confirmed &&
        QAccessible::queryAccessibleInterface(form.statusBar())->text(QAccessible::Name) !=
            status.text)
        return "the status bar reads otherwise";
    if (shown == status.text)
        return QStringLiteral("whole");
    // A shorter text without the mark, or with pieces not found in order, is reported rather than
    // passed as cut.
    if (!cutFrom(shown, status.text))
        return "cut without a mark: " + shown;
    if (!line.toolTip().contains(status.text))
        return "cut, and not whole in the tooltip: " + shown;
    if (line.accessibleName() != status.text && line.accessibleDescription() != status.text)
        return "cut, and not whole for screen readers: " + shown;
    return QStringLiteral("cut");
}

// The child's part: shows each text in the status line and prints what is seen of it, then
// the scale it ran at.
int checkStatusLine(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const Translations translations;
    QTemporaryDir programFolder;
    const CurrentFolder in(programFolder.path());
    SystemPlatform platform;
    Form1 form(platform);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    // Status 3 means no StatusLine was found in the status bar.
    auto* statusLine = form.statusBar()->findChild<StatusLine*>();
    if (!statusLine)
        return 3;

    QTextStream out(stdout);
    QStringList untranslated;
    const QString folder = QDir::cleanPath(programFolder.path());
    // Untranslated texts are only gathered with a translation loaded. Without one, every text
    // equals its source.
    for (const StatusText& status :
         statusTexts(folder, translations.translated() ? &untranslated : nullptr)) {
        // Every kind of message is cleared before each text, so no earlier one stays in sight and
        // spoils lookAt's count of one line.
        statusLine->clearConfirmation();
        statusLine->setNotice({});
        statusLine->setSelectionNotes({}, {});
        switch (status.shown) {
        case Shown::Confirmed:
            statusLine->confirm(status.text);
            break;
        case Shown::Notice:
            statusLine->setNotice(status.text, QDir::toNativeSeparators(folder));
            break;
        case Shown::Notes:
            // The notes text is given for both arguments.
            statusLine->setSelectionNotes(status.text, status.text);
            break;
        }
        // Pending events are handled so that the label's text and geometry are current before they
        // are measured.
        QCoreApplication::processEvents();
        out << status.name << '\t' << lookAt(form, status) << '\n';
    }
    for (const QString& text : std::as_const(untranslated))
        out << "untranslated\t" << text << '\n';
    // This line has no tab, which is how the parent tells it apart from the per-text lines.
    out << "scale " << form.devicePixelRatio() << '\n';
    return 0;
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    // Six rows: English and German, each at the factors 1, 1.5 and 2.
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
        // With DORVEL_CAPTION_SHOTS set, each row gets a subfolder such as "de-scale-1.5" that is
        // kept. Otherwise the views go to a temporary folder removed afterwards.
        shots = shots.isEmpty() ? temporary.path() : shots + '/' + language + "-scale-" + factor;
        QDir().mkpath(shots);

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The factor and language are set in the child's environment, because Qt reads the factor
        // only once, when a process starts.
        environment.insert("QT_SCALE_FACTOR", QString::fromLatin1(factor));
        environment.insert("LANGUAGE", language);
        environment.insert("LC_ALL", language == "de" ? "de_DE.UTF-8" : "C.UTF-8");
        child.setProcessEnvironment(environment);
        // The child's error output goes straight to the test's, and only standard output is read
        // back.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The same program runs again with the flag, so main sends it to checkCaptions.
        child.start(QCoreApplication::applicationFilePath(), {CheckCaptions, shots});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QStringList lines =
            QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        // The last line is the summary. Any line before it names a caption that does not fit.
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
            // Each grab is the window's size times the factor, rounded: a window 640 wide at 1.5
            // grabs 960 pixels wide.
            QCOMPARE(grab.width(), qRound(size.value(0).toInt() * factor.toDouble()));
            QCOMPARE(grab.height(), qRound(size.value(1).toInt() * factor.toDouble()));
        }
    }

    void statusLineReadWholeAtEveryScale_data()
    {
        QTest::addColumn<QByteArray>("factor");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        for (const char* language : {"en", "de"}) {
            for (const char* factor : {"1", "2"}) {
                // One row for each message in each language and factor. Only the names are taken
                // from this call.
                for (const StatusText& status : statusTexts({}, nullptr))
                    QTest::addRow("%s at %s: %s", language, factor, qPrintable(status.name))
                        << QByteArray(factor) << language << status.name;
            }
        }
    }
    void statusLineReadWholeAtEveryScale()
    {
        QFETCH(QByteArray, factor);
        QFETCH(QString, language);
        QFETCH(QString, name);
        if (underWine())
            QSKIP("under Wine the texts are drawn in DejaVu Sans, not in Windows' own faces");
        // One child for each language and factor tells of every text.
        static QHash<QString, QHash<QString, QString>> seen;
        const QString run = language + u' ' + QString::fromLatin1(factor);
        if (!seen.contains(run)) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_SCALE_FACTOR", QString::fromLatin1(factor));
            environment.insert("LANGUAGE", language);
            environment.insert("LC_ALL", language == "de" ? "de_DE.UTF-8" : "C.UTF-8");
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {CheckStatusLine});
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitCode(), 0);
            QHash<QString, QString>& texts = seen[run];
            for (const QString& line : QString::fromUtf8(child.readAllStandardOutput())
                                           .split(u'\n', Qt::SkipEmptyParts)) {
                // Lines with a tab are "name\tverdict", appended with a newline so a repeated name
                // shows both verdicts. The line without a tab is the summary.
                const qsizetype tab = line.indexOf(u'\t');
                if (tab < 0)
                    texts.insert(QStringLiteral("summary"), line);
                else
                    texts[line.left(tab)].append(line.mid(tab + 1) + u'\n');
            }
        }
        const QHash<QString, QString>& texts = seen[run];
        QVERIFY2(!texts.contains("untranslated"), qPrintable(texts.value("untranslated")));
        // QString::number prints 1.0 and 2.0 as "1" and "2", matching the child's own output of
        // its device pixel ratio.
        QCOMPARE(texts.value("summary"), "scale " + QString::number(factor.toDouble()));
        const QString verdict = texts.value(name).trimmed();
        // A text passes if it is seen whole, or cut with the whole text in the tooltip and for
        // screen readers.
        QVERIFY2(verdict == "whole" || verdict == "cut", qPrintable(verdict));
    }
};

int main(int argc, char* argv[])
{
    // In a child started by the tests, the flag picks the check to run. No test object is made in
    // that case.
    if (argc > 1 && argv[1] == CheckCaptions)
        return checkCaptions(argc, argv);
    if (argc > 1 && argv[1] == CheckStatusLine)
        return checkStatusLine(argc, argv);
    // Without a flag, the program runs the tests themselves.
    QApplication app(argc, argv);
    TestCaptions test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_captions.moc"
