#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

namespace rt {

class Object;
class Structure;

// Class name → factory, filled by each library's register_classes(); every reference between
// libraries (open a window, create a user object) goes through it by name.
class ClassRegistry {
public:
    using ObjectFactory = std::function<Object*()>;
    using StructureFactory = std::function<std::shared_ptr<Structure>()>;

    static void registerClass(const QString& name, ObjectFactory factory);
    static void registerStructure(const QString& name, StructureFactory factory);
    static bool contains(const QString& name);
    // A new instance, or null for a name that is not registered.
    static Object* create(const QString& name);
    static std::shared_ptr<Structure> createStructure(const QString& name);
    static QStringList classNames();
};

template <class T> void registerClass(const QString& name) {
    ClassRegistry::registerClass(name, [] { return static_cast<Object*>(new T()); });
}

template <class T> void registerStructure(const QString& name) {
    ClassRegistry::registerStructure(name, [] { return std::make_shared<T>(); });
}

// Creates a user object or non-visual object by class name (null when unknown).
Object* createObject(const QString& className);

} // namespace rt
