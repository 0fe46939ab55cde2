/*
 * Builds a centred bold label and drives it by two events: open takes the text from the message's
 * string parameter and starts the timer, and each timer event flips the label's visibility.
 */
#include "shell/w_preparando.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "runtime/ui/message.h"
#include "runtime/ui/units.h"

w_preparando::w_preparando() : rt::Window(rt::WindowType::Popup) {
    setClassName(QStringLiteral("w_preparando"));
    setTitle(QStringLiteral("Un momento, por favor"));
    st_texto = new QLabel(QStringLiteral("Preparando..."), widget());
    st_texto->setObjectName(QStringLiteral("st_texto"));
    st_texto->setAlignment(Qt::AlignCenter);
    QFont f = st_texto->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    st_texto->setFont(f);
    auto* layout = new QVBoxLayout(widget());
    layout->addWidget(st_texto);
    widget()->resize(rt::unitsToPixelsX(1400), rt::unitsToPixelsY(300));

    on(QStringLiteral("open"), [this](const rt::Args&) {
        const QString texto = rt::message().stringParm;
        // Without a parameter the label keeps "Preparando...".
        if (!texto.isEmpty())
            st_texto->setText(texto);
        timer(0.5);
        return rt::Value();
    });
    on(QStringLiteral("timer"), [this](const rt::Args&) {
        // isHidden() reports the label's own state; isVisible() would also be false while the
        // window itself is not shown.
        st_texto->setVisible(st_texto->isHidden());
        return rt::Value();
    });
}
