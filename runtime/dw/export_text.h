#pragma once

#include <QString>

namespace rt {

class DataStore;

// The heading of a column or computed field in an export: the text the user reads over it (the
// header text object named after it with "_t"), its name when it has none.
QString exportHeading(DataStore& ds, const QString& name);

// A text field of a text or CSV export as a spreadsheet must read it: never as a formula (a
// leading "=", "+", "-" or "@" gets a quote in front; a number stays as it is).
QString neutralizedField(const QString& s);

} // namespace rt
