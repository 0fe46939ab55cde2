#pragma once

namespace tvqwin01 {

// Enters this library's windows, menus and user objects in the runtime's class registry.
void register_classes();

} // namespace tvqwin01
