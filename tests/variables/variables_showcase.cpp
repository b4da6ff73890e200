// Not a test: shows the gateway point dock loaded from a running stand-in gateway beside the variable
// picker on its variables, in the designer's theme, and saves the screen as a PNG file. Used under
// Xvfb for the screenshot in docs/.
//   variables_showcase PORT OUT_DIR [SEARCH]

#include "foundation/designertheme.h"
#include "model/mergedatavariables.h"
#include "model/projectdata.h"
#include "variables/gatewaypointdock.h"
#include "variables/variableselectdialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace
{
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: variables_showcase PORT OUT_DIR [SEARCH]\n");
        return 2;
    }
    DesignerTheme::applyApplicationFont();
    DesignerTheme::apply(1);
    const QString out = QString::fromLocal8Bit(argv[2]);

    ProjectData project;
    project.dataClient.server = QStringLiteral("127.0.0.1:%1").arg(QString::fromLocal8Bit(argv[1]));
    DataVariable speed;
    speed.id = QStringLiteral("c7a1");
    speed.name = QStringLiteral("$Line2_Speed");
    speed.type = QStringLiteral("string");
    speed.source = QStringLiteral("gateway");
    speed.group = QStringLiteral("已绑定的网关变量.Line2");
    speed.externalId = QStringLiteral("Line2.Speed");
    speed.description = QStringLiteral("网关点位：Line2.Speed");
    project.dataVariables.append(speed);
    DataVariable user;
    user.name = QStringLiteral("$setpoint");
    user.description = QStringLiteral("项目级数据变量");
    project.dataVariables.append(user);

    GatewayPointDock dock;
    dock.setProject(&project);
    dock.setFloating(true);
    dock.resize(460, 560);
    dock.move(40, 40);
    dock.show();
    QEventLoop loaded;
    QObject::connect(&dock, &GatewayPointDock::gatewayConnectionFinished, &loaded, &QEventLoop::quit);
    dock.connectGateway();
    loaded.exec();
    settle(500); // the real-data reply brings the meta fields
    if (argc > 3)
        dock.findChild<QLineEdit *>(QStringLiteral("gwSearchEdit"))->setText(QString::fromLocal8Bit(argv[3]));
    dock.findChild<QTreeWidget *>(QStringLiteral("gwPointTree"))->expandAll();
    settle(300);
    const QList<DataVariable> gateway = dock.gatewayVariables();
    VariableSelectDialog picker(mergeDataVariables(project.dataVariables, gateway),
                                QStringLiteral("$Line1_Temp.value"));
    picker.setGatewayVariables(gateway);
    picker.move(540, 40);
    picker.show();
    settle(600);
    // The whole screen, so both windows keep the frames the window manager gives them.
    return dock.screen()->grabWindow(0).save(out + QStringLiteral("/variables-dock-and-picker.png")) ? 0 : 1;
}
