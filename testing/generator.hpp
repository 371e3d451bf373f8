// Seeded random networks for the tests and the benchmarks.
#pragma once

#include <cstdint>
#include <string>

// Seeded random networks for the tests and the benchmarks.
enum class NetworkShape {
  Dense,    // every pair of vertices joined once, in a random direction
  Sparse,   // a given number of random edges
  Layered,  // layers between source and sink, edges only to the next layer
  // The source feeds one half of the vertices and the other half feed the
  // sink, all with ample capacity, and `edges` random edges run from the
  // first half to the second: every widest path is held by one middle edge,
  // so a run makes about as many augmentations as there are middle edges.
  Bipartite,
  // Frames after Goldfarb and Grigoriadis's GENRMF, a public family that
  // makes augmenting-path algorithms work hard: `layerWidth` squared
  // vertices a frame, a grid whose edges (one direction each, since a
  // pair holds one edge: rows and columns alternate) have capacity
  // maxCapacity times the frame's vertex count; each vertex of a frame has an edge to a
  // vertex of the next frame, by a random permutation, of a random
  // capacity. As many frames as fit in the vertices; source and sink are
  // corners of the first and the last frame.
  Frames,
};

struct NetworkRecipe {
  NetworkShape shape = NetworkShape::Sparse;
  std::int32_t vertices = 902;
  std::int64_t edges = 5000;     // Sparse and Bipartite only
  std::int32_t layerWidth = 30;  // Layered only
  std::int32_t minCapacity = 1;
  std::int32_t maxCapacity = 1000;
  std::uint64_t seed = 1;
};

// The text of a network file made from the recipe: source 1 (but for
// Frames), sink the last vertex, capacities uniform from minCapacity to
// maxCapacity.
std::string generateNetwork(const NetworkRecipe& recipe);
