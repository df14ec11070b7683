#include "lookup/windows/register_windows.h"

#include "lookup/windows/master_queries.h"

namespace tav::lookup::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registerMasterQueries(registry);
}

}  // namespace tav::lookup::windows
