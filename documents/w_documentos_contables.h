#pragma once

#include <memory>
#include <optional>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "runtime/core/decimal.h"
#include "shell/w_torvenalpc_basesheet.h"

class QLabel;
class QTabWidget;
class QWidget;
class vo_botones_documentos_contables;

namespace rt {
class DataStore;
class Transaction;
} // namespace rt

// The accounting-document entry window: one working period and one document type at a time;
// the header (dw_1), the journal lines (dw_2) and two application lists (dw_cxx_1, dw_cxx_2)
// of one document, saved together in one transaction. The header's validation, the journal's
// automatic lines and the applications' look-ups extend it through the events and members
// named here.
class w_documentos_contables : public w_torvenalpc_basesheet {
public:
    w_documentos_contables();
    ~w_documentos_contables() override;

    // --- controls (after the inherited dw_3, dw_2, dw_1) ----------------------------------------
    vo_botones_documentos_contables* uo_botones = nullptr;
    QLabel* st_nombre_documento = nullptr;
    QLabel* st_campo = nullptr;
    QLabel* st_color_documento = nullptr;
    rt::DataWindow* dw_4 = nullptr;
    QTabWidget* tab_cxx = nullptr;
    QWidget* tabpage_cxx_1 = nullptr;
    QWidget* tabpage_cxx_2 = nullptr;
    rt::DataWindow* dw_cxx_1 = nullptr;
    rt::DataWindow* dw_cxx_2 = nullptr;
    // The references each list leaves in the window when it is made.
    QPointer<rt::DataWindow> idw_cxx_1;
    QPointer<rt::DataWindow> idw_cxx_2;

    // --- window state --------------------------------------------------------------------------
    QString is_parametro;
    QPointer<w_documentos_contables> iw_esta_ventana;
    QString is_id_periodo_mensual;
    QDate id_fecha_periodo;
    QString is_nombre_periodo;
    QString is_tipo_documento;
    int il_ancho_encabezado = 0;
    QString is_formato_visual_cuenta;
    std::unique_ptr<rt::DataStore> ids_archivos_fel;
    // The header mirror: the last value entered in each header field (Ctrl+A).
    std::unique_ptr<rt::DataStore> ids_encabezado;
    // 2 the journal, 3 and 4 the application lists: the list that last had the focus.
    int ii_dw_activo = 0;
    // How the current command started: "M" button or menu, "T" key.
    QString is_bandera_edicion;
    // "yymmdd" + "hhmmssf.fff" of the document started last.
    QString is_marca_de_sesion;
    // Keys taken in one step for a run that adds many journal lines; each new line takes the
    // first, else a key of its own.
    QStringList il_llaves_reservadas;
    // The electronic-invoice amount F5 puts into `valor`.
    QString is_valor_f5;
    QString is_columna_enter;
    // TRUE lets the total's branch ask which category column takes the total; FALSE only
    // while the IVA split opened from `valor` is open.
    bool ib_preguntar_columna_total = true;
    bool ib_mostrar_error_de_item = true;
    QString is_numero_documento;
    // The default of the category question ("1" Bienes, "2" Servicios, "3" Combustibles),
    // one for every document window of the run.
    static QString ss_columna_del_total;
    // The electronic-invoice hint shows once per run, in whichever window comes first.
    static bool sb_sugerencia_f5;
    // Shift was held with F2: the NIT fields open the second NIT chooser.
    bool ib_ayuda_alterna = false;

    // --- type settings (wf_configurar_tipo_de_documento) --------------------------------------
    QString is_nombre_tipo;
    long il_color_tipo = 0;
    QString is_forma_iva;
    QString is_serie_por_defecto;
    QString is_cuenta_docto;
    QString is_cuenta_iva;
    QString is_cuenta_complemento;
    QString is_cuenta_cambio;
    QString is_moneda_local;
    QString is_cuenta_isr;
    QString is_cuenta_isr_credito;
    int ii_signo_isr = 0;
    int ii_signo_isr_credito = 0;
    int ii_signo_docto = 0;
    // The type's stored sign, as the IVA split reads it; the lines use ii_signo_docto.
    int ii_signo_contable = 0;
    int ii_descontar_isr = 0;
    int ii_clase_documento = 0;
    QString is_cuenta_bancaria;
    QString is_bloqueo_sesiones;
    QString is_modo_cxx_1;
    // The related-documents sheets of the header and of a journal line.
    rt::WindowPtr iw_relacionados;
    rt::WindowPtr iw_relacionados_detalle;
    QString is_modo_cxx_2;
    QString is_nit_obligatorio;
    QString is_requiere_nit_cxx;
    QString is_requiere_nit2_cxx;
    QString is_usa_librado;
    // The column modes of the header fields, by setting name ("usa_nit" ...).
    QHash<QString, QString> is_modos;

    // --- lifecycle (window) -------------------------------------------------------------------
    void wf_post_open() override;
    int wf_fijar_periodo_de_trabajo(const QString& periodo);
    QString wf_tipo_de_documento() const { return is_tipo_documento; }

    // --- type set-up and protection ----------------------------------------------------------
    int wf_configurar_tipo_de_documento(const QString& tipo);
    int wf_modo_columna(rt::DataWindow* dw, const QString& columna, const QString& modo,
                        long color_editable, long color_solo_lectura);
    int wf_columna_editable_en_nuevos(rt::DataWindow* dw, const QString& columna);
    int wf_columna_protegida(rt::DataWindow* dw, const QString& columna);
    int wf_columna_protegida_salvo_nuevos(rt::DataWindow* dw, const QString& columna);
    int wf_columna_detalle_salvo_nuevos(rt::DataWindow* dw, const QString& columna);
    int wf_columna_requerida(rt::DataWindow* dw, const QString& columna, const QString& bandera);
    int wf_proteger_segun_tipo();
    int wf_proteger_fijo();

    // --- the document ---------------------------------------------------------------------------
    bool wf_salvar();
    // The stored lines of the header's document inside the save's transaction: Σ debe = Σ haber,
    // Σ cantidad = Σ (debe − haber), every line with its account. Says why when not.
    bool wf_asiento_guardado_cuadra(rt::Transaction* t);
    int wf_cargar_documento(const QString& id_documento);
    void wf_anular(bool pregunta_reduccion);
    bool wf_estado_es(const QString& estado);
    bool wf_documento_de_anulacion();
    int wf_llamar_funcion_global(const QString& titulo, const QString& mensaje);
    QString wf_buscar_cuenta(const QString& cuenta);

    // --- navigation and prompts ----------------------------------------------------------------
    int wf_navegar(long paso);
    bool wf_filas_modificadas();
    int wf_preguntar_salvar(bool parar_en_no);

    // --- the header (w_documentos_contables_encabezado.cpp) ------------------------------------
    using Monto = std::optional<rt::Decimal>;
    // The header's item validation: 0 store the value, 1 refuse it, 2 refuse the text (the
    // branch wrote the column itself).
    int wf_validar_encabezado(long fila, const QString& columna, const QString& escrito);
    // Another document of the company holds this series and number (by type, IVA form or NIT
    // as the type's IVA form says); a failed look-up answers true after showing the error.
    bool wf_verificar_serie_numero(const QString& numero);
    // The save's own checks on the header's final values: the series and number another
    // document holds (asked again unless already taken for these values) and the counterpart's
    // name from the register. False stops the save.
    bool verificarEncabezadoAlSalvar();

    // --- journal lines the window writes (w_documentos_contables_lineas.cpp) --------------------
    QString wf_descripcion_de_linea(const QString& nit, int modo);
    int wf_linea_automatica_iva(Monto base, Monto monto, const QString& descripcion);
    int wf_linea_automatica_documento(Monto monto, const QString& descripcion);
    int wf_linea_automatica_isr(const QString& id_cuenta, Monto monto, const QString& descripcion);
    int wf_linea_automatica_complemento(Monto monto, const QString& modo,
                                        const QString& descripcion);
    int wf_linea_automatica_diferencial_cambiario(Monto monto, const QString& descripcion);

    // --- templates and copy of another document (w_documentos_contables_plantillas.cpp) --------
    // Adds the lines of the NIT's template ("NIT") or of one chosen for the type (any other
    // mode): 1 done, -1 stopped.
    int wf_aplicar_plantilla(const QString& modo);
    // Makes the stored document the template of its NIT, committed at once.
    void wf_guardar_plantilla();
    // Copies another stored document of the type: the header on request, then its lines.
    void wf_copiar();
    // --- the journal lines' own behaviour (w_documentos_contables_diario.cpp) ------------------
    int wf_mensaje(const QString& titulo, const QString& texto);
    void wf_proteger_columna(rt::DataWindow* dw, const QString& columna);
    // --- the application lists (w_documentos_contables_aplicaciones.cpp) --------------------
    // Fill the current row of list 1 or 2 from the chosen document: 1 filled, -1 not found or
    // failed (list 2 shows the database's text).
    int wf_aplicar_documento_cxx_1(const QString& id);
    int wf_aplicar_documento_cxx_2(const QString& id);
    // What F2 hands the document chooser: list number, kind, date dd/mm/yyyy and NIT.
    QString wf_parametro_seleccion_cxx(int lista) const;
    // Switches `version_cxx` of the header between 1 and 2 after the question.
    void wf_cambiar_version_cxx();

    rt::Transaction* transaccion() const;
    // The session stamp of a document started at that moment: "yymmdd" + "hhmmssf.fff".
    static QString marcaDeSesion(const QDateTime& momento);

private:
    // The save's number draw and its two checks, prepared once on the transaction they run on.
    struct SentenciasDelGuardado;
    SentenciasDelGuardado& sentenciasDelGuardado(rt::Transaction* t);
    std::unique_ptr<SentenciasDelGuardado> sentencias_;

    void crearControles();
    // The sides of the automatic lines follow the type's fiscal form (read after its settings).
    void ladosPorFormaFiscal();
    void definirEventosVentana();
    void definirEventosEncabezado();
    void definirEventosDetalle();
    void definirEventosLista(rt::DataWindow* dw, int activo, const QString& cxx);
    void definirEventosPlantillas();
    void acomodar();
    void imprimir(rt::WindowPtr& variable, const QString& clase);
    // The report sheet of the documents related to a document or a line, opened with its id.
    void abrirRelacionados(rt::WindowPtr& variable, const QString& clase, const QString& id);

    // Yes/No in the form the command source asks for; default option or button 2 unless told.
    int preguntar(const QString& titulo, const QString& texto, int icono, int por_defecto = 2);
    rt::Value teclaDeEncabezado(int tecla, int banderas);
    bool repetirUltimaEntrada();
    void recordarEntrada(const QString& columna, const QString& texto);
    int eliminarFilaDeLista(rt::DataWindow* dw);
    int eliminarLineaDeDiario();
    // The journal's lines and keys (w_documentos_contables_diario.cpp).
    int agregarLineaDeDiario();
    int validarLineaDeDiario(long fila, const QString& columna, const QString& escrito);
    // Stored in another editing session than the window's (none while it has no stamp).
    bool lineaDeSesionAnterior(long fila);
    // The type forbids changing the amounts of that earlier-session line.
    bool montoBloqueado(long fila);
    void enfocarDiario();
    rt::Value teclaDeDiario(int tecla, int banderas);
    rt::Value enterEnDiario(long fila, const QString& columna);
    void avanzarEnDiario();
    // F5 (the balancing amount) or Shift+F5 (the document's value) into the current line.
    void montoEnDiario(long fila, bool valorDelDocumento);
    void nuevoDocumentoDesdeDiario();
    // A refused amount's message is on its way.
    bool ib_aviso_de_monto = false;
    // Reads the account's name into `nombre`; true when it is a summary account.
    bool datosDeCuenta(const QString& id_cuenta, rt::Value* nombre);
    void ponerNombreDeCuenta(long fila, const QString& id_cuenta);
    // The header's own events and look-ups (w_documentos_contables_encabezado.cpp).
    void definirEventosValidacion();
    int validarSerie(long fila, const QString& escrito);
    int validarSucursal(long fila, const QString& escrito);
    int validarNumero(long fila, const QString& escrito);
    int validarFecha(const QString& escrito);
    int validarNitCxx(long fila, const QString& columna, const QString& escrito);
    int validarNit(long fila, const QString& escrito);
    int validarValor(long fila, const QString& escrito);
    void ayudaEnLinea();
    void documentoDeFel();
    // The automatic line on the account, if any, set to 0 on both sides: true when found.
    bool ponerEnCero(const QString& id_cuenta);
    // As wf_verificar_serie_numero, leaving out the stored document with that key.
    bool serieNumeroRepetido(const QString& numero, const QString& excluir);
    // The series, number, NIT and type whose repetition the user already took.
    QString is_repetido_aceptado;
    int escribirLineaAutomatica(const QString& id_cuenta, const QString& codigo, Monto monto,
                                const QString& descripcion, bool balancear);
    // The row status of a whole row of the primary buffer (not modified when there is none).
    static int estadoDeFila(rt::DataWindow* dw, long fila);

    // The working period's fixed-asset depreciation (w_documentos_contables_depreciaciones.cpp).
    void definirEventosDepreciaciones();
    void generarDepreciaciones(bool detallado);
    long filaParaDepreciacion(bool agregar_si_vacio);
    void pasadaConsolidada(rt::DataStore& datos, const QString& columna_codigo,
                           const QString& columna_id, bool credito, const QString& descripcion);
    // The application lists (w_documentos_contables_aplicaciones.cpp).
    void definirEventosAplicaciones();
    rt::Value teclaDeAplicacion(rt::DataWindow* dw, int lista, int tecla, int banderas);
    // True when the key ran one of the list's commands.
    bool accionDeTeclaDeAplicacion(rt::DataWindow* dw, int lista, int tecla, int banderas);
    void teclaEnterDeAplicacion(rt::DataWindow* dw);
    void nuevoDocumentoDesdeLista();
    int agregarFilaDeAplicacion(rt::DataWindow* dw);
    // 2 drops the typed text (the value would not fit), 0 takes it.
    int calcularValorDeAplicacion(rt::DataWindow* dw, const QString& escrito);
    void seleccionarDocumentoCxx(int lista);
    void proponerPorAplicar(rt::DataWindow* dw);
    int aplicarDocumentoCxx(int lista, const QString& id);
    // A number typed in serie_y_numero: the one document F2 would offer under it fills the row
    // (2); none or several are refused with a message (1).
    int buscarDocumentoEscrito(rt::DataWindow* dw, int lista, const QString& escrito);
    bool ib_numero_rechazado = false; // the refusal above was told; the list's error box is not

    // The window closed during its open (no company): its post-open step does nothing.
    bool invalidarApertura_ = false;
};
