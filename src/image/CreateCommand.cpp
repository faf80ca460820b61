#include "CreateCommand.h"

#include "app/Form1.h"
#include "app/MessageBox.h"
#include "image/PackImage.h"
#include "image/PendingList.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "selection/SelectionFigures.h"
#include "transfer/Send.h"
#include "ui_Form1.h"

#include <QtDebug>

namespace {
const QString TemplateName = QStringLiteral("Dorvel.16m");
}

void CreateCommand::run()
{
    if (!form_.ui().Command2->isHidden())
        writeImage();
    else
        collectSelection();
}

void CreateCommand::collectSelection()
{
    Ui::Form1& ui = form_.ui();
    if (ui.Combo2->palette().color(QPalette::Text) == SelectionFigures::TooBig) {
        MessageBox::show(&form_, QStringLiteral("File is to big"));
        return;
    }
    if (leadingNumber(ui.Combo3->text()) < 2) {
        MessageBox::show(&form_, QStringLiteral("Select more files"));
        return;
    }
    form_.PendingList.clear();
    for (const QString& name : form_.figures().selectedNames())
        PendingList::append(form_.PendingList, form_.SourceFolder + name);
    form_.showNamingView();
}

void CreateCommand::writeImage()
{
    Ui::Form1& ui = form_.ui();
    const QString name = ui.Combo4->text();
    if (name.isEmpty()) {
        MessageBox::show(&form_, QStringLiteral("Select a Imagename"));
        return;
    }
    ui.Command2->setEnabled(false);
    ui.Command1->setEnabled(false);

    const QString programFolder = form_.programFolder();
    QString templatePath = form_.platform().findFile(programFolder, TemplateName);
    if (templatePath.isEmpty())
        templatePath = folderPrefix(programFolder) + TemplateName;
    const QString targetPath = folderPrefix(ui.Dir1->path()) + name;
    // The games checked against the card are the ones collected; the figures may since
    // describe another folder the user walked to for the destination.
    const int gameCount = int(PendingList::count(form_.PendingList));

    const PackResult result = writePackImage(templatePath, targetPath, gameCount, [this] {
        return PendingList::takeFirst(form_.PendingList);
    });
    if (!result.ok) {
        qWarning().noquote() << "Image not written:" << result.error;
        MessageBox::show(&form_, QStringLiteral("Error Reading File"));
        form_.Command2_Click();
        return;
    }
    ui.Command1->setEnabled(false);
    // A send under way keeps its button until it has ended.
    if (!Send::isSending())
        ui.Command3->setEnabled(true);
}
