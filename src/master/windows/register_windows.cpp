#include "master/windows/register_windows.h"

#include "master/windows/partner_address_windows.h"

namespace tav::master::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registerPartnerAddressWindows(registry);
}

}  // namespace tav::master::windows
