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

// Shared objects: an instance of a class kept by the runtime under a name (case-insensitive)
// for the whole process. Register answers 1, -1 for a class that is not registered (or an empty
// name), -2 when the name is taken; unregister destroys the instance and answers 1, or -1 when
// nothing is registered under the name (a close that unregisters what it never registered).
int registerSharedObject(const QString& instanceName, const QString& className);
int unregisterSharedObject(const QString& instanceName);
// The instance registered under the name, or null.
Object* sharedObject(const QString& instanceName);

} // namespace rt
