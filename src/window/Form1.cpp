// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Form1.h"

#include "card/Card.h"
#include "core/selection/ListedGames.h"
#include "core/startup/LaunchSettings.h"
#include "core/startup/ProgramFolder.h"
#include "core/transfer/CardLock.h"
#include "core/transfer/SendLog.h"
#include "core/transfer/Sender.h"
#include "platform/Platform.h"
#include "platform/SafeFiles.h"
#include "platform/UserSettings.h"
#include "ui_Form1.h"
#include "window/Demo.h"
#include "window/StatusLine.h"
#include "window/image/CreateCommand.h"
#include "window/image/SelectionNotes.h"
#include "window/info/About.h"
#include "window/info/ReadMe.h"
#include "window/selection/FolderList.h"
#include "window/selection/GameList.h"
#include "window/selection/GameScan.h"
#include "window/selection/Navigation.h"
#include "window/selection/SelectionFigures.h"
#include "window/transfer/Send.h"
#include "window/widgets/FolderDialog.h"
#include "window/widgets/MessageBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMimeData>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

namespace {
Form1* mainWindow = nullptr;
}

Form1::Form1(Platform& platform, const Startup& startup, QWidget* parent)
    // The flags are given before any control exists: set later, they would restyle them all.
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::Form1>()), platform_(platform)
{
    ui_->setupUi(this);
    statusLine_ = new StatusLine(*statusBar());
    // The places were made for a narrow 8 point face; the default face here is wider, so
    // take it at 8 points and slightly condensed to keep the captions whole; the status line
    // too, whose first-run notice names two files and a folder. Each control is set itself,
    // since themes give some kinds of control a font of their own.
    for (QWidget* control :
         ui_->centralwidget->findChildren<QWidget*>() + statusBar()->findChildren<QWidget*>()) {
        QFont narrow = control->font();
        narrow.setPointSize(8);
        narrow.setStretch(QFont::SemiCondensed);
        control->setFont(narrow);
    }
    // A caption still wider than its place is set closer, never cut.
    for (QLabel* label : ui_->centralwidget->findChildren<QLabel*>()) {
        QFont font = label->font();
        const auto fits = [&] {
            return QFontMetrics(font).horizontalAdvance(label->text()) <=
                   label->contentsRect().width();
        };
        for (int spacing = 98; spacing >= 80 && !fits(); spacing -= 2)
            font.setLetterSpacing(QFont::PercentageSpacing, spacing);
        label->setFont(font);
    }
    // Client area of 364 x 230 pixels between the menu bar and the status line.
    resize(364, 230 + menuBar()->sizeHint().height() + statusBar()->height());
    setAcceptDrops(true);
    mainWindow = this;

    const auto programFolder = [this] { return this->programFolder(); };
    navigation_ = std::make_unique<Navigation>(
        Navigation::Controls{ui_->Drive1, ui_->Dir1, ui_->File1, ui_->File2}, platform_);
    send_ = std::make_unique<Send>(
        Send::Controls{this, ui_->File2, ui_->Dir1, ui_->Command3, ui_->Option2, ui_->SendProgress},
        platform_, programFolder);
    connect(this, &Form1::unloaded, send_.get(), &Send::letGo);
    scan_ = std::make_unique<GameScan>(GameScan::Controls{ui_->File1, ui_->Dir1}, platform_,
                                       programFolder);
    scan_->hold();

    connect(ui_->Drive1, &QComboBox::activated, this, &Form1::Drive1_Change);
    connect(ui_->Dir1, &FolderList::openRequested, this, &Form1::Dir1_Change);
    connect(ui_->Option1, &QRadioButton::clicked, this, &Form1::Option1_Click);
    connect(ui_->Option2, &QRadioButton::clicked, this, &Form1::Option2_Click);
    connect(ui_->Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(ui_->ABT, &QAction::triggered, this, &Form1::Abt_Click);
    connect(ui_->VRM, &QAction::triggered, this, &Form1::VRM_Click);
    connect(ui_->ViewSendLog, &QAction::triggered, this, &Form1::viewSendLog);
    connect(ui_->Snd, &QAction::triggered, this, &Form1::Snd_Click);
    connect(ui_->cre, &QAction::triggered, this, &Form1::cre_Click);
    connect(ui_->CardFolder, &QAction::triggered, this, &Form1::chooseCardFolder);
    connect(ui_->TryDemo, &QAction::triggered, this, &Form1::openDemo);
    connect(statusLine_, &StatusLine::cardFolderWanted, this, &Form1::chooseCardFolder);
    connect(statusLine_, &StatusLine::demoWanted, ui_->TryDemo, &QAction::trigger);
    keysOfTheWindow();

    Form_Load(startup.programFolder.isEmpty() ? platform_.currentFolder() : startup.programFolder);

    // The card the user has, as chosen last; the figures are worked out for it from the start.
    remembersCard_ = startup.remembersCard;
    if (startup.cardMbit == capacityMbit(Card::Mbit4))
        ui_->Option1->setChecked(true);
    // The figures follow the game list from here on; its first listing leaves the start texts.
    figures_ = std::make_unique<SelectionFigures>(SelectionFigures::Controls{
        ui_->File1, ui_->Dir1, ui_->Combo1, ui_->Combo2, ui_->Combo3, ui_->Option2, ui_->RoomLeft});
    notes_ = std::make_unique<SelectionNotes>(SelectionNotes::Controls{ui_->File1, ui_->Combo3},
                                              *figures_, *scan_);
    connect(notes_.get(), &SelectionNotes::told, statusLine_, &StatusLine::setSelectionNotes);
    create_ = std::make_unique<CreateCommand>(
        CreateCommand::Controls{this, ui_->Combo2, ui_->Combo3, ui_->Combo4, ui_->Command1,
                                ui_->Command2, ui_->Dir1, ui_->File1},
        *figures_, platform_, programFolder, [this] { return send_->imageBeingSent(); });
    connect(create_.get(), &CreateCommand::namingViewWanted, this, &Form1::showNamingView);
    connect(create_.get(), &CreateCommand::writeFailed, this, &Form1::Command2_Click);
    connect(create_.get(), &CreateCommand::writtenAt, this,
            [this](const QString& path) { navigation_->imageWritten(path); });
    connect(create_.get(), &CreateCommand::imageWritten, send_.get(), &Send::offerSend);
    connect(create_.get(), &CreateCommand::imageWritten, statusLine_, &StatusLine::confirm);
    connect(create_.get(), &CreateCommand::notice, statusLine_, &StatusLine::confirm);
    connect(send_.get(), &Send::ended, statusLine_, &StatusLine::confirm);
    connect(send_.get(), &Send::notice, statusLine_, &StatusLine::confirm);

    checkProgramFolder();
    if (!startup.files.isEmpty())
        openFiles(startup.files);
}

Form1::~Form1()
{
    if (mainWindow == this)
        mainWindow = nullptr;
}

Form1* Form1::instance()
{
    return mainWindow;
}

QString Form1::programFolder() const
{
    return ui_->Dir2->path();
}

void Form1::keysOfTheWindow()
{
    addAction(ui_->Quit);
    connect(ui_->Quit, &QAction::triggered, this, &QWidget::close);
    // Return in the name box presses Create, as in a dialog.
    connect(ui_->Combo4, &QLineEdit::returnPressed, this, [this] {
        if (!ui_->Command1->isHidden())
            ui_->Command1->click();
    });
    // Escape leaves the naming view, also after a write, when Abort is disabled and only the
    // menu would lead out.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (!ui_->Command2->isHidden())
            Command2_Click();
    });
    // The status line's button is no control of the classic window: it comes after them all.
    QWidget* last = ui_->File2;
    for (QWidget* button : statusLine_->buttons())
        setTabOrder(std::exchange(last, button), button);
}

void Form1::Form_Load(const QString& programFolder)
{
    ui_->Dir2->display(programFolder, {});
    restoreLaunchSettings(platform_, programFolder);
    navigation_->start(programFolder);
}

void Form1::setProgramFolder(const QString& folder)
{
    ui_->Dir2->display(folder, {});
    restoreLaunchSettings(platform_, folder);
    checkProgramFolder();
}

void Form1::checkProgramFolder()
{
    statusLine_->setNotice(programFolderNotice(programFolder(), platform_),
                           QDir::toNativeSeparators(programFolder()),
                           lacksCardKit(programFolder(), platform_));
}

bool Form1::event(QEvent* event)
{
    // What the first sight of the window does without waits until it has been painted; a
    // window shown minimized or on another desktop is not painted, so not for long.
    if (!painted_ && event->type() == QEvent::Paint)
        QTimer::singleShot(0, this, &Form1::afterFirstPaint);
    else if (!painted_ && event->type() == QEvent::Show)
        QTimer::singleShot(UnpaintedWait, this, &Form1::afterFirstPaint);
    return QMainWindow::event(event);
}

void Form1::afterFirstPaint()
{
    if (std::exchange(painted_, true))
        return;
    const FolderList::Icons icons = FolderList::themeIcons(*style());
    ui_->Dir1->setIcons(icons);
    ui_->Dir2->setIcons(icons);
    scan_->letGo();
    // A send that nobody watched to its end may have left the card blank.
    if (const std::optional<QString> note = takeLeftBlankNote(sendLogPath()))
        statusLine_->confirm(*note);
    if (const QStringList unfinished = CardLock::takeUnfinished(sendLogPath());
        !unfinished.isEmpty())
        statusLine_->confirm(unfinished.join(u' '));
    emit painted();
}

void Form1::changeEvent(QEvent* event)
{
    // The user may have put the missing files in place meanwhile. Only then: a card folder
    // may hold many thousand games, and windows are activated often.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && statusLine_ &&
        statusLine_->hasNotice())
        checkProgramFolder();
    QMainWindow::changeEvent(event);
}

void Form1::chooseCardFolder()
{
    const QString chosen = FolderDialog::choose(this, tr("Card Folder"), programFolder());
    if (chosen.isEmpty())
        return;
    const QString folder = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    setProgramFolder(folder);
    rememberCardFolder(folder);
    navigation_->openFolder(folder);
}

void Form1::openDemo()
{
    const DemoLayout demo = layOutDemo();
    if (!demo.fault.isEmpty()) {
        MessageBox::show(this, tr("The demo folder could not be laid out."), demo.fault);
        return;
    }
    // A round with no card at hand; the card folder the user chose stays remembered.
    setProgramFolder(demo.folder);
    navigation_->openFolder(demo.folder);
    statusLine_->confirm(tr("The demo card folder: its GBT writes to card.bin there, not to a "
                            "card."));
}

void Form1::openFiles(const QStringList& files)
{
    Form_Drop(readOpenedFiles(files, listingPatterns()));
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Closing lets the run under way finish alone, and no load follows an erase cut off so.
    // A transfer program that hangs is ended only on purpose.
    if (send_->isSending()) {
        const int answer = MessageBox::choose(
            this,
            tr("A send to the card is under way.\n\nIf the window closes now, the run under "
               "way finishes alone: a load goes on to its end, and an erase leaves the card "
               "blank, with no load after it. Stop the transfer ends the transfer program now, "
               "for one that hangs."),
            tr("Close anyway"), tr("Keep sending"), tr("Stop the transfer"));
        if (answer != 0) {
            if (answer == 2)
                send_->stopTransfer();
            event->ignore();
            return;
        }
    }
    event->accept();
    Form_Unload();
}

void Form1::Form_Unload()
{
    if (mainWindow == this)
        mainWindow = nullptr;
    about_.reset();
    emit unloaded();
    QCoreApplication::quit();
}

bool Form1::takesDrops() const
{
    // A send or a naming under way would take the new folder for its own.
    return !send_->isSending() && ui_->Command2->isHidden();
}

void Form1::dragEnterEvent(QDragEnterEvent* event)
{
    // What a drag carries stays the same until it ends: its files are read here, once, and
    // not on every move, which a drag of 100,000 games makes costly.
    const QMimeData* data = event->mimeData();
    drag_ = data && data->hasUrls() ? readDrop(data->urls(), listingPatterns(),
                                               [](const QString& path) { return isFolder(path); })
                                    : DropRequest{};
    // A drag the window cannot take says why where the user looks, once a drag.
    if (const QString why = whyNoDrop(data && data->hasUrls()); !why.isEmpty())
        statusLine_->confirm(why);
    dragMoveEvent(event);
}

QString Form1::whyNoDrop(bool carriesFiles) const
{
    if (!carriesFiles)
        return {};
    if (send_->isSending())
        return tr("Nothing can be dropped while an image is sent: wait until Send is back.");
    if (!ui_->Command2->isHidden())
        return tr("Nothing can be dropped while an image is named: press Abort, then drop the "
                  "games.");
    if (drag_.folder.isEmpty())
        return tr("Only games, archives of one game and folders can be dropped here.");
    return {};
}

void Form1::dragMoveEvent(QDragMoveEvent* event)
{
    if (drag_.folder.isEmpty() || !takesDrops())
        event->ignore();
    else
        event->acceptProposedAction();
}

void Form1::dragLeaveEvent(QDragLeaveEvent*)
{
    drag_ = {};
}

void Form1::dropEvent(QDropEvent* event)
{
    const DropRequest request = std::exchange(drag_, {});
    if (request.folder.isEmpty() || !takesDrops()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Form_Drop(request);
}

void Form1::Form_Drop(const DropRequest& request)
{
    // Games are picked in the selection view.
    if (!request.games.isEmpty() && !ui_->File2->isHidden())
        cre_Click();
    if (!navigation_->openFolder(request.folder) || request.games.isEmpty())
        return;
    // As if they had been pressed, the first one last.
    ui_->File1->selectNames(request.games);
}

QList<QWidget*> Form1::selectionControls() const
{
    return {ui_->File1,  ui_->Combo1, ui_->Combo2,  ui_->Combo3,  ui_->Label1,
            ui_->Label2, ui_->Label3, ui_->Option1, ui_->Option2, ui_->RoomLeft};
}

QList<QWidget*> Form1::namingControls() const
{
    return {ui_->Label4, ui_->Combo4, ui_->Label5};
}

static void setShown(const QList<QWidget*>& widgets, bool shown)
{
    for (QWidget* widget : widgets)
        widget->setVisible(shown);
}

// A switch that hides the control with the keyboard focus hands the focus to the new view's
// main control, rather than wherever the chain would lead.
static void handFocus(const QWidget* before, QWidget* to)
{
    if (before && before->isHidden())
        to->setFocus();
}

void Form1::cre_Click()
{
    const QWidget* before = focusWidget();
    returnToSelection();
    ui_->Command1->show();
    ui_->File2->hide();
    handFocus(before, ui_->File1);
}

void Form1::Command2_Click()
{
    const QWidget* before = focusWidget();
    returnToSelection();
    handFocus(before, ui_->File1);
}

void Form1::returnToSelection()
{
    setShown(selectionControls(), true);
    setShown(namingControls(), false);
    ui_->Command2->hide();
    ui_->Command2->setEnabled(true);
    ui_->Command1->setEnabled(true);
    ui_->Command3->hide();
    ui_->SendCard->hide();
    navigation_->showImages(false);
    send_->sendViewShown(false);
    statusLine_->showSelectionNotes(true);
    statusLine_->clearConfirmation();
}

void Form1::Snd_Click()
{
    const QWidget* before = focusWidget();
    setShown(selectionControls(), false);
    // The naming view's controls stay as they were; the card the image is checked against
    // shows below the Send button, where it overlaps none of them.
    ui_->SendCard->setText(ui_->Option2->isChecked() ? tr("Card: 16 Mbit") : tr("Card: 4 Mbit"));
    ui_->SendCard->show();
    ui_->Command2->hide();
    ui_->Command1->hide();
    ui_->Command3->show();
    navigation_->showImages(true);
    ui_->File2->show();
    send_->sendViewShown(true);
    statusLine_->showSelectionNotes(false);
    handFocus(before, ui_->File2);
}

void Form1::showNamingView()
{
    setShown(selectionControls(), false);
    setShown(namingControls(), true);
    ui_->Command2->show();
    ui_->SendCard->hide();
    navigation_->showImages(false);
    send_->sendViewShown(false);
    // Ready to take a name, or Return for the one shown.
    ui_->Combo4->setFocus();
    ui_->Combo4->selectAll();
}

void Form1::Drive1_Change()
{
    navigation_->driveChosen();
}

void Form1::Dir1_Change(const QString& path)
{
    navigation_->openFolder(path);
}

void Form1::Option1_Click()
{
    figures_->recolour();
    if (remembersCard_)
        rememberCardMbit(capacityMbit(figures_->chosenCard()));
}

void Form1::Option2_Click()
{
    Option1_Click();
}

void Form1::Command1_Click()
{
    create_->run();
}

void Form1::Command3_Click()
{
    send_->SendImage();
}

void Form1::Abt_Click()
{
    if (!about_)
        about_ = std::make_unique<About>();
    about_->showCentredOn(*this);
    if (about_ && about_->closedByCloseBox())
        about_.reset();
}

void Form1::VRM_Click()
{
    viewReadMe(platform_, programFolder(), this);
}

void Form1::viewSendLog()
{
    send_->viewLog();
}
