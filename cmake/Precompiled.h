// Precompiled once per configuration and put in front of every C++ file of ours when OT_PCH is on
// (cmake/Precompiled.cmake): GLM and the standard headers most of the code includes. It saves
// parsing, nothing else: every file still includes what it uses (the CI build compiles with
// OT_PCH off and every header alone, so a missing include fails there).
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
