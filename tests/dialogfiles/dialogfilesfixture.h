#pragma once

#include "foundation/prompts.h"

#include <QDialog>
#include <QFile>
#include <QStringList>

#include <functional>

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
