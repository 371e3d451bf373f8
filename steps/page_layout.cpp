// The program's own layout of the page: in columns by distance from the
// source, or where the vertices are placed, each edge routed around the
// other boxes.
#include "steps/page_layout.hpp"

#include "network/network.hpp"
#include "steps/layout_parts.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace {

// An edge label's size, as the page's style draws it.
constexpr double LabelCharWidth = 7.2;
constexpr double LabelHeight = 15;
// The own layout looks for room for the labels of at most so many edges.
constexpr std::size_t PlacedLabelLimit = 400;
// The own layout's columns are this far apart: a box and a free lane.
constexpr double ColumnWidth = VertexWidth + 90;
// A drawing laid out where its vertices were placed leaves room for more.
constexpr double EditedWidth = 900;
constexpr double EditedHeight = 500;

// Whether two boxes, each a centre and half its width and height, overlap.
struct Box {
  double x;
  double y;
  double halfWidth;
  double halfHeight;
  bool overlaps(const Box& other) const {
    return std::abs(x - other.x) < halfWidth + other.halfWidth &&
           std::abs(y - other.y) < halfHeight + other.halfHeight;
  }
};

// The point at parameter t, from 0 to 1, along a chain of cubic curves,
// each of its curves taking an equal share of t.
PagePoint alongChain(const std::vector<PagePoint>& points, double t) {
  const std::size_t curves = (points.size() - 1) / 3;
  const double scaled = std::clamp(t, 0.0, 1.0) * static_cast<double>(curves);
  const std::size_t curve = std::min(curves - 1, static_cast<std::size_t>(scaled));
  return onCubic(points.data() + 3 * curve, scaled - static_cast<double>(curve));
}

// A chain of straight lines through `corners`, as cubic curves.
std::vector<PagePoint> straightChain(const std::vector<PagePoint>& corners) {
  std::vector<PagePoint> points{corners.front()};
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const PagePoint a = corners[i - 1];
    const PagePoint b = corners[i];
    points.push_back({a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3});
    points.push_back({a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3});
    points.push_back(b);
  }
  return points;
}

// The vertices' boxes (by vertex, from 1) filed by the cells of a grid
// that they cover, so that a point is tested against the few boxes of its
// cell rather than every box of the drawing.
class BoxGrid {
 public:
  explicit BoxGrid(const std::vector<Box>& boxes) : boxes_(boxes) {
    for (std::size_t v = 1; v < boxes.size(); ++v) {
      left_ = std::min(left_, boxes[v].x - boxes[v].halfWidth);
      top_ = std::min(top_, boxes[v].y - boxes[v].halfHeight);
      right_ = std::max(right_, boxes[v].x + boxes[v].halfWidth);
      bottom_ = std::max(bottom_, boxes[v].y + boxes[v].halfHeight);
      cellWidth_ = std::max(cellWidth_, 2 * boxes[v].halfWidth);
      cellHeight_ = std::max(cellHeight_, 2 * boxes[v].halfHeight);
    }
    if (right_ < left_) {
      return;  // no box
    }
    columns_ = cellOf(right_, left_, cellWidth_) + 1;
    cells_.resize(columns_ * (cellOf(bottom_, top_, cellHeight_) + 1));
    for (std::size_t v = 1; v < boxes.size(); ++v) {
      const Box& box = boxes[v];
      for (std::size_t row = cellOf(box.y - box.halfHeight, top_, cellHeight_);
           row <= cellOf(box.y + box.halfHeight, top_, cellHeight_); ++row) {
        for (std::size_t column = cellOf(box.x - box.halfWidth, left_, cellWidth_);
             column <= cellOf(box.x + box.halfWidth, left_, cellWidth_); ++column) {
          cells_[row * columns_ + column].push_back(static_cast<std::int32_t>(v));
        }
      }
    }
  }

  // Whether p lies inside a box but those of `tail` and `head`.
  bool insideOther(PagePoint p, std::int32_t tail, std::int32_t head) const {
    if (cells_.empty() || !(p.x > left_ && p.x < right_ && p.y > top_ && p.y < bottom_)) {
      return false;
    }
    const auto& filed =
        cells_[cellOf(p.y, top_, cellHeight_) * columns_ + cellOf(p.x, left_, cellWidth_)];
    return std::any_of(filed.begin(), filed.end(), [&](std::int32_t v) {
      const Box& box = boxes_[static_cast<std::size_t>(v)];
      return v != tail && v != head && std::abs(p.x - box.x) < box.halfWidth &&
             std::abs(p.y - box.y) < box.halfHeight;
    });
  }

 private:
  static std::size_t cellOf(double at, double first, double size) {
    return static_cast<std::size_t>(std::max(0.0, std::floor((at - first) / size)));
  }

  const std::vector<Box>& boxes_;
  double left_ = 1e18;
  double top_ = 1e18;
  double right_ = -1e18;
  double bottom_ = -1e18;
  double cellWidth_ = 1;
  double cellHeight_ = 1;
  std::size_t columns_ = 0;
  std::vector<std::vector<std::int32_t>> cells_;
};

// Whether the chain passes through any box but its ends', sampled closely
// enough that no box can lie between two samples.
bool crossesOtherBoxes(const std::vector<PagePoint>& points, const BoxGrid& boxes,
                       std::int32_t tail, std::int32_t head) {
  const std::size_t samples = 48 * ((points.size() - 1) / 3);
  for (std::size_t i = 0; i <= samples; ++i) {
    const PagePoint p = alongChain(points, static_cast<double>(i) / static_cast<double>(samples));
    if (boxes.insideOther(p, tail, head)) {
      return true;
    }
  }
  return false;
}

// Where a line from the centre of a's box towards b leaves the box.
PagePoint rimOf(PagePoint a, PagePoint b, double gap) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double tx = dx == 0 ? 1e9 : (VertexWidth / 2 + gap) / std::abs(dx);
  const double ty = dy == 0 ? 1e9 : (VertexHeight / 2 + gap) / std::abs(dy);
  const double t = std::min({tx, ty, 1.0});
  return {a.x + dx * t, a.y + dy * t};
}

// The way of an edge from the box at a to the box at b that passes through
// no other box: a curve bent a little to one side, so that edges between
// the same columns part, or bent further where that meets a box; where
// every bend does, straight lines along the free lanes: out of a's box
// into the lane between its column and the next towards b, up to the lane
// above every box, across, and down the lane beside b's column; the
// `routed`-th edge so routed a little apart from the ones before, so that
// they can be told apart in the lanes.
std::vector<PagePoint> routeAround(PagePoint a, PagePoint b, const BoxGrid& boxes,
                                   const PageEdge& edge, std::size_t& routed) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  for (const double bent : {0.12, -0.12, 0.25, -0.25, 0.4, -0.4, 0.6, -0.6}) {
    const PagePoint bend{(a.x + b.x) / 2 - dy * bent, (a.y + b.y) / 2 + dx * bent};
    const PagePoint from = rimOf(a, bend, 0);
    const PagePoint to = rimOf(b, bend, 3);
    // The quadratic curve as a cubic one.
    std::vector<PagePoint> points = {
        from,
        {from.x + 2.0 / 3 * (bend.x - from.x), from.y + 2.0 / 3 * (bend.y - from.y)},
        {to.x + 2.0 / 3 * (bend.x - to.x), to.y + 2.0 / 3 * (bend.y - to.y)},
        to};
    if (!crossesOtherBoxes(points, boxes, edge.tail, edge.head)) {
      return points;
    }
  }
  const double apart = static_cast<double>(routed % 7) * 8 - 24;
  const double laneAbove = Margin / 2 - 4 + static_cast<double>(routed % 5) * 6;
  ++routed;
  const double toward = b.x >= a.x ? 1 : -1;
  const double outOfA = a.x + toward * ColumnWidth / 2 + apart;
  const double intoB = b.x == a.x ? outOfA : b.x - toward * ColumnWidth / 2 + apart;
  return straightChain({rimOf(a, {outOfA, a.y}, 0),
                        {outOfA, a.y},
                        {outOfA, laneAbove},
                        {intoB, laneAbove},
                        {intoB, b.y},
                        rimOf(b, {intoB, b.y}, 3)});
}

}  // namespace

// As "%.1f" writes it, rounded alike: the tenths nearest the exact value,
// a tie to the even one, and a minus sign on a negative value that rounds
// to 0. A drawing writes several numbers an edge, and printf (or to_chars,
// whose 128-bit products WebAssembly makes slowly and whose tables would
// double the page's engine) took much of the page engine's time. Below a
// million, in whole numbers: the value is M * 2^-shift, and its tenths
// 10 M * 2^-shift, rounded.
void appendNumber(std::string& text, double value) {
  if (!(std::abs(value) < 1e6)) {
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.1f", value);
    text += printed;
    return;
  }
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto exponent = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - exponent;
  std::uint64_t tenths = 0;
  // Under 2^-7, and 0, is 0.0.
  if (exponent != 0 && shift < 60) {
    const std::uint64_t product = 10 * mantissa;
    tenths = product >> shift;
    const std::uint64_t rest = product & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (tenths & 1) != 0)) {
      ++tenths;
    }
  }
  char digits[24];
  char* const end = digits + sizeof digits;
  char* at = end;
  *--at = static_cast<char>('0' + tenths % 10);
  *--at = '.';
  tenths /= 10;
  do {
    *--at = static_cast<char>('0' + tenths % 10);
    tenths /= 10;
  } while (tenths > 0);
  if (std::signbit(value)) {
    *--at = '-';
  }
  text.append(at, end);
}

std::string number(double value) {
  std::string text;
  appendNumber(text, value);
  return text;
}

// The widest text an edge's label shows: its flow and capacity, or its
// capacity alone in the first frame. (Spaces would be quoted in Graphviz's
// plain output.)
std::string widestLabel(const PageEdge& edge) {
  const std::string c = std::to_string(edge.capacity);
  const std::string flows = c + "/" + c;
  std::string alone = "cap_";
  alone += c;
  return flows.size() >= alone.size() ? flows : alone;
}

double labelWidth(const PageEdge& edge) {
  return static_cast<double>(widestLabel(edge).size()) * LabelCharWidth + 6;
}

// The point at parameter t of the cubic curve of four points.
PagePoint onCubic(const PagePoint* p, double t) {
  const double u = 1 - t;
  return {
      u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
      u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y};
}

// A unit vector across the line from `from` to `to`, on the side away from
// `label`.
PagePoint acrossOf(PagePoint from, PagePoint to, PagePoint middle, PagePoint label) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::max(std::hypot(dx, dy), 1.0);
  const PagePoint across{dy / length, -dx / length};
  const double side = (label.x - middle.x) * across.x + (label.y - middle.y) * across.y;
  return side > 0 ? PagePoint{-across.x, -across.y} : across;
}

std::string cubicPath(const std::vector<PagePoint>& points) {
  std::string path = "M";
  const auto point = [&path](PagePoint p) {
    appendNumber(path, p.x);
    path += ' ';
    appendNumber(path, p.y);
  };
  point(points[0]);
  for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
    path += " C";
    for (std::size_t k = i; k < i + 3; ++k) {
      point(points[k]);
      path += k + 1 < i + 3 ? " " : "";
    }
  }
  return path;
}

namespace {

// Routes each edge of a layout whose vertices are placed around the other
// boxes, with its label, its middle and its side.
void routeEdges(PageLayout& layout, const std::vector<PageEdge>& edges) {
  const std::size_t count = layout.at.size() - 1;
  // What no edge may pass through: every vertex's box, with room for the
  // reverse arc drawn beside an edge.
  std::vector<Box> boxes(count + 1, Box{0, 0, 0, 0});
  for (std::size_t v = 1; v <= count; ++v) {
    const PagePoint p = layout.at[v];
    boxes[v] = {p.x, p.y, VertexWidth / 2 + 8, VertexHeight / 2 + 8};
  }
  const BoxGrid grid(boxes);
  std::size_t routed = 0;
  // Each edge bent a little to one side, so that edges between the same
  // columns part; its label at the first place along it that meets no
  // vertex and no label placed before it.
  std::vector<Box> taken;
  for (std::size_t v = 1; v <= count; ++v) {
    const PagePoint p = layout.at[v];
    taken.push_back({p.x, p.y, VertexWidth / 2 + 2, VertexHeight / 2 + 2});
  }
  for (const PageEdge& edge : edges) {
    const std::vector<PagePoint> points =
        routeAround(layout.at[static_cast<std::size_t>(edge.tail)],
                    layout.at[static_cast<std::size_t>(edge.head)], grid, edge, routed);
    const PagePoint from = points.front();
    const PagePoint to = points.back();
    layout.curves.push_back(cubicPath(points));
    const double halfWidth = labelWidth(edge) / 2;
    PagePoint chosen = alongChain(points, 0.5);
    // A network of more edges shows few labels at a time (see the page's
    // focus), and looking for room would cost the square of its edges.
    bool placed = edges.size() > PlacedLabelLimit;
    for (const double side : {0.0, -1.0, 1.0}) {
      if (placed) {
        break;
      }
      for (const double t : {0.5, 0.38, 0.62, 0.27, 0.73, 0.18, 0.82}) {
        const PagePoint on = alongChain(points, t);
        const PagePoint at{on.x, on.y + side * (LabelHeight + 2)};
        const Box box{at.x, at.y - 4, halfWidth, LabelHeight / 2};
        if (std::none_of(taken.begin(), taken.end(),
                         [&box](const Box& other) { return other.overlaps(box); })) {
          chosen = at;
          placed = true;
          break;
        }
      }
    }
    taken.push_back({chosen.x, chosen.y - 4, halfWidth, LabelHeight / 2});
    layout.labels.push_back({chosen.x, chosen.y});
    const PagePoint middle = alongChain(points, 0.5);
    layout.middles.push_back(middle);
    layout.across.push_back(acrossOf(from, to, middle, {chosen.x, chosen.y - 4}));
  }
  placeReverseLabels(layout, edges);
}

}  // namespace

PageLayout layOutByDistance(const std::vector<PageEdge>& edges) {
  const auto count = static_cast<std::size_t>(vertexCount);
  // Columns by the number of edges from the source; those it does not
  // reach after the others, the sink last.
  std::vector<std::int32_t> column(count + 1, -1);
  std::vector<std::int32_t> queue{source};
  column[static_cast<std::size_t>(source)] = 0;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const std::int32_t a = queue[next];
    for (std::int32_t b = 1; b <= vertexCount; ++b) {
      if (a != b && capacity[a][b] > 0 && column[static_cast<std::size_t>(b)] < 0) {
        column[static_cast<std::size_t>(b)] = column[static_cast<std::size_t>(a)] + 1;
        queue.push_back(b);
      }
    }
  }
  const std::int32_t reached = *std::max_element(column.begin() + 1, column.end()) + 1;
  std::int32_t sinkColumn = 0;
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    auto& c = column[static_cast<std::size_t>(v)];
    c = c < 0 ? reached : c;
    sinkColumn = v == sink ? sinkColumn : std::max(sinkColumn, c + 1);
  }
  if (source != sink) {
    column[static_cast<std::size_t>(sink)] = sinkColumn;
  }
  const std::int32_t columns = *std::max_element(column.begin() + 1, column.end()) + 1;
  std::vector<std::vector<std::int32_t>> members(static_cast<std::size_t>(columns));
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    members[static_cast<std::size_t>(column[static_cast<std::size_t>(v)])].push_back(v);
  }
  // A column of more than `rows` vertices is folded into several side by
  // side; `rows` is chosen so that the drawing is about 1.4 times as wide
  // as it is high, as a page is.
  constexpr double CellWidth = ColumnWidth;
  constexpr double CellHeight = VertexHeight + 50;
  std::size_t tallest = 1;
  for (const auto& m : members) {
    tallest = std::max(tallest, m.size());
  }
  std::size_t rows = tallest;
  double bestMisfit = 1e18;
  for (std::size_t r = 1; r <= tallest; ++r) {
    std::size_t folded = 0;
    for (const auto& m : members) {
      folded += std::max<std::size_t>(1, (m.size() + r - 1) / r);
    }
    const double aspect =
        (static_cast<double>(folded) * CellWidth) / (static_cast<double>(r) * CellHeight);
    const double misfit = std::abs(std::log(aspect / 1.4));
    if (misfit < bestMisfit) {
      bestMisfit = misfit;
      rows = r;
    }
  }
  PageLayout layout;
  layout.at.assign(count + 1, PagePoint{0, 0});
  double left = Margin + CellWidth / 2;
  const double height = static_cast<double>(rows) * CellHeight;
  for (const auto& m : members) {
    for (std::size_t start = 0; start < m.size(); start += rows) {
      const std::size_t inThis = std::min(rows, m.size() - std::min(start, m.size()));
      for (std::size_t i = 0; i < inThis; ++i) {
        const double y =
            Margin + height / 2 +
            (static_cast<double>(i) - (static_cast<double>(inThis) - 1) / 2) * CellHeight;
        layout.at[static_cast<std::size_t>(m[start + i])] = {left, y};
      }
      left += CellWidth;
    }
  }
  layout.width = left - CellWidth / 2 + Margin;
  layout.height = height + 2 * Margin;
  layout.made = "the program's own, in columns by distance from the source";
  routeEdges(layout, edges);
  return layout;
}

PageLayout layOutAt(const std::vector<PageEdge>& edges, std::vector<PagePoint> at) {
  PageLayout layout;
  layout.width = EditedWidth;
  layout.height = EditedHeight;
  for (std::size_t v = 1; v < at.size(); ++v) {
    at[v].x = std::max(at[v].x, VertexWidth / 2);
    at[v].y = std::max(at[v].y, VertexHeight / 2);
    layout.width = std::max(layout.width, at[v].x + VertexWidth / 2 + Margin);
    layout.height = std::max(layout.height, at[v].y + VertexHeight / 2 + Margin);
  }
  layout.at = std::move(at);
  layout.made = "where the vertices were placed";
  routeEdges(layout, edges);
  return layout;
}

// The labels of the reverse arcs, which the residual view draws beside
// the edges that have no edge the other way: the first place beside the
// edge's middle, on the side away from its label, then along it and then
// on the other side, that meets no vertex and no label placed before.
void placeReverseLabels(PageLayout& layout, const std::vector<PageEdge>& edges) {
  std::vector<Box> taken;
  for (std::size_t v = 1; v < layout.at.size(); ++v) {
    taken.push_back({layout.at[v].x, layout.at[v].y, VertexWidth / 2 + 2, VertexHeight / 2 + 2});
  }
  for (std::size_t e = 0; e < edges.size(); ++e) {
    taken.push_back(
        {layout.labels[e].x, layout.labels[e].y - 4, labelWidth(edges[e]) / 2, LabelHeight / 2});
  }
  layout.reverseLabels.assign(edges.size(), PagePoint{0, 0});
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const PagePoint across = layout.across[e];
    const PagePoint middle = layout.middles[e];
    const PagePoint along{-across.y, across.x};
    PagePoint chosen{middle.x + across.x * 18, middle.y + across.y * 18 + 4};
    if (capacity[edges[e].head][edges[e].tail] > 0) {
      layout.reverseLabels[e] = chosen;
      continue;  // the edge the other way is drawn, with its own label
    }
    const double halfWidth = labelWidth(edges[e]) / 2;
    bool placed = edges.size() > PlacedLabelLimit;
    for (const double side : {18.0, 28.0, -18.0, -28.0, 40.0, -40.0}) {
      for (const double shift : {0.0, 22.0, -22.0, 44.0, -44.0}) {
        if (placed) {
          break;
        }
        const PagePoint at{middle.x + across.x * side + along.x * shift,
                           middle.y + across.y * side + along.y * shift + 4};
        const Box box{at.x, at.y - 4, halfWidth, LabelHeight / 2};
        if (std::none_of(taken.begin(), taken.end(),
                         [&box](const Box& other) { return other.overlaps(box); })) {
          chosen = at;
          placed = true;
        }
      }
    }
    taken.push_back({chosen.x, chosen.y - 4, halfWidth, LabelHeight / 2});
    layout.reverseLabels[e] = chosen;
  }
}
