#include "menu/correcciones_automatizadas.h"

#include <QRegularExpression>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "menu/rutinas_de_soporte.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/core/value.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/key_state.h"
#include "runtime/sys/registry.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message.h"

namespace {

struct Sentencia {
    const char* sql;
    int empresas; // how many times the working company's id is bound
};

// --- the statements --------------------------------------------------------------------------

// Forms 1 to 8 carry IVA; a small taxpayer's NIT charges none of it and is withheld nothing.
const Sentencia kIvaPequenos = {
    "update documentos_contables d set d.xml_iva = 0, d.retencion_iva = 0, d.retencion_isr = 0 "
    " where d.idf_periodo_mensual = ? and d.idf_empresa = ? "
    "   and d.forma_que_afecta_iva in ('1','2','3','4','5','6','7','8') "
    "   and exists (select 1 from nits n where n.nit = d.nit and n.pequeno_contribuyente = 'S') "
    "   and (d.xml_iva is distinct from 0 or d.retencion_iva is distinct from 0 "
    "        or d.retencion_isr is distinct from 0)",
    0};

// cantidad is debe - haber on every stored line.
const Sentencia kCantidadesNull = {
    "update detalles_de_diario set cantidad = coalesce(debe, 0) - coalesce(haber, 0) "
    " where cantidad is null",
    0};

// Two steps (the year's numbers are all taken): first above the range, then back into it;
// the third step checks that every year of the company holds 1 to 13 once each.
const Sentencia kOrdenEmpresa[] = {
    {"execute procedure sp_ordenar_periodos(?, 1)", 1},
    {"execute procedure sp_ordenar_periodos(?, 2)", 1},
    {"execute procedure sp_ordenar_periodos(?, 3)", 1},
};
const Sentencia kOrdenTodas[] = {
    {"execute procedure sp_ordenar_periodos(null, 1)", 0},
    {"execute procedure sp_ordenar_periodos(null, 2)", 0},
};

const Sentencia kAplicacionesNull[] = {
    {"update aplicaciones set cantidad_aplicacion = coalesce(cantidad_aplicacion, 0), "
     "       tasa_de_cambio = coalesce(tasa_de_cambio, 1) "
     " where cantidad_aplicacion is null or tasa_de_cambio is null",
     0},
    {"update aplicaciones set valor = cast(round(cantidad_aplicacion * tasa_de_cambio, 2) "
     "       as numeric(18,2)) where valor is null",
     0},
};

// A branch of another company is replaced by the row's own company's branch of the same code,
// or by none when the company has no such branch.
const Sentencia kSucursalesTipos = {
    "update documentos d set d.idf_sucursal = "
    "  (select min(p.id_sucursal) from sucursales p "
    "     join sucursales a on a.id_sucursal = d.idf_sucursal "
    "    where p.idf_empresa = d.idf_empresa and p.sucursal = a.sucursal) "
    " where d.idf_empresa = ? and d.idf_sucursal is not null "
    "   and not exists (select 1 from sucursales s "
    "                    where s.id_sucursal = d.idf_sucursal and s.idf_empresa = ?)",
    2};
// Documents of closed months stay as they are: the books of a closed month do not change.
const Sentencia kSucursalesDocumentos = {
    "update documentos_contables d set d.idf_sucursal = "
    "  (select min(p.id_sucursal) from sucursales p "
    "     join sucursales a on a.id_sucursal = d.idf_sucursal "
    "    where p.idf_empresa = d.idf_empresa and p.sucursal = a.sucursal) "
    " where d.idf_sucursal is not null "
    "   and not exists (select 1 from sucursales s "
    "                    where s.id_sucursal = d.idf_sucursal and s.idf_empresa = d.idf_empresa) "
    "   and exists (select 1 from periodos_mensuales pm "
    "                where pm.id_periodo_mensual = d.idf_periodo_mensual "
    "                  and pm.periodo_abierto = 'S')",
    0};

// The new-year problem: a month whose entry counter stayed behind the entry numbers already
// stored in it (a year opened from a copy of the last one) hands out numbers in use, and the
// first save of the new year is refused. The counter moves up to the highest stored number.
const Sentencia kNuevoAno = {
    "update periodos_mensuales pm set pm.sq_doctos_en_periodo = "
    "  (select max(dc.secuencia) from documentos_contables dc "
    "    where dc.idf_periodo_mensual = pm.id_periodo_mensual) "
    " where pm.idf_periodo_anual in (select pa.id_periodo_anual from periodos_anuales pa "
    "                                 where pa.idf_empresa = ?) "
    "   and coalesce(pm.sq_doctos_en_periodo, 0) < "
    "       (select coalesce(max(dc.secuencia), 0) from documentos_contables dc "
    "         where dc.idf_periodo_mensual = pm.id_periodo_mensual)",
    1};

rt::Transaction* transaccion() {
    return f_transaccion_principal();
}

// Runs one statement with the company id bound as often as it asks (read anew each time);
// answers the transaction's SQL code.
int ejecutar(const Sentencia& s, const QList<rt::Value>& antes = {}) {
    QList<rt::Value> params = antes;
    for (int i = 0; i < s.empresas; ++i)
        params.append(rt::Value(gs_id_empresa));
    rt::Transaction* t = transaccion();
    if (!t)
        return -1;
    t->execute(QString::fromUtf8(s.sql), params);
    return t->sqlCode();
}

QString errorDeLaBase() {
    rt::Transaction* t = transaccion();
    return f_texto_de_error_de_base(t ? t->sqlErrText()
                                      : QStringLiteral("No hay conexión con la base de datos."));
}

void deshacer() {
    if (rt::Transaction* t = transaccion())
        t->rollback();
}

// COMMIT, with its own result looked at: a refused commit is rolled back and said.
bool confirmar() {
    rt::Transaction* t = transaccion();
    if (!t)
        return false;
    if (t->commit() && t->sqlCode() == 0)
        return true;
    f_mensaje(QStringLiteral("Error"), errorDeLaBase());
    deshacer();
    return false;
}

// Runs the statements one after the other and stops at the first that fails (100, nothing
// changed, is no failure); true when all ran. The failing one's text is left on the
// transaction for the caller.
bool ejecutarTodas(const Sentencia* s, int n) {
    for (int i = 0; i < n; ++i) {
        if (ejecutar(s[i]) < 0)
            return false;
    }
    return true;
}

} // namespace

QString f_texto_de_error_de_base(const QString& texto) {
    static const QRegularExpression cerrado(
        QStringLiteral("El período \\S+ está cerrado\\. Ábralo para cambiar sus documentos\\."));
    const QRegularExpressionMatch m = cerrado.match(texto);
    if (m.hasMatch())
        return m.captured(0) + QStringLiteral(" No se hizo ningún cambio.");
    return texto;
}

QList<int> f_teclas_de_soporte() {
    QString valor;
    rt::registryGet(gs_registro_estacion, QStringLiteral("TeclasDeSoporte"), valor);
    if (valor.trimmed().isEmpty())
        valor = QStringLiteral("Control+Shift+S");
    QList<int> teclas;
    for (const QString& parte : valor.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const QString p = parte.trimmed().toUpper();
        if (p == QLatin1String("CONTROL") || p == QLatin1String("CTRL"))
            teclas.append(rt::vk::Control);
        else if (p == QLatin1String("SHIFT"))
            teclas.append(rt::vk::Shift);
        else if (p == QLatin1String("ALT"))
            teclas.append(rt::vk::Alt);
        else if (p.size() == 1 && p[0] >= QLatin1Char('A') && p[0] <= QLatin1Char('Z'))
            teclas.append(rt::vk::KeyA + (p[0].unicode() - 'A'));
    }
    // A setting that names fewer than three keys could open the gate with less: the default.
    if (teclas.size() != 3)
        teclas = {rt::vk::Control, rt::vk::Shift, rt::vk::KeyA + ('S' - 'A')};
    return teclas;
}

void f_corregir_iva_pequenos() {
    if (f_mensaje(QStringLiteral("Delicado"),
                  QStringLiteral("Por favor confirme una operación delicada. ¿Está seguro que "
                                 "desea volver a cero el IVA de documentos de compra y venta de "
                                 "pequeños contribuyentes?"),
                  3, 4, 2) == 2)
        return;
    rt::message().stringParm = QString();
    if (f_abrir_variable_con_parametro(QStringLiteral("gw_mes_pequenos_contribuyentes"),
                                       gs_id_empresa) != 1)
        return;
    const QString mes = rt::message().stringParm;
    if (mes.isEmpty())
        return;
    // Nothing to reset (100) is no failure.
    if (ejecutar(kIvaPequenos, {rt::Value(mes), rt::Value(gs_id_empresa)}) < 0) {
        f_mensaje(QStringLiteral("Error"), errorDeLaBase());
        deshacer();
        return;
    }
    if (!confirmar())
        return;
    f_mensaje(QStringLiteral("Éxito"),
              QStringLiteral("Comando de actualización realizadon con éxito. He eliminado con "
                             "éxito los valores de IVA para el mes solicitado"));
}

void f_corregir_cantidades_null() {
    if (f_mensaje(QStringLiteral("Delicado"),
                  QStringLiteral("Por favor confirme una operación delicada. ¿Está seguro que "
                                 "desea volver a cero los valores NULL de los detalles de diario?"),
                  3, 4, 2) == 2)
        return;
    if (ejecutar(kCantidadesNull) < 0) {
        f_mensaje(QStringLiteral("Error"), errorDeLaBase());
        deshacer();
        return;
    }
    if (!confirmar())
        return;
    f_mensaje(QStringLiteral("Proceso terminado"),
              QStringLiteral("He corregido todos los detalles que tenían NULL en la cantidad y los "
                             "he convertido en 0"));
}

void f_corregir_orden_de_periodos(bool todas) {
    if (todas) {
        for (int tecla : f_teclas_de_soporte()) {
            if (!rt::keyDown(tecla)) {
                f_mensaje(QStringLiteral("Alerta"),
                          QStringLiteral("Opcion solo ejecutable bajo control del departamento de "
                                         "soporte"));
                return;
            }
        }
    }
    if (f_mensaje(QStringLiteral("Alerta"),
                  QStringLiteral("Se dispone a hacer una operación delicada y mas le vale que "
                                 "tenga instrucciones de Velmora. Asegúrese de haber sacado un "
                                 "backup de la empresa"),
                  1, 5, 3) != 1)
        return;
    const bool bien = todas ? ejecutarTodas(kOrdenTodas, 2) : ejecutarTodas(kOrdenEmpresa, 3);
    // The failure's text is read before the question, which runs no statement.
    const QString error = bien ? QString() : errorDeLaBase();
    if (f_mensaje(QStringLiteral("Alerta del sistema"),
                  QStringLiteral("¿Los cambios fueron hechos. Todavía los puedo revertir. ¿Desea "
                                 "que los revierta?"),
                  3, 4, 2) == 1) {
        deshacer();
        f_mensaje(QStringLiteral("Confirmación del sistema"),
                  QStringLiteral("NO SE HIZO NINGÚN CAMBIO"), 1);
        return;
    }
    if (!bien) {
        f_mensaje(QStringLiteral("Error"), error);
        deshacer();
        return;
    }
    if (!confirmar())
        return;
    f_mensaje(QStringLiteral("Confirmación del sistema"),
              QStringLiteral("Los cambios fueron hechos"), 1);
}

void f_corregir_aplicaciones_null() {
    const QString pregunta =
        QStringLiteral("Proceso delicado. No lo ejecute si no es por instrucciones de Velmora. ");
    if (f_mensaje(QStringLiteral("Confirme"), pregunta + QStringLiteral("¿Desea continuar?"), 3, 5,
                  2) != 1)
        return;
    if (!ejecutarTodas(kAplicacionesNull, 2)) {
        f_mensaje(QStringLiteral("Error"), errorDeLaBase());
        deshacer();
        return;
    }
    if (f_mensaje(QStringLiteral("Confirme"),
                  pregunta + QStringLiteral("¿Desea asegurar los cambios ya efectuados ?"), 3, 5,
                  2) == 1)
        confirmar();
    else
        deshacer();
}

void f_corregir_sucursales(bool documentos_contables) {
    const QString tabla = documentos_contables ? QStringLiteral("Documentos Contables")
                                               : QStringLiteral("DOCUMENTOS");
    const QString pregunta = documentos_contables
                                 ? QStringLiteral("Corrección automática de sucursales en "
                                                  "'Documentos Contables'. ¿Desea ejecutarlo?")
                                 : QStringLiteral("Corrección automática de sucursales en 'Tipos "
                                                  "de Documento'. ¿Desea ejecutarlo?");
    if (f_mensaje(QStringLiteral("Confirme"), pregunta, 3, 4, 2) == 2)
        return;
    if (ejecutar(documentos_contables ? kSucursalesDocumentos : kSucursalesTipos) < 0) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No he conseguido efectuar la actualización"));
        deshacer();
        return;
    }
    if (!confirmar())
        return;
    f_mensaje(QStringLiteral("Mensaje del sistema"),
              QStringLiteral("Actualización de tabla '") + tabla + QStringLiteral("' efectuada"));
}

void f_corregir_nuevo_ano() {
    if (f_mensaje(QStringLiteral("Confirme"),
                  QStringLiteral("¿Está seguro de que desea ejecutar el proceso de correción?"), 3,
                  4, 2) == 2)
        return;
    if (ejecutar(kNuevoAno) < 0) {
        f_mensaje(QStringLiteral("Error"), errorDeLaBase());
        deshacer();
        return;
    }
    confirmar();
}

void f_menu_corregir_nits_con_cr() {
    if (f_mensaje(QStringLiteral("Alerta"),
                  QStringLiteral("Correr la corrección automatizada de CR. Si no sabe lo que esto "
                                 "significa DETÉNGASE AQUÍ ¿Está seguro que desea ejecutarlo?"),
                  1, 4, 2) == 2)
        return;
    f_corregir_nits_con_cr();
}
