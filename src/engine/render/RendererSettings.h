#pragma once
// Settings of the renderer that content can switch at run time: a list of render features. The only
// feature kind so far is the full-screen blur drawn over the world and under the interface while a
// modal screen is up.

#include <memory>
#include <string>
#include <vector>

namespace lw {

class RenderFeature {
public:
    enum class Kind { FullScreenBlur };
    RenderFeature(std::string name, Kind kind, float radius)
        : name(std::move(name)), kind(kind), radius(radius) {}

    bool isActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }

    std::string name;
    Kind kind;
    float radius;  // blur radius in canvas pixels

private:
    bool active_ = false;
};

struct RendererSettings {
    std::vector<std::shared_ptr<RenderFeature>> features;
};

}  // namespace lw
