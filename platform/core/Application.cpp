/*
 * One process-wide flag: Quit only sets it, and it stays until ClearQuit.
 */
#include "platform/core/Application.h"

namespace ot {

namespace {
bool g_quit = false;
}  // namespace

void Application::Quit() {
    g_quit = true;
}
bool Application::quitRequested() {
    return g_quit;
}
void Application::ClearQuit() {
    g_quit = false;
}

}  // namespace ot
