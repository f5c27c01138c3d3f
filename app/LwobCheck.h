#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The structure of a LightWave object file (IFF "FORM" of type "LWOB") as `vantar check`
// sees it: what would make the loader stop early, skip data or draw garbage. One line per
// kind of problem, with the first place it occurs and how often; empty when sound.
std::vector<std::string> lwobProblems(const std::uint8_t* bytes, std::size_t size);
