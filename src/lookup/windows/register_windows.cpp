#include "lookup/windows/register_windows.h"

#include "lookup/windows/browse_windows.h"
#include "lookup/windows/document_queries.h"
#include "lookup/windows/key_pickers.h"
#include "lookup/windows/pull_pickers.h"
#include "lookup/windows/key_prompts.h"
#include "lookup/windows/lookctmbrs.h"
#include "lookup/windows/pick_windows.h"
#include "lookup/windows/master_queries.h"
#include "lookup/windows/register_queries.h"

namespace tav::lookup::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registerKeyPickers(registry);
    registerPullPickers(registry);
    registerBrowseWindows(registry);
    registerPickWindows(registry);
    registerLookctmbrs(registry);
    registerKeyPrompts(registry);
    registerMasterQueries(registry);
    registerDocumentQueries(registry);
    registerRegisterQueries(registry);
}

}  // namespace tav::lookup::windows
