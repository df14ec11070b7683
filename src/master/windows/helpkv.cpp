#include "master/windows/helpkv.h"
namespace tav::master::windows {
void registerHelpkv(core::WindowRegistry&) {}
}
