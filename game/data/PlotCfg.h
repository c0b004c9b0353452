#pragma once
// One row of the plot table: the lines of a story scene.

#include <cstdint>
#include <string>
#include <vector>

namespace ot {

/// Lines are "<speaker role type>:<text>", shown in order.
struct PlotCfg {
    std::int32_t Id = 0;
    std::vector<std::string> ContentList;

    void AddContent(std::int32_t roleType, const std::string& content) {
        ContentList.push_back(std::to_string(roleType) + ":" + content);
    }
};

}  // namespace ot
