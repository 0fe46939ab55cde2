#pragma once

#include <utility>

#include <QList>
#include <QString>

namespace rt {

// The program's registry: string values under key paths written with "\"
// ("HKEY_CURRENT_USER\Software\…\Frame"), names without case, kept in an INI store in the
// user's configuration folder (~/.config/torvenpc/registro.ini).
class Registry {
public:
    // 1 with the value, -1 with value untouched when the key or value is missing.
    static int get(const QString& key, const QString& name, QString& value);
    // 1 stored, -1 for a key or name the store cannot hold (line breaks, "]" …).
    static int set(const QString& key, const QString& name, const QString& value);
    // Several values under one key in one write of the store (each write reaches the disk
    // before it returns); a store that already holds them all is not written at all. 1 stored,
    // -1 with nothing written when any name cannot be held.
    static int setValues(const QString& key, const QList<std::pair<QString, QString>>& values);
    static QString storePath();
    // Points the store elsewhere (tests); empty goes back to the user's folder.
    static void setStorePath(const QString& path);
};

int registryGet(const QString& key, const QString& name, QString& value);
int registrySet(const QString& key, const QString& name, const QString& value);

} // namespace rt
