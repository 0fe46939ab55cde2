#pragma once

namespace companion_ui {

// Enters this library's windows, menus and user objects in the runtime's class registry.
void register_classes();

} // namespace companion_ui
