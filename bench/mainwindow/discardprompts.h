#pragma once

#include "foundation/prompts.h"

// Every question answered without a dialog: nothing is saved.
class DiscardPrompts : public PromptHandler
{
  public:
    QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon, const QString &, const QString &,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        return QMessageBox::Discard;
    }
};
