// Networks made for practice: a few shapes that teachers draw, from a kind,
// a size, a seed and a difficulty, the same on every machine and in the
// page's engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PracticeKind { Layered, Grid, Sparse, Bipartite, Slow };

inline constexpr std::int32_t PracticeFewestVertices = 4;
inline constexpr std::int32_t PracticeMostVertices = 500;

struct PracticeRecipe {
  PracticeKind kind = PracticeKind::Layered;
  std::int32_t vertices = 12;
  std::uint64_t seed = 1;
  std::int32_t difficulty = 2;  // 1 to 3: the capacities' range and how many edges
};

// "KIND,VERTICES,SEED[,DIFFICULTY]", or what is wrong with it.
struct ParsedRecipe {
  std::optional<PracticeRecipe> recipe;
  std::string problem;
};
ParsedRecipe parsePracticeRecipe(std::string_view text);

struct PracticeEdge {
  std::int32_t tail;
  std::int32_t head;
  std::int32_t capacity;
};

// Source 1, sink the last vertex, at most one edge between two vertices;
// the notes say how it was made. By difficulty 1 to 3, the widest search
// makes at least 3, 5 or 8 augmentations on a network of the kinds but
// slow, where its size allows (the first of 64 drawn that does, else the
// one of the most).
struct PracticeNetwork {
  PracticeRecipe recipe;
  std::vector<PracticeEdge> edges;
  std::int32_t augmentations = 0;  // the widest search's, of the kinds but slow
  std::string name;                // the file's first line, with the recipe
  std::string note;                // its second, under 100 bytes as the reader skips
};

// Counting the widest search's augmentations loads each network drawn into
// the network tables: whatever was loaded before is gone.
PracticeNetwork practiceNetwork(const PracticeRecipe& recipe);

// The network as a file in the program's own format, or in DIMACS.
std::string practiceText(const PracticeNetwork& network, bool dimacs);

std::string_view practiceKindName(PracticeKind kind);

// "KIND,VERTICES,SEED,DIFFICULTY".
std::string recipeText(const PracticeRecipe& recipe);

// The recipe that a file's first line names as practiceText writes it
// ("Practice network R (maxflow --generate=R)", after "c " in DIMACS), if
// it names one.
std::optional<PracticeRecipe> recipeOfFirstLine(std::string_view line);

// Whether the network loaded in the tables is `made`: its vertices, its
// source and sink, its edges and their capacities.
bool isLoaded(const PracticeNetwork& made);
