// Where the step-by-step page draws the network: by Graphviz where it is on
// the machine, else by the program's own layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An edge of the page: the edges of the network by tail then head.
struct PageEdge {
  std::int32_t tail;
  std::int32_t head;
  std::int32_t capacity;
};

struct PagePoint {
  double x;
  double y;
};

// A vertex is drawn as a box of this size, which holds its number, its val
// and its place in the search's order, so that no label of another thing
// can lie on them.
inline constexpr double VertexWidth = 80;
inline constexpr double VertexHeight = 50;

struct PageLayout {
  std::vector<PagePoint> at;        // the centre of each vertex's box, by vertex
  std::vector<std::string> curves;  // each edge's curve as SVG path data
  std::vector<PagePoint> labels;    // where each edge's label goes
  // Each edge's middle, and a unit vector across it, pointing away from
  // its label: its reverse arc is drawn beside it on that side.
  std::vector<PagePoint> middles;
  std::vector<PagePoint> across;
  // Where each reverse arc's label goes: beside its edge, where it meets
  // no vertex, no edge's label and no other reverse arc's label.
  std::vector<PagePoint> reverseLabels;
  double width = 0;
  double height = 0;
  std::string made;  // who made it, in words, for the page
};

// Graphviz's dot (sfdp beyond the size that layoutEngineFor gives), given
// `seconds`, and else the program's own layout; with the reverse arcs'
// labels placed.
PageLayout layOutPage(const std::vector<PageEdge>& edges, int seconds);

// Graphviz's layout gets this long; past it, the program's own is drawn.
inline constexpr int GraphvizLayoutSeconds = 10;

// The program's own layout: the vertices in columns by their distance from
// the source (the sink in the last), a tall column folded into several so
// that the drawing keeps the page's proportions, each edge a curve with its
// label where it meets no other label and no vertex.
PageLayout layOutByDistance(const std::vector<PageEdge>& edges);

// The program's own layout with each vertex where `at` places it (by
// vertex, from 1; moved in from the drawing's top and left edges where it
// lies beyond them), as the page's editor keeps the places of its vertices;
// the drawing is 900 by 500 at least, which leaves room to add more.
PageLayout layOutAt(const std::vector<PageEdge>& edges, std::vector<PagePoint> at);
