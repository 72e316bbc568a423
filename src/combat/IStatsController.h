#pragma once
// Whatever owns a character's live stats record and takes bonus records on and off it.

namespace lw {

template <class T>
class IStatsController {
public:
    virtual ~IStatsController() = default;
    virtual void AddStats(const T& stats) = 0;
    virtual void RemoveStats(const T& stats) = 0;
};

}  // namespace lw
