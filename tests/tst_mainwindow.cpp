// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"
#include "platform/FileNames.h"
#include "window/Form1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString textOf(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    return {};
}

// Which controls show, as a string like "File1 Combo1 ...", in a fixed order.
QString shownControls(Form1& form)
{
    // Every name here must exist as a child of the form, since the lookup result is used without a
    // check; the listing order, not the layout, decides the order of the string.
    static const QStringList order = {"File1",    "Combo1", "Combo2",   "Combo3",   "Label1",
                                      "Label2",   "Label3", "Option1",  "Option2",  "Label4",
                                      "Combo4",   "Label5", "Command2", "Command1", "Command3",
                                      "SendCard", "File2",  "Drive1",   "Dir1",     "Dir2"};
    QStringList shown;
    for (const QString& name : order) {
        if (!form.findChild<QWidget*>(name)->isHidden())
            shown.append(name);
    }
    // Single spaces between names, matching the spelling of SelectionView, NamingView and the
    // other view strings.
    return shown.join(u' ');
}

// The twelve controls that startState_data marks as shown, listed in the order shownControls uses,
// so the start view and the view after Create or Abort can be checked with one comparison.
const QString SelectionView = "File1 Combo1 Combo2 Combo3 Label1 Label2 Label3 Option1 Option2 "
                              "Command1 Drive1 Dir1";
// Command1 stays on screen beside Command2, and Drive1 and Dir1 are part of every view string in
// this file.
const QString NamingView = "Label4 Combo4 Label5 Command2 Command1 Drive1 Dir1";
// Command3, SendCard and File2 replace the selection controls; Dir2 is absent from every view
// string and is checked as hidden in switches.
const QString SendView = "Command3 SendCard File2 Drive1 Dir1";
// From the naming view, its name box and labels stay.
const QString SendViewFromNaming = "Label4 Combo4 Label5 Command3 SendCard File2 Drive1 Dir1";

// The contrast of two colours as WCAG reckons it, from 1 to 21.
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each sRGB channel in 0..1 is linearised, then weighted so that green
    // counts most and blue least.
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double c) {
            // Small channel values scale linearly; the rest follow the 2.4 power curve. For
            // example c = 1 gives 1, and c = 0.5 gives (0.555 / 1.055)^2.4, about 0.214.
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double x = luminance(a);
    const double y = luminance(b);
    // The lighter luminance goes on top, so the order of the arguments does not matter, and the
    // 0.05 keeps black finite: white on black gives 1.05 / 0.05 = 21, and any colour against
    // itself gives 1.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

// Each test builds its own Form1 on a FakePlatform inside a CurrentFolder scope, mostly on the
// shared programFolder_. Tests that need particular files use a fresh QTemporaryDir.
class TestMainWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir programFolder_;

private slots:
    // Runs once, before any other slot. The three files stay in programFolder_ for every later
    // test; startStateOfTheWindow expects two entries in File1 and two in File2 from them.
    void initTestCase()
    {
        writeFile(programFolder_.filePath("Tetra.gb"), patterned(1000, 'a'));
        writeFile(programFolder_.filePath("GB-IMG.GB"), patterned(2000, 'b'));
        writeFile(programFolder_.filePath("Dorvel.16m"), patterned(32768, 'm'));
        // Set before any Form1 exists, so every later window is built under the English default
        // locale.
        QLocale::setDefault(QLocale(QLocale::English)); // the start text keeps its comma anyway
    }

    // One row per control, giving the object name, its exact class name, whether it shows at
    // start, and its text. The hidden rows still carry captions, so hidden controls must already
    // hold their text when the window is built.
    void startState_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");

        QTest::addRow("Drive1") << "Drive1"
                                << "QComboBox" << true << "";
        QTest::addRow("Dir1") << "Dir1"
                              << "FolderList" << true << "";
        QTest::addRow("File1") << "File1"
                               << "GameList" << true << "";
        QTest::addRow("Option2") << "Option2"
                                 << "QRadioButton" << true << "16 Mbit Card";
        QTest::addRow("Option1") << "Option1"
                                 << "QRadioButton" << true << "4 Mbit Card";
        QTest::addRow("Command1") << "Command1"
                                  << "QPushButton" << true << "Create";
        QTest::addRow("Label2") << "Label2"
                                << "QLabel" << true << "Size of the Image";
        QTest::addRow("Combo2") << "Combo2"
                                << "QLineEdit" << true << "0,25 Mbit";
        QTest::addRow("Label3") << "Label3"
                                << "QLabel" << true << "Number of Games";
        QTest::addRow("Combo3") << "Combo3"
                                << "QLineEdit" << true << "";
        QTest::addRow("Label1") << "Label1"
                                << "QLabel" << true << "Size of the Game";
        QTest::addRow("Combo1") << "Combo1"
                                << "QLineEdit" << true << "";
        QTest::addRow("Label5") << "Label5"
                                << "QLabel" << false << "Select destination Path and Filename";
        QTest::addRow("Label4") << "Label4"
                                << "QLabel" << false << "Image Name";
        QTest::addRow("Combo4") << "Combo4"
                                << "QLineEdit" << false << "GB-IMG.GB";
        QTest::addRow("Command2") << "Command2"
                                  << "QPushButton" << false << "Abort";
        QTest::addRow("File2") << "File2"
                               << "QListWidget" << false << "";
        QTest::addRow("Command3") << "Command3"
                                  << "QPushButton" << false << "Send";
        QTest::addRow("Dir2") << "Dir2"
                              << "FolderList" << false << "";
    }
    // Checks one control per row. The class-name comparison is exact, so a subclass of the
    // expected class fails. Every control, shown or hidden, must be enabled at start.
    void startState()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        QFETCH(QString, text);

        const CurrentFolder in(programFolder_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        auto* control = form.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->metaObject()->className(), kind);
        // isHidden is compared rather than isVisible, so the control's own flag is what counts.
        QCOMPARE(!control->isHidden(), shown);
        QVERIFY(control->isEnabled());
        // textOf gives "" for lists and combo boxes, so their rows expect empty text.
        QCOMPARE(textOf(control), text);
    }

    void startStateOfTheWindow()
    {
        const CurrentFolder in(programFolder_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        const Form1Controls ui(form);
        // The title is compared character for character, including its double space.
        QCOMPARE(form.windowTitle(), QStringLiteral("Vexo Dorvel  Beta"));
        // The window offers minimize but not maximize.
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(form.centralWidget()->size(), QSize(364, 230));
        QVERIFY(ui.Option2->isChecked());
        QVERIFY(!ui.Option1->isChecked());
        QVERIFY(ui.Combo1->isReadOnly() && ui.Combo2->isReadOnly() && ui.Combo3->isReadOnly());
        QVERIFY(!ui.Combo4->isReadOnly());
        QCOMPARE(ui.File1->selectionMode(), QAbstractItemView::MultiSelection);
        QCOMPARE(ui.File2->selectionMode(), QAbstractItemView::SingleSelection);
        // Two of the three files from initTestCase are listed, and none is selected at start.
        QCOMPARE(ui.File1->count(), 2);
        QVERIFY(ui.File1->selectedItems().isEmpty());
        QCOMPARE(ui.File2->count(), 2);
        // Both sides are canonicalised, so links or other spellings of the temporary path do not
        // make equal folders compare unequal.
        QCOMPARE(QFileInfo(ui.Dir1->path()).canonicalFilePath(),
                 QFileInfo(programFolder_.path()).canonicalFilePath());
        QCOMPARE(ui.Dir2->path(), ui.Dir1->path());
        QCOMPARE(ui.Command1->geometry(), QRect(272, 40, 73, 41));
        // 3960, 1920, 1335 and 255 twips of the design, at 15 twips a pixel.
        const auto labelNamed = [&](const char* name) { return form.findChild<QLabel*>(name); };
        // For example 3960 / 15 = 264 and 255 / 15 = 17, which gives the x position and the height
        // in the rectangle.
        QCOMPARE(labelNamed("Label3")->geometry(), QRect(264, 128, 89, 17));
        // Each caption whole in its place, as drawn.
        for (QLabel* label : {labelNamed("Label1"), labelNamed("Label2"), labelNamed("Label3")}) {
            // The text's advance in the label's own font must fit the label's content width. On
            // failure the message gives the caption and its advance in pixels.
            const int advance = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(advance <= label->contentsRect().width(),
                     qPrintable(label->text() + ": " + QString::number(advance)));
        }
        // File2 takes exactly File1's rectangle, so a view switch swaps one list for the other in
        // the same place.
        QCOMPARE(ui.File2->geometry(), ui.File1->geometry());

        // The captions with their access keys; F1 is the usual key for the help.
        const QList<QAction*> bar = form.menuBar()->actions();
        // Three entries on the bar: the Info menu, then the Snd and cre actions, which sit
        // directly on the bar.
        QCOMPARE(bar.size(), 3);
        QCOMPARE(bar[0]->text(), QStringLiteral("&Info"));
        const QList<QAction*> info = bar[0]->menu()->actions();
        QCOMPARE(info.size(), 8);
        QCOMPARE(info[0], ui.ABT);
        QCOMPARE(ui.ABT->text(), QStringLiteral("&About"));
        QCOMPARE(info[1], ui.VRM);
        QCOMPARE(ui.VRM->text(), QStringLiteral("View &ReadMe"));
        QCOMPARE(ui.VRM->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(info[2], ui.ViewSendLog);
        QCOMPARE(ui.ViewSendLog->text(), QStringLiteral("View Send &Log"));
        QVERIFY(info[3]->isSeparator());
        // These two entries are checked only by their text, since no named member is compared for
        // them.
        QCOMPARE(info[4]->text(), QStringLiteral("Card &Folder…"));
        QCOMPARE(info[5]->text(), QStringLiteral("Try the &Demo"));
        // Quit, which only Ctrl+Q knew, is where a user looks for it, its key beside it.
        QVERIFY(info[6]->isSeparator());
        QCOMPARE(info[7]->text(), QStringLiteral("&Quit"));
        // The shortcut is compared in its native text form.
        QCOMPARE(info[7]->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Q"));
        QCOMPARE(bar[1], ui.Snd);
        QCOMPARE(bar[1]->text(), QStringLiteral("&Send"));
        QCOMPARE(bar[2], ui.cre);
        QCOMPARE(bar[2]->text(), QStringLiteral("&Create"));
    }

    // Tab walks each view in the classic window's order: the card options, the drive and
    // folder lists, the game list, the figures with Create between them, the name box, Abort,
    // Send and the image list; the notice's button comes last when the notice shows. The card
    // options are one stop, at the one last in focus, as usual for options: arrows move on.
    void tabOrderFollowsReadingOrder_data()
    {
        // Each row names a starting view and the object names that Tab should visit from Drive1,
        // in order.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("order");
        QTest::addRow("selection")
            << "selection" << QStringList{"Drive1", "Dir1",     "File1",  "Combo1",
                                          "Combo2", "Command1", "Combo3", "ChooseCardFolder",
                                          "Option1"};
        // Option1 takes focus before Drive1 does, so the radio group's stop is set by where focus
        // was last.
        QTest::addRow("selection, the 4 Mbit card last in focus")
            << "selection 4" << QStringList{"Drive1", "Dir1",     "File1",  "Combo1",
                                            "Combo2", "Command1", "Combo3", "ChooseCardFolder",
                                            "Option1"};
        // In the naming view Command1 comes before the name box, and Abort follows the name box.
        QTest::addRow("naming") << "naming"
                                << QStringList{"Drive1", "Dir1",     "Command1",
                                               "Combo4", "Command2", "ChooseCardFolder"};
        QTest::addRow("send") << "send"
                              << QStringList{"Drive1", "Dir1", "Command3", "File2",
                                             "ChooseCardFolder"};
        // Coming from naming, Combo4 stays in the cycle between Dir1 and Command3.
        QTest::addRow("send from naming")
            << "send from naming"
            << QStringList{"Drive1", "Dir1", "Combo4", "Command3", "File2", "ChooseCardFolder"};
    }
    // Waits for the window to be active, since keyboard focus and Tab handling need an active
    // window. It records the focused name before each of order.size() Tab presses. The last check
    // proves the cycle closes back on Drive1 after exactly that many stops.
    void tabOrderFollowsReadingOrder()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, order);
        const CurrentFolder in(programFolder_.path()); // no GBT there: the notice shows
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const Form1Controls ui(form);
        if (view == "selection 4")
            ui.Option1->setFocus();
        // "send from naming" contains "naming" and also starts with "send", so that row passes
        // through the naming view before Snd is triggered.
        if (view.contains("naming"))
            form.showNamingView();
        if (view.startsWith("send"))
            ui.Snd->trigger();
        ui.Drive1->setFocus();
        QStringList visited;
        for (int i = 0; i < order.size(); ++i) {
            visited.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, order);
        QCOMPARE(QApplication::focusWidget(), ui.Drive1); // round again
    }

    // Each switch from each view; "from" names the switches that lead into the start view.
    void switches_data()
    {
        // Each of the four starts gets a menu Create row and a menu Send row, which makes eight
        // rows. Abort and the naming switch add two more, for ten in all.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("viewSwitch");
        QTest::addColumn<QString>("shown");

        const QStringList froms = {"selection", "naming", "send", "send from naming"};
        for (const QString& from : froms) {
            QTest::addRow("menu Create from %s", qPrintable(from))
                << from << "cre" << SelectionView;
            QTest::addRow("menu Send from %s", qPrintable(from))
                << from << "Snd" << (from.contains("naming") ? SendViewFromNaming : SendView);
        }
        QTest::addRow("Abort from naming") << "naming"
                                           << "Abort" << SelectionView;
        QTest::addRow("naming switch from selection") << "selection"
                                                      << "naming" << NamingView;
    }
    // Puts the window in the starting view and types MINE.GB into the name box. It records Combo2
    // and Combo3 as "x|y" before the switch, then checks after it that no switch resets the name
    // or the figures. It also checks that all three command buttons are enabled and Dir2 stays
    // hidden.
    void switches()
    {
        QFETCH(QString, from);
        QFETCH(QString, viewSwitch);
        QFETCH(QString, shown);

        const CurrentFolder in(programFolder_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        if (from.contains("naming"))
            form.showNamingView();
        if (from.startsWith("send"))
            Form1Controls(form).Snd->trigger();
        // Set after the starting view is reached, so the comparison checks the switch under test
        // and not the setup.
        Form1Controls(form).Combo4->setText("MINE.GB");
        const QString figures =
            Form1Controls(form).Combo2->text() + '|' + Form1Controls(form).Combo3->text();

        if (viewSwitch == "cre")
            Form1Controls(form).cre->trigger();
        else if (viewSwitch == "Snd")
            Form1Controls(form).Snd->trigger();
        else if (viewSwitch == "Abort")
            QTest::mouseClick(Form1Controls(form).Command2, Qt::LeftButton);
        else
            form.showNamingView();

        QCOMPARE(shownControls(form), shown);
        QVERIFY(Form1Controls(form).Command1->isEnabled());
        QVERIFY(Form1Controls(form).Command2->isEnabled());
        QVERIFY(Form1Controls(form).Command3->isEnabled());
        QVERIFY(Form1Controls(form).Dir2->isHidden());
        QCOMPARE(Form1Controls(form).Combo4->text(), QStringLiteral("MINE.GB"));
        QCOMPARE(Form1Controls(form).Combo2->text() + '|' + Form1Controls(form).Combo3->text(),
                 figures);
    }

    void createAndAbortEnableTheButtonsAgain_data()
    {
        QTest::addColumn<bool>("viaMenu");
        QTest::addRow("menu Create") << true;
        QTest::addRow("Abort") << false;
    }
    // The window is never shown here. Both buttons are disabled first, as after a write. Either
    // the menu action or a direct Command2_Click must enable both again.
    void createAndAbortEnableTheButtonsAgain()
    {
        QFETCH(bool, viaMenu);
        const CurrentFolder in(programFolder_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.showNamingView();
        Form1Controls(form).Command1->setEnabled(false);
        Form1Controls(form).Command2->setEnabled(false);
        if (viaMenu)
            Form1Controls(form).cre->trigger();
        else
            form.Command2_Click();
        QVERIFY(Form1Controls(form).Command1->isEnabled());
        QVERIFY(Form1Controls(form).Command2->isEnabled());
    }

    // Escape leaves the naming view, even once Abort is disabled after a write; Return presses
    // Create only where Create shows.
    void keysOfTheViews_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");

        // The "written" row goes to naming and then disables both buttons, which leaves Escape as
        // the only way out that these rows test.
        QTest::addRow("Escape in the naming view")
            << "naming" << int(Qt::Key_Escape) << SelectionView;
        QTest::addRow("Escape after a write") << "written" << int(Qt::Key_Escape) << SelectionView;
        QTest::addRow("Escape in the selection view")
            << "selection" << int(Qt::Key_Escape) << SelectionView;
        // Escape does not leave a send view, and Return there does not create, because Command1 is
        // hidden in that view.
        QTest::addRow("Escape in the send view from naming")
            << "send from naming" << int(Qt::Key_Escape) << SendViewFromNaming;
        QTest::addRow("Return in the send view from naming")
            << "send from naming" << int(Qt::Key_Return) << SendViewFromNaming;
    }
    // Reaches the starting view, tries to put focus on Combo4, and sends the key to whichever
    // widget then has focus. Along with the view, it checks that no message text was caught, that
    // both buttons end enabled, and that no image file appeared.
    void keysOfTheViews()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, shown);
        const CurrentFolder in(programFolder_.path());
        MessageCatcher messages;
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const Form1Controls ui(form);
        if (from != "selection")
            form.showNamingView();
        if (from == "written") { // as the Create command leaves them
            ui.Command1->setEnabled(false);
            ui.Command2->setEnabled(false);
        }
        if (from.startsWith("send"))
            ui.Snd->trigger();
        ui.Combo4->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(shownControls(form), shown);
        QVERIFY(ui.Command1->isEnabled() && ui.Command2->isEnabled());
        QVERIFY(messages.texts.isEmpty());
        // No GB-IMG.GB.new in the folder and two entries still in File1 show that the key wrote no
        // image.
        QVERIFY(!QFileInfo::exists(programFolder_.filePath("GB-IMG.GB.new")));
        QCOMPARE(ui.File1->count(), 2); // nothing was written
        // Leaving naming for the selection view puts focus on the game list.
        if (from != "selection" && shown == SelectionView)
            QCOMPARE(QApplication::focusWidget(), ui.File1);
    }

    // F1 is pressed on the game list, and the platform must record exactly one opened text file,
    // ReadMe.TXT in the program folder. Ctrl+Q must then emit unloaded and clear
    // Form1::instance().
    void usualShortcuts()
    {
        const CurrentFolder in(programFolder_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Form1Controls(form).File1->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(platform.openedTextFiles,
                 QStringList{folderPrefix(form.programFolder()) + "ReadMe.TXT"});
        bool unloaded = false;
        connect(&form, &Form1::unloaded, this, [&] { unloaded = true; });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(unloaded);
        QCOMPARE(Form1::instance(), nullptr);
    }

    // Every control a screen reader lands on is named, the boxes after their labels.
    void accessibleNames_data()
    {
        // Each row gives an object name and the accessible name expected for it. The edit boxes
        // carry the captions of the labels next to them, for example Combo1 with "Size of the
        // Game", the caption of Label1.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addRow("Drive1") << "Drive1"
                                << "Drive";
        QTest::addRow("Dir1") << "Dir1"
                              << "Folder";
        QTest::addRow("File1") << "File1"
                               << "Games";
        QTest::addRow("File2") << "File2"
                               << "Images";
        QTest::addRow("Combo1") << "Combo1"
                                << "Size of the Game";
        QTest::addRow("Combo2") << "Combo2"
                                << "Size of the Image";
        QTest::addRow("Combo3") << "Combo3"
                                << "Number of Games";
        QTest::addRow("Combo4") << "Combo4"
                                << "Image Name";
        QTest::addRow("Option1") << "Option1"
                                 << "4 Mbit Card";
        QTest::addRow("Option2") << "Option2"
                                 << "16 Mbit Card";
        QTest::addRow("Command1") << "Command1"
                                  << "Create";
        QTest::addRow("Command2") << "Command2"
                                  << "Abort";
        QTest::addRow("Command3") << "Command3"
                                  << "Send";
        QTest::addRow("the notice's button") << "ChooseCardFolder"
                                             << "Card Folder…";
    }
    // The window is not shown; the accessible interface is queried from the built widgets alone.
    void accessibleNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        const CurrentFolder in(programFolder_.path());
        FakePlatform platform;
        Form1 form(platform);
        auto* widget = form.findChild<QWidget*>(control);
        QVERIFY(widget);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
#ifdef Q_OS_UNIX
        // Here a drop-down list is named by the label it is labelled by, and its name is its
        // value, as screen readers there expect.
        if (accessible->role() == QAccessible::ComboBox) {
            // Exactly one labelling relation is required, and the comparison then moves to that
            // label's name.
            const auto labels = accessible->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            accessible = labels.first().first;
        }
#endif
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    // The list that has the keyboard is framed in the highlight colour, which stands out
    // from the black around it and from the list's own background, under a light palette and
    // a dark one; without the keyboard, the frame is the plain one.
    void theFocusedListCanBeSeen_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addRow("light palette") << false;
        QTest::addRow("dark palette") << true;
    }
    // The scope guard puts the application palette back on every exit, including an early return
    // from a failed check, so the dark palette cannot leak into later tests.
    void theFocusedListCanBeSeen()
    {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        if (dark) {
            QPalette palette = before;
            // A dark palette with a dark window, a near-black list background, white text and a
            // blue highlight.
            palette.setColor(QPalette::Window, QColor(35, 35, 35));
            palette.setColor(QPalette::Base, QColor(20, 20, 20));
            palette.setColor(QPalette::Text, Qt::white);
            palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
            QApplication::setPalette(palette);
        }
        const CurrentFolder in(programFolder_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Form1Controls ui(form);
        // What the eye gets on the list's left edge, half way down.
        const auto edge = [&] {
            QWidget& window = *ui.File1->window();
            // File1's left-edge midpoint is mapped into window coordinates, and the pixel is taken
            // from the window's grab, so it shows the frame as drawn around the list.
            const QPoint at = ui.File1->mapTo(&window, QPoint(0, ui.File1->height() / 2));
            return window.grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
        };
        ui.Command1->setFocus();
        // Focus changes and repaints arrive through the event loop, so QTRY_VERIFY waits for focus
        // before the pixel is read.
        QTRY_VERIFY(ui.Command1->hasFocus());
        const QColor plain = edge();
        ui.File1->setFocus();
        QTRY_VERIFY(ui.File1->hasFocus());
        const QColor framed = edge();
        const QColor base = ui.File1->palette().color(QPalette::Base);
        QVERIFY2(framed != plain, qPrintable(framed.name()));
        // Three to one is the minimum against both black and the list's base. If the pixel is
        // exactly the dark palette's highlight (42, 130, 218), its luminance is about 0.215,
        // giving about 5.3 on black and about 4.6 on the (20, 20, 20) base.
        QVERIFY2(contrast(framed, Qt::black) >= 3, qPrintable(framed.name() + " on black"));
        QVERIFY2(contrast(framed, base) >= 3, qPrintable(framed.name() + " on " + base.name()));
    }

    // The window's dark style stays on its own labels and options: a box it owns draws its
    // text on the desktop's background.
    void boxesAreReadable_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addRow("message") << false;
        QTest::addRow("question") << true;
    }
    // The timer is queued before the box opens, so its handler runs from the event loop while the
    // box is up. The handler reads the box's text label and closes the box with Escape.
    void boxesAreReadable()
    {
        QFETCH(bool, question);
        const CurrentFolder in(programFolder_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        // Starts as black, so if the handler never runs, the lightness check below fails.
        QColor background = Qt::black;
        QColor expected;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            QVERIFY(label);
            // The colour most of the text's rectangle has.
            const QImage image = label->grab().toImage();
            // A count of each pixel colour in the label's grab; the colour with the highest count
            // is taken as the background behind the text.
            QHash<QRgb, int> counts;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    ++counts[image.pixel(x, y)];
            }
            background = QColor::fromRgb(
                std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                    return a.second < b.second;
                })->first);
            // The box's own Window colour; the background must equal it and also be light, above
            // 128 in lightness.
            expected = box->palette().color(QPalette::Window);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        if (question)
            MessageBox::ask(&form, "Pack these?", "Pack anyway", "Cancel");
        else
            MessageBox::show(&form, "Error Reading File");
        QCOMPARE(background, expected);
        QVERIFY2(background.lightness() > 128, qPrintable(background.name()));
    }

    // Start-up puts the transfer program's launch settings back from the backup when needed.
    void launchSettings_data()
    {
        // Each row gives a settings name to create, whether a backup exists, and the name the
        // restore should produce.
        QTest::addColumn<QString>("settingsName"); // empty: absent
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("restoredAs"); // empty: nothing written

        // Any case spelling of the settings name counts as present, so nothing is written.
        QTest::addRow("present, lower case") << "gbt.pif" << true << "";
        QTest::addRow("present, upper case") << "GBT.PIF" << true << "";
        QTest::addRow("present, mixed case") << "Gbt.Pif" << true << "";
        // With the settings absent and the backup present, the restore is expected as Gbt.PIF.
        QTest::addRow("absent, backup there") << "" << true << "Gbt.PIF";
        QTest::addRow("absent, no backup") << "" << false << "";
    }
    // Builds the folder for the row, then constructs the window, which runs the start-up check.
    // Afterwards it checks that no message appeared, that the existing files are byte for byte
    // unchanged, that a restore holds the backup's bytes, and that the folder holds exactly the
    // expected files.
    void launchSettings()
    {
        QFETCH(QString, settingsName);
        QFETCH(bool, backup);
        QFETCH(QString, restoredAs);

        QTemporaryDir folder;
        const QByteArray settings = "settings of the transfer program";
        const QByteArray saved = "backup of the settings";
        if (!settingsName.isEmpty())
            writeFile(folder.filePath(settingsName), settings);
        if (backup)
            writeFile(folder.filePath("Gbt.BIF"), saved);

        MessageCatcher messages;
        const CurrentFolder in(folder.path());
        FakePlatform platform;
        Form1 form(platform);

        QVERIFY(messages.texts.isEmpty());
        if (!settingsName.isEmpty())
            QCOMPARE(readFile(folder.filePath(settingsName)), settings);
        if (backup)
            QCOMPARE(readFile(folder.filePath("Gbt.BIF")), saved);
        if (!restoredAs.isEmpty())
            QCOMPARE(readFile(folder.filePath(restoredAs)), saved);
        // Empty entries are placeholders and are removed before sorting. For example, "absent,
        // backup there" gives {"", "Gbt.BIF", "Gbt.PIF"}, which becomes [Gbt.BIF, Gbt.PIF].
        QStringList expected = {settingsName, backup ? "Gbt.BIF" : "", restoredAs};
        expected.removeAll("");
        expected.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
    }

    // Launch settings take a few hundred bytes: a backup far larger is no backup of them, and
    // copying it would hold the window up or fill the disk.
    void launchSettingsBackupIsBounded_data()
    {
        // 1048576 bytes is the largest backup still restored, and one byte more is refused. 100 <<
        // 30 is 107374182400 bytes.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("restored");
        QTest::addRow("a few hundred bytes") << qint64(300) << true;
        QTest::addRow("exactly 1 MiB, in chunks") << qint64(1048576) << true;
        QTest::addRow("a byte over 1 MiB") << qint64(1048577) << false;
        QTest::addRow("100 GiB, sparse") << (qint64(100) << 30) << false;
    }
    void launchSettingsBackupIsBounded()
    {
        QFETCH(qint64, size);
        QFETCH(bool, restored);
        QTemporaryDir folder;
        const QString backup = folder.filePath("Gbt.BIF");
        if (restored) {
            // Restored sizes are written in full so that their content can be compared afterwards.
            writeFile(backup, patterned(size, 'S'));
        } else {
            // Refused sizes only set the file's length, so the file takes little real disk space.
            // A file system that cannot hold that length skips the row.
            QFile sparse(backup);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            if (!sparse.resize(size))
                QSKIP("the temporary folder's file system holds no file that large");
        }
        // The warning must carry exactly this text, with the backup's path in native separators
        // and its size in bytes.
        if (!restored)
            QTest::ignoreMessage(
                QtWarningMsg,
                qPrintable(QStringLiteral("%1 is %2 bytes, more than launch settings ever take; "
                                          "Gbt.PIF was not restored from it")
                               .arg(QDir::toNativeSeparators(backup))
                               .arg(size)));
        MessageCatcher messages;
        const CurrentFolder in(folder.path());
        FakePlatform platform;
        Form1 form(platform);

        QVERIFY(messages.texts.isEmpty());
        if (restored)
            QCOMPARE(readFile(folder.filePath("Gbt.PIF")), patterned(size, 'S'));
        else
            QVERIFY(!QFileInfo::exists(folder.filePath("Gbt.PIF")));
        // The backup keeps its size, whether or not it was used.
        QCOMPARE(QFileInfo(backup).size(), size);
    }

#ifdef Q_OS_UNIX
    // The settings file is made write-only, so it exists but cannot be read. The test expects it
    // to be overwritten from the backup under its own lower-case name. Read permission is given
    // back afterwards so its content can be checked. Root is skipped because the lock would not
    // stop it reading.
    void launchSettingsUnreadableIsRestored()
    {
        if (geteuid() == 0)
            QSKIP("root reads every file");
        QTemporaryDir folder;
        writeFile(folder.filePath("gbt.pif"), "locked");
        writeFile(folder.filePath("Gbt.BIF"), "backup");
        QFile(folder.filePath("gbt.pif")).setPermissions(QFileDevice::WriteOwner);
        const CurrentFolder in(folder.path());
        FakePlatform platform;
        Form1 form(platform);
        QFile(folder.filePath("gbt.pif"))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readFile(folder.filePath("gbt.pif")), QByteArray("backup"));
    }

    // Both names are created as FIFOs. Opening a FIFO for reading waits for a writer, so the first
    // construction checks that start-up returns anyway.
    void launchSettingsThatArePipesHoldNothingUp()
    {
        QTemporaryDir folder;
        QCOMPARE(mkfifo(QFile::encodeName(folder.filePath("gbt.pif")).constData(), 0600), 0);
        QCOMPARE(mkfifo(QFile::encodeName(folder.filePath("Gbt.BIF")).constData(), 0600), 0);
        const CurrentFolder in(folder.path());
        FakePlatform platform;
        {
            const Form1 form(platform);
        } // returns, rather than waiting for a writer
        // The backup is swapped for a regular file by writing a temporary file and renaming it
        // over the FIFO.
        writeFile(folder.filePath("Gbt.BIF.tmp"), "backup");
        QVERIFY(QFile::remove(folder.filePath("Gbt.BIF")));
        QVERIFY(QFile::rename(folder.filePath("Gbt.BIF.tmp"), folder.filePath("Gbt.BIF")));
        {
            const Form1 form(platform);
        }
        QVERIFY(!QFileInfo(folder.filePath("gbt.pif")).isFile()); // left as it is
        // System is included so that the FIFO is counted. Two entries, the settings FIFO and the
        // backup, mean no restored copy was written beside the pipe.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(),
                 2);
    }
#endif

    // While the window is open, Form1::instance() points at it. close() must report acceptance,
    // emit unloaded and clear the instance.
    void closingUnloadsTheWindow()
    {
        const CurrentFolder in(programFolder_.path());
        FakePlatform platform;
        Form1 form(platform);
        form.show();
        QCOMPARE(Form1::instance(), &form);
        bool unloaded = false;
        connect(&form, &Form1::unloaded, this, [&] { unloaded = true; });
        QVERIFY(form.close());
        QVERIFY(unloaded);
        QCOMPARE(Form1::instance(), nullptr);
    }
};

// Creates the application and runs the private slots in declaration order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
