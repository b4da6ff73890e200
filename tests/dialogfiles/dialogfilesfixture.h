#pragma once

#include "foundation/prompts.h"

#include <QDialog>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Answers the prompts of the three configuration dialogs: message boxes are recorded as
// "title|text" and answered with `answer`, text inputs take the queued texts (none: cancelled),
// modal child dialogs run `dialogAnswer` (none: rejected).
class ScriptedPrompts : public PromptHandler
{
  public:
    ScriptedPrompts() { Prompts::setHandler(this); }
    ~ScriptedPrompts() override { Prompts::setHandler(nullptr); }

    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QStringList texts;
    std::function<int(QDialog *)> dialogAnswer;
    int dialogs = 0;

    QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        messages << title + QLatin1Char('|') + text;
        return answer;
    }
    bool getText(QWidget *, const QString &, const QString &, const QString &, QString *value) override
    {
        if (texts.isEmpty())
            return false;
        *value = texts.takeFirst();
        return true;
    }
    int execDialog(QDialog *dialog) override
    {
        ++dialogs;
        return dialogAnswer ? dialogAnswer(dialog) : QDialog::Rejected;
    }
};

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The base of the three dialogs' tests: every test gets a fresh folder for the dialog's file and
// its own scripted prompts, both gone before the next one starts.
class DialogFilesTest : public QObject
{
    Q_OBJECT

  protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;

  private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompts = std::make_unique<ScriptedPrompts>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_dir.reset();
    }
};
