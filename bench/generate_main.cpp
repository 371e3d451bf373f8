// maxflow_generate SHAPE VERTICES EDGES MAXCAPACITY SEED > file
// SHAPE is dense, sparse, layered, bipartite or frames; EDGES is the number
// of edges for sparse and bipartite, the side of a frame for frames, and
// unused otherwise.
#include "testing/generator.hpp"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: maxflow_generate dense|sparse|layered|bipartite|frames VERTICES EDGES "
                 "MAXCAPACITY SEED\n";
    return 2;
  }
  const std::string shape = argv[1];
  NetworkRecipe recipe;
  recipe.shape = shape == "dense"       ? NetworkShape::Dense
                 : shape == "layered"   ? NetworkShape::Layered
                 : shape == "bipartite" ? NetworkShape::Bipartite
                 : shape == "frames"    ? NetworkShape::Frames
                                        : NetworkShape::Sparse;
  recipe.vertices = std::stoi(argv[2]);
  recipe.edges = std::stoll(argv[3]);
  if (recipe.shape == NetworkShape::Frames) {
    recipe.layerWidth = static_cast<std::int32_t>(recipe.edges);
  }
  recipe.maxCapacity = std::stoi(argv[4]);
  recipe.seed = std::stoull(argv[5]);
  std::cout << generateNetwork(recipe);
  return std::cout ? 0 : 1;
}
