#include "Send.h"

#include "app/Form1.h"
#include "app/MessageBox.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "ui_Form1.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <memory>
#include <vector>

namespace Send {
namespace {

const QString ProgramName = QStringLiteral("GBT");

bool sending = false;

// Runs still going when the program ends. They are never destroyed: destroying a QProcess
// kills its run, and a transfer cut off halfway leaves the card half-written.
std::vector<QProcess*>& abandonedRuns()
{
    static auto* runs = new std::vector<QProcess*>; // outlives every destructor at exit
    return *runs;
}

enum class Outcome { Ended, NotStarted, WindowClosed };

// Waits for the run in a local event loop, so that the window stays usable and a modal box
// opened meanwhile holds the send until it is closed.
Outcome runAndWait(Form1& form, const QString& program, const QStringList& arguments,
                   const QString& folder)
{
    auto run = std::make_unique<QProcess>();
    run->setProgram(program);
    run->setArguments(arguments);
    run->setWorkingDirectory(folder);
    // The run must outlive us without a reader: let it write to our terminal, read nothing.
    run->setProcessChannelMode(QProcess::ForwardedChannels);
    run->setStandardInputFile(QProcess::nullDevice());
    form.platform().prepareTransferRun(*run);

    QEventLoop wait;
    QObject::connect(run.get(), &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(&form, &Form1::unloaded, &wait, &QEventLoop::quit);
    run->start();
    if (!run->waitForStarted(-1))
        return Outcome::NotStarted;
    wait.exec();

    // The wait also ends when the program is on its way out; the run then goes on alone.
    if (Form1::instance() != &form || run->state() != QProcess::NotRunning) {
        if (run->state() != QProcess::NotRunning) {
            run->disconnect();
            abandonedRuns().push_back(run.release());
        }
        return Outcome::WindowClosed;
    }
    return Outcome::Ended;
}

} // namespace

bool isSending()
{
    return sending;
}

void SendImage()
{
    Form1* form = Form1::instance();
    if (!form || sending)
        return;
    Ui::Form1& ui = form->ui();
    const QList<QListWidgetItem*> chosen = ui.File2->selectedItems();
    if (chosen.isEmpty())
        return;

    const QString imageName = chosen.first()->text();
    const QString programFolder = form->programFolder();
    QString program = form->platform().findProgram(programFolder, ProgramName);
    // Both runs work where the image was chosen, even if the lists move meanwhile.
    const QString folder = form->platform().currentFolder();

    ui.Command3->setEnabled(false);
    ui.Command3->setText(QStringLiteral("Working"));
    sending = true;

    const QList<QStringList> runs = {{QStringLiteral("-e")}, {QStringLiteral("-l"), imageName}};
    for (const QStringList& arguments : runs) {
        const Outcome outcome =
            program.isEmpty() ? Outcome::NotStarted : runAndWait(*form, program, arguments, folder);
        if (outcome == Outcome::WindowClosed) {
            sending = false;
            return;
        }
        if (outcome == Outcome::NotStarted) {
            if (program.isEmpty())
                program = folderPrefix(programFolder) + ProgramName;
            MessageBox::show(form, QStringLiteral("The transfer program %1 could not be started.")
                                       .arg(QDir::toNativeSeparators(program)));
            break;
        }
    }

    sending = false;
    ui.Command3->setText(QStringLiteral("Send"));
    ui.Command3->setEnabled(true);
}

} // namespace Send
