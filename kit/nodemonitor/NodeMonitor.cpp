/*
 * Puts the public watch functions in front of the process's one monitor service. The handler and
 * looper forms build a messenger and pass it to the messenger forms, which check their arguments
 * and call the service.
 */
#include <nodemonitor/NodeMonitor.h>

#include <app/Handler.h>
#include <app/Looper.h>
#include "nodemonitor/private/NodeMonitorService.h"

status_t watch_node(const node_ref* node, uint32 flags, BMessenger target)
{
    if (node == nullptr || !target.IsValid())
        return B_BAD_VALUE;
    return kit::NodeMonitorService::Default().Watch(*node, flags, target);
}

status_t watch_node(const node_ref* node, uint32 flags, const BHandler* handler,
    const BLooper* looper)
{
    status_t status = B_OK;
    // The messenger reports through status whether handler and looper give a usable target.
    BMessenger target(handler, looper, &status);
    if (status != B_OK)
        return status;
    return watch_node(node, flags, target);
}

status_t stop_watching(BMessenger target)
{
    if (!target.IsValid())
        return B_BAD_VALUE;
    return kit::NodeMonitorService::Default().StopWatching(target);
}

status_t stop_watching(const BHandler* handler, const BLooper* looper)
{
    status_t status = B_OK;
    BMessenger target(handler, looper, &status);
    if (status != B_OK)
        return status;
    return stop_watching(target);
}
