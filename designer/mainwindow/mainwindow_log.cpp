// The log panel: the one entry point for the window's log lines and its clear button.
#include "mainwindow/mainwindow.h"

#include "canvas/canvasscene.h"
#include "foundation/programenvironment.h"
#include "foundation/steadyscrollbars.h"

#include <QDebug>
#include <QDockWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <functional>

namespace
{
// The log's vertical bar repaints only when it looks different. A line appended to a long log
// moves the range and the value by one, and the slider, already at its smallest, stays put.
class LogScrollBar : public QScrollBar
{
  public:
    using QScrollBar::QScrollBar;

    // Runs change (an append) and repaints the bar after it if its slider or ends changed.
    void steady(const std::function<void()> &change)
    {
        if (style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
            change(); // such a bar shows itself briefly on every change
            return;
        }
        const Look before = look();
        held = true;
        changed = false;
        change();
        held = false;
        if (changed && look() != before)
            QScrollBar::sliderChange(SliderValueChange);
    }

  protected:
    void sliderChange(SliderChange change) override
    {
        if (held) {
            changed = true;
            return;
        }
        QScrollBar::sliderChange(change);
    }

  private:
    struct Look {
        QRect slider;
        bool scrolls, atStart, atEnd;
        bool operator!=(const Look &o) const
        {
            return slider != o.slider || scrolls != o.scrolls || atStart != o.atStart || atEnd != o.atEnd;
        }
    };
    Look look() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                minimum() < maximum(), value() == minimum(), value() == maximum()};
    }
    bool held = false;
    bool changed = false;
};

// The log view paints its own background. The style sheet leaves a styled view's viewport
// transparent, so every appended line repainted the whole view and the frames behind it; an
// opaque viewport scrolls the lines already shown and paints only the new one.
class LogView : public QPlainTextEdit
{
  public:
    explicit LogView(QWidget *parent) : QPlainTextEdit(parent)
    {
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        // The view pages through its lines on the bar's page steps; the new bar keeps that.
        QScrollBar *stock = verticalScrollBar();
        const bool pages =
            disconnect(stock, SIGNAL(actionTriggered(int)), this, SLOT(_q_verticalScrollbarActionTriggered(int)));
        setVerticalScrollBar(new LogScrollBar(Qt::Vertical, this));
        if (pages)
            connect(verticalScrollBar(), SIGNAL(actionTriggered(int)), this,
                    SLOT(_q_verticalScrollbarActionTriggered(int)));
        layOutScrollBarsOnlyWhenShownChanges(this);
    }

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The colour the style sheet gives the view's field.
            QPainter painter(viewport());
            painter.fillRect(event->rect(), palette().brush(QPalette::Base));
        }
        QPlainTextEdit::paintEvent(event);
    }
};

// A change of the log's text, with the vertical bar repainted only if it shows the change.
void changeLog(QPlainTextEdit *view, const std::function<void()> &change)
{
    if (auto *bar = dynamic_cast<LogScrollBar *>(view->verticalScrollBar()))
        bar->steady(change);
    else
        change();
}
} // namespace

void MainWindow::createLogDock()
{
    auto *dock = new QDockWidget(tr("日志"), this);
    dock->setObjectName(QStringLiteral("logDock"));
    dock->setAllowedAreas(Qt::AllDockWidgetAreas);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    auto *panel = new QFrame(dock);
    panel->setProperty("fenRole", QStringLiteral("logPanel"));
    panel->setMinimumHeight(72);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *view = new LogView(panel);
    view->setObjectName(QStringLiteral("logView"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setMaximumBlockCount(1000);
    layout->addWidget(view);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 2, 0, 0);
    buttons->addStretch();
    // Shown only while a download or an upgrade runs.
    auto *cancelTransfer = new QPushButton(tr("取消传输"), panel);
    cancelTransfer->setObjectName(QStringLiteral("cancelTransferBtn"));
    cancelTransfer->setFixedHeight(24);
    cancelTransfer->hide();
    buttons->addWidget(cancelTransfer);
    cancelTransferButton = cancelTransfer;
    auto *clear = new QPushButton(tr("清除日志"), panel);
    clear->setObjectName(QStringLiteral("clearLogBtn"));
    clear->setFixedHeight(24);
    buttons->addWidget(clear);
    layout->addLayout(buttons);
    dock->setWidget(panel);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    logDock = dock;
    logPanel = panel;
    logView = view;
    connect(clear, &QPushButton::clicked, this, [this] {
        if (!logView)
            return;
        logView->clear();
        appendLog(tr("日志已清除"));
    });
    appendLog(tr("日志窗口已启动"));
}

void MainWindow::appendLog(const QString &message)
{
    if (message.isEmpty())
        return;
    // What the user reads in the panel is what the run log keeps of the session.
    qInfo().noquote() << message;
    if (closing || !logView)
        return;
    const QString stamp = ProgramEnvironment::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    changeLog(logView, [&] {
        logView->appendPlainText(QStringLiteral("[%1] %2").arg(stamp, message));
        logView->moveCursor(QTextCursor::End);
    });
    revisableLogScene = nullptr;
}

void MainWindow::reviseScreenOperation(const CanvasScene *scene, const QString &screenId, const QString &message,
                                       bool *revised)
{
    // Only the scene's own last line is revised; after anything else the scene logs anew.
    if (closing || !logView || revisableLogScene != scene || logView->document()->blockCount() != revisableLogBlocks)
        return;
    if (revised)
        *revised = true;
    const QString stamp = ProgramEnvironment::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    changeLog(logView, [&] {
        QTextCursor cursor(logView->document()->lastBlock());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral("[%1] %2").arg(stamp, screenOperationText(screenId, message)));
        logView->moveCursor(QTextCursor::End);
    });
}

void MainWindow::connectSceneOperationLog(CanvasScene *scene, const QString &screenId)
{
    if (!scene)
        return;
    connect(scene, &CanvasScene::operationLogged, this,
            [this, scene, screenId](const QString &message) { logScreenOperation(scene, screenId, message); });
    connect(scene, &CanvasScene::operationLogRevised, this,
            [this, scene, screenId](const QString &message, bool *revised) {
                reviseScreenOperation(scene, screenId, message, revised);
            });
}

QString MainWindow::screenOperationText(const QString &screenId, const QString &message) const
{
    QString name;
    for (const ScreenData &screen : std::as_const(project.screens)) {
        if (screen.id == screenId) {
            name = screen.name;
            break;
        }
    }
    return tr("画面[%1]：%2").arg(name.isEmpty() ? screenId : name, message);
}

void MainWindow::logScreenOperation(const CanvasScene *scene, const QString &screenId, const QString &message)
{
    appendLog(screenOperationText(screenId, message));
    if (logView) {
        revisableLogScene = scene;
        revisableLogBlocks = logView->document()->blockCount();
    }
}
