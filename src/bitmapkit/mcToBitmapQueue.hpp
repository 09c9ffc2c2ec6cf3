#pragma once
/// A queue of conversions run strictly one after another under one budget of 1000 ms of work
/// per frame tick, with one completion function.
///
/// Make the queue, make each converter with the queue as its callback, then call
/// startConversion once. The function runs one tick after the step in which the last converter
/// finished, never inside startConversion, except for an empty queue, which calls it at once.
/// If the running converter is destroyed, the queue never calls back. The queue does not own
/// the converters: whoever keeps them calls destroyAll.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/app/Scope.hpp"

namespace vyra::kit {

class mcToBitmapAS3;

class mcToBitmapQueue : public std::enable_shared_from_this<mcToBitmapQueue> {
public:
    mcToBitmapQueue() = default;
    static std::shared_ptr<mcToBitmapQueue> create() { return std::make_shared<mcToBitmapQueue>(); }

    /// Called by a converter made with this queue as its callback; screens never call it.
    void addToQueue(const std::shared_ptr<mcToBitmapAS3>& converter);
    /// Starts the queue; the callback runs once when every converter is done.
    void startConversion(std::function<void()> callback = {}, double timeUsed = 0);
    /// Finishes the queue: the list is dropped and the callback runs at the next tick.
    void destroy();

    /// Converters waiting or converting, in order; none once finished.
    std::optional<std::vector<std::weak_ptr<mcToBitmapAS3>>> vQueueList =
        std::vector<std::weak_ptr<mcToBitmapAS3>>{};
    std::function<void()> vCallBack;

    bool started() const { return vStarted; }
    bool finished() const { return !vQueueList.has_value(); }

private:
    friend class mcToBitmapAS3;
    /// The running converter has converted its last frame; usedMs is this step's work so far.
    void handOver(const mcToBitmapAS3* finished, double usedMs);
    void startHead(double usedMs);

    bool vStarted = false;
    Scope vScope;
};

using mcToBitmapQueuePtr = std::shared_ptr<mcToBitmapQueue>;

} // namespace vyra::kit
