#include "runtime/ui/class_registry.h"

#include <QHash>

#include "runtime/ui/message.h"
#include "runtime/ui/object.h"

namespace rt {

namespace {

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

} // namespace rt
