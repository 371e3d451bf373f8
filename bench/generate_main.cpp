// maxflow_generate SHAPE VERTICES EDGES MAXCAPACITY SEED > file
// SHAPE is dense, sparse, layered or bipartite; EDGES is used by sparse and
// bipartite only.
#include "testing/generator.hpp"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: maxflow_generate dense|sparse|layered|bipartite VERTICES EDGES "
                 "MAXCAPACITY SEED\n";
    return 2;
  }
  const std::string shape = argv[1];
  NetworkRecipe recipe;
  recipe.shape = shape == "dense"       ? NetworkShape::Dense
                 : shape == "layered"   ? NetworkShape::Layered
                 : shape == "bipartite" ? NetworkShape::Bipartite
                                        : NetworkShape::Sparse;
  recipe.vertices = std::stoi(argv[2]);
  recipe.edges = std::stoll(argv[3]);
  recipe.maxCapacity = std::stoi(argv[4]);
  recipe.seed = std::stoull(argv[5]);
  std::cout << generateNetwork(recipe);
  return std::cout ? 0 : 1;
}
