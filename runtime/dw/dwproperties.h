#pragma once

#include <QString>
#include <QStringList>

namespace rt::dwprops {

// Whether an object of `type` (column, compute, text, line, ...) has property `prop` (lower
// case, e.g. "background.color"), and what it answers when never set. "?" = no value.
bool isKnown(const QString& type, const QString& prop);
QString defaultValue(const QString& type, const QString& prop);
// The object kinds a definition or CREATE may name.
bool isObjectType(const QString& type);

// datawindow.* properties (without the prefix). Print, export and band heights are open-ended
// families; the rest is a fixed list.
bool isKnownDataWindowProperty(const QString& prop);
QString defaultDataWindowValue(const QString& prop);

// Aliases that name the same property (".dropdownlistbox.required" = ".ddlb.required").
QString canonical(const QString& prop);

} // namespace rt::dwprops
