#pragma once

#include <QDate>
#include <QPointer>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include "runtime/ui/object.h"

namespace rt {
class DataWindow;
class PictureButton;
} // namespace rt

// The drop-down calendar: a date field (dw_date) with a drop-down button (p_ddlb) and a month
// grid (dw_cal, 42 day cells, Sunday first) that opens under the field, with two month pictures
// (p_prev1, p_next1) and a month scroll bar (hsb). Every change of the selected date ends with
// "ue_cambio_fecha", on the holder or on the control itself; "ue_seleccionar" asks the holder to
// take the date, "ue_Cerrar" closes the grid.
class u_ddcal : public rt::Object {
public:
    explicit u_ddcal(rt::Object* holder = nullptr, QWidget* surface = nullptr);
    ~u_ddcal() override;

    QWidget* widget() const { return widget_.data(); }
    rt::Object* iw_padre() const { return iw_padre_.data(); }
    rt::DataWindow* dw_cal() const { return dw_cal_; }
    rt::DataWindow* dw_date() const { return dw_date_; }
    QScrollBar* hsb() const { return hsb_.data(); }
    rt::PictureButton* p_ddlb() const { return p_ddlb_; }
    rt::PictureButton* p_prev1() const { return p_prev1_; }
    rt::PictureButton* p_next1() const { return p_next1_; }
    bool calendarioVisible() const;

    // --- state --------------------------------------------------------------------------------
    QDate idt_fecha;
    int ii_dia = 0;
    int ii_mes = 0;
    int ii_ano = 0;
    int ii_celda_marcada = 0;
    bool ib_marcar_dia = true;
    bool ib_permitir_seleccion = true;
    long il_color_domingo = 255;
    QString is_texto;

    // --- structure, month steps, selection
    // --------------------------------------------------------
    void uf_fijar_color_domingo(long colour);
    void uf_fijar_color_calendario(long colour);
    void uf_fijar_color_fecha(long colour);
    void uf_fijar_ancho(int width);
    int uf_posicionar_barra(const QDate& d);
    int uf_mes_anterior();
    int uf_mes_siguiente();
    int uf_alternar_calendario();
    void uf_seleccionar_celda(const QString& name, int column);

    // --- month grid and public functions -----------------------------------------------------
    void uf_fijar_fecha(const QDate& d);
    QDate uf_obtener_fecha() const { return idt_fecha; }
    void uf_mostrar_mes(const QDate& d);
    void uf_dibujar_mes(int year, int month);
    void uf_llenar_celdas(int first, int days);
    static int uf_dias_del_mes(int month, int year);
    static QString uf_nombre_mes(int month);
    static int uf_numero_mes(const QString& abbreviation);
    void uf_abrir_calendario();
    void uf_cerrar_calendario();
    void uf_mostrar_campo_fecha();
    void uf_ocultar_campo_fecha();
    void uf_mostrar_desplegable();
    void uf_ocultar_desplegable();
    void uf_marcar_dia(bool on) { ib_marcar_dia = on; }
    void uf_permitir_seleccion(bool on) { ib_permitir_seleccion = on; }
    void uf_fijar_texto(const QString& text) { is_texto = text; }

    // --- the scroll bar's events (its arrows and its thumb) ----------------------------------
    void hsb_lineleft();
    void hsb_lineright();
    void hsb_moved(int position);

private:
    void crearControles(QWidget* surface);
    void eventosDelCalendario();
    void eventosDeLaFecha();
    void mostrarCalendario(bool on);
    void escribirFecha(const QString& column);
    QString celda(int n) const;
    bool celdaNula(int n) const;
    void seleccionar(int n);
    // A Modify of the selection border whose failure the user is told of.
    void modificarBorde(const QString& expression);
    rt::Value teclaDelCalendario(int key, int flags);

    QPointer<QWidget> widget_;
    QPointer<QWidget> panel_;
    QPointer<rt::Object> iw_padre_;
    QPointer<QScrollBar> hsb_;
    rt::PictureButton* p_next1_ = nullptr;
    rt::PictureButton* p_prev1_ = nullptr;
    rt::DataWindow* dw_cal_ = nullptr;
    rt::DataWindow* dw_date_ = nullptr;
    rt::PictureButton* p_ddlb_ = nullptr;
};
