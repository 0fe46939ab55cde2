/*
 * Turns class names into new instances through two tables of factories, one for objects and one
 * for structures, and keeps a third table of named shared instances. Names pass through the same
 * key() on registration and on lookup, so they may differ in case and outer spaces. A class has to
 * be registered before a shared object of it can be made.
 */
#include "runtime/ui/class_registry.h"

#include <QHash>
#include <QPointer>

#include "runtime/ui/message.h"
#include "runtime/ui/object.h"

namespace rt {

namespace {

// A function-local static is built on the first call, so a registration made during static
// initialisation already finds its table.
QHash<QString, ClassRegistry::ObjectFactory>& objects() {
    static QHash<QString, ClassRegistry::ObjectFactory> map;
    return map;
}

QHash<QString, ClassRegistry::StructureFactory>& structures() {
    static QHash<QString, ClassRegistry::StructureFactory> map;
    return map;
}

QString key(const QString& name) {
    return name.trimmed().toLower();
}

// A QPointer turns null when its object is destroyed elsewhere; such a stale entry counts as a
// free name.
QHash<QString, QPointer<Object>>& shared() {
    static QHash<QString, QPointer<Object>> map;
    return map;
}

} // namespace

void ClassRegistry::registerClass(const QString& name, ObjectFactory factory) {
    objects().insert(key(name), std::move(factory));
}

void ClassRegistry::registerStructure(const QString& name, StructureFactory factory) {
    structures().insert(key(name), std::move(factory));
}

bool ClassRegistry::contains(const QString& name) {
    return objects().contains(key(name)) || structures().contains(key(name));
}

Object* ClassRegistry::create(const QString& name) {
    auto it = objects().constFind(key(name));
    return it == objects().constEnd() ? nullptr : it.value()();
}

std::shared_ptr<Structure> ClassRegistry::createStructure(const QString& name) {
    auto it = structures().constFind(key(name));
    return it == structures().constEnd() ? nullptr : it.value()();
}

QStringList ClassRegistry::classNames() {
    QStringList names = objects().keys() + structures().keys();
    names.sort();
    return names;
}

Object* createObject(const QString& className) {
    return ClassRegistry::create(className);
}

int registerSharedObject(const QString& instanceName, const QString& className) {
    const QString name = key(instanceName);
    // Only the object table is asked, so the name of a structure answers -1 too.
    if (name.isEmpty() || !objects().contains(key(className)))
        return -1;
    if (shared().value(name))
        return -2;
    Object* object = ClassRegistry::create(className);
    if (!object)
        return -1;
    shared().insert(name, object);
    return 1;
}

int unregisterSharedObject(const QString& instanceName) {
    // The entry is taken out before the delete, so a destructor that looks the name up finds
    // nothing.
    const QPointer<Object> object = shared().take(key(instanceName));
    if (!object)
        return -1;
    delete object.data();
    return 1;
}

Object* sharedObject(const QString& instanceName) {
    return shared().value(key(instanceName)).data();
}

} // namespace rt
