/*
 * Joins two variable lists into one without repeated names. A first pass indexes the project
 * variables by name; the gateway pass then sets the order and looks up replacements, and the
 * project pass adds what is left. Both passes share the set of seen names, so the gateway pass
 * must run first.
 */
#include "model/mergedatavariables.h"

#include <QHash>
#include <QSet>

QList<DataVariable> mergeDataVariables(const QList<DataVariable> &projectVariables,
                                       const QList<DataVariable> &gatewayVariables)
{
    // Of several project variables with one name the last is the definition that counts.
    QHash<QString, int> lastByName;
    lastByName.reserve(projectVariables.size());
    for (int i = 0; i < projectVariables.size(); ++i)
        lastByName.insert(projectVariables.at(i).name, i);

    QList<DataVariable> merged;
    merged.reserve(projectVariables.size() + gatewayVariables.size());
    QSet<QString> seen;
    seen.reserve(projectVariables.size() + gatewayVariables.size());
    for (const DataVariable &gateway : gatewayVariables) {
        if (seen.contains(gateway.name))
            continue;
        seen.insert(gateway.name);
        const auto it = lastByName.constFind(gateway.name);
        merged.append(it == lastByName.constEnd() ? gateway : projectVariables.at(it.value()));
    }
    // Unlike the lookup above, the first of several equal names is taken here: for project
    // variables A1, A2 with name A and no gateway point A, A1 is kept.
    for (const DataVariable &variable : projectVariables) {
        if (seen.contains(variable.name))
            continue;
        seen.insert(variable.name);
        merged.append(variable);
    }
    return merged;
}
