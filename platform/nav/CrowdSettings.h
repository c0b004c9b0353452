#pragma once
// How our crowd steers, written once for the navigation system and for the benchmarks that drive
// DetourCrowd directly: the avoidance quality and each agent's steering parameters.

class dtCrowd;
struct dtCrowdAgentParams;

namespace ot::nav {

/// One agent's size and motion as the crowd is told them.
struct CrowdAgentShape {
    float radius = 0.4f;
    float height = 1.8f;
    float acceleration = 8.0f;
    float speed = 3.5f;
};

/// Sets the crowd's avoidance sampling (adaptive, see NavConstants.h) on its first quality slot.
void ConfigureCrowdAvoidance(dtCrowd& crowd);
/// Writes an agent's steering parameters into `out` (userData and the type indices are left alone):
/// a packed agent looks less far and skips velocity sampling and path straightening.
void FillCrowdAgentParams(const CrowdAgentShape& shape, bool packed, dtCrowdAgentParams& out);
/// Whether an agent that was `packed` is packed after an update that found `neighbours` around it.
bool PackedAfterUpdate(bool packed, int neighbours);

}  // namespace ot::nav
