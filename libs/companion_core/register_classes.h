#pragma once

namespace companion_core {

// Enters this library's windows, menus and user objects in the runtime's class registry.
void register_classes();

} // namespace companion_core
