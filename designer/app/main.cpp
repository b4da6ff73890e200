/*
 * Starts the designer: it prepares the process, loads the translations, shows a splash while the
 * main window is built, then runs the event loop and returns its exit code. Text is translated
 * when it is looked up, so the catalogues must be installed before the splash and the window ask
 * for any. The window lives in an inner scope and is therefore destroyed while the application
 * object still exists.
 */
#include "foundation/crashhandler.h"
#include "foundation/designertheme.h"
#include "foundation/fensplashscreen.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

#include <memory>

int main(int argc, char *argv[])
{
    // Set before the application object, so the toolkit sees it from its start.
    qputenv("QT_ACCESSIBILITY", "0");
    QApplication app(argc, argv);
    installCrashHandler();
    setRunLogDebug(QCoreApplication::arguments().contains(QStringLiteral("--debug")));

    // The catalogues come first, so the splash speaks the interface language from its first line.
    auto *uiTranslator = new QTranslator(&app);
    // If a catalogue does not load, it is not installed and start-up goes on with the remaining
    // ones.
    if (uiTranslator->load(QStringLiteral(":/i18n/FenTarn_zh_CN")))
        QApplication::installTranslator(uiTranslator);
    // Installed last, so it is consulted first.
    auto *metaTranslator = new QTranslator(&app);
    if (metaTranslator->load(QStringLiteral(":/i18n/FenTarn_meta_zh_CN")))
        QApplication::installTranslator(metaTranslator);
    MainWindow::loadQtTranslations(QStringLiteral("zh_CN"));
    const auto splashText = [](const char *text) { return QCoreApplication::translate("FenSplashScreen", text); };

    FenSplashScreen splash;
    splash.show();
    splash.setProgress(splashText("Initializing..."), 5);

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/FenTarnlogotransparent.svg")));
    DesignerTheme::applyApplicationFont();

    splash.setProgress(splashText("Loading translations..."), 20);
    splash.setProgress(splashText("Initializing main window..."), 50);
    int result = 0;
    {
        MainWindow window;
        splash.setProgress(splashText("Loading widget library..."), 80);
        splash.setProgress(splashText("Ready"), 100);
        splash.finish(&window);
        window.show();

        result = QApplication::exec();
        qInfo("exit, code %d", result);

        // Deleting a translator also removes it from the application and from its parent's
        // children, so app does not delete it again.
        delete uiTranslator;
        delete metaTranslator;
    }
    return result;
}
