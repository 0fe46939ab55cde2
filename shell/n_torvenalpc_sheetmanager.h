#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "runtime/ui/object.h"

namespace rt {
class MdiFrame;
class MenuItem;
class Window;
} // namespace rt

class m_torvenalpc_frame;

// Opens sheets by class name into the frame, keeps the list of the sheets it opened and numbers
// a sheet by the listed open sheets of its class; keeps the registered classes and mirrors them
// in the child items of the menu's Archivo > m_new.
class n_torvenalpc_sheetmanager : public rt::Object {
public:
    explicit n_torvenalpc_sheetmanager(rt::MdiFrame* frame = nullptr);

    int of_quitar_clase(const QString& clase);
    long of_cantidad_de_hojas();
    int of_abrir_hoja(const QString& clase);
    long of_quitar_hoja(rt::Window* hoja);
    long of_numero_de_hoja(rt::Window* hoja);
    int of_abrir_clases_registradas();
    int of_actualizar_menu(rt::MenuItem* menu);
    int of_inicializar_opciones();
    int of_registrar_clases(const QStringList& clases, const QStringList& titulos);
    int of_asignar_opcion(const QString& clase, const QString& titulo);
    int of_registrar_clase(const QString& clase, const QString& titulo);

    QStringList is_clases;
    QStringList is_titulos;
    QList<QPointer<rt::Window>> iw_hojas;
    QList<QPointer<rt::MenuItem>> im_opciones;

private:
    rt::MdiFrame* frame() const;
    void cargarOpciones();
    // A sheet closed without leaving the list cannot be asked its class any more: drop it.
    void olvidarHojasCerradas();

    QPointer<rt::MdiFrame> frame_;
};
