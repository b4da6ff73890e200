#pragma once

#include "model/datavariable.h"

#include <QList>

// One list of the project's variables and the gateway's transient ones, one entry per name: the
// gateway order first, each gateway point replaced by the last project variable of its name, then
// the project variables whose names did not occur, in project order.
QList<DataVariable> mergeDataVariables(const QList<DataVariable> &projectVariables,
                                       const QList<DataVariable> &gatewayVariables);
