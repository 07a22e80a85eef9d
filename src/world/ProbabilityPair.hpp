#pragma once

#include <string>

namespace kolva {

/// A value with a weight: a decoration sprite of a level (LevelData::Decors)
/// or a pool of a controller (AObjectPoolControler::objectPools). How the
/// weights are read is up to whoever picks among the pairs.
template <class T>
struct ProbabilityPair {
  /// A label for whoever reads the data; never read at run time.
  std::string name;
  T value{};
  /// Weight, authored from 0 to 1.
  float probability = 1.0f;
};

}  // namespace kolva
