/*
 * Passes the tag 'q' to the base window, whose code does the rest.
 */
#include "companion/ui/w_importar_empresa_tvq.h"

w_importar_empresa_tvq::w_importar_empresa_tvq() : w_importar_empresa_tvz('q') {}
