// Not a test: shows each project dialog in the designer's theme and saves it (with the frame the
// window manager gives it) as a PNG file. Used under Xvfb for the screenshots in docs/.
//   dialogs_showcase OUT_DIR

#include "dialogs/newprojectdialog.h"
#include "dialogs/newscreendialog.h"
#include "dialogs/notificationpanelconfigdialog.h"
#include "dialogs/notificationpanelpreviewwidget.h"
#include "dialogs/projectpropertiesdialog.h"
#include "foundation/designertheme.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace
{
// Runs a local event loop for the given milliseconds, so show, layout and paint events are
// handled; a plain sleep would hold them back.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Grabs the picture from the screen instead of rendering the widget, because the window frame is
// not part of the widget. Returns whether the file was saved; prepare, if given, runs on the
// visible dialog.
bool shoot(QWidget &dialog, const QString &file, const std::function<void()> &prepare = {})
{
    dialog.move(20, 20);
    dialog.show();
    // The frame geometry is reliable only once the window manager has mapped and decorated the
    // window.
    settle(400);
    if (prepare) {
        prepare();
        // Leaves time for what prepare() started; the panel's default 280 ms expansion fits into
        // it.
        settle(600);
    }
    // Read after prepare(), which may have resized the dialog.
    const QRect frame = dialog.frameGeometry();
    // Window id 0 stands for the whole screen, so the frame's position selects the area to cut
    // out.
    const bool ok = dialog.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(file);
    dialog.hide();
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "failed", qPrintable(file));
    return ok;
}
} // namespace

// Exits with 0 when each picture was saved, 1 when at least one failed and 2 without an output
// folder.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Checked after QApplication is built, because it removes the options it handles itself, such
    // as -platform, from argc and argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: dialogs_showcase OUT_DIR\n");
        return 2;
    }
    DesignerTheme::applyApplicationFont();
    DesignerTheme::apply(0);
    // The folder must already exist, since saving a picture does not create it.
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    bool ok = true;

    NewProjectDialog newProject;
    newProject.locationEdit()->setText(QStringLiteral("/home/operator/projects"));
    // The &= does not short-circuit, so a failed picture still lets the later ones be taken.
    ok &= shoot(newProject, out + QStringLiteral("dialog-new-project.png"));

    ProjectData project;
    project.name = QStringLiteral("Line2");
    project.author = QStringLiteral("Operator");
    project.description = QStringLiteral("灌装线 2 的操作面板");
    project.id = QStringLiteral("5b0c6e1e-3f7e-4c55-9d3a-2f4f3f1a8c21");
    project.createdAt = QStringLiteral("2026-12-20 09:14:02");
    project.updatedAt = QStringLiteral("2026-12-27 02:40:11");
    project.font.file = QStringLiteral("fonts/YaHei.ttf");
    project.dataClient.server = QStringLiteral("192.168.1.20:8085");
    project.dataClient.token = QStringLiteral("gatewaytok");
    project.webmirror.enabled = true;
    ProjectPropertiesDialog properties(project, QStringLiteral("/home/operator/projects/Line2"), nullptr, 0);
    ok &= shoot(properties, out + QStringLiteral("dialog-project-properties.png"));
    ProjectPropertiesDialog fontView(project, QStringLiteral("/home/operator/projects/Line2"), nullptr, 0);
    fontView.findChild<QTabWidget *>()->setCurrentIndex(1);
    ok &= shoot(fontView, out + QStringLiteral("dialog-project-properties-font.png"));
    ProjectPropertiesDialog communication(project, QStringLiteral("/home/operator/projects/Line2"), nullptr, 1);
    ok &= shoot(communication, out + QStringLiteral("dialog-communication.png"));

    WidgetMeta statusBar;
    statusBar.id = QStringLiteral("status_bar");
    statusBar.name = QStringLiteral("Status Bar");
    NewScreenDialog newScreen({statusBar}, false);
    // Button 2 selects the global-widget kind, which swaps the visible boxes, hence the
    // adjustSize(). Capturing by reference is fine because shoot() calls the lambda before it
    // returns.
    ok &= shoot(newScreen, out + QStringLiteral("dialog-new-screen.png"), [&] {
        newScreen.typeGroup()->button(2)->click();
        newScreen.adjustSize();
    });

    const QVariantMap panel{{QStringLiteral("width"), 1024}, {QStringLiteral("height"), 220},
                            {QStringLiteral("radius"), 12},  {QStringLiteral("border_width"), 2},
                            {QStringLiteral("bg_opa"), 230}, {QStringLiteral("handle_width"), 60}};
    NotificationPanelConfigDialog panelEditor(1024, 600, panel, WidgetMeta());
    ok &= shoot(panelEditor, out + QStringLiteral("dialog-notification-panel.png"), [&] {
        // An unnamed findChild gives the first check box, the one that reveals the advanced rows.
        panelEditor.findChild<QCheckBox *>()->setChecked(true);
        panelEditor.findChild<QPushButton *>(QStringLiteral("expandButton"))->click();
    });
    return ok ? 0 : 1;
}
