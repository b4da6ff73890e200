#pragma once

#include <QPointF>
#include <QString>

// One item moved by a command: positions in scene coordinates.
struct MoveEntry {
    QString instanceId;
    QPointF before;
    QPointF after;
};

// One instance's zOrder before and after a layer change.
struct ZOrderEntry {
    QString instanceId;
    int before = 0;
    int after = 0;
};

// Where one item is to be placed, in scene coordinates.
struct InstancePosition {
    QString instanceId;
    QPointF pos;
};
