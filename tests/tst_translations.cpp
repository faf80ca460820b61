// SPDX-License-Identifier: GPL-3.0-or-later
// The German texts: every translation file is whole and follows the sources, the window and
// dorvel-cli speak German under a German locale, and what they write for files and programs
// stays the same in every language.
#include "RomFixtures.h"
#include "TestSupport.h"
#include "platform/Translations.h"
#include "window/Form1.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// One text of a translation file.
struct Message
{
    // Holds the name of the enclosing context, taken from the last <name> element read before this
    // message.
    QString context;
    QString source;
    // Set from numerus="yes" on <message>. The translations are then the <numerusform> texts, not
    // the text of <translation>.
    bool numerus = false;
    QString type;             // "unfinished", "vanished", "obsolete", or empty
    QStringList translations; // the one translation, or each plural form
};

// Streams a .ts file and returns one Message per </message>. If the file cannot be opened, it sets
// *error and returns an empty list. On malformed XML it sets *error but still returns the messages
// read so far, so callers must check error. error must not be null.
QList<Message> readTs(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (name == u"name") {
                context = xml.readElementText();
            } else if (name == u"message") {
                // Starts a fresh Message so that no source, type or translation carries over from
                // the one before. Only the context and the numerus flag are known at this point.
                message = {context, {}, xml.attributes().value("numerus") == u"yes", {}, {}};
            } else if (name == u"source") {
                message.source = xml.readElementText();
            } else if (name == u"translation") {
                message.type = xml.attributes().value("type").toString();
                // For a plural message, readElementText is not called here. The <translation>
                // element holds <numerusform> children, and reading it as text would not let the
                // loop reach them one by one.
                if (!message.numerus)
                    message.translations.append(xml.readElementText());
            } else if (name == u"numerusform") {
                // The plural forms are appended in file order, so a translation with three forms
                // gives three entries.
                message.translations.append(xml.readElementText());
            }
        } else if (xml.isEndElement() && xml.name() == u"message") {
            // The message is appended at its end tag, after its source and translations have been
            // filled in.
            messages.append(message);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// "%1", "%2", … but "%n", each once: a translation that drops one loses a name or a figure.
QStringList placeholders(const QString& text)
{
    // Compiled once for all calls. It matches %1 or %L1 and longer numbers; %n has no digits and
    // is not matched.
    static const QRegularExpression number(QStringLiteral("%L?\\d+"));
    QStringList found;
    for (const QRegularExpressionMatch& match : number.globalMatch(text))
        found.append(match.captured().remove(u'L'));
    found.sort();
    // Sorting first and then removing duplicates means a translation may reorder or repeat
    // placeholders. Only the set has to match the source.
    found.removeDuplicates();
    return found;
}

// The access keys of a caption: the letters behind a single '&'.
QString accessKeys(const QString& caption)
{
    QString keys;
    // The loop stops one short of the end because an '&' needs a following character. A lone '&'
    // at the end yields no key.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        // "&&" is a literal ampersand and gives no key. In both cases ++i steps past the character
        // after the '&'. For example, "Save && &Quit" yields "q".
        if (caption[i + 1] != u'&')
            keys += caption[i + 1].toLower();
        ++i;
    }
    return keys;
}

// The translations folder of the source tree, with a trailing slash so that a file name can be
// appended directly.
const QString Folder = QStringLiteral(DORVEL_SOURCE_DIR) + QStringLiteral("/translations/");

struct Result
{
    // Stays -1 when runCli had to kill a process that ran past its time. runCli sets -2 for a
    // crash, so neither value is mistaken for an exit code.
    int status = -1;
    QByteArray out;
    QString err;
};

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> program_;
    std::unique_ptr<CurrentFolder> in_;
    FakePlatform platform_;
    std::unique_ptr<Translations> german_;
    std::unique_ptr<MessageCatcher> messages_;
    std::unique_ptr<Form1> form_;
    // A 32768-byte menu image. init writes it as Dorvel.16m, and the expected images start with
    // it.
    QByteArray template_ = makeRom({.length = 32768, .title = "MENU", .seed = 'M'});

    QString path(const QString& relative) const { return program_->filePath(relative); }

    // The window in the program folder, its lists in the games' folder.
    void openWindow()
    {
        messages_.reset(); // before the next one, which would restore it on going
        messages_ = std::make_unique<MessageCatcher>();
        // Walking the lists moves the current folder, which a window starts in.
        QDir::setCurrent(program_->path());
        // The window is built only after the locale and the translations are set, so it takes its
        // texts from whatever language is active at this point.
        form_ = std::make_unique<Form1>(platform_);
        form_->show();
        // Clicks are sent only after the window is shown on screen, because a click on a window
        // that is not yet exposed may not land.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QVERIFY(openFolder(*form_, path("games")));
    }

    void speakGerman()
    {
        // The default locale governs how numbers are written, such as the decimal comma. The
        // Translations object governs the words. A German test needs both.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        german_ = std::make_unique<Translations>(QLocale(QLocale::German, QLocale::Germany));
        // Without a loaded German translation, the German checks would be compared against English
        // text.
        QVERIFY(german_->translated());
    }

    void select(const QStringList& names)
    {
        GameList& list = *Form1Controls(*form_).File1;
        for (const QString& name : names) {
            // Each name must match exactly one item. The click goes to the centre of the item's
            // rectangle on the viewport, as a user's click would.
            const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                              list.visualItemRect(found[0]).center());
        }
    }

    // Both presses of Create, the image named `name`.
    void createImage(const QStringList& games, const QString& name)
    {
        select(games);
        QTest::mouseClick(Form1Controls(*form_).Command1, Qt::LeftButton);
        // The first press of Command1 must bring up Combo4 for the name. If it does not, there is
        // nowhere to type the name.
        QVERIFY(!Form1Controls(*form_).Combo4->isHidden());
        Form1Controls(*form_).Combo4->setText(name);
        QTest::mouseClick(Form1Controls(*form_).Command1, Qt::LeftButton);
    }

    // dorvel-cli with the environment of a user whose language is `language` ("C" or "de").
    Result runCli(const QString& language, const QStringList& arguments) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // All locale variables are removed first so that the caller's own settings cannot leak in.
        // "C" sets LC_ALL=C.UTF-8, and "de" sets LANG=de_DE.UTF-8 and LANGUAGE=de.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"})
            environment.remove(name);
        if (language == u"C") {
            environment.insert("LC_ALL", "C.UTF-8");
        } else {
            environment.insert("LANG", language + "_DE.UTF-8");
            environment.insert("LANGUAGE", language);
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(program_->path());
        process.start(DORVEL_CLI, arguments);
        // Standard input is closed so that a command that reads it gets end of input instead of
        // waiting.
        process.closeWriteChannel();
        Result result;
        // A run that takes longer than 60 s is killed and returns the default Result, with status
        // -1 and no output.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        // Standard output is kept as raw bytes so that JSON from two runs can be compared byte for
        // byte. Standard error goes through printedText before it is compared as text.
        result.out = process.readAllStandardOutput();
        result.err = printedText(process.readAllStandardError());
        return result;
    }

private slots:
    void init()
    {
        program_ = std::make_unique<QTemporaryDir>();
        QDir(program_->path()).mkpath("games");
        writeFile(path("Dorvel.16m"), template_);
        writeFile(path("games/Alpha.gb"), makeRom({.seed = 'a'}));
        writeFile(path("games/Beta.gbc"), makeRom({.length = 65536,
                                                   .colourFlag = 0x80,
                                                   .cartridgeType = 0x1B,
                                                   .ramSizeCode = 0x02,
                                                   .seed = 'b'}));
        writeFile(path("games/Gamma.gb"), makeRom({.seed = 'c'}));
        // 2100000 bytes is more than the 2064384 that fits a 16 Mbit card, which is what the "too
        // big" box row relies on.
        writeFile(path("games/Huge.gbc"), makeRom({.length = 2100000, .seed = 'h'}));
        QByteArray broken = makeRom({.title = "BROKEN", .seed = 'x'});
        // One header byte is changed by one, so the image fails the check. The box test expects
        // Broken.gb to be reported as not starting.
        broken[0x14D] = char(broken[0x14D] + 1);
        writeFile(path("games/Broken.gb"), broken);
        in_ = std::make_unique<CurrentFolder>(program_->path());
    }
    void cleanup()
    {
        // The window is destroyed first and the temporary folder last. The default locale goes
        // back to C so that one test's German number format does not carry into the next.
        form_.reset();
        messages_.reset();
        german_.reset();
        QLocale::setDefault(QLocale::c());
        in_.reset();
        program_.reset();
    }

    // --- The translation files ---

    void filesAreWhole_data()
    {
        QTest::addColumn<QString>("file");
        // DORVEL_LANGUAGES is a comma-separated list, and each entry gives one row, for the file
        // dorvel_<language>.ts.
        for (const QString& language : QStringLiteral(DORVEL_LANGUAGES).split(u','))
            QTest::addRow("%s", qPrintable(language)) << Folder + "dorvel_" + language + ".ts";
    }
    void filesAreWhole()
    {
        QFETCH(QString, file);
        QString error;
        const QList<Message> messages = readTs(file, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!messages.isEmpty());
        for (const Message& message : messages) {
            const QByteArray where =
                (message.context + QStringLiteral(": ") + message.source).toUtf8();
            // Any type fails the test, whether unfinished, vanished or obsolete. The failure
            // message names the type with context and source.
            QVERIFY2(message.type.isEmpty(), (message.type.toUtf8() + " " + where).constData());
            QVERIFY2(!message.translations.isEmpty(), where.constData());
            for (const QString& translation : message.translations) {
                // A translation made only of blanks counts as empty.
                QVERIFY2(!translation.trimmed().isEmpty(), where.constData());
                QCOMPARE(placeholders(translation), placeholders(message.source));
                // Only the number of access keys must match. A translation may put its keys on
                // other letters.
                QCOMPARE(accessKeys(translation).size(), accessKeys(message.source).size());
            }
        }
    }

    // Texts added to the sources since the last update would show in English, and texts taken
    // out would be kept for nothing.
    void filesFollowTheSources_data() { filesAreWhole_data(); }
    void filesFollowTheSources()
    {
        QFETCH(QString, file);
#ifdef Q_OS_WIN
        // The same sources and files are checked by the build machine's suite.
        QSKIP("lupdate is a program of the build machine, not of Windows");
#endif
        QTemporaryDir work;
        // lupdate runs on a copy, so the tracked file is never rewritten by the test.
        const QString copy = work.filePath(QFileInfo(file).fileName());
        QVERIFY(QFile::copy(file, copy));
        QProcess lupdate;
        // -no-obsolete drops texts that are gone from the sources, and -locations none keeps file
        // positions out. The copy then differs from the original only if the texts themselves
        // differ.
        lupdate.start(LUPDATE, {"-no-obsolete", "-locations", "none", "-silent",
                                QStringLiteral(DORVEL_SOURCE_DIR) + "/src", "-ts", copy});
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);
        QString error;
        // Each text becomes context, a 0x1F separator, then the source, plus " [type]" if it has a
        // type. A text new in the sources shows up marked unfinished, and a removed text is simply
        // missing. Sorting makes file order irrelevant.
        const auto texts = [&error](const QString& path) {
            QStringList found;
            for (const Message& message : readTs(path, &error))
                found.append(message.context + u'\x1F' + message.source +
                             (message.type.isEmpty() ? QString()
                                                     : QStringLiteral(" [") + message.type + u']'));
            found.sort();
            return found;
        };
        const QStringList kept = texts(file);
        const QStringList gathered = texts(copy);
        // error is shared by both reads, so it is checked only after both have run.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(gathered, kept);
    }

    // --- The window ---

    void windowSpeaksGerman_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("text");
        QTest::addRow("Create") << "Command1" << QByteArray("text") << "Erstellen";
        // "Mbit" as everywhere; a narrow space keeps it whole in the option's place.
        QTest::addRow("16 Mbit card")
            << "Option2" << QByteArray("text") << QString::fromUtf8("16\u202FMbit-Karte");
        QTest::addRow("image size caption") << "Label2" << QByteArray("text") << "Imagegröße";
        QTest::addRow("number of games caption")
            << "Label3" << QByteArray("text") << "Anzahl Spiele";
        QTest::addRow("game list, for a screen reader")
            << "File1" << QByteArray("accessibleName") << "Spiele";
        QTest::addRow("menu Info") << "INF" << QByteArray("title") << "&Info";
        QTest::addRow("About") << "ABT" << QByteArray("text") << "Ü&ber";
        QTest::addRow("Card Folder…") << "CardFolder" << QByteArray("text") << "&Kartenordner…";
        QTest::addRow("menu Send") << "Snd" << QByteArray("text") << "&Senden";
        QTest::addRow("button of the status line")
            << "ChooseCardFolder" << QByteArray("text") << "Kartenordner…";
    }
    void windowSpeaksGerman()
    {
        QFETCH(QString, object);
        QFETCH(QByteArray, property);
        QFETCH(QString, text);
        speakGerman();
        openWindow();
        // The child is found by its objectName, and the named property is read and compared as a
        // string.
        const QObject* found = form_->findChild<QObject*>(object);
        QVERIFY(found);
        QCOMPARE(found->property(property).toString(), text);
    }

    void accessKeysDifferWithinAMenu()
    {
        speakGerman();
        openWindow();
        // The menu bar's own entries form the first list, with each menu's entries as further
        // lists. Keys have to differ only within one list.
        QList<QList<QAction*>> menus{form_->menuBar()->actions()};
        for (const QAction* action : form_->menuBar()->actions()) {
            if (action->menu())
                menus.append(action->menu()->actions());
        }
        for (const QList<QAction*>& menu : menus) {
            QString taken;
            for (const QAction* action : menu) {
                for (const QChar key : accessKeys(action->text())) {
                    // accessKeys lowercases the keys, so "&A" and "&a" in the same menu count as a
                    // clash.
                    QVERIFY2(!taken.contains(key), qPrintable(action->text()));
                    taken += key;
                }
            }
        }
    }

    void boxesSpeakGerman_data()
    {
        QTest::addColumn<QStringList>("games");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        // The row names Huge.gbc alone, the file init makes larger than a 16 Mbit card holds.
        QTest::addRow("too big") << QStringList{"Huge.gbc"} << "Datei ist zu groß" << QStringList{};
        QTest::addRow("one game") << QStringList{"Alpha.gb"} << "Mehr Dateien auswählen"
                                  << QStringList{};
        QTest::addRow("a game that will not start")
            << QStringList{"Alpha.gb", "Broken.gb"}
            << "Diese Dateien funktionieren auf der Karte nicht als Spiele:\n\n"
               "Broken.gb: startet nicht"
            << QStringList{"Weiter zur Benennung", "Abbrechen"};
    }
    void boxesSpeakGerman()
    {
        QFETCH(QStringList, games);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        speakGerman();
        openWindow();
        messages_->answer = 1;
        select(games);
        QTest::mouseClick(Form1Controls(*form_).Command1, Qt::LeftButton);
        // Exactly one box is expected for each row. questions holds the button captions of each
        // question box and stays empty when only a message is shown.
        QCOMPARE(messages_->texts, QStringList{text});
        QCOMPARE(messages_->questions,
                 buttons.isEmpty() ? QList<QStringList>{} : QList<QStringList>{buttons});
    }

    // Create reads the figures back from the boxes: in German they must still read as the
    // colour and the count they are.
    void createWritesTheSameBytesInGerman()
    {
        // The expected image is the menu followed by both games, in the order they are selected.
        const QByteArray expected =
            template_ + readFile(path("games/Alpha.gb")) + readFile(path("games/Gamma.gb"));
        openWindow();
        createImage({"Alpha.gb", "Gamma.gb"}, "English.gb");
        // The English window is closed before German is loaded, so the second window builds all
        // its texts in German.
        form_.reset();
        speakGerman();
        openWindow();
        createImage({"Alpha.gb", "Gamma.gb"}, "Deutsch.gb");
        // No box may appear during either creation. A box would mean a German figure in a box was
        // read back wrongly.
        QVERIFY2(messages_->texts.isEmpty(), qPrintable(messages_->texts.join(u'\n')));
        QCOMPARE(readFile(path("games/English.gb")), expected);
        QCOMPARE(readFile(path("games/Deutsch.gb")), expected);
        // 32768 + 32768 + 32768 bytes, told in German with a decimal comma.
        QCOMPARE(form_->statusBar()->currentMessage(),
                 QStringLiteral("Deutsch.gb geschrieben: 2 Spiele, 0,75 Mbit. Senden in "
                                "der Menüleiste bringt es auf die Karte."));
    }

    // --- dorvel-cli ---

    void cliSpeaksGerman_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::addRow("unknown command") << QStringList{"frobnicate"} << 2
                                         << "dorvel-cli: unbekannter Befehl 'frobnicate'\n"
                                            "dorvel-cli: siehe 'dorvel-cli --help'\n";
        QTest::addRow("a command near another")
            << QStringList{"unpack"} << 2
            << "dorvel-cli: unbekannter Befehl 'unpack'; meinten Sie 'pack'?\n"
               "dorvel-cli: siehe 'dorvel-cli --help'\n";
        QTest::addRow("no file to inspect") << QStringList{"inspect"} << 2
                                            << "dorvel-cli: keine Datei angegeben\n"
                                               "dorvel-cli: siehe 'dorvel-cli inspect --help'\n";
        QTest::addRow("a card of another size")
            << QStringList{"pack", "--card", "8", "-o", "x.gb", "games/Alpha.gb", "games/Beta.gbc"}
            << 2
            << "dorvel-cli: --card ist 4 oder 16, nicht '8'\n"
               "dorvel-cli: siehe 'dorvel-cli pack --help'\n";
    }
    void cliSpeaksGerman()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        // A usage error must leave standard output empty, with status 2 and only German text on
        // standard error.
        const Result result = runCli("de", arguments);
        QCOMPARE(result.status, status);
        QCOMPARE(result.err, err);
        QCOMPARE(result.out, QByteArray());
    }

    // A failure under --json too: its words on standard error are German, the JSON is not.
    void jsonFailuresAreTheSameInEveryLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::addRow("a game alone, no pack image")
            << QStringList{"list", "--json", "games/Alpha.gb"}
            << "no game found in games/Alpha.gb: stopped at 0x008000: end of the image";
        QTest::addRow("a usage error") << QStringList{"inspect", "--json"} << "no file given";
    }
    void jsonFailuresAreTheSameInEveryLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const Result english = runCli("C", arguments);
        const Result german = runCli("de", arguments);
        // The JSON "error" field carries the English text even in the German run, because both
        // runs must write the same bytes.
        QCOMPARE(QJsonDocument::fromJson(english.out).object()["error"].toString(), error);
        QCOMPARE(german.out, english.out);
        QCOMPARE(german.status, english.status);
        // The two standard error texts must differ, which shows that the German run really was
        // translated.
        QVERIFY2(german.err != english.err, qPrintable(german.err));
    }

    void jsonIsTheSameInEveryLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("germanWord"); // in the same command's text without --json
        QTest::addRow("inspect") << QStringList{"inspect",        "games/Alpha.gb",
                                                "games/Beta.gbc", "games/Broken.gb",
                                                "games/Huge.gbc", "Dorvel.16m"}
                                 << "Befund";
        QTest::addRow("list") << QStringList{"list", "image.gb"} << "angehalten bei";
    }
    void jsonIsTheSameInEveryLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, germanWord);
        // An image whose walk stops at bytes that hold no game.
        writeFile(path("image.gb"),
                  template_ + readFile(path("games/Beta.gbc")) + patterned(1000, 'z'));
        const Result text = runCli("de", arguments);
        // The German word in the plain output shows that this run is translated. The identical
        // JSON further on therefore shows that the JSON is not.
        QVERIFY2(QString::fromUtf8(text.out).contains(germanWord), text.out.constData());

        // --json goes right after the command, so {"list", "image.gb"} becomes {"list", "--json",
        // "image.gb"}.
        const QStringList json = QStringList{arguments.first(), "--json"} + arguments.mid(1);
        const Result english = runCli("C", json);
        const Result german = runCli("de", json);
        // Checks that the JSON holds an English value before the two runs are compared.
        QVERIFY2(english.out.contains("\"colourMode\": \"Game Boy Color enhanced\""),
                 english.out.constData());
        QCOMPARE(german.status, english.status);
        QCOMPARE(german.out, english.out);
    }
};

// A full application object is created, as the window tests need widgets.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
