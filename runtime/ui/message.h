#pragma once

#include <cstdint>
#include <memory>

#include <QPointer>
#include <QString>

#include "runtime/ui/object.h"

namespace rt {

// A structure passed between windows (strdef_parametros …): a plain C++ type with a class name,
// handed over by value.
class Structure {
public:
    virtual ~Structure() = default;
    virtual QString className() const = 0;
    virtual std::shared_ptr<Structure> clone() const = 0;
};

// Gives a structure type its copy; T names itself through className().
template <class T> class StructureOf : public Structure {
public:
    std::shared_ptr<Structure> clone() const override {
        return std::make_shared<T>(static_cast<const T&>(*this));
    }
};

// What PowerObjectParm holds: nothing, an object by reference, or a copy of a structure.
class PowerObject {
public:
    PowerObject() = default;
    PowerObject(Object* object) : object_(object) {}
    PowerObject(const Structure& structure) : structure_(structure.clone()) {}

    bool isNull() const { return !structure_ && !object_; }
    Object* object() const { return object_.data(); }
    Structure* structure() const { return structure_.get(); }
    QString className() const;

    template <class T> T* as() const {
        if (structure_)
            return dynamic_cast<T*>(structure_.get());
        if constexpr (std::is_base_of_v<Object, T>)
            return dynamic_cast<T*>(object_.data());
        return nullptr;
    }

private:
    QPointer<Object> object_;
    std::shared_ptr<Structure> structure_;
};

// The application-wide message object through which windows hand parameters to the window they
// open and get its answer back. stringParm keeps null apart from "" (QString::isNull).
struct Message {
    QString stringParm;
    double doubleParm = 0;
    int32_t longParm = 0;
    PowerObject powerObjectParm;

    void clear();
};

Message& message();

// Posts the clearing of the message object that follows an open; a later open cancels it so
// the later window's posted calls still read their parameters.
void postMessageClear();
void noteMessageOpen();

} // namespace rt
