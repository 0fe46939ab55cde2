#pragma once

// SIGTERM and SIGINT (closing from the terminal, the session ending) end the program the way
// closing its frame does, without the exit question: every window waiting for an answer ends
// unanswered, every question from then on takes the answer that does nothing (No, Cancel),
// the frame closes and writes its settings, and what no script committed is rolled back
// before the disconnect, so a saved document stays and nothing is half saved. A second signal
// ends the program at once.

// Starts listening (the program calls it once the embedded engine has been loaded: the engine
// puts its own handlers in place on the first attach, and they only shut the engine down).
void f_atender_senales_de_terminacion();
// Puts the handlers back after another attach; nothing when nobody listens.
void f_reinstalar_senales_de_terminacion();
// True once a signal asked the program to end.
bool f_terminando_por_senal();
// What the first signal does, once its byte has reached the event loop.
void f_terminar_por_senal();
