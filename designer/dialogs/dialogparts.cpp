/*
 * Builds small widget groups and returns raw pointers to their parts, so that the caller can
 * connect signals and set contents. The outermost piece of each group has no parent, so the caller
 * must place it in a widget or layout that takes ownership.
 */
#include "dialogparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QLabel *makeSectionTitle(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13px;"));
    return label;
}

SideListPanel makeSideListPanel(const QString &title, const QString &addText, int width)
{
    SideListPanel out;
    out.panel = new QWidget;
    out.panel->setFixedWidth(width);
    auto *layout = new QVBoxLayout(out.panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(makeSectionTitle(title));
    out.list = new QListWidget;
    out.list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The stretch factor gives the list all spare height; title and button keep theirs.
    layout->addWidget(out.list, 1);
    out.addButton = new QPushButton(addText);
    layout->addWidget(out.addButton);
    return out;
}

OkCancelRow makeOkCancelRow(const QString &okText, const QString &cancelText)
{
    OkCancelRow out;
    out.layout = new QHBoxLayout;
    // The stretch comes before the buttons and so pushes them to the right edge.
    out.layout->addStretch();
    out.ok = new QPushButton(okText);
    out.ok->setDefault(true);
    out.cancel = new QPushButton(cancelText);
    out.layout->addWidget(out.ok);
    out.layout->addWidget(out.cancel);
    return out;
}
