#pragma once

#include <QList>
#include <QString>

// The gateway import text: one point a line, "point id,variable name,type". Fields are separated
// by runs of tabs, commas or semicolons; lines by runs of carriage returns and line feeds; blank
// lines and lines beginning with "#" are skipped. A field that begins with a double quote is read
// whole up to its closing quote, a doubled quote inside standing for one quote, so a point id may
// hold separators and line breaks.

struct GatewayImportEntry {
    QString pointId; // never empty
    QString name;    // the second field as given; empty when absent
    QString type;    // "number", "string", "boolean" or "list"; "string" for anything else

    bool operator==(const GatewayImportEntry &o) const
    {
        return pointId == o.pointId && name == o.name && type == o.type;
    }
};

// One line of the import text for a point; a field holding a separator, a double quote or a line
// break, an empty field, one with blanks at either end, or a point id that would read as a comment,
// is written in double quotes.
QString gatewayImportLine(const QString &pointId, const QString &variableName);

// Every line of the text with a non-empty point id, in text order; repeated ids are kept (the
// caller knows which ids the project already has).
QList<GatewayImportEntry> parseGatewayImportText(const QString &text);
