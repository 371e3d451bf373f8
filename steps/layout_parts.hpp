// The pieces that Graphviz's layout of the page and the program's own
// share: the drawing's margin, the labels' widths and the curves' paths.
#pragma once

#include "steps/page_layout.hpp"

#include <string>
#include <vector>

inline constexpr double Margin = 24;

// A coordinate as the page writes it, to a tenth: on its own, or after
// `text`.
std::string number(double value);
void appendNumber(std::string& text, double value);
// The widest text an edge's label shows, and its width as the page draws it.
std::string widestLabel(const PageEdge& edge);
double labelWidth(const PageEdge& edge);
// The point at parameter t of the cubic curve of four points.
PagePoint onCubic(const PagePoint* p, double t);
// A unit vector across the line from `from` to `to`, on the side away from
// `label`.
PagePoint acrossOf(PagePoint from, PagePoint to, PagePoint middle, PagePoint label);
// A chain of cubic curves (a start, then three points for each) as SVG
// path data.
std::string cubicPath(const std::vector<PagePoint>& points);
// Where the labels of the reverse arcs go (PageLayout::reverseLabels).
void placeReverseLabels(PageLayout& layout, const std::vector<PageEdge>& edges);
