#pragma once

#include "foundation/programenvironment.h"
#include "foundation/prompts.h"

#include <QTemporaryDir>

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

// The window benches' surroundings: the build's program folder, a throw-away per-user folder and
// the prompts above, for as long as it lives.
struct BenchEnvironment {
    QTemporaryDir config;
    DiscardPrompts prompts;

    BenchEnvironment()
    {
        ProgramEnvironment::setProgramDir(QStringLiteral(TARN_PROGRAM_DIR));
        ProgramEnvironment::setConfigDir(config.path());
        Prompts::setHandler(&prompts);
    }
    ~BenchEnvironment() { Prompts::setHandler(nullptr); }
};
