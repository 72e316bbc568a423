#pragma once
// A record of fight numbers that takes its start values from another and bonus records on top.

namespace lw {

template <class T>
class IStats {
public:
    virtual ~IStats() = default;
    virtual void Init(const T& stats) = 0;
    virtual void Add(const T& stats) = 0;
    virtual void Remove(const T& stats) = 0;
};

}  // namespace lw
