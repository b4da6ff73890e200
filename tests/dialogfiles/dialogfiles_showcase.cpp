// Not a test: shows one of the three configuration dialogs on a small sample project in the
// designer's theme and saves the screen as a PNG file. Used under Xvfb for the screenshots in docs/.
//   dialogfiles_showcase alarm|screensaver|users|password OUT.png

#include "dialogs/alarmconfigurationdialog.h"
#include "dialogs/passwordentrydialog.h"
#include "dialogs/screensaverconfigurationdialog.h"
#include "dialogs/userpermissionsdialog.h"
#include "foundation/designertheme.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace
{
// Spins a local event loop for the given time, so painting and timers go on while the caller
// waits; a plain sleep would leave the dialog undrawn.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A file that cannot be opened is skipped silently, and the dialog then starts without that
// configuration.
void write(const QString &path, const char *text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Counted after QApplication is built, because its constructor removes the options it knows,
    // such as -platform, from argc and argv.
    if (argc < 3) {
        std::fprintf(stderr, "usage: dialogfiles_showcase alarm|screensaver|users|password OUT.png\n");
        return 2;
    }
    DesignerTheme::applyApplicationFont();
    DesignerTheme::apply(1);
    const QString which = QString::fromLocal8Bit(argv[1]);
    // Declared before the dialog, so the folder is deleted only after the dialog is gone.
    QTemporaryDir project;
    write(project.filePath("alarm_config.json"), R"([
        {"name": "罐体液位高", "description": "1 号罐液位超过上限", "enabled": true, "alarmType": "点值超出范围",
         "interval": 10, "intervalUnit": "sec", "relatedPointId": "Tank1_Level.value", "lowLow": 5, "low": 10,
         "high": 85, "highHigh": 95, "jitterDelayMs": 500},
        {"name": "通讯质量", "enabled": false, "alarmType": "质量不为 Good", "relatedPointId": "Line2_Speed"}])");
    write(project.filePath("screensaver_config.json"), R"({"enabled": true, "timeoutSeconds": 600})");
    QFile::copy(QStringLiteral(TARN_USERS_FIXTURE), project.filePath("user_permissions.json"));

    std::unique_ptr<QDialog> dialog;
    if (which == QLatin1String("alarm")) {
        DataVariable level;
        level.name = QStringLiteral("Tank1_Level");
        dialog = std::make_unique<AlarmConfigurationDialog>(project.path(), QList<DataVariable>{level});
    } else if (which == QLatin1String("screensaver")) {
        dialog = std::make_unique<ScreenSaverConfigurationDialog>(project.path());
    } else if (which == QLatin1String("users")) {
        // Held by its own type first, since groupList() and userTable() are not reachable through
        // the QDialog pointer that takes ownership below.
        auto *users = new UserPermissionsDialog(project.path());
        users->groupList()->setCurrentRow(1);
        users->userTable()->selectRow(0);
        dialog.reset(users);
    } else {
        // Any other word ends up here too, not just "password". The two entries differ by one
        // final letter, so the dialog is pictured with a repeat that does not match.
        auto *password =
            new PasswordEntryDialog(QObject::tr("设置密码"), QObject::tr("为用户「operator」设置新密码。"));
        password->passwordEdit()->setText(QStringLiteral("secret"));
        password->repeatEdit()->setText(QStringLiteral("secre"));
        dialog.reset(password);
    }
    dialog->move(30, 30);
    dialog->show();
    // show() only asks for the window; it is mapped and painted while events run, which has to
    // happen before the grab.
    settle(800);
    // Window 0 stands for the whole screen, so the picture includes what surrounds the dialog. The
    // exit code is 1 when saving fails, against 2 for wrong usage.
    return dialog->screen()->grabWindow(0).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
