/*
 * Gives main window tests a private program and configuration folder, and answers prompts without
 * showing a dialog. The fixture and the prompt classes both work by setting state for the whole
 * process in their constructors and clearing it in their destructors. A test therefore keeps them
 * alive for as long as a window may use them, and holds one of each at a time. The free functions
 * at the end let queued work finish and then read what the window logged.
 */
#pragma once

#include "foundation/programenvironment.h"
#include "foundation/prompts.h"
#include "mainwindow/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <functional>
#include <memory>

// A program folder with a small widget library and an empty per-user configuration folder,
// both temporary and handed to the designer through its program environment.
class MainWindowFixture
{
  public:
    MainWindowFixture()
    {
        // The icons as the build lays them out beside the program.
        copyTree(QStringLiteral(TARN_PROGRAM_DIR "/img"), program.filePath(QStringLiteral("img")));
        ProgramEnvironment::setProgramDir(program.path());
        // Only the path is set. The tarnhmi folder itself does not exist until writeConfigFile or
        // the tested code creates it, so a test starts as a first run would.
        ProgramEnvironment::setConfigDir(config.path() + QStringLiteral("/tarnhmi"));
    }
    // The body runs before the members are destroyed, so the environment no longer names the two
    // folders when they are deleted.
    ~MainWindowFixture()
    {
        ProgramEnvironment::setProgramDir(QString());
        ProgramEnvironment::setConfigDir(QString());
    }

    // Takes a path with subfolders and creates them first, since opening a file for writing does
    // not. A failed QVERIFY marks the test as failed but returns only from this helper, so the
    // caller goes on.
    void writeProgramFile(const QString &relative, const QByteArray &content)
    {
        const QString path = program.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Takes a plain file name; only the tarnhmi folder is created on the way. An existing file is
    // replaced.
    void writeConfigFile(const QString &name, const QByteArray &content)
    {
        QDir().mkpath(config.path() + QStringLiteral("/tarnhmi"));
        QFile file(config.path() + QStringLiteral("/tarnhmi/") + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // An absent file and an empty one both give an empty array. Use configFiles() to tell them
    // apart.
    QByteArray readConfigFile(const QString &name) const
    {
        QFile file(config.path() + QStringLiteral("/tarnhmi/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Three placeable types in two categories, a second file with the first type's id, a hidden
    // type and a screen-type widget.
    void writeWidgetLibrary()
    {
        writeProgramFile(QStringLiteral("lua/widgets/basic/a_button.lua"),
                         "__widget_meta = { id = \"w_button\", name = \"Button\", category = \"basic\","
                         " icon = \"square\" }\n");
        writeProgramFile(QStringLiteral("lua/widgets/basic/b_label.lua"),
                         "__widget_meta = { id = \"w_label\", name = \"Label\", category = \"basic\" }\n");
        // Shares its id with a_button.lua but has another name, so a test can tell which of the
        // two was taken. By file name it comes second.
        writeProgramFile(QStringLiteral("lua/widgets/basic/c_button_again.lua"),
                         "__widget_meta = { id = \"w_button\", name = \"Second Button\", category = \"basic\" }\n");
        writeProgramFile(QStringLiteral("lua/widgets/display/d_bar.lua"),
                         "__widget_meta = { id = \"w_bar\", name = \"Bar\", category = \"display\" }\n");
        writeProgramFile(QStringLiteral("lua/widgets/display/e_hidden.lua"),
                         "__widget_meta = { id = \"w_hidden\", name = \"Hidden\", category = \"display\","
                         " hide_in_widget_toolbox = true }\n");
        // The screen type name is the id that projectbuilder registers for its page type, so the
        // library and the registry agree.
        writeProgramFile(QStringLiteral("lua/widgets/display/f_page.lua"),
                         "__widget_meta = { id = \"w_page\", name = \"Page\", category = \"display\","
                         " is_screen_type_widget = true, screen_type_name = \"w_page\" }\n");
    }

    // Lists plain files and leaves out subfolders. A tarnhmi folder that was never created gives
    // an empty list.
    QStringList configFiles() const { return QDir(config.path() + QStringLiteral("/tarnhmi")).entryList(QDir::Files); }

    // Calls itself for each subfolder. A source that does not exist has no entries, so the result
    // is just an empty target folder.
    static void copyTree(const QString &from, const QString &to)
    {
        QDir().mkpath(to);
        const QDir source(from);
        // Without NoDotAndDotDot the listing would contain the folder itself and its parent, and
        // the recursion would not end.
        for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (entry.isDir())
                copyTree(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
            else
                QFile::copy(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
        }
    }

    // The two folders delete themselves with the fixture, so nothing stays on disk between tests.
    QTemporaryDir program;
    QTemporaryDir config;
};

// Answers every prompt without a dialog and records what was asked.
class RecordingPrompts : public PromptHandler
{
  public:
    // The new object becomes the handler at once. Its destructor leaves no handler at all instead
    // of putting back an earlier one.
    RecordingPrompts() { Prompts::setHandler(this); }
    ~RecordingPrompts() override { Prompts::setHandler(nullptr); }

    // Records the prompt before answering, and returns Ok whatever buttons were offered.
    QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        asked.append({icon, title, text});
        return QMessageBox::Ok;
    }

    struct Asked {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };
    QList<Asked> asked;
};

// Answers the save question and the file dialogs from lists and fills the new-project dialog;
// records every message box.
class ScriptedPrompts : public RecordingPrompts
{
  public:
    // The base class records the prompt first, so questions() and warnings() count it however it
    // is answered. Save questions use up the answers in order, and once the list is empty they get
    // Cancel. Other boxes get Ok and take nothing from the list.
    QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        RecordingPrompts::message(parent, icon, title, text, buttons, defaultButton);
        if (icon == QMessageBox::Question)
            return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
        return QMessageBox::Ok;
    }
    // Keeps the path the program suggested, so a test can check it afterwards. An empty name is
    // what a cancelled file dialog gives.
    QString getSaveFileName(QWidget *, const QString &, const QString &dir, const QString &) override
    {
        proposed.append(dir);
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }
    // The dialog is never shown. The callback sets its fields and it counts as accepted; without a
    // callback it counts as cancelled.
    int execDialog(QDialog *dialog) override
    {
        if (!fillDialog)
            return QDialog::Rejected;
        fillDialog(dialog);
        return QDialog::Accepted;
    }
    int questions() const
    {
        int n = 0;
        // The comparison is 1 or 0, so the sum is the number of questions.
        for (const Asked &a : asked)
            n += a.icon == QMessageBox::Question;
        return n;
    }
    // Collects every box that is not a question, information boxes included, each as title|text.
    QStringList warnings() const
    {
        QStringList out;
        for (const Asked &a : asked)
            if (a.icon != QMessageBox::Question)
                out.append(a.title + QLatin1Char('|') + a.text);
        return out;
    }

    QList<QMessageBox::StandardButton> answers;
    QStringList saveNames;
    QStringList openNames;
    QStringList proposed;
    std::function<void(QDialog *)> fillDialog;
};

// Runs queued work and the deletions it scheduled, then what those deletions queued.
inline void settle()
{
    QCoreApplication::processEvents();
    // processEvents leaves deletions asked for with deleteLater waiting, so they are sent
    // explicitly here. The second round then handles whatever the destructors posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Returns one string for each text block. A missing view gives an empty list, while a view without
// text gives a single empty string, because an empty document still has one block.
inline QStringList logLines(MainWindow &window)
{
    QStringList lines;
    auto *view = window.findChild<QPlainTextEdit *>(QStringLiteral("logView"));
    if (!view)
        return lines;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}
