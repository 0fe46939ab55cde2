#pragma once

#include <ostream>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "dashboard/w_dashboard1.h"
#include "runtime/core/value.h"
#include "runtime/ui/window.h"
#include "tests/companion_ui/masters_support.h"

class w_torvenalpc_frame_base;

// Readable failures: texts and values as they read.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(", ").toStdString() << ']';
}
namespace rt {
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << (v.isNull() ? std::string("null") : v.toString().toStdString());
}
} // namespace rt

namespace tablero_test {

// The demo books with the demo company selected, a frame to open documents in, and the
// dashboard opened as the menu opens it; every retrieval it makes is recorded.
class Tablero : public masters_support::DemoBooksTest {
protected:
    void SetUp() override;
    void TearDown() override;

    w_dashboard1* abrir();
    // The retrievals recorded since the last call ("dw_8", "dw_5" ...), in order.
    QStringList recuperados();
    // The arguments of the last retrieval of that control.
    QList<rt::Value> argumentos(const QString& control) const;
    QString periodo(int correlativo);
    // Marks a row's include flag as the user does: the value stored, then item-changed.
    void marcar(rt::DataWindow* dw, long fila, const QString& valor);
    rt::Value sumaDecimal(const QString& sql, const QList<rt::Value>& params = {});

    QPointer<w_dashboard1> w;
    rt::WindowPtr variable;
    QPointer<w_torvenalpc_frame_base> marco;
    rt::WindowPtr marcoVar;
    QStringList registro;
    QList<QPair<QString, QList<rt::Value>>> llamadas;
};

} // namespace tablero_test
