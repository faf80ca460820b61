#pragma once

#include "selection/DroppedFiles.h"

#include <QMainWindow>
#include <memory>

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

// The one main window. It owns the controls and hands each helper the few it drives, under
// the names of their roles; the handlers keep the names of the design.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(Platform& platform, QWidget* parent = nullptr);
    ~Form1() override;

    // The program-wide reference to the main window; null once it has been unloaded. Nothing
    // in the program reaches the window through it any more (each helper is handed what it
    // drives); it stays because shutdown's clearing of it is part of the window's life.
    static Form1* instance();

    QString programFolder() const;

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
    void VSL_Click();

signals:
    // The window has been closed; whatever waits on it must let go.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    // Opens the folder of dropped games with them selected, or a dropped folder.
    void Form_Drop(const DropRequest& request);
    // What menu Create and Abort have in common.
    void returnToSelection();
    QList<QWidget*> selectionControls() const;
    QList<QWidget*> namingControls() const;
    // Whether a drop would be taken now, whatever it carries.
    bool takesDrops() const;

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
};
