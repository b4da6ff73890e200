/*
 * Takes the user's place while a dialog runs: the constructor installs the object as the prompt
 * handler, the overrides log what was asked and return the public members, and the destructor
 * uninstalls it. A test sets an answer, triggers the prompt, then reads the logs.
 */
#pragma once

#include "foundation/prompts.h"

#include <QStringList>

// Answers the dialogs' prompts from scripted values and records the message boxes shown.
class DialogPrompts : public PromptHandler
{
  public:
    DialogPrompts() { Prompts::setHandler(this); }
    // Clears the handler outright, so two instances must not overlap.
    ~DialogPrompts() override { Prompts::setHandler(nullptr); }

    QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        messages << title + QStringLiteral(": ") + text;
        return QMessageBox::Ok;
    }
    QString getOpenFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        captions << caption;
        return openFile;
    }
    QString getExistingDirectory(QWidget *, const QString &caption, const QString &) override
    {
        captions << caption;
        return directory;
    }

    QColor getColor(QWidget *, const QColor &, const QString &title) override
    {
        captions << title;
        // A default QColor is invalid, which tests use as a cancelled choice.
        return color;
    }

    QString openFile;
    QColor color;
    QString directory;
    QStringList captions;
    QStringList messages;
};
