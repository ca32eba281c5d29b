#pragma once

#include <QString>

// A cell's text with the old grid's line break (CR) as the LF that a view, a printout or a
// spreadsheet cell breaks its lines at.
inline QString WithLineFeeds(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}
