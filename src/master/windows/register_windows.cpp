/*
 * Gathers the registration of the master data and utility windows behind one call: registerWindows
 * hands the same registry to six functions, each of which adds its own group of windows.
 */
#include "master/windows/register_windows.h"

#include "master/windows/partner_address_windows.h"
#include "master/windows/code_lists.h"
#include "master/windows/goods.h"
#include "master/windows/helpkv.h"
#include "master/windows/master_lists.h"
#include "master/windows/utility_windows.h"

namespace tav::master::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registerPartnerAddressWindows(registry);
    registerCodeLists(registry);
    registerGoods(registry);
    registerHelpkv(registry);
    registerMasterLists(registry);
    registerUtilityWindows(registry);
}

}  // namespace tav::master::windows
