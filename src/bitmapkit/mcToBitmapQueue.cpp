/*
 * Runs converters one at a time from a list of weak references. The front one is started; when it
 * reports through handOver it is removed, and the next one starts with the milliseconds already
 * used in the step. A list that is reset, not merely empty, marks the queue as finished.
 */
#include "bitmapkit/mcToBitmapQueue.hpp"

#include "bitmapkit/Ticks.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"

namespace vyra::kit {

void mcToBitmapQueue::addToQueue(const std::shared_ptr<mcToBitmapAS3>& converter)
{
    // A queue that has finished takes no one: such a converter is never started.
    if (vQueueList) vQueueList->push_back(converter);
}

void mcToBitmapQueue::startConversion(std::function<void()> callback, double timeUsed)
{
    if (vStarted) return;
    vStarted = true;
    if (vQueueList && !vQueueList->empty()) {
        vCallBack = std::move(callback);
        startHead(timeUsed);
    } else {
        vQueueList.reset();
        if (callback) callback();
    }
}

void mcToBitmapQueue::startHead(double usedMs)
{
    // Keeps the queue alive through the loop, should starting a converter release the last other
    // reference to it.
    auto keep = shared_from_this();
    while (vQueueList && !vQueueList->empty()) {
        auto c = vQueueList->front().lock();
        // A converter dropped or destroyed while it waited, or one without a clip, is skipped.
        if (!c || c->destroyed() || !c->vSetUp || !c->vClip || c->vConversion) {
            vQueueList->erase(vQueueList->begin());
            continue;
        }
        c->startConversion({}, usedMs);
        return;
    }
    if (vQueueList) destroy();
}

void mcToBitmapQueue::handOver(const mcToBitmapAS3* finished, double usedMs)
{
    if (!vQueueList) return;
    auto& list = *vQueueList;
    if (!list.empty()) {
        auto head = list.front().lock();
        if (!head || head.get() == finished) list.erase(list.begin());
    }
    if (list.empty()) destroy();
    else startHead(usedMs);
}

void mcToBitmapQueue::destroy()
{
    // The captured self keeps the queue, and with it vScope, alive until the tick that runs the
    // callback.
    vQueueList.reset();
    auto self = shared_from_this();
    nextTick(vScope, [self] {
        // Emptied before the call, so the callback cannot run twice.
        auto f = std::move(self->vCallBack);
        self->vCallBack = nullptr;
        if (f) f();
    });
}

} // namespace vyra::kit
