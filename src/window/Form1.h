// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/selection/DroppedFiles.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>

namespace Ui {
class Form1;
}
class About;
class CreateCommand;
class GameScan;
class Navigation;
class Platform;
class SelectionFigures;
class SelectionNotes;
class Send;
class StatusLine;

// Where the window starts: by default in the current folder, which is then also the program
// folder.
struct Form1Startup
{
    QString programFolder; // the current folder when empty
    QStringList files;     // files to open in their folder, selected, as a drop does
    // The card chosen last, in Mbit, and whether the window keeps the user's choice for the
    // next start: the program keeps it, a window made for a test does not.
    std::optional<int> cardMbit;
    bool remembersCard = false;
};

// The one main window. It owns the controls and hands each helper the few it drives, under
// the names of their roles; the handlers keep the names of the design.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    using Startup = Form1Startup;

    explicit Form1(Platform& platform, const Startup& startup = {}, QWidget* parent = nullptr);
    ~Form1() override;

    // The program-wide reference to the main window, which the design gives; null once the
    // window has been unloaded. Each helper is handed the controls it drives instead of
    // reaching through it, so that none depends on there being one window.
    static Form1* instance();

    QString programFolder() const;
    // Keeps the lists on one folder; for those who must wait for its work (tests).
    const Navigation& navigation() const { return *navigation_; }

    void cre_Click();
    void Snd_Click();
    void Command2_Click();
    void showNamingView();

    void Drive1_Change();
    void Dir1_Change(const QString& path);
    void Option1_Click();
    void Option2_Click();
    void Command1_Click();
    void Command3_Click();
    void Abt_Click();
    void VRM_Click();
    void viewSendLog();
    // Makes a folder the user chooses the program folder and walks the lists there.
    void chooseCardFolder();
    // Lays the demo card folder out afresh and makes it the program folder, for a round with
    // no card at hand.
    void openDemo();

signals:
    // The window has been closed; whatever waits on it must let go.
    void unloaded();
    // The window's first paint is over, or it was shown and not painted for a while: what
    // waited for it has run.
    void painted();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Form_Load(const QString& programFolder);
    void Form_Unload();
    // Opens the folder of dropped games with them selected, or a dropped folder.
    void Form_Drop(const DropRequest& request);
    void openFiles(const QStringList& files);
    void setProgramFolder(const QString& folder);
    // Says what the program folder lacks, or nothing when it holds all.
    void checkProgramFolder();
    void keysOfTheWindow();
    // Runs once, after the first paint or once the window has been shown UnpaintedWait ms.
    void afterFirstPaint();
    static constexpr int UnpaintedWait = 1500;
    // What menu Create and Abort have in common.
    void returnToSelection();
    QList<QWidget*> selectionControls() const;
    QList<QWidget*> namingControls() const;
    // Whether a drop would be taken now, whatever it carries.
    bool takesDrops() const;
    // Why a drag that carries files cannot be taken now; empty when it can.
    QString whyNoDrop(bool carriesFiles) const;

    std::unique_ptr<Ui::Form1> ui_;
    Platform& platform_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<GameScan> scan_;
    std::unique_ptr<SelectionFigures> figures_;
    std::unique_ptr<SelectionNotes> notes_;
    std::unique_ptr<CreateCommand> create_;
    std::unique_ptr<Send> send_;
    std::unique_ptr<About> about_;
    DropRequest drag_; // what the drag over the window asks for, read as it entered
    StatusLine* statusLine_ = nullptr;
    bool painted_ = false; // what waits for the first paint has run
    bool remembersCard_ = false;
};
